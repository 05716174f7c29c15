#include "fileformat/codecs/PackBitsCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/codecs/DecodeSamples_p.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nurvo::Document::FileFormat::Detail {

void unpackBits(BaseReadWrite* stream, unsigned char* row, int count, int& done)
{
    while (done < count) {
        const int header = static_cast<signed char>(stream->GetChar());
        if (header == -128)
            continue;
        if (header >= 0) {
            // A literal run that crosses the row's end is cut there; its rest stays unread.
            // One read per literal: a byte at a time through the device was most of a load.
            const int run = std::min(header + 1, count - done);
            // The bytes that did arrive count as delivered: a caller keeps the samples before the
            // end of damaged data.
            const qint64 got = stream->ReadBuffer(row + done, run);
            done += int(std::max<qint64>(got, 0));
            if (got != run)
                throw FileFormatError::ReadError();
        } else {
            const unsigned char value = stream->GetChar();
            const int run = std::min(1 - header, count - done);
            std::memset(row + done, value, std::size_t(run));
            done += run;
        }
    }
}

} // namespace Nurvo::Document::FileFormat::Detail

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr int kMaxRun = 128;
// A header and the longest literal.
constexpr std::size_t kLongestRun = kMaxRun + 1;
} // namespace

void PackBitsCodec::ReadAhead(quint64 end)
{
    giveBack();
    const qint64 at = stream_->Position();
    if (at < 0 || end <= quint64(at))
        return;
    aheadAt_ = quint64(at);
    aheadEnd_ = end;
    readingAhead_ = true;
}

void PackBitsCodec::Reset()
{
    giveBack();
    BaseCodec::Reset();
}

int PackBitsCodec::FlushData()
{
    giveBack();
    return BaseCodec::FlushData();
}

bool PackBitsCodec::readPiece()
{
    const std::size_t left = ahead_.size() - next_;
    if (next_ > 0 && left > 0)
        std::memmove(ahead_.data(), ahead_.data() + next_, left);
    next_ = 0;
    const auto want = std::size_t(std::min<quint64>(kAheadBytes, aheadEnd_ - aheadAt_));
    ahead_.resize(left + want);
    const qint64 got = std::max<qint64>(stream_->ReadBuffer(ahead_.data() + left, qint64(want)), 0);
    ahead_.resize(left + std::size_t(got));
    aheadAt_ += quint64(got);
    // A short piece is the end of what the device gives: no later piece is tried.
    if (std::size_t(got) < want)
        aheadEnd_ = aheadAt_;
    return got > 0;
}

void PackBitsCodec::decodeAhead(unsigned char* row, int count, int& done)
{
    while (done < count) {
        std::size_t left = ahead_.size() - next_;
        while (left < kLongestRun && aheadAt_ < aheadEnd_ && readPiece())
            left = ahead_.size();
        if (left == 0)
            return;
        const unsigned char* at = ahead_.data() + next_;
        const int header = static_cast<signed char>(at[0]);
        if (header == -128) {
            ++next_;
        } else if (header >= 0) {
            // As from the stream: a literal that crosses the row's end is cut there.
            const int run = std::min(header + 1, count - done);
            if (left <= std::size_t(run))
                return;
            std::memcpy(row + done, at + 1, std::size_t(run));
            done += run;
            next_ += std::size_t(run) + 1;
        } else {
            if (left < 2)
                return;
            const int run = std::min(1 - header, count - done);
            std::memset(row + done, at[1], std::size_t(run));
            done += run;
            next_ += 2;
        }
    }
}

void PackBitsCodec::giveBack()
{
    if (!readingAhead_)
        return;
    const quint64 first = aheadAt_ - quint64(ahead_.size() - next_);
    readingAhead_ = false;
    ahead_.clear();
    next_ = 0;
    // The bytes were read from there a moment ago: a device that cannot return is broken.
    if (!stream_->Seek(first))
        throw FileFormatError::ReadError();
}

int PackBitsCodec::DecodeRow(unsigned char* row, int count)
{
    int done = 0;
    if (readingAhead_ && count > 0) {
        decodeAhead(row, count, done);
        // The rest of the row from the stream, where the same bytes give the same runs and
        // damage the same error.
        if (done < count)
            giveBack();
    }
    Detail::unpackBits(stream_, row, count, done);
    return done;
}

int PackBitsCodec::EncodeRow(const unsigned char* row, int count)
{
    if (count <= 0)
        return 0;
    // A literal of L bytes takes L + 1, a run two: never more than twice the row.
    encoded_.resize(2 * std::size_t(count));
    unsigned char* out = encoded_.data();
    std::size_t n = 0;
    int p = 0;
    while (p < count) {
        if (p == count - 1) {
            out[n++] = 0;
            out[n++] = row[p];
            break;
        }
        int length = 1;
        if (row[p] == row[p + 1]) {
            while (length < kMaxRun && p + length < count && row[p + length] == row[p])
                ++length;
            out[n++] = static_cast<unsigned char>(1 - length);
            out[n++] = row[p];
        } else {
            // A pair of equal bytes ends the literal before the pair; a single byte left at the
            // end joins the literal while it has room (a 129-byte literal has no header).
            while (length < kMaxRun && p + length < count
                   && !(p + length + 1 < count && row[p + length] == row[p + length + 1]))
                ++length;
            out[n++] = static_cast<unsigned char>(length - 1);
            std::memcpy(out + n, row + p, std::size_t(length));
            n += std::size_t(length);
        }
        p += length;
    }
    return int(stream_->WriteBuffer(out, qint64(n)));
}

template <class T>
int PackBitsCodec::decodeWide(T* row, int count)
{
    if (count <= 0 || count > INT_MAX / int(sizeof(T)))
        return 0;
    const int bytes = DecodeRow(reinterpret_cast<unsigned char*>(row), count * int(sizeof(T)));
    const int samples = bytes / int(sizeof(T));
    if (Detail::reversesWide(stream_->ByteOrder()))
        Detail::reverseEach(row, std::size_t(samples), sizeof(T));
    return samples;
}

template <class T, class Scratch>
int PackBitsCodec::encodeWide(const T* row, int count, std::vector<Scratch>& scratch)
{
    if (count <= 0)
        return 0;
    if (count > INT_MAX / int(sizeof(T)))
        throw FileFormatError::WriteError();
    const unsigned char* bytes = Detail::streamOrderedBytes(row, std::size_t(count), stream_->ByteOrder(), scratch);
    return EncodeRow(bytes, count * int(sizeof(T)));
}

int PackBitsCodec::DecodeRow(unsigned short* row, int count) { return decodeWide(row, count); }
int PackBitsCodec::DecodeRow(float* row, int count) { return decodeWide(row, count); }
int PackBitsCodec::EncodeRow(const unsigned short* row, int count) { return encodeWide(row, count, wordRow_); }
int PackBitsCodec::EncodeRow(const float* row, int count) { return encodeWide(row, count, longRow_); }

} // namespace Nurvo::Document::FileFormat::Codecs
