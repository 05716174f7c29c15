#pragma once

// Small helpers shared by the QImage bridge tests: planes filled from a function of (x, y, channel)
// and channels read back sample by sample, so expectations come from the generating function and
// not from the code under test.

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <QImage>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Nurvo::Test {

using namespace Nurvo::DataStorage;

inline PixelFormat singleFormat(Channel c, ChannelType type)
{
    PixelFormat f;
    f.addChannel(c, type);
    return f;
}

// Every channel of the format filled with f(x, y, channel), converted to its own sample type
// (floats take f / 255).
inline PixelPlane planeOf(const PixelFormat& format, int width, int height,
                          const std::function<int(int, int, Channel)>& f,
                          const PixelPlane::ProfilePtr& profile = PixelPlane::ProfilePtr())
{
    PixelPlane plane(format, SizeT<int>(width, height), profile);
    for (int i = 0; i < format.count; ++i) {
        const Channel c = format.channelAt(i);
        const ChannelType type = format.typeAt(i);
        const int size = elementSize(type);
        std::vector<unsigned char> data(std::size_t(width) * height * size);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned char* p = data.data() + (std::size_t(y) * width + x) * size;
                const int v = f(x, y, c);
                if (type == TypeU8) {
                    *p = std::uint8_t(v);
                } else if (type == TypeU16) {
                    const std::uint16_t s = std::uint16_t(v * 257);
                    std::memcpy(p, &s, 2);
                } else {
                    const float s = float(v) / 255.0f;
                    std::memcpy(p, &s, 4);
                }
            }
        setData(plane, RectT<int>(plane.size()), data.data(), unsigned(width * size), singleFormat(c, type));
    }
    return plane;
}

inline PixelPlane planeOf(const ChannelSet& set, ChannelType type, int width, int height,
                          const std::function<int(int, int, Channel)>& f,
                          const PixelPlane::ProfilePtr& profile = PixelPlane::ProfilePtr())
{
    return planeOf(PixelFormat(set, type), width, height, f, profile);
}

// Channel c of the plane in the given sample type, row after row.
template <class T>
std::vector<T> samples(const PixelPlane& plane, Channel c, ChannelType type)
{
    std::vector<T> out(std::size_t(plane.width()) * plane.height());
    getData(plane, RectT<int>(plane.size()), out.data(), unsigned(plane.width() * sizeof(T)), singleFormat(c, type));
    return out;
}

inline std::uint32_t rawPixel(const QImage& image, int x, int y)
{
    std::uint32_t p;
    std::memcpy(&p, image.constScanLine(y) + x * 4, 4);
    return p;
}

} // namespace Nurvo::Test
