// The scene graph on a 12-megapixel single-layer RGBA 8-bit document (4000 x 3000, noise in
// every channel), against the one-walk composite (DataProcessingComposite) of the same layer
// over the same area, which is the blending at the heart of every validation.
//
// first/: a new graph builds its tree and caches and validates at full resolution: the layer
// is copied into the node's source, its cache and the composite cache are filled, and the
// display pyramid is made. Every level is marked dirty; the coarser ones are composed when a
// zoom asks for them.
// recompose256/: a 256 x 256 square of the layer is repainted and the graph recomposes after
// the new snapshot, against the composite of that square alone.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "document/CompositeWalk.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/scenegraph/SceneGraph.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const ChannelSet kRgba{Red, Green, Blue, Alpha};
const RectT<int> kSquare(1000, 1000, 1256, 1256);

SharedPtr<PixelPlane> noisePlane(unsigned seed)
{
    SharedPtr<PixelPlane> plane(new PixelPlane(kRgba, TypeU8, SizeT<int>(kWidth, kHeight), {}));
    std::mt19937 rng(seed);
    std::vector<unsigned char> values(std::size_t(kWidth) * kHeight);
    for (Channel id : kRgba) {
        for (unsigned char& v : values)
            v = static_cast<unsigned char>(rng());
        setData(*plane->channelReadWrite(id), RectT<int>(0, 0, kWidth, kHeight), values.data(), unsigned(kWidth));
    }
    return plane;
}

const SharedPtr<PixelPlane>& layerPlane()
{
    static const SharedPtr<PixelPlane> s_plane = noisePlane(11);
    return s_plane;
}

Document::shared_ptr<Document::RasterLayer> layerOf(const SharedPtr<PixelPlane>& plane)
{
    Document::shared_ptr<Document::RasterLayer> layer(new Document::RasterLayer());
    layer->SetId(1);
    layer->SetPlane(plane);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(kRgba);
    layer->SetCombiner(Document::shared_ptr<Document::LayerCombiner>(new Document::LayerCombiner()));
    return layer;
}

Document::shared_ptr<Document::DocumentData> documentOf(const Document::shared_ptr<Document::RasterLayer>& layer)
{
    Document::shared_ptr<Document::DocumentData> doc(new Document::DocumentData());
    doc->SetSize(SizeT<int>(kWidth, kHeight));
    Document::shared_ptr<Document::LayerGroup> root(new Document::LayerGroup());
    root->AddChild(layer, 0, Document::InsertAtReference);
    doc->rwRootGroup() = root;
    return doc;
}

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_scene_graph";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

// The layer over a transparent destination over `area`, in one walk.
void BM_Composite(benchmark::State& state, const RectT<int> area)
{
    const PixelPlane& layer = *layerPlane();
    tRegion<int> region;
    region.Include(area);
    const PixelPlane empty(kRgba, TypeU8, SizeT<int>(kWidth, kHeight), {});
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane dst = empty;
        state.ResumeTiming();
        Bench::compositeOnto(dst, layer, region, 1.0f);
        benchmark::ClobberMemory();
    }
}

void BM_FirstValidation(benchmark::State& state)
{
    ensureApplication();
    const auto doc = documentOf(layerOf(layerPlane()));
    for (auto _ : state) {
        auto graph = std::make_unique<Document::Detail::cSceneGraph>();
        graph->BuildTree(doc, 0, Document::ActiveLayers(), Document::SGBuildNodes);
        graph->Validate(Document::SGValidateFull);
        if (graph->State() != 4)
            state.SkipWithError("the graph did not validate");
        benchmark::ClobberMemory();
        state.PauseTiming();
        graph.reset();
        state.ResumeTiming();
    }
}

void BM_Recompose(benchmark::State& state)
{
    ensureApplication();
    Document::Detail::cSceneGraph graph;
    graph.BuildTree(documentOf(layerOf(layerPlane())), 0, Document::ActiveLayers(), Document::SGBuildNodes);
    graph.Validate(Document::SGValidateFull);
    unsigned char value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SharedPtr<PixelPlane> plane(new PixelPlane(*layerPlane()));
        ++value;
        for (Channel c : kRgba)
            plane->channelReadWrite(c)->fillRect(kSquare, &value);
        const auto doc = documentOf(layerOf(plane));
        state.ResumeTiming();
        graph.BuildTree(doc, 0, Document::ActiveLayers(), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        if (graph.State() != 4)
            state.SkipWithError("the graph did not validate");
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    const std::string first = "scenegraph12mp/first/";
    Bench::setReference(first, first + "composite");
    benchmark::RegisterBenchmark((first + "composite").c_str(), [](benchmark::State& s) {
        BM_Composite(s, RectT<int>(0, 0, kWidth, kHeight));
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((first + "validate").c_str(), BM_FirstValidation)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    const std::string again = "scenegraph12mp/recompose256/";
    Bench::setReference(again, again + "composite");
    benchmark::RegisterBenchmark((again + "composite").c_str(), [](benchmark::State& s) {
        BM_Composite(s, kSquare);
    })->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark((again + "validate").c_str(), BM_Recompose)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    return true;
}();

} // namespace
