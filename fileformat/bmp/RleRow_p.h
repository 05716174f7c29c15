#pragma once

// The run-length row decoding that RLE8 and RLE4 share: the published BMP scheme (runs, end of
// line, end of bitmap, delta, absolute runs padded to 16-bit words) cut into rows of a fixed
// number of units, bytes for RLE8 and nibbles for RLE4. Units supplies the unit-specific parts:
// fill(pos, count, value byte) for an encoded run, zero(pos, count), and absolute(stream, pos,
// count, stored) for an absolute run of `stored` units of which `count` fit.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Codecs::RleDetail {

// State carried from row to row of one pass.
struct RleState
{
    // Zero units a delta still owes to the following rows. 64-bit: dy rows of a wide image
    // exceed 32 bits.
    qint64 pendingZeros = 0;
    // The previous row was filled to its end without pending zeros: an end of line that
    // opens this row belongs to it and is skipped.
    bool endedFull = false;
};

// Returns the units produced: `units`, or fewer at an end of bitmap or when the data ends.
template <class Units>
qint64 decodeRleRow(BaseReadWrite& stream, Units& out, qint64 units, RleState& state)
{
    qint64 pos = 0;
    bool mayOwnEol = state.endedFull;
    state.endedFull = false;
    try {
        if (state.pendingZeros > 0) {
            const qint64 k = std::min(state.pendingZeros, units);
            out.zero(0, k);
            state.pendingZeros -= k;
            pos = k;
        }
        while (pos < units) {
            const unsigned c = stream.GetChar();
            if (c > 0) {
                const unsigned char v = stream.GetChar();
                const qint64 k = std::min<qint64>(c, units - pos);
                out.fill(pos, k, v);
                pos += k;
            } else {
                const unsigned e = stream.GetChar();
                if (e == 0) {
                    if (mayOwnEol) {
                        mayOwnEol = false;
                        continue;
                    }
                    out.zero(pos, units - pos);
                    return units;
                }
                if (e == 1)
                    return pos;
                if (e == 2) {
                    const qint64 dx = stream.GetChar();
                    const qint64 dy = stream.GetChar();
                    const qint64 skip = dx + dy * units;
                    const qint64 k = std::min(skip, units - pos);
                    out.zero(pos, k);
                    pos += k;
                    state.pendingZeros = skip - k;
                } else {
                    const qint64 k = std::min<qint64>(e, units - pos);
                    out.absolute(stream, pos, k, e);
                    pos += k;
                }
            }
            mayOwnEol = false;
        }
        state.endedFull = state.pendingZeros == 0;
        return units;
    } catch (const FileFormatError&) {
        return pos;
    }
}

} // namespace Nurvo::Document::FileFormat::Codecs::RleDetail
