#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <vector>

// The row codecs of Panasonic sensor data. Requests start at a row's start: the compressed
// coding restarts its predictors every 14 samples counted from there.
namespace Nurvo::Document::FileFormat::Codecs {

// Bits packed in 16-byte blocks, read in 0x4000-byte buffers that the file stores rotated by
// `split` bytes; each group of 14 samples carries two running predictors, one per column parity.
// A request that runs out of data returns the samples stored before.
class PanasonicCodec : public BaseCodec
{
public:
    PanasonicCodec(BaseReadWrite* stream, unsigned split);
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    unsigned GetBits(unsigned n);
    void Refill();

    static constexpr unsigned kBufferSize = 0x4000;
    // One byte more than a buffer: a 16-bit read at the last byte takes a zero from it.
    std::vector<unsigned char> buffer_;
    quint32 split_;
    // The bytes the last refill found: the block's tail part (at split_) and its head part.
    qint64 gotTail_ = 0;
    qint64 gotHead_ = 0;
    qint32 position_ = 0;
    qint32 shift_ = 0;
    quint32 predictor_[2] = {0, 0};
    quint32 marker_[2] = {0, 0};
};

// 16-bit samples in the stream's byte order; isolated zeros are repaired from the samples two
// columns away, then the samples are shifted down to `bits` bits.
class PanasonicUnpacked : public BaseCodec
{
public:
    PanasonicUnpacked(BaseReadWrite* stream, unsigned bits);
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    quint32 bits_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
