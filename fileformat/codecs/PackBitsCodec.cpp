#include "fileformat/codecs/PackBitsCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/codecs/DecodeSamples_p.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// Room behind a row decoded ahead for a 16-byte store at its last sample.
constexpr std::size_t kRowSlack = 16;

// Unpacks the run at `p` into row[d, count) and moves both on; a literal that crosses the row's
// end is cut there, as from the stream. Checked, it takes nothing and answers false when the
// `left` bytes at `p` do not hold the run.
template <bool Checked>
inline bool takeRun(const unsigned char*& p, std::size_t left, unsigned char* row, int count, int& d)
{
    const int header = static_cast<signed char>(*p);
    if (header >= 0) {
        const int run = std::min(header + 1, count - d);
        if (Checked && left <= std::size_t(run))
            return false;
        std::memcpy(row + d, p + 1, std::size_t(run));
        d += run;
        p += run + 1;
    } else if (header != -128) {
        if (Checked && left < 2)
            return false;
        const int run = std::min(1 - header, count - d);
        std::memset(row + d, p[1], std::size_t(run));
        d += run;
        p += 2;
    } else {
        ++p;
    }
    return true;
}

// takeRun<false> for as long as `end` is a whole run of any length away, into a row with
// kRowSlack bytes behind `count`. Most runs are a few bytes, literals and repeats in no
// order: each is one 16-byte store of the literal or the repeated byte, picked without a
// branch, and only longer runs are copied by length.
void takeRuns(const unsigned char*& p, const unsigned char* end, unsigned char* row, int count, int& d)
{
#if defined(__SSE2__)
    while (d < count && std::size_t(end - p) >= kLongestRun) {
        const int header = static_cast<signed char>(*p);
        if (header == -128) {
            ++p;
            continue;
        }
        const int repeat = header >> 31; // -1 for a repeat, 0 for a literal
        const int run = (header ^ repeat) + 1 - repeat;
        const int n = std::min(run, count - d);
        const __m128i pick = _mm_set1_epi32(repeat);
        const __m128i literal = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i repeated = _mm_set1_epi8(static_cast<char>(p[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + d),
                         _mm_or_si128(_mm_and_si128(pick, repeated), _mm_andnot_si128(pick, literal)));
        if (run > 16) {
            if (repeat)
                std::memset(row + d, p[1], std::size_t(n));
            else
                std::memcpy(row + d, p + 1, std::size_t(n));
        }
        d += n;
        p += repeat ? 2 : n + 1;
    }
#else
    while (d < count && std::size_t(end - p) >= kLongestRun)
        takeRun<false>(p, 0, row, count, d);
#endif
}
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

void PackBitsCodec::decodeAhead(int count, int& done)
{
    if (decoded_.size() < std::size_t(count) + kRowSlack)
        decoded_.resize(std::size_t(count) + kRowSlack);
    unsigned char* const row = decoded_.data();
    int d = done;
    for (;;) {
        const unsigned char* const first = ahead_.data();
        const unsigned char* const end = first + ahead_.size();
        const unsigned char* p = first + next_;
        takeRuns(p, end, row, count, d);
        next_ = std::size_t(p - first);
        if (d == count)
            break;
        if (aheadAt_ < aheadEnd_) {
            readPiece();
            continue;
        }
        // Nothing more to read: what is held, as far as it completes runs.
        while (d < count && p < end && takeRun<true>(p, std::size_t(end - p), row, count, d)) {
        }
        next_ = std::size_t(p - first);
        break;
    }
    done = d;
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
        decodeAhead(count, done);
        std::memcpy(row, decoded_.data(), std::size_t(done));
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
