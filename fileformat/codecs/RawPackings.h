#pragma once

#include "fileformat/codecs/BaseCodec.h"

// The packings of 12- and 14-bit camera sensor samples. Each decodes 16-bit rows only, writes
// nothing, and carries its state from one row to the next: rows do not restart a three-byte group
// or a 32-bit word, so a reader that needs a fresh start makes a fresh codec. When the data ends
// part way, DecodeRow returns the samples completed before; a sample or group begun before the
// failure is lost.

namespace Nurvo::Document::FileFormat::Codecs {

// Three bytes b0 b1 b2 hold two samples, high nibble first: b0·16 + b1>>4, (b1&15)·256 + b2.
class Raw12Bit : public BaseCodec
{
public:
    explicit Raw12Bit(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    bool half_ = false; // the group's first sample is out, its second still due
    unsigned char saved_ = 0;
};

// The same groups, low nibble first: b0 + (b1&15)·256, b1>>4 + b2·16.
class Raw12BitR : public BaseCodec
{
public:
    explicit Raw12BitR(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    bool half_ = false;
    unsigned char saved_ = 0;
};

// The Raw12BitR layout read through a byte source that drops every sixteenth byte (the bytes
// numbered 15, 31, 47, ... from the codec's first), so 16 bytes carry ten samples.
class PackedRaw : public BaseCodec
{
public:
    explicit PackedRaw(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;
    // One sample.
    unsigned short Get12Bits();

private:
    unsigned char takeByte();

    unsigned char saved_ = 0;
    bool half_ = false;
    quint32 byteCount_ = 0;
};

// 12-bit samples packed least significant bit first in 32-bit words read in the stream's order:
// sample k is bits 12k..12k+11 of the bit string in which word j supplies bits 32j..32j+31.
class Packed12Bit : public BaseCodec
{
public:
    explicit Packed12Bit(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    quint32 bitBuffer_ = 0; // the unused bits of the last word, shifted down
    qint32 bitCount_ = 0;
};

// 12-bit samples packed most significant bit first in 32-bit words: sample k is bits
// 12k..12k+11 of the bit string that runs through each word from its top bit down.
class Packed12BitR : public BaseCodec
{
public:
    explicit Packed12BitR(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    quint32 bitBuffer_ = 0; // the last word read
    qint32 bitCount_ = 0;   // its bits not yet used
};

// The same with 14-bit samples.
class Packed14BitR : public BaseCodec
{
public:
    explicit Packed14BitR(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    quint32 bitBuffer_ = 0;
    qint32 bitCount_ = 0;
};

} // namespace Nurvo::Document::FileFormat::Codecs
