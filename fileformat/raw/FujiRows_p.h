#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/stream/RGBstruct.h"

#include <QByteArray>

#include <cmath>
#include <vector>

// Rows of the Fuji demosaicing routines: interleaved float RGB with two guard entries at each
// end, entry i standing for column i - 2.
namespace Nurvo::Document::FileFormat::FujiRows {

using Pixel = RGBstruct<float>;
using Row = std::vector<Pixel>;

constexpr int kGuard = 2;

inline const DataStorage::PixelFormat& rgbFloat()
{
    static const DataStorage::PixelFormat format(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false), DataStorage::TypeF32);
    return format;
}

// Row y of the plane into columns 0 to W - 1 of the row; alpha and the guards are not touched.
inline void readRow(const DataStorage::PixelPlane& plane, int y, Row& row)
{
    getData(plane, {0, y, plane.width(), y + 1}, row.data() + kGuard, unsigned(row.size() * sizeof(Pixel)),
            rgbFloat());
}

inline void writeRow(DataStorage::PixelPlane& plane, int y, const Row& row, int offset = kGuard)
{
    setData(plane, {0, y, plane.width(), y + 1}, row.data() + offset, unsigned(row.size() * sizeof(Pixel)),
            rgbFloat());
}

inline float channel(const Pixel& p, int k)
{
    return k == 0 ? p.r : (k == 1 ? p.g : p.b);
}

inline float& channel(Pixel& p, int k)
{
    return k == 0 ? p.r : (k == 1 ? p.g : p.b);
}

// The sum of the absolute channel differences: the gradient measure of the routines.
inline float absDiff(const Pixel& a, const Pixel& b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The position of row y (which may lie above the image) in a ring of n rows.
inline int slot(int y, int n)
{
    return ((y % n) + n) % n;
}

// A colour index from outside bytes: anything above blue counts as green, so no index leaves
// the three channels.
inline int colourOf(unsigned char byte)
{
    return byte > 2 ? 1 : int(byte);
}

} // namespace Nurvo::Document::FileFormat::FujiRows
