#pragma once

#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/PlainBits_p.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

// The row codecs of Samsung sensor data. The reader reads the stream little-endian, seeks to each
// strip and calls Reset before the strip's rows, and asks for whole rows.
namespace Nurvo::Document::FileFormat::Codecs {

// Huffman-coded difference lengths with the running predictors of the column parities; a request
// that runs out of data returns the samples stored before.
class SamsungHuffmanCodec : public BaseCodec
{
public:
    explicit SamsungHuffmanCodec(BaseReadWrite* stream);
    ~SamsungHuffmanCodec() override;

    // Drops the bits left from the previous strip.
    void Reset() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    Detail::PlainBits bits_;
    Detail::ParityPredictors predictors_;
    quint32 row_ = 0;
    std::shared_ptr<HuffmanNode> tree_;
};

// The state both block codings share: the 64-bit bit reader over 32-bit words and the two rows
// above the current one.
class SamsungBlockBase : public BaseCodec
{
public:
    explicit SamsungBlockBase(BaseReadWrite* stream) : BaseCodec(stream) {}

protected:
    unsigned Bits(int n);
    // Lengths outside 0..16 fit no 16-bit sample: the data is damaged.
    static int CheckedLength(int length);
    // Sign extension of a `length`-bit value.
    static int Signed(unsigned value, int length);
    // Keeps `current` as the previous row and counts the row.
    void NextRow(std::vector<unsigned short>& current);

    quint64 bitBuffer_ = 0;
    qint32 bitCount_ = 0;
    qint32 row_ = 0;
    std::vector<unsigned short> previous_;
    std::vector<unsigned short> beforePrevious_;
};

// Compression 32768: groups of 16 columns with four adaptive lengths and a vertical or a
// horizontal predictor. A failed row returns 0.
class SamsungCodec : public SamsungBlockBase
{
public:
    explicit SamsungCodec(BaseReadWrite* stream) : SamsungBlockBase(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;
};

// Compression 32773: a 16-byte strip header, rows on 16-byte boundaries, groups of 16 samples
// with a magnitude scale and seven two-row predictors. A failed row, or every row after a strip
// header that could not be read, returns 0.
class SamsungCodec5 : public SamsungBlockBase
{
public:
    explicit SamsungCodec5(BaseReadWrite* stream) : SamsungBlockBase(stream) {}

    void Reset() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    unsigned char option_ = 0;
    unsigned short initial_ = 0;
    bool headerRead_ = true;
};

} // namespace Nurvo::Document::FileFormat::Codecs
