#pragma once

// Fixtures of the layer-effect tests: alpha channels of simple shapes, one effect run on its own as
// the scene graph runs it, and documents of a layer over a white backdrop composed by a scene graph
// built from scratch.

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectSupport.h"
#include "document/model/tBufferMgr.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "document/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Nurvo::Test::Effects {

using DataStorage::Channel;
using DataStorage::ChannelsDirty;
using DataStorage::ChannelSet;
using DataStorage::ChannelType;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Document::LayerEffect;

// A unit sample of a channel.
inline double unitAt(const DataChannel& channel, int x, int y)
{
    unsigned char bytes[8] = {};
    DataStorage::getData(channel, RectT<int>(x, y, x + 1, y + 1), bytes, 8);
    return OpTest::loadSample(channel.type(), bytes) / OpTest::maxOf(channel.type());
}

inline double unitAt(const PixelPlane& plane, Channel c, int x, int y)
{
    return unitAt(*plane.channelReadOnly(c), x, y);
}

// An alpha channel given by a unit function of the position.
inline SharedPtr<DataChannel> alphaOf(SizeT<int> size, ChannelType type, const std::function<double(int, int)>& f)
{
    std::vector<double> raw(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double u = std::min(1.0, std::max(0.0, f(x, y)));
            raw[std::size_t(y) * std::size_t(size.width) + std::size_t(x)]
                = type == DataStorage::TypeF32 ? u : std::nearbyint(u * OpTest::maxOf(type));
        }
    return SharedPtr<DataChannel>(new DataChannel(OpTest::makeChannel(size.width, size.height, type, raw)));
}

inline SharedPtr<DataChannel> squareAlpha(SizeT<int> size, const RectT<int>& square,
                                          ChannelType type = DataStorage::TypeU8)
{
    return alphaOf(size, type, [&](int x, int y) { return square.contains(x, y) ? 1.0 : 0.0; });
}

// One effect evaluated as the scene graph evaluates it at one level: the whole level dirty in
// `channels` (or the given dirty record), the layer's bounds `rect`, a fresh output plane.
struct EffectRun
{
    EffectRun(SizeT<int> size, ChannelType type, const ChannelSet& channels = rgba())
        : out(channels, type, size, {})
    {}

    void apply(const LayerEffect& effect, const DataChannel& alpha, float scale, RectT<int> bounds,
               const ChannelsDirty* dirty = nullptr)
    {
        ChannelsDirty all;
        all.Include(out.channelSet(DataStorage::FilterAll), RectT<int>(out.size()));
        rect = bounds;
        volatile int stop = cancel;
        effect.Apply(dirty ? *dirty : all, alpha, scale, out, rect, stop, buffers);
    }

    PixelPlane out;
    RectT<int> rect;
    int cancel = 0;
    Buffers buffers;
};

// An RGBA raster layer of the document's size: `opaque` in `colour` (8-bit components), the rest
// transparent.
inline shared_ptr<RasterLayer> solidLayer(unsigned id, SizeT<int> size, const RectT<int>& opaque,
                                          const std::array<int, 3>& colour, ChannelType type = DataStorage::TypeU8,
                                          const ChannelSet& channels = rgba())
{
    SharedPtr<PixelPlane> plane(new PixelPlane(channels, type, size, {}));
    const double full = OpTest::maxOf(type);
    int i = 0;
    for (Channel c : channels) {
        const double u = c == Channel::Alpha ? 1.0 : double(colour[std::size_t(std::min(i++, 2))]) / 255.0;
        unsigned char value[8] = {};
        OpTest::storeSample(type, type == DataStorage::TypeF32 ? u : std::nearbyint(u * full), value);
        if (!opaque.isEmpty())
            plane->channelReadWrite(c)->fillRect(opaque, value);
    }
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetId(id);
    layer->SetPlane(plane);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(channels);
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return layer;
}

// The composite at full size of a scene graph built from scratch on the document.
inline PixelPlane composeFresh(const shared_ptr<Document::DocumentData>& doc)
{
    cSceneGraph graph;
    graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
    graph.Validate(Document::SGValidateFull);
    return graph.CompositeCache().levels()[0].plane();
}

// The effect on a layer holding `opaque` (green) over a white backdrop, composed.
inline PixelPlane composeOverWhite(SizeT<int> size, const RectT<int>& opaque, const shared_ptr<LayerEffect>& effect,
                                   ChannelType type = DataStorage::TypeU8)
{
    auto layer = solidLayer(2, size, opaque, {0, 255, 0}, type);
    if (effect)
        layer->AddEffect(effect, -1);
    auto backdrop = solidLayer(1, size, RectT<int>(size), {255, 255, 255}, type);
    return composeFresh(documentWith(size, {layer, backdrop}, type));
}

// A Gaussian edge of deviation sigma at distance x (positive outside): the coverage a blurred
// half-plane shows there.
inline double gaussianEdge(double x, double sigma)
{
    return sigma <= 0 ? (x < 0 ? 1.0 : 0.0) : 0.5 * std::erfc(x / (sigma * std::sqrt(2.0)));
}

inline double outerChoke(double v, double s)
{
    if (!(v > 0.01))
        return v;
    if (s >= 1.0)
        return 1.0;
    return std::min(1.0, std::max(0.0, (v - 0.01) / (1.0 - s) + 0.01));
}

// The cancel word set at one polling point after another while a scene graph built from scratch
// on `doc` evaluates: each time the area stays due and the next evaluation is the uncancelled one.
namespace CancelPoints {
inline int& at()
{
    static int s_at = -1;
    return s_at;
}
inline int& seen()
{
    static int s_seen = 0;
    return s_seen;
}
inline void hook(volatile int& cancel, int point)
{
    seen() = point + 1;
    if (point == at())
        cancel = 1;
}
} // namespace CancelPoints

inline void expectEveryCancelPointSettles(const shared_ptr<Document::DocumentData>& doc, int atLeast)
{
    const PixelPlane want = composeFresh(doc);
    Document::EffectDetail::SetEffectPollHook(CancelPoints::hook);
    CancelPoints::at() = -1;
    composeFresh(doc);
    const int points = CancelPoints::seen();
    ASSERT_GT(points, atLeast);
    for (int k = 0; k < points; ++k) {
        SCOPED_TRACE("cancelled at polling point " + std::to_string(k));
        Document::EffectDetail::SetEffectPollHook(CancelPoints::hook);
        CancelPoints::at() = k;
        cSceneGraph graph;
        graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        Document::EffectDetail::SetEffectPollHook(nullptr);
        EXPECT_FALSE(graph.CompositeCache().levels()[0].dirty().channels.isEmpty());
        graph.Validate(Document::SGValidateFull);
        EXPECT_TRUE(graph.CompositeCache().levels()[0].dirty().channels.isEmpty());
        ASSERT_EQ(samePlane(graph.CompositeCache().levels()[0].plane(), want), "");
    }
    Document::EffectDetail::SetEffectPollHook(nullptr);
}

} // namespace Nurvo::Test::Effects
