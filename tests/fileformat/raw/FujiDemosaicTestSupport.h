#pragma once

// Float planes for the Fuji demosaicing tests: RGB (with alpha when asked) built from a function
// of the site, read back as one triple per site, and a progress record that cancels after a
// number of steps.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <array>
#include <functional>
#include <vector>

namespace FujiTest {

using Triple = std::array<float, 3>;

inline const Nurvo::DataStorage::PixelFormat& rgbFloat()
{
    using namespace Nurvo::DataStorage;
    static const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeF32);
    return format;
}

inline Nurvo::DataStorage::PixelPlane planeOf(int w, int h, const std::function<Triple(int, int)>& at,
                                              bool alpha = false)
{
    using namespace Nurvo::DataStorage;
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, alpha), TypeF32, {w, h}, {});
    std::vector<Triple> all;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            all.push_back(at(x, y));
    setData(plane, {0, 0, w, h}, all.data(), unsigned(w * int(sizeof(Triple))), rgbFloat());
    return plane;
}

// A mosaic: each site's value in the channel of its colour, the others 0.
inline Nurvo::DataStorage::PixelPlane mosaicOf(int w, int h, const std::function<int(int, int)>& colour,
                                               const std::function<float(int, int)>& value, bool alpha = false)
{
    return planeOf(
        w, h,
        [&](int x, int y) {
            Triple t{0, 0, 0};
            t[std::size_t(colour(x, y))] = value(x, y);
            return t;
        },
        alpha);
}

// Row by row, one triple per site.
inline std::vector<Triple> pixelsOf(const Nurvo::DataStorage::PixelPlane& plane)
{
    std::vector<Triple> all(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(plane, {0, 0, plane.width(), plane.height()}, all.data(), unsigned(plane.width() * int(sizeof(Triple))),
            rgbFloat());
    return all;
}

inline std::vector<float> channelOf(const Nurvo::DataStorage::PixelPlane& plane, Nurvo::DataStorage::Channel id)
{
    std::vector<float> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * int(sizeof(float))));
    return out;
}

// Cancels once `steps` steps are done.
class CancelAfter : public Nurvo::DataStorage::ProgressData
{
public:
    explicit CancelAfter(int steps) : left(steps)
    {
        if (left <= 0)
            cancel();
    }
    void addDone() override
    {
        ProgressData::addDone();
        if (--left == 0)
            cancel();
    }
    void addDone(int steps) override
    {
        for (int i = 0; i < steps; ++i)
            addDone();
    }

private:
    int left;
};

} // namespace FujiTest
