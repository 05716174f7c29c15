/*
 * Unpacks 12- and 14-bit samples into 16-bit rows. Each DecodeRow hands decodeSamples a callable
 * that yields one sample, taking bytes or 32-bit words from the stream as it needs them. What a
 * sample leaves over stays in the codec after the call, so a row may begin in the middle of a
 * group or word.
 */
#include "fileformat/codecs/RawPackings.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/DecodeSamples_p.h"

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
using Detail::decodeSamples;

// One n-bit sample of a most-significant-bit-first packing; the state changes only once the
// sample is complete.
unsigned short msbFirstSample(int n, BaseReadWrite* stream, quint32& bitBuffer, qint32& bitCount)
{
    const qint32 have = bitCount;
    // With have 8 and n 12, the 8 kept bits move up by 4 and the top 4 bits of the new word fill
    // the gap, leaving 28 unused. bitBuffer also holds spent bits above the unused ones; the mask
    // at the end removes them.
    quint32 sample = have >= n ? bitBuffer >> (have - n) : bitBuffer << (n - have);
    if (have < n) {
        const quint32 w = stream->ReadLong();
        bitBuffer = w;
        sample += w >> (have - n + 32);
        bitCount = have - n + 32;
    } else {
        bitCount = have - n;
    }
    return static_cast<unsigned short>(sample & ((1u << n) - 1));
}
} // namespace

int Raw12Bit::DecodeRow(unsigned short* row, int count)
{
    // Bytes 0x12 0x34 0x56 give 0x123 and then 0x456. half_ is set after both reads, so a failure
    // in the second one does not leave a half group pending.
    return decodeSamples(row, count, [this]() -> unsigned short {
        if (!half_) {
            const unsigned b0 = stream_->GetChar();
            saved_ = stream_->GetChar();
            half_ = true;
            return static_cast<unsigned short>(b0 * 16 + (saved_ >> 4));
        }
        const unsigned b2 = stream_->GetChar();
        half_ = false;
        return static_cast<unsigned short>((saved_ & 0x0F) * 256 + b2);
    });
}

int Raw12BitR::DecodeRow(unsigned short* row, int count)
{
    // Here the bytes 0x12 0x34 0x56 give 0x412 and then 0x563.
    return decodeSamples(row, count, [this]() -> unsigned short {
        if (!half_) {
            const unsigned b0 = stream_->GetChar();
            saved_ = stream_->GetChar();
            half_ = true;
            return static_cast<unsigned short>(b0 + (saved_ & 0x0F) * 256);
        }
        const unsigned b2 = stream_->GetChar();
        half_ = false;
        return static_cast<unsigned short>((saved_ >> 4) + b2 * 16);
    });
}

unsigned char PackedRaw::takeByte()
{
    unsigned char c = stream_->GetChar();
    // The sixteenth byte is replaced by the one after it, which is counted too: the counter goes
    // from 15 to 17 and the next drop falls at 32. Wrapping keeps the phase, since 2^32 is a
    // multiple of 16.
    if (++byteCount_ % 16 == 0) {
        c = stream_->GetChar();
        ++byteCount_;
    }
    return c;
}

unsigned short PackedRaw::Get12Bits()
{
    const unsigned first = takeByte();
    if (half_) {
        half_ = false;
        return static_cast<unsigned short>(first * 16 + (saved_ >> 4));
    }
    saved_ = takeByte();
    half_ = true;
    return static_cast<unsigned short>(first + (saved_ & 0x0F) * 256);
}

int PackedRaw::DecodeRow(unsigned short* row, int count)
{
    return decodeSamples(row, count, [this]() { return Get12Bits(); });
}

int Packed12Bit::DecodeRow(unsigned short* row, int count)
{
    return decodeSamples(row, count, [this]() -> unsigned short {
        // The state changes only once the sample is complete.
        const qint32 n = bitCount_;
        quint32 sample = bitBuffer_ & 0xFFF;
        quint32 buffer = bitBuffer_ >> 12;
        qint32 bits = n - 12;
        // With n 8, the low 4 bits of the word become bits 8 to 11 of the sample and its other 28
        // stay in the buffer. The buffer is zero above its n valid bits, so the addition cannot
        // carry.
        if (n < 12) {
            const quint32 w = stream_->ReadLong();
            sample += w << n;
            buffer = w >> (12 - n);
            bits += 32;
        }
        bitBuffer_ = buffer;
        bitCount_ = bits;
        return static_cast<unsigned short>(sample & 0xFFF);
    });
}

int Packed12BitR::DecodeRow(unsigned short* row, int count)
{
    return decodeSamples(row, count, [this]() { return msbFirstSample(12, stream_, bitBuffer_, bitCount_); });
}

int Packed14BitR::DecodeRow(unsigned short* row, int count)
{
    return decodeSamples(row, count, [this]() { return msbFirstSample(14, stream_, bitBuffer_, bitCount_); });
}

} // namespace Nurvo::Document::FileFormat::Codecs
