/*
 * Runs one zlib stream in either direction, a row at a time, with a single buffer that holds
 * compressed input while inflating and compressed output while deflating. A state value records
 * which zlib cleanup is due, so a row call that changes direction first ends the stream in
 * progress. Rows start zlib on demand, and end() finishes it and returns to Idle. The destructor
 * only frees zlib's memory, so a deflate stream is complete only if end() ran before.
 */
#include "fileformat/codecs/ZlibStream_p.h"

#include "fileformat/stream/BaseReadWrite.h"

#include <QString>

#include <algorithm>

namespace Nurvo::Document::FileFormat::Detail {

FileFormatError zlibError(const z_stream& z)
{
    return FileFormatError(z.msg ? QString::fromLatin1(z.msg) : QString());
}

ZlibStream::ZlibStream()
    : z_{}
    , buffer_(kZipBufferSize, 0)
{
}

ZlibStream::~ZlibStream()
{
    // The default branch covers the three inflate states. Even after the data has ended, the
    // inflater still holds memory until inflateEnd.
    switch (state_) {
    case Idle:
        break;
    case DeflateReady:
    case Deflating:
        deflateEnd(&z_);
        break;
    default:
        inflateEnd(&z_);
        break;
    }
}

InflateStop ZlibStream::inflateRow(BaseReadWrite* stream, bool raw, unsigned char* row, int count)
{
    if (state_ == DeflateReady || state_ == Deflating)
        end(stream, false);
    if (state_ == Idle) {
        // Zeroing selects zlib's default allocators and clears the message of an earlier stream.
        // State stays Idle until init succeeds, so a failed init is never followed by inflateEnd.
        z_ = z_stream{};
        z_.next_in = buffer_.data();
        z_.avail_in = 0;
        if ((raw ? inflateInit2(&z_, -15) : inflateInit(&z_)) != Z_OK)
            throw zlibError(z_);
        state_ = InflateReady;
    }
    z_.next_out = row;
    z_.avail_out = uInt(count);
    for (;;) {
        if (z_.avail_in == 0) {
            // With 5000 bytes left the reads ask for 4096, then 904, and after that the stream is
            // not touched. Unread input stays in the buffer between calls and serves the next row
            // first.
            const qint64 want = qint64(std::min<quint64>(quint64(kZipBufferSize), inputLeft_));
            const qint64 got = want > 0 ? stream->ReadBuffer(buffer_.data(), want) : 0;
            if (got < 0)
                throw zlibError(z_);
            inputLeft_ -= quint64(got);
            if (state_ == InflateReady) {
                if (got == 0)
                    return InflateStop::NoInput;
                state_ = Inflating;
            }
            z_.next_in = buffer_.data();
            z_.avail_in = uInt(got);
        }
        // Z_OK with room left in the row means the input is used up, so the loop refills. If that
        // refill brings nothing, inflate answers Z_BUF_ERROR, which ends the loop.
        switch (inflate(&z_, Z_SYNC_FLUSH)) {
        case Z_STREAM_END:
            return InflateStop::StreamEnd;
        case Z_NEED_DICT:
        case Z_DATA_ERROR:
        case Z_MEM_ERROR:
        case Z_STREAM_ERROR:
            return InflateStop::Fatal;
        case Z_BUF_ERROR:
            return InflateStop::Starved;
        default:
            break;
        }
        if (z_.avail_out == 0)
            return InflateStop::RowFull;
    }
}

int ZlibStream::inflateToEnd(BaseReadWrite* stream, unsigned char* row, int count)
{
    if (count <= 0 || state_ == InflateEnded)
        return 0;
    switch (inflateRow(stream, false, row, count)) {
    case InflateStop::NoInput:
    case InflateStop::Starved:
        return 0;
    case InflateStop::Fatal:
        throw zlibError(z_);
    case InflateStop::StreamEnd:
        state_ = InflateEnded;
        pushBackInput(stream);
        break;
    case InflateStop::RowFull:
        break;
    }
    return produced(count);
}

void pushBackInput(BaseReadWrite* stream, z_stream& z)
{
    // For unread bytes A B C the calls push C, B, A, so the next read gives A. Clearing the count
    // afterwards keeps a later end() from pushing the same bytes twice.
    for (uInt i = z.avail_in; i > 0; --i)
        stream->ungetChar(z.next_in[i - 1]);
    z.avail_in = 0;
}

int ZlibStream::deflateRow(BaseReadWrite* stream, int level, const unsigned char* row, int count, bool drainFull,
                           bool pushBack)
{
    if (state_ != Idle && state_ != DeflateReady && state_ != Deflating)
        end(stream, pushBack);
    if (state_ == Idle) {
        z_ = z_stream{};
        if (deflateInit(&z_, level) != Z_OK)
            throw zlibError(z_);
        state_ = DeflateReady;
    }
    // zlib only reads the input; its interface is not const-correct.
    z_.next_in = const_cast<unsigned char*>(row);
    z_.avail_in = uInt(count > 0 ? count : 0);
    z_.next_out = buffer_.data();
    z_.avail_out = kZipBufferSize;
    int written = 0;
    while (z_.avail_in > 0 || (drainFull && z_.avail_out == 0)) {
        const int result = deflate(&z_, Z_NO_FLUSH);
        // Z_BUF_ERROR only says there was nothing to do (an empty row, or a buffer that filled
        // exactly as the row ended): no failure.
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw zlibError(z_);
        if (z_.avail_out == 0) {
            written += int(stream->WriteBuffer(buffer_.data(), kZipBufferSize));
            z_.next_out = buffer_.data();
            z_.avail_out = kZipBufferSize;
        } else if (result == Z_BUF_ERROR) {
            break;
        }
    }
    // If a row yields 5000 bytes, the loop has written 4096 and the remaining 904 go out here.
    const int waiting = kZipBufferSize - int(z_.avail_out);
    if (waiting > 0)
        written += int(stream->WriteBuffer(buffer_.data(), waiting));
    state_ = Deflating;
    return written;
}

int ZlibStream::end(BaseReadWrite* stream, bool pushBack)
{
    const State state = state_;
    // Idle is set before anything can throw, so the destructor cannot free the same zlib state a
    // second time.
    state_ = Idle;
    switch (state) {
    case Idle:
        return 0;
    case DeflateReady:
    case Deflating:
        break;
    default:
        if (pushBack)
            pushBackInput(stream);
        inflateEnd(&z_);
        return 0;
    }
    int written = 0;
    try {
        for (;;) {
            z_.next_in = nullptr;
            z_.avail_in = 0;
            z_.next_out = buffer_.data();
            z_.avail_out = kZipBufferSize;
            const int result = deflate(&z_, Z_FINISH);
            // Z_OK means the buffer filled before the end was reached, so Z_FINISH has to be
            // repeated with an emptied buffer until Z_STREAM_END.
            if (result != Z_OK && result != Z_STREAM_END)
                throw zlibError(z_);
            written += int(stream->WriteBuffer(buffer_.data(), kZipBufferSize - int(z_.avail_out)));
            if (result == Z_STREAM_END)
                break;
        }
    } catch (...) {
        deflateEnd(&z_);
        throw;
    }
    deflateEnd(&z_);
    return written;
}

} // namespace Nurvo::Document::FileFormat::Detail
