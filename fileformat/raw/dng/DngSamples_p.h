#pragma once

// What the full-size and the reduced raw reads share: a stored sample as a number, the black
// offset taken off, the delta tables read past their ends, and the fetch of the next tile or
// strip row.
#include "fileformat/stream/StorageTypes.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Nurvo::Document::FileFormat::DngSamples {

inline float widened(float v)
{
    return v;
}

// The IEEE half-precision rule: a stored zero is 0, subnormals scale, the top exponent is
// infinity or NaN.
inline float widened(float16 h)
{
    const unsigned sign = (h.bits >> 15) & 1;
    const int exponent = (h.bits >> 10) & 0x1F;
    const unsigned mantissa = h.bits & 0x3FF;
    float v;
    if (exponent == 0)
        v = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        v = std::ldexp(float(mantissa | 0x400), exponent - 25);
    return sign ? -v : v;
}

// Sign, 7 exponent bits biased by 63 and a 16-bit mantissa, the mantissa's low byte first.
inline float widened(float24 f)
{
    const unsigned mantissa = f.bytes[0] | unsigned(f.bytes[1]) << 8;
    const unsigned sign = f.bytes[2] >> 7;
    const int exponent = f.bytes[2] & 0x7F;
    float v;
    if (exponent == 0)
        v = std::ldexp(float(mantissa), -62 - 16);
    else if (exponent == 127)
        v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        v = std::ldexp(float(mantissa | 0x10000), exponent - 63 - 16);
    return sign ? -v : v;
}

inline unsigned widened(unsigned short v)
{
    return v;
}

inline unsigned widened(unsigned char v)
{
    return v;
}

inline float lessBlack(float v, int black)
{
    const float r = v - float(black);
    return r < 0 ? 0.0f : r;
}

// A negative black offset can lift a sample past the top: it saturates rather than wrapping.
inline unsigned short lessBlack(unsigned v, int black)
{
    const long r = long(v) - black;
    return (unsigned short)(std::clamp(r, 0L, 65535L));
}

// N values of Out with nothing between them: one pixel of a plane's interleaved colours.
template <class Out, int N>
struct Record
{
    Out slot[N];
};

inline int deltaOf(const std::vector<int16_t>& deltas, unsigned i)
{
    return i < deltas.size() ? deltas[i] : 0;
}

} // namespace Nurvo::Document::FileFormat::DngSamples

namespace Nurvo::Document::FileFormat {

template <class Sample>
bool DngFileStruct::readBlock(Sample* samples, unsigned count)
{
    if (stripRowsRead == rowsPerStrip) {
        stripRowsRead = 0;
        // An offsets table shorter than the walk ends it like a refused seek.
        if (chunkIndex >= chunkOffsets.size() || !Seek(chunkOffsets[chunkIndex]))
            return false;
        ++chunkIndex;
        GetCodec()->Reset();
    }
    const int got = ReadDecoded(samples, count);
    ++stripRowsRead;
    return got == int(count);
}

} // namespace Nurvo::Document::FileFormat
