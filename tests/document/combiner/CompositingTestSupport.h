#pragma once

// Fixtures of the layer compositing tests: planes whose channels hold known raw samples (uniform
// tiles shared, as images hold them), their read-back, the per-pixel double-precision
// source-over the compose functions follow, and the channel-by-channel engine runs that define
// them.

#include "cmm/profile/cProfile.h"
#include "datastorage/operators/BlendOperatorsTestSupport.h"
#include "datastorage/plane/PixelPlane.h"

#include <map>

namespace CompositingTest {

using namespace BlendTest;
using Nurvo::Detail::tRegion;

// A channel with its raw samples.
using RawChannel = BlendTest::Plane;

// A plane and the raw samples of each of its channels (row-major).
struct LayerPlane
{
    PixelPlane plane;
    std::map<Channel, std::vector<double>> raw;

    double unitAt(Channel id, int x, int y) const
    {
        return raw.at(id)[std::size_t(y) * std::size_t(plane.width()) + std::size_t(x)] / maxOf(plane.channelType(id));
    }
};

// Every channel of `ids` in `type`, filled with randomSamples (noise and uniform tiles of 0,
// full scale and other values).
inline LayerPlane randomPlane(const ChannelSet& ids, ChannelType type, int width, int height, std::mt19937& rng)
{
    LayerPlane p;
    p.plane = PixelPlane(ids, type, SizeT<int>(width, height), {});
    for (Channel id : ids) {
        p.raw[id] = randomSamples(width, height, type, rng);
        *p.plane.channelReadWrite(id) = makeChannel(width, height, type, p.raw[id]);
    }
    return p;
}

// One channel of `type` with randomSamples.
inline RawChannel randomChannel(ChannelType type, int width, int height, std::mt19937& rng)
{
    RawChannel p;
    p.type = type;
    p.raw = randomSamples(width, height, type, rng);
    p.channel = makeChannel(width, height, type, p.raw);
    return p;
}

inline std::vector<unsigned char> bytesOf(const PixelPlane& plane, Channel id)
{
    return readBytes(*plane.channelReadOnly(id));
}

// Every channel's bytes, by id.
inline std::map<Channel, std::vector<unsigned char>> allBytes(const PixelPlane& plane)
{
    std::map<Channel, std::vector<unsigned char>> out;
    for (Channel id : plane.channelSet(FilterAll))
        out[id] = bytesOf(plane, id);
    return out;
}

// Porter-Duff source-over of straight colours, the top's coverage scaled by k.
struct Over
{
    double colour, alpha;
};

inline Over sourceOver(double cb, double ab, double cs, double as, double k)
{
    as *= k;
    const double ar = ab + as - ab * as;
    return {ar > 0.0 ? (cs * as + cb * ab * (1.0 - as)) / ar : cb, ar};
}

inline DataProcessingResult resultOver(DataChannel& channel, const tRegion<int>& region)
{
    DataProcessingResult r;
    r.channel = &channel;
    r.region = region;
    return r;
}

} // namespace CompositingTest
