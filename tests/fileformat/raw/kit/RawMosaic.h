#pragma once

// The RAW test kit's sensors: a scene's camera colours sampled through a colour filter
// pattern (or at full colour) and quantised to raw samples with per-colour black levels, a
// white level and a bit depth. Colour indices as the sensor record keeps them: 0 red, 1 green,
// 2 blue; or 0 green, 1 cyan, 2 magenta, 3 yellow.
#include "RawReference.h"
#include "RawScene.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace RawKit {

enum class Layout {
    BayerRGGB,
    BayerGRBG,
    BayerGBRG,
    BayerBGGR,
    FourColour, // green, cyan, magenta, yellow in the 2 x 8 layout
    Staggered,  // the 4 x 4 layout of 45-degree sensors, two sensor rows per plane row
    ExrPairs,   // the 2 x 8 layout with two columns per pattern column, stored like Staggered
    SixBySix,
};

inline const std::vector<Layout> kLayouts = {Layout::BayerRGGB, Layout::BayerGRBG,  Layout::BayerGBRG,
                                             Layout::BayerBGGR, Layout::FourColour, Layout::Staggered,
                                             Layout::ExrPairs,  Layout::SixBySix};

inline QByteArray bytesOf(const std::vector<int>& v)
{
    QByteArray out;
    for (int b : v)
        out.append(char(b));
    return out;
}

// The pattern bytes of a layout, in the record's form (2 x 8, 4 x 4 or 6 x 6, row by row).
inline QByteArray patternOf(Layout layout)
{
    const auto twoByTwo = [](int a, int b, int c, int d) {
        return bytesOf({a, b, c, d, a, b, c, d, a, b, c, d, a, b, c, d});
    };
    switch (layout) {
    case Layout::BayerRGGB:
        return twoByTwo(0, 1, 1, 2);
    case Layout::BayerGRBG:
        return twoByTwo(1, 0, 2, 1);
    case Layout::BayerGBRG:
        return twoByTwo(1, 2, 0, 1);
    case Layout::BayerBGGR:
        return twoByTwo(2, 1, 1, 0);
    case Layout::FourColour:
        return bytesOf({0, 2, 1, 3, 2, 0, 1, 3, 0, 2, 1, 3, 2, 0, 1, 3});
    case Layout::Staggered:
        // Rows R G B G and B G R G: every site's four diagonal neighbours on the sensor are of
        // the other kind (green against red or blue).
        return bytesOf({0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1});
    case Layout::ExrPairs:
        return twoByTwo(0, 1, 1, 2);
    case Layout::SixBySix:
        return bytesOf({1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                        1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1});
    }
    return {};
}

inline int colourCountOf(Layout layout)
{
    return layout == Layout::FourColour ? 4 : 3;
}

// The colour index of site (x, y), the kit's own reading of the pattern.
inline int colourAt(Layout layout, const QByteArray& pattern, unsigned x, unsigned y)
{
    switch (layout) {
    case Layout::Staggered:
        return pattern[int((y % 4) * 4 + x % 4)];
    case Layout::ExrPairs:
        return pattern[int((y % 8) * 2 + (x / 2) % 2)];
    case Layout::SixBySix:
        return pattern[int((y % 6) * 6 + x % 6)];
    default:
        return pattern[int((y % 8) * 2 + x % 2)];
    }
}

// The 45-degree sensors keep two sensor rows in one plane row: the even columns of plane row y
// hold sensor row 2y, the odd ones sensor row 2y + 1, half a site to the side.
inline bool isStaggered(Layout layout)
{
    return layout == Layout::Staggered || layout == Layout::ExrPairs;
}

// Where plane site (x, y) of a layout's mosaic looks at the scene (the sensor's position).
inline std::array<int, 2> sensorSiteOf(Layout layout, int x, int y)
{
    return isStaggered(layout) ? std::array<int, 2>{x, 2 * y + x % 2} : std::array<int, 2>{x, y};
}

