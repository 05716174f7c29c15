#pragma once

// Float mosaics for the demosaicing tests, laid out by the RAW test kit's patterns: every site
// holds its value in the channel of its colour and 0 elsewhere, so a test states the scene as a
// function of site and colour and reads every channel of every site back.
#include "kit/RawMosaic.h"

#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace RawDemosaicTest {

using Value = std::function<float(int x, int y, int colour)>;

// Site (x, y) of a plane, one float per colour channel in channel-id order.
struct Sites
{
    int width = 0;
    int height = 0;
    int colours = 0;
    std::vector<float> values;

    float at(int x, int y, int k) const
    {
        return values[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(colours) + std::size_t(k)];
    }
};

inline Nurvo::DataStorage::PixelPlane mosaicPlane(RawKit::Layout layout, int width, int height, const Value& value,
                                                  bool alpha = false)
{
    using namespace Nurvo::DataStorage;
    const int colours = RawKit::colourCountOf(layout);
    ChannelSet set = RawKit::colourChannels(colours);
    if (alpha)
        set.addChannel(Alpha);
    PixelPlane plane(set, TypeF32, {width, height}, {});
    const QByteArray pattern = RawKit::patternOf(layout);
    int k = 0;
    for (Channel id : plane.channelSet(FilterColor)) {
        std::vector<float> channel(std::size_t(width) * std::size_t(height), 0.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (RawKit::colourAt(layout, pattern, unsigned(x), unsigned(y)) == k)
                    channel[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value(x, y, k);
        setData(*plane.channelWriteOnly(id), {0, 0, width, height}, channel.data(),
                unsigned(width * int(sizeof(float))));
        ++k;
    }
    return plane;
}

inline Sites sitesOf(const Nurvo::DataStorage::PixelPlane& plane)
{
    using namespace Nurvo::DataStorage;
    Sites s;
    s.width = plane.width();
    s.height = plane.height();
    s.colours = int(plane.channelSet(FilterColor).count());
    s.values.assign(std::size_t(s.width) * std::size_t(s.height) * std::size_t(s.colours), 0.0f);
    std::vector<float> channel(std::size_t(s.width) * std::size_t(s.height));
    int k = 0;
    for (Channel id : plane.channelSet(FilterColor)) {
        getData(*plane.channelReadOnly(id), {0, 0, s.width, s.height}, channel.data(),
                unsigned(s.width * int(sizeof(float))));
        for (std::size_t i = 0; i < channel.size(); ++i)
            s.values[i * std::size_t(s.colours) + std::size_t(k)] = channel[i];
        ++k;
    }
    return s;
}

// A repeatable value in [0, 1) per site and colour: noise with sharp jumps, the hardest input
// for the weights and the direction choice and the most sensitive to a row read out of order.
inline float noiseAt(int x, int y, int colour)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(colour) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const float v = float(h % 10000u) / 10000.0f;
    return (h >> 20) % 5 == 0 ? v * v * v : v;
}

// Cancels the task once `after` steps have been reported.
class CancelAfter : public Nurvo::DataStorage::ProgressData
{
public:
    explicit CancelAfter(int after) : after_(after) {}
    void addDone() override
    {
        ProgressData::addDone();
        if (++steps_ >= after_)
            cancel();
    }

private:
    int after_;
    int steps_ = 0;
};

inline const std::vector<RawKit::Layout> kBayerLayouts = {RawKit::Layout::BayerRGGB, RawKit::Layout::BayerGRBG,
                                                         RawKit::Layout::BayerGBRG, RawKit::Layout::BayerBGGR};

} // namespace RawDemosaicTest
