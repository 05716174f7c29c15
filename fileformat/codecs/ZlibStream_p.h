#pragma once

// The zlib work shared by the streaming Deflate codecs (PngZipCodec, ZipCodec and through it
// ZipPredCodec): one zlib stream and one 4096-byte buffer per codec; compressed bytes are read
// from and written to the codec's stream through its overridable 8-bit operations.

#include "fileformat/core/FileFormatError.h"

#include <zlib.h>

#include <vector>

namespace Nurvo::Document::FileFormat {
class BaseReadWrite;
}

namespace Nurvo::Document::FileFormat::Detail {

constexpr int kZipBufferSize = 4096;

// zlib's message of the stream, passed on untranslated; empty when zlib gives none.
FileFormatError zlibError(const z_stream& z);

// Gives the compressed bytes read but not taken by zlib back to the stream, last byte first,
// so that the stream stands right after what zlib consumed.
void pushBackInput(BaseReadWrite* stream, z_stream& z);

enum class InflateStop {
    RowFull,   // the output window is full
    StreamEnd, // the deflate data ended (possibly inside the row)
    Starved,   // Z_BUF_ERROR: the compressed data ran out while inflating
    NoInput,   // the first read of a stream brought nothing
    Fatal,     // Z_NEED_DICT, Z_DATA_ERROR or Z_MEM_ERROR; zlib's message is in the stream
};

class ZlibStream
{
public:
    enum State { Idle, InflateReady, Inflating, InflateEnded, DeflateReady, Deflating };

    ZlibStream();
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;
    // Frees zlib's state; finishing a stream is the owner's business (end()).
    ~ZlibStream();

    // Inflates into `row`, starting the inflater when idle (raw Deflate data with `raw`; a
    // failure throws zlib's message). Input is refilled from `stream` in blocks of up to 4096
    // bytes; a read of -1 throws zlib's current message. The state becomes Inflating with the
    // first compressed byte seen. A deflate in progress is finished first: a stream is read or
    // written, never both.
    InflateStop inflateRow(BaseReadWrite* stream, bool raw, unsigned char* row, int count);
    // Inflating reads no more than `bytes` of compressed data from here on (the end of a
    // chunk whose size the file gives); once they are used up the stream is Starved.
    void limitInput(quint64 bytes) { inputLeft_ = bytes; }
    // The bytes the last inflateRow put into its row.
    int produced(int count) const { return count - int(z_.avail_out); }

    // inflateRow for the codecs that read one deflate stream to its end: the bytes produced, 0
    // when the data is missing or runs out and for every row after the end, whose unread bytes
    // go back to the stream; damaged data throws zlib's message (the inflater stays for end()).
    int inflateToEnd(BaseReadWrite* stream, unsigned char* row, int count);

    // Deflates a row with Z_NO_FLUSH, starting the deflater at `level` when idle: every time the
    // buffer fills it is written whole, and at the end of the row whatever waits in it. With
    // `drainFull`, a full buffer is followed by another deflate call even when the row is used up.
    // Returns the bytes written. An inflate in progress is ended first (see end()).
    int deflateRow(BaseReadWrite* stream, int level, const unsigned char* row, int count, bool drainFull,
                   bool pushBack);

    // Ends what runs and becomes idle: a deflate stream is finished (Z_FINISH until its end,
    // every step's output written, even when empty) and the bytes written returned; an inflater
    // is ended, after giving the unread input back to the stream when `pushBack`. The deflater is
    // ended also when a write fails.
    int end(BaseReadWrite* stream, bool pushBack);

    void pushBackInput(BaseReadWrite* stream) { Detail::pushBackInput(stream, z_); }

    State state() const { return state_; }
    void setState(State state) { state_ = state; }
    const z_stream& z() const { return z_; }

private:
    z_stream z_;
    std::vector<unsigned char> buffer_;
    State state_ = Idle;
    quint64 inputLeft_ = ~quint64(0);
};

} // namespace Nurvo::Document::FileFormat::Detail