// The plane height of a mosaic of a scene: half the scene's rows for the 45-degree sensors.
inline int mosaicHeightOf(Layout layout, int sceneHeight)
{
    return isStaggered(layout) ? sceneHeight / 2 : sceneHeight;
}

struct Quantisation
{
    std::vector<uint16_t> black; // per colour index
    uint32_t white = 4095;
    int bits = 12;

    uint16_t sample(double linear, int colour) const
    {
        const double top = double((1u << bits) - 1);
        const double s = std::round(black[std::size_t(colour)] + linear * white);
        return uint16_t(std::min(std::max(s, 0.0), top));
    }
    // The linear value the development should recover from a sample.
    double linear(uint16_t s, int colour) const { return linearOf(s, black[std::size_t(colour)], white); }
};

// One raw sample per site, row by row.
struct Mosaic
{
    int width = 0;
    int height = 0;
    Layout layout = Layout::BayerRGGB;
    QByteArray pattern;
    std::vector<uint16_t> samples;
};

inline Mosaic mosaicOf(const Scene& scene, const Nurvo::MatrixDynamic<double>& xyzToCamera, Layout layout,
                       const Quantisation& q)
{
    if (xyzToCamera.Height() < colourCountOf(layout))
        throw std::invalid_argument("the camera matrix needs a row per colour of the layout");
    Mosaic m;
    m.width = scene.width;
    m.height = mosaicHeightOf(layout, scene.height);
    m.layout = layout;
    m.pattern = patternOf(layout);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int c = colourAt(layout, m.pattern, unsigned(x), unsigned(y));
            const auto at = sensorSiteOf(layout, x, y);
            m.samples.push_back(q.sample(cameraOf(xyzToCamera, scene.at(at[0], at[1]))[std::size_t(c)], c));
        }
    return m;
}

inline Nurvo::DataStorage::ChannelSet colourChannels(int colours)
{
    using namespace Nurvo::DataStorage;
    return colours == 4 ? ChannelSet({Green, Cyan, Magenta, Yellow}) : ChannelSet({Red, Green, Blue});
}

// A mosaic as the readers deliver it: one 16-bit channel per colour, each site's sample in
// the channel of its colour, the others 0.
inline Nurvo::DataStorage::PixelPlane planeOf(const Mosaic& m)
{
    using namespace Nurvo::DataStorage;
    const int colours = colourCountOf(m.layout);
    PixelPlane plane(colourChannels(colours), TypeU16, {m.width, m.height}, {});
    int k = 0;
    for (Channel id : plane.channelSet(FilterColor)) {
        std::vector<uint16_t> channel(m.samples.size(), 0);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (colourAt(m.layout, m.pattern, unsigned(x), unsigned(y)) == k) {
                    const std::size_t i = std::size_t(y) * std::size_t(m.width) + std::size_t(x);
                    channel[i] = m.samples[i];
                }
        setData(*plane.channelWriteOnly(id), {0, 0, m.width, m.height}, channel.data(),
                unsigned(m.width * int(sizeof(uint16_t))));
        ++k;
    }
    return plane;
}

// Full colour (mosaic type 0): every colour at every site, 16-bit, with `colours` channels.
inline Nurvo::DataStorage::PixelPlane
fullColourPlane(const Scene& scene, const Nurvo::MatrixDynamic<double>& xyzToCamera, const Quantisation& q)
{
    using namespace Nurvo::DataStorage;
    const int colours = xyzToCamera.Height();
    PixelPlane plane(colourChannels(colours), TypeU16, {scene.width, scene.height}, {});
    int k = 0;
    for (Channel id : plane.channelSet(FilterColor)) {
        std::vector<uint16_t> channel;
        for (const Colour& xyz : scene.xyz)
            channel.push_back(q.sample(cameraOf(xyzToCamera, xyz)[std::size_t(k)], k));
        setData(*plane.channelWriteOnly(id), {0, 0, scene.width, scene.height}, channel.data(),
                unsigned(scene.width * int(sizeof(uint16_t))));
        ++k;
    }
    return plane;
}

} // namespace RawKit
