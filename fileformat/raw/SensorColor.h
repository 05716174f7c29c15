#pragma once

#include <QByteArray>

// The colour index of a sensor site, one small functor per pattern layout; the RAW image
// readers take them as template arguments and the demosaicing calls them per site. Each keeps
// its own copy of the pattern bytes, padded with zeros to the bytes its layout reads, so a short
// pattern from a damaged file reads colour 0 rather than past its end.
namespace Nurvo::Document::FileFormat {

namespace Detail {

class PatternBytes
{
public:
    PatternBytes(const QByteArray& pattern, int used) : bytes(pattern)
    {
        if (bytes.size() < used)
            bytes.append(QByteArray(used - bytes.size(), '\0'));
        bytes.detach();
        data = reinterpret_cast<const unsigned char*>(bytes.constData());
    }
    PatternBytes(const PatternBytes& other) : PatternBytes(other.bytes, 0) {}
    PatternBytes& operator=(const PatternBytes&) = delete;

protected:
    QByteArray bytes;
    const unsigned char* data;
};

} // namespace Detail

// The 2 x 8 layout: byte (y & 7) * 2 + (x & 1).
class SensorColor : Detail::PatternBytes
{
public:
    explicit SensorColor(const QByteArray& pattern) : PatternBytes(pattern, 16) {}
    unsigned char operator()(unsigned x, unsigned y, unsigned char) const { return data[(y & 7) * 2 + (x & 1)]; }
};

// The 4 x 4 layout of staggered sensors: byte (y & 3) * 4 + (x & 3).
class SensorColor2 : Detail::PatternBytes
{
public:
    explicit SensorColor2(const QByteArray& pattern) : PatternBytes(pattern, 16) {}
    unsigned char operator()(unsigned x, unsigned y, unsigned char) const { return data[(y & 3) * 4 + (x & 3)]; }
};

// EXR pixel pairs: the 2 x 8 layout with two columns per pattern column.
class SensorColorEXR : Detail::PatternBytes
{
public:
    explicit SensorColorEXR(const QByteArray& pattern) : PatternBytes(pattern, 16) {}
    unsigned char operator()(unsigned x, unsigned y, unsigned char) const { return data[(y & 7) * 2 + ((x >> 1) & 1)]; }
};

// The 6 x 6 layout: byte (y mod 6) * 6 + (x mod 6).
class SensorColor6x6 : Detail::PatternBytes
{
public:
    explicit SensorColor6x6(const QByteArray& pattern) : PatternBytes(pattern, 36) {}
    unsigned char operator()(unsigned x, unsigned y, unsigned char) const { return data[(y % 6) * 6 + x % 6]; }
};

// Three samples per site: sample i is colour i.
class SensorColor3
{
public:
    explicit SensorColor3(const QByteArray&) {}
    unsigned char operator()(unsigned, unsigned, unsigned char plane) const { return plane; }
};

// Four samples per site, in the order green, magenta, cyan, yellow.
class SensorColor4
{
public:
    explicit SensorColor4(const QByteArray&) {}
    unsigned char operator()(unsigned, unsigned, unsigned char plane) const { return p[plane & 3]; }

    static constexpr unsigned char p[4] = {0, 2, 1, 3};
};

} // namespace Nurvo::Document::FileFormat
