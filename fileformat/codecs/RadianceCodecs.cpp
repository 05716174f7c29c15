/*
 * Converts scan lines between interleaved 4-byte pixels and run-length packets that carry one
 * component at a time. Decoding reads two header words, then scatters each component's packets
 * over every fourth byte of the row, and turns a stream failure into a short count. Encoding makes
 * the same four passes, choosing a run or a literal at each position. Neither direction keeps
 * state from one row to the next.
 */
#include "fileformat/codecs/RadianceCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

constexpr int kComponents = 4;
constexpr int kMaxRun = 127;

} // namespace

int NewRleCodec::DecodeRow(unsigned char* row, int count)
{
    // Counts the bytes stored over all components, so after an early stop it is not the length of
    // a filled prefix: with count 16 and a failure right after the first component it is 4, and
    // the bytes set are 0, 4, 8 and 12.
    int stored = 0;
    try {
        // The format chose this codec by the marker; the caller's count rules over the width word.
        stream_->ReadWord();
        stream_->ReadWord();
        for (int p = 0; p < kComponents; ++p) {
            int position = p;
            while (position < count) {
                const unsigned n = stream_->GetChar();
                if (n == 0)
                    return stored;
                if (n <= 128) {
                    for (unsigned i = 0; i < n; ++i) {
                        row[position] = stream_->GetChar();
                        ++stored;
                        // A literal that runs past the end of its component ends the line.
                        if (position + 4 >= count && i + 1 < n)
                            return stored;
                        position += 4;
                        if (stored >= count)
                            return count;
                    }
                } else {
                    const int length = int(n) - 128;
                    // Tested against the whole line, before the repeated byte is read; the loop
                    // below watches the end of the component.
                    if (stored + length > count)
                        return stored;
                    const unsigned char value = stream_->GetChar();
                    for (int i = 0; i < length; ++i) {
                        row[position] = value;
                        ++stored;
                        if (position + 4 >= count && i + 1 < length)
                            return stored;
                        position += 4;
                        if (stored >= count)
                            return count;
                    }
                }
            }
        }
    } catch (const FileFormatError&) {
        return stored;
    }
    return count;
}

int NewRleCodec::EncodeRow(const unsigned char* row, int count)
{
    const int width = count / 4;
    int written = 0;
    try {
        stream_->WriteWord(0x0202);
        stream_->WriteWord(static_cast<unsigned short>(width));
        // Widths from 32768 to 65536 pixels turn negative or zero as a short, so they stop here
        // with only the header written, as does a row of fewer than 4 bytes.
        if (static_cast<short>(width) <= 0)
            return 0;
        for (int p = 0; p < kComponents; ++p) {
            auto v = [&](int i) { return row[4 * i + p]; };
            int x = 0;
            while (x < width) {
                // Handled apart because the pair test below reads pixel x + 1, which the last
                // pixel does not have.
                if (x == width - 1) {
                    stream_->PutChar(1);
                    stream_->PutChar(v(x));
                    written += 2;
                    break;
                }
                // Run codes span 130 to 254. Component bytes 5 5 5 7 8 become the run 131 5 and
                // the literal 2 7 8, which adds 5 to written.
                if (v(x) == v(x + 1)) {
                    int length = 2;
                    while (length < kMaxRun && x + length < width && v(x + length) == v(x))
                        ++length;
                    stream_->PutChar(static_cast<unsigned char>(128 + length));
                    stream_->PutChar(v(x));
                    written += 2;
                    x += length;
                    continue;
                }
                // A literal up to the next pair of equal pixels, where a run begins.
                int length = 1;
                while (length < kMaxRun && x + length < width
                       && !(x + length + 1 < width && v(x + length) == v(x + length + 1)))
                    ++length;
                stream_->PutChar(static_cast<unsigned char>(length));
                for (int i = 0; i < length; ++i)
                    stream_->PutChar(v(x + i));
                written += length + 1;
                x += length;
            }
        }
    } catch (const FileFormatError&) {
        return 0;
    }
    return written;
}

} // namespace Nurvo::Document::FileFormat::Codecs
