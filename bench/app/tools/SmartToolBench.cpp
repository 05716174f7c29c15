// The quick selection brush's own painting on a 12-megapixel photo's Lab copy: one batch of a
// 200-pixel pen path of size 50 at Tolerance 25 (the disc, the path's segments with their
// growing, the hole labelling over the whole stroke map and the merge), against one read of
// the Lab copy's bytes.
#include "common/BenchRatio.h"

#include "app/engine/CoverTestSupport.h"
#include "app/tools/SmartTool.h"
#include "document/SceneGraphTestSupport.h"
#include "document/WorkSpaceTestSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Nurvo;
using namespace Nurvo::Test;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const std::string kGroup = "SmartToolBatch/12MP/";

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_smart_tool";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

// Drives the tool's stroke steps on the calling thread, in the order the job keeps.
class BatchTool : public SmartTool
{
public:
    void Begin(const NodeInfo& n) { SignalFromWorkThread(StrokeBegin, &n); }
    void One(const NodeInfo& n) { DrawOne(n); }
    void Pair(const NodeInfo& a, const NodeInfo& b) { DrawPair(a, b); }
    void Merge(int mode) { Apply(mode); }
    void Update(const NodeInfo& n) { SignalFromWorkThread(StrokeUpdate, &n); }
    void Abandon(const NodeInfo& n) { SignalFromWorkThread(StrokeAbandon, &n); }
};

struct Scene
{
    Scene()
    {
        ensureApplication();
        const SizeT<int> size(kWidth, kHeight);
        const unsigned char white[3] = {255, 255, 255};
        const PixelPlane photo = planeOf(spherePhoto(kWidth, kHeight, 900.0, white), srgbProfile());
        ws = std::make_unique<Document::WorkSpace>();
        shared_ptr<DocumentData> doc = documentWith(size, {rasterLayer(1, PointT<int>(0, 0), size)});
        doc->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData));
        openIn(*ws, doc);
        data = std::make_unique<DataUtils>(ws.get());
        data->makeSrcLab(photo, nullptr);
        tool.toolId = 1;
        tool.setName(1, "PluginUIClass", "Quick Selection");
        tool.setDataProv(data.get());
        tool.setMaxSize(200);
        tool.setPenSize(50);
        tool.setLambda(25);
    }
    std::unique_ptr<Document::WorkSpace> ws;
    std::unique_ptr<DataUtils> data;
    BatchTool tool;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_ReadLab(benchmark::State& state)
{
    const PixelPlane& lab = scene().data->labPlane;
    const PixelFormat format(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceLab, false),
                             DataStorage::TypeU8);
    std::vector<unsigned char> bytes(std::size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        DataStorage::getData(lab, RectT<int>(lab.size()), bytes.data(), unsigned(kWidth * 3), format);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_Batch(benchmark::State& state)
{
    Scene& s = scene();
    // Inside the sphere, crossing its shades from the left towards the centre.
    std::vector<SmartTool::NodeInfo> path;
    for (int step = 0; step <= 200; step += 5) {
        SmartTool::NodeInfo n;
        n.tag = SmartTool::Add;
        n.kind = step == 0 ? 1 : 2;
        n.x = 1300.0 + step;
        n.y = 1450.0;
        path.push_back(n);
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.tool.Begin(path.front());
        state.ResumeTiming();
        s.tool.One(path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            s.tool.Pair(path[i - 1], path[i]);
        s.tool.Merge(SmartTool::Add);
        s.tool.Update(path.back());
        state.PauseTiming();
        s.tool.Abandon(path.back());
        state.ResumeTiming();
    }
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "readLab";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_ReadLab)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "strokeBatch").c_str(), BM_Batch)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
