#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <array>
#include <vector>

namespace Nurvo::Document::FileFormat {
class RafFileStruct;
}

// The row codecs of Fuji RAF sensor data.
namespace Nurvo::Document::FileFormat::Codecs {

// 16-bit samples stored as two runs that are added sample by sample.
class FujiCodec : public BaseCodec
{
public:
    explicit FujiCodec(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;
};

// The compressed Bayer data: vertical blocks coded separately, each step of the decoder giving
// six rows of a block. Construction reads the header at the stream's position and throws
// "Read error!" for a header it cannot decode. The reader seeks nothing itself: it calls Reset
// before each block (the first Reset selects block 0) and then asks for the block's rows, each
// Segments()'s width of samples. A row that cannot be decoded, or a request past the last block,
// returns 0.
class FujiHuffmanCodec : public BaseCodec
{
public:
    explicit FujiHuffmanCodec(RafFileStruct* raf);
    ~FujiHuffmanCodec() override;

    std::vector<quint32> blockOffsets() const { return offsets_; }
    std::vector<quint32> Segments() const { return widths_; }

    void Reset() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    struct Gradient
    {
        qint32 value1;
        qint32 value2;
    };
    using GradientSet = std::array<Gradient, 41>;

    void ReadHeader();
    void init_fuji_compr();
    void init_fuji_block(quint32 offset, quint32 size);
    void Refill();
    unsigned Bit();
    int ZeroCount();
    unsigned Bits(int n);
    int Quant(int v) const { return quantTable_[std::size_t(v + q4_)]; }
    bool DecodeSample(int line, int pos, GradientSet& grads, bool even);
    void fuji_bayer_decode_block();
    void DecodeStrip();
    void copy_line_to_bayer(int width);
    void Extend(int first, int last);
    unsigned short* Line(int index) { return lines_.data() + std::size_t(index) * std::size_t(lineWidth_ + 2); }

    // Header.
    int rawBits_ = 0;
    int roundedWidth_ = 0;
    int rawWidth_ = 0;
    int blockSize_ = 0;
    int blocksInRow_ = 0;
    // Decoding parameters.
    int q4_ = 0;
    std::vector<signed char> quantTable_;
    int lineWidth_ = 0;
    int totalValues_ = 0;
    int maxBits_ = 0;
    int maxDiff_ = 0;
    // Blocks.
    std::vector<quint32> offsets_;
    std::vector<quint32> sizes_;
    std::vector<quint32> widths_;
    int block_ = -1;
    bool blockReady_ = false;
    int delivered_ = 0;
    int due_ = -1;
    // Six output rows with a stride of the raw width, and the eighteen working lines.
    std::vector<unsigned short> output_;
    std::vector<unsigned short> lines_;
    GradientSet evenGrads_[3];
    GradientSet oddGrads_[3];
    // Block reader.
    int bit_ = 0;
    quint32 position_ = 0;
    quint64 bufferOffset_ = 0;
    quint32 maxRead_ = 0;
    quint32 inBuffer_ = 0;
    quint32 fillBytes_ = 0;
    std::vector<unsigned char> buffer_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
