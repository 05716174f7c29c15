/*
 * Turns Panasonic sensor data into 16-bit rows, from packed bits or from plain samples. For packed
 * data, DecodeRow pulls fields through GetBits, which calls Refill once the buffer is used up. The
 * bit position outlives a request, so rows must be requested in file order. Missing data throws
 * below DecodeRow, which turns it into a short count.
 */
#include "fileformat/codecs/PanasonicCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

PanasonicCodec::PanasonicCodec(BaseReadWrite* stream, unsigned split)
    : BaseCodec(stream)
    , buffer_(kBufferSize + 1, 0)
    , split_(std::min(split, kBufferSize))
{
}

// A short read at the end of the data leaves zeros where bytes are missing, and the decoding
// ends at the first of them (GetBits): the blocks are always whole, so those samples would be
// made up. A refill that finds no byte at all ends the request too, so a truncated file never
// repeats stale blocks.
void PanasonicCodec::Refill()
{
    unsigned char* data = buffer_.data();
    const qint64 tail = kBufferSize - split_;
    gotTail_ = std::max<qint64>(0, stream_->ReadBuffer(data + split_, tail));
    std::memset(data + split_ + gotTail_, 0, std::size_t(tail - gotTail_));
    gotHead_ = gotTail_ < tail ? 0 : std::max<qint64>(0, stream_->ReadBuffer(data, split_));
    std::memset(data + gotHead_, 0, std::size_t(split_ - gotHead_));
    if (gotTail_ + gotHead_ == 0)
        throw FileFormatError::ReadError();
}

unsigned PanasonicCodec::GetBits(unsigned n)
{
    if (n == 0) {
        position_ = 0;
        return 0;
    }
    if (position_ == 0)
        Refill();
    // Bits count down from 0x20000. The XOR takes the 16-byte blocks in forward order but each one
    // from its last byte down: the first 2 bits after a refill give position 0x1FFFE, the top of
    // byte 15.
    position_ = (position_ - qint32(n)) & 0x1FFFF;
    const unsigned byte = (unsigned(position_) >> 3) ^ 0x3FF0;
    const bool read = byte >= split_ ? qint64(byte - split_) < gotTail_ : qint64(byte) < gotHead_;
    if (!read)
        throw FileFormatError::ReadError();
    const unsigned value = buffer_[byte] | (unsigned(buffer_[byte + 1]) << 8);
    return (value >> (position_ & 7)) & ((1u << n) - 1);
}

int PanasonicCodec::DecodeRow(unsigned short* row, int count)
{
    int done = 0;
    try {
        for (int i = 0; i < count; ++i) {
            const int k = i % 14;
            if (k == 0) {
                predictor_[0] = predictor_[1] = 0;
                marker_[0] = marker_[1] = 0;
            }
            // Codes 0, 1, 2 and 3 give shifts 0, 1, 2 and 4.
            if (k % 3 == 2)
                shift_ = 4 >> (3 - GetBits(2));
            const int p = i & 1;
            if (marker_[p] != 0) {
                const unsigned j = GetBits(8);
                if (j != 0) {
                    // At shift 0 with j = 130, a predictor of 200 becomes 200 - 128 + 130 = 202;
                    // 100 would fall below zero, is cleared first and becomes 130.
                    predictor_[p] -= 0x80u << shift_;
                    if (qint32(predictor_[p]) < 0 || shift_ == 4)
                        predictor_[p] &= ~(~0u << shift_);
                    predictor_[p] += j << shift_;
                }
            } else {
                marker_[p] = GetBits(8);
                // The last sample of each parity takes its 4 low bits even after a zero marker, so
                // a full group always uses 14*8 + 2*4 + 4*2 = 128 bits, one block, and position_
                // lands exactly on 0.
                if (marker_[p] != 0 || k > 11)
                    predictor_[p] = marker_[p] * 16 + GetBits(4);
            }
            row[i] = static_cast<unsigned short>(predictor_[p]);
            ++done;
        }
    } catch (const FileFormatError&) {
        return done;
    }
    return std::max(count, 0);
}

PanasonicUnpacked::PanasonicUnpacked(BaseReadWrite* stream, unsigned bits)
    : BaseCodec(stream)
    , bits_(std::min(bits, 16u))
{
}

int PanasonicUnpacked::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return 0;
    const int got = int(std::max<qint64>(0, stream_->ReadBuffer(row, count)));
    // Must precede the shift, which can itself turn small samples into zeros. Neighbours 100 and
    // 201 give 150.
    if (got > 4)
        for (int k = 2; k <= got - 3; ++k)
            if (row[k] == 0)
                row[k] = static_cast<unsigned short>((unsigned(row[k - 2]) + row[k + 2]) >> 1);
    const unsigned down = 16 - bits_;
    for (int k = 0; k < got; ++k)
        row[k] = static_cast<unsigned short>(row[k] >> down);
    return got;
}

} // namespace Nurvo::Document::FileFormat::Codecs
