/*
 * Unpacks 4-bit rows from one-byte codes whose top two bits pick a run, three 2-bit deltas, two
 * 3-bit deltas or a raw value. DecodeRow splits the output into rows and ReadRow fills each one,
 * starting again from value 0, so only the stream position carries over between rows.
 */
#include "fileformat/tiff/TiffThunderScanCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr int kSkip2 = 2;
constexpr int kSkip3 = 4;
constexpr int kDelta2[4] = {0, 1, 0, -1};
constexpr int kDelta3[8] = {0, 1, 2, 3, 0, -3, -2, -1};

// Pixel p of the row: the high nibble of byte p / 2 (clearing the low one) or its low nibble.
void put(unsigned char* row, int p, int value)
{
    // The even pixel must come first, since it overwrites the whole byte that the odd one is then
    // ORed into; ReadRow's rising count keeps that order.
    if (p % 2 == 0)
        row[p / 2] = static_cast<unsigned char>(value << 4);
    else
        row[p / 2] = static_cast<unsigned char>(row[p / 2] | value);
}
} // namespace

void TiffThunderScanCodec::ReadRow(unsigned char* row, int pixels)
{
    int last = 0;
    int count = 0;
    while (count < pixels) {
        const int code = stream_->GetChar();
        const int low = code & 0x3F;
        switch (code >> 6) {
        case 0: {
            // A run; one that reaches the row's end is written up to it.
            int n = low;
            if (n > 0 && count % 2 == 1) {
                put(row, count++, last);
                --n;
            }
            for (; n > 0 && count < pixels; --n)
                put(row, count++, last);
            count += n;
            break;
        }
        // With last at 5, code 0x46 holds 0, 1 and 2: it gives pixels 5 and 6, and the 2 is a skip
        // that yields no pixel.
        case 1:
            for (int shift = 4; shift >= 0; shift -= 2) {
                const int d = (code >> shift) & 3;
                if (d == kSkip2)
                    continue;
                last = (last + kDelta2[d]) & 15;
                // Deltas past the row's end are not stored but still counted, which ends the outer
                // loop.
                if (count < pixels)
                    put(row, count, last);
                ++count;
            }
            break;
        case 2:
            for (int shift = 3; shift >= 0; shift -= 3) {
                const int d = (code >> shift) & 7;
                if (d == kSkip3)
                    continue;
                // Wraps within four bits. With last at 5, code 0x8D holds 1 and 5 (+1, -3) and
                // gives 6, then 3.
                last = (last + kDelta3[d]) & 15;
                if (count < pixels)
                    put(row, count, last);
                ++count;
            }
            break;
        default:
            last = low & 15;
            put(row, count++, last);
            break;
        }
    }
}

int TiffThunderScanCodec::DecodeRow(unsigned char* out, int n)
{
    if (rowBytes == 0 || n <= 0)
        return 0;
    // Never more pixels than the row's bytes hold, whatever the directory says.
    const int pixels = int(std::min<quint64>(width, quint64(rowBytes) * 2));
    int done = 0;
    try {
        while (n - done >= int(rowBytes)) {
            ReadRow(out + done, pixels);
            // Added only once ReadRow has returned, so a row cut short by an exception is not
            // reported.
            done += int(rowBytes);
        }
    } catch (const FileFormatError&) {
    }
    return done;
}

} // namespace Nurvo::Document::FileFormat::Codecs
