#pragma once

#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/HuffmanBits_p.h"
#include "fileformat/codecs/HuffmanBlockBits_p.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

// The sensor-data codecs of Canon RAW files: the lossless JPEG of CR2 files (with the reduced
// YCbCr layouts whose luma forms one chain per row), the block coding of compressed CRW files
// with or without the two low bits kept apart, and plain 10-bit CRW data. Each DecodeRow returns
// the samples stored; a stream error or a set-up that cannot be decoded gives a short count.
namespace Nurvo::Document::FileFormat::Codecs {

// CR2 lossless JPEG. The reader parses the header and hands over the DHT payload whole; the
// stream stands at the entropy-coded data. An MCU holds `samplesPerMcu` samples of which the
// first 1 + `extraLuma` are luma and take table 0, the rest table 1. Requests stream across JPEG
// rows of `columns` MCUs. An MCU of more than six samples, an empty row or a table choice the
// payload does not define decodes nothing.
//
// On a random-access device the data is read in blocks (ReadBuffer, Seek and Position of the
// stream) and decoded through look-up tables; each request leaves the stream where reading the
// bytes one by one would have left it, and the rows near the data's end are read that way.
class CanonHuffmanCodec : public BaseCodec
{
public:
    CanonHuffmanCodec(BaseReadWrite* stream, const std::vector<unsigned char>& dht, int initialPredictor,
                      unsigned columns, unsigned samplesPerMcu, unsigned extraLuma);
    ~CanonHuffmanCodec() override;

    // Empties the bit buffer only: predictors and the row in hand go on.
    void Reset() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

    // On by default; off, every byte goes through the stream's GetChar (the reference road).
    void SetBlockReads(bool enabled) { blockReads_ = enabled; }

    static constexpr unsigned kMaxSamplesPerMcu = 6;
    static constexpr unsigned kMaxColumns = 65535; // the frame header's 16-bit width

protected:
    // One JPEG row into the row buffer.
    void ReadScanline();
    unsigned GetBits(unsigned n) { return bits_.get(stream_, n); }

private:
    // The row's predictions over the differences that `difference(i)` gives for MCU position i.
    template <class Difference>
    void decodeLine(Difference difference);
    // ReadScanline from the block window at stream position `position`, which it moves on;
    // false, with nothing decoded, when the data may end within the row.
    bool readScanlineFromWindow(qint64& position);

    Detail::HuffmanBits bits_;
    quint32 extraLuma_;
    quint32 position_;
    std::vector<std::shared_ptr<HuffmanNode>> tables_;
    qint32 tableChoice_[kMaxSamplesPerMcu] = {};
    std::vector<qint32> running_;
    std::vector<qint32> rowStart_;
    std::vector<unsigned short> rowBuffer_;
    quint32 samplesPerMcu_;
    bool ready_ = false;
    bool blockReads_ = true;
    // One per table the MCU positions choose; empty when one is too deep for them.
    std::vector<Detail::HuffmanLookup> lookups_;
    Detail::ByteWindow window_;
};

// The DC and AC code tables of one CRW decoder table: 16 code-length counts and the symbols in
// code order each.
struct CrwCodeTable
{
    const unsigned char* dcCounts;
    const unsigned char* dcSymbols;
    const unsigned char* acCounts;
    const unsigned char* acSymbols;
};

// CRW blocks of 64 samples: a DC difference carried from block to block, then zero-run coded AC
// differences; two running bases (even and odd samples) restart at 512 at every row start,
// counted over all samples. The four-argument form reads the two low bits of every sample from
// the area at the stream's position (width × height / 4 bytes, 16 bytes a block) and the Huffman
// data behind it.
class CRWHuffmanCodec : public BaseCodec
{
public:
    CRWHuffmanCodec(BaseReadWrite* stream, unsigned width, unsigned table);
    CRWHuffmanCodec(BaseReadWrite* stream, unsigned width, unsigned height, unsigned table);
    ~CRWHuffmanCodec() override;

    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

    // Tables 0 to 2; a larger number means 2.
    static CrwCodeTable CodeTable(unsigned table);

protected:
    // One block of 64 samples.
    void GetBuffer();
    unsigned GetBits(unsigned n) { return bits_.get(stream_, n); }

private:
    Detail::HuffmanBits bits_;
    quint32 width_;
    std::shared_ptr<HuffmanNode> dcTree_;
    std::shared_ptr<HuffmanNode> acTree_;
    unsigned short block_[64] = {};
    qint32 blockPosition_ = 64;
    // Carry and bases are only ever seen through 16-bit samples, so they are kept modulo 2^32
    // rather than left to overflow on hostile data.
    quint32 dcCarry_ = 0;
    quint32 base_[2] = {512, 512};
    // The column of the next sample (the samples produced so far modulo the width).
    quint32 column_ = 0;
    unsigned char lowBitsByte_ = 0;
    qint32 lowBitsLeft_ = 0;
    qint64 lowBitsPosition_ = 0;
    bool lowBits_ = false;
};

// Plain 10-bit CRW data: samples packed most significant bit first in 16-bit words read in the
// stream's byte order. The bit buffer lives as long as the codec.
class Canon10Bit : public BaseCodec
{
public:
    explicit Canon10Bit(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    quint32 bitBuffer_ = 0;
    qint32 bitCount_ = 0;
};

} // namespace Nurvo::Document::FileFormat::Codecs
