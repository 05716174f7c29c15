#include "document/scenegraph/SceneGraph.h"

#include "document/scenegraph/BaseNodeSG.h"

#include "document/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {
namespace SceneGraphThreadTestFile {

using DataStorage::ChannelsDirty;
using DataStorage::PixelPlane;

const SizeT<int> kBig(1200, 800);

// Records every report the worker hands over (pass number, the pass count it met, the bounding
// box of what it composed, the job level) and lets a test act while the worker waits.
class RecordingGraph : public cSceneGraph
{
public:
    struct Report
    {
        int pass, count;
        RectT<int> area;
        int level;
    };

    RecordingGraph()
    {
        connect(this, &cSceneGraph::Validated, [this] { ++validated; });
    }

    void SignalFromWorkThread(int pass, const void* data) override
    {
        const Report r{pass, PassCount(),
                       data ? static_cast<const ChannelsDirty*>(data)->TotalDirty().BoundsBox() : RectT<int>(),
                       JobLevel()};
        reports.push_back(r);
        cSceneGraph::SignalFromWorkThread(pass, data);
        if (onReport)
            onReport(r);
    }

    bool Settled() const { return State() == 4 && PassCount() == -1 && !JobInProcessing(); }

    std::vector<Report> reports;
    std::function<void(const Report&)> onReport;
    int validated = 0;
};

// Three layers over the document; the first covers it whole.
struct Layers
{
    Layers()
    {
        layers.push_back(rasterLayer(3, PointT<int>(700, 300), SizeT<int>(400, 350), DataStorage::TypeU8, 0.7f));
        layers.push_back(rasterLayer(2, PointT<int>(101, 77), SizeT<int>(600, 500), DataStorage::TypeU8, 0.8f));
        layers.push_back(rasterLayer(1, PointT<int>(-3, -5), SizeT<int>(1210, 810)));
    }
    shared_ptr<Document::DocumentData> doc() const
    {
        std::vector<shared_ptr<Layer>> all(layers.begin(), layers.end());
        return documentWith(kBig, all);
    }
    // Layer `index` replaced by a copy painted over `rect` (document coordinates).
    void paint(std::size_t index, const RectT<int>& rect, unsigned char value)
    {
        shared_ptr<RasterLayer> copy(static_cast<RasterLayer*>(layers[index]->Clone()));
        SharedPtr<PixelPlane> plane(new PixelPlane(copy->RasterPlane()));
        const RectT<int> local = rect.translated(-copy->Offset().x, -copy->Offset().y);
        for (Channel c : rgba())
            plane->channelReadWrite(c)->fillRect(local, &value);
        copy->SetPlane(plane);
        layers[index] = copy;
    }
    std::vector<shared_ptr<RasterLayer>> layers;
};

std::string sameAsFresh(const cSceneGraph& graph, const shared_ptr<Document::DocumentData>& doc)
{
    cSceneGraph fresh;
    fresh.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
    fresh.Validate(Document::SGValidateFull);
    return samePlane(graph.CompositeCache().levels()[0].plane(), fresh.CompositeCache().levels()[0].plane());
}

// The graph through a stand-in viewport, once validated (synchronously: there is no display
// pyramid yet); `repaint` then makes the whole bottom layer change.
struct Shown
{
    Shown(const RectT<int>& visible, double zoom = 1.0)
    {
        view.view = visible;
        view.zoom = zoom;
        graph.SetImageViewport(&view);
        // Building queues the validation.
        graph.BuildTree(layers.doc(), 0, activeOf(0), Document::SGBuildNodes);
        ready = waitUntil([&] { return graph.Settled(); });
        graph.reports.clear();
    }
    shared_ptr<Document::DocumentData> repaint(unsigned char value)
    {
        layers.paint(2, RectT<int>(kBig), value);
        const auto doc = layers.doc();
        graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
        return doc;
    }

    Layers layers;
    StandInViewport view;
    RecordingGraph graph;
    bool ready = false;
};

TEST(SceneGraphThreadTest, AsynchronousValidationEqualsSynchronous)
{
    struct Case
    {
        const char* name;
        RectT<int> view;
        int passes; // of the job that follows the change
    };
    const Case cases[] = {
        {"the whole image visible: one pass", RectT<int>(kBig), 1},
        {"a part visible: that part first, then the rest", RectT<int>(130, 70, 530, 390), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown(c.view);
        ASSERT_TRUE(shown.ready);
        RecordingGraph& graph = shown.graph;
        const auto changed = shown.repaint(77);
        ASSERT_TRUE(waitUntil([&] { return graph.Settled() && graph.validated == 2; }));
        ASSERT_FALSE(graph.reports.empty());
        EXPECT_EQ(graph.reports.front().count, c.passes);
        if (c.passes == 2) {
            // The first pass composed the visible part (on the tile grid) and nothing else.
            const RectT<int> first = graph.reports.front().area;
            EXPECT_EQ(first & RectT<int>(128, 64, 576, 448), first);
        }
        EXPECT_EQ(sameAsFresh(graph, changed), "");
        EXPECT_EQ(graph.ValidatedDocument(), changed.get());
        const auto& display = graph.DisplayPyramid();
        for (Channel ch : rgba())
            EXPECT_EQ(sameChannel(display.channelReadOnly(ch), graph.CompositeCache().levels()[0].plane().channelReadOnly(ch)),
                      "");
    }
}

TEST(SceneGraphThreadTest, ChangesWhileAJobRuns)
{
    enum When { AtFirstReport, RightAfterStart };
    struct Case
    {
        const char* name;
        RectT<int> view;
        When when;
        bool pan;         // the change is a pan to `panTo` rather than a paint
        bool aborts;      // the first job ends after its first pass
        int stopBits;     // stop flags right after the change
    };
    const RectT<int> part(0, 0, 300, 300);
    const RectT<int> panTo(800, 448, 1100, 750);
    const Case cases[] = {
        {"a paint during a two-pass job aborts it after the pass", part, AtFirstReport, false, true, 2},
        {"a paint during a one-pass job only counts a restart", RectT<int>(kBig), RightAfterStart, false, false, 0},
        {"panning during a two-pass job restarts it with the new view first", part, AtFirstReport, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown(c.view);
        ASSERT_TRUE(shown.ready);
        RecordingGraph& graph = shown.graph;
        Layers& layers = shown.layers;
        StandInViewport& view = shown.view;
        shown.repaint(91);
        int restarts = -1, stops = -1;
        const auto change = [&] {
            if (c.pan) {
                view.view = panTo;
                graph.ViewportPanned();
            } else {
                layers.paint(1, RectT<int>(200, 150, 420, 300), 13);
                const auto doc = layers.doc();
                graph.UpdateLayersPtr(2, doc->GetLayer(2).get(), true, doc, 1);
                Nurvo::Detail::tRegion<int> region;
                region = RectT<int>(200, 150, 420, 300);
                graph.InvalidateLayer(2, rgba(), region);
            }
            restarts = graph.RestartCount();
            stops = graph.StopFlags();
        };
        if (c.when == AtFirstReport) {
            graph.onReport = [&](const RecordingGraph::Report& r) {
                if (restarts < 0 && r.pass == 1 && r.count == 2)
                    change();
            };
            ASSERT_TRUE(waitUntil([&] { return graph.Settled() && graph.validated == 2; }));
        } else {
            graph.Validate();
            change();
            ASSERT_TRUE(waitUntil([&] { return graph.Settled() && graph.validated == 2; }));
        }
        EXPECT_EQ(restarts, 1);
        EXPECT_EQ(stops, c.stopBits);

        // The first job's reports up to its final one, then the job that takes the change in.
        ASSERT_GE(graph.reports.size(), 2u);
        const auto& first = graph.reports[0];
        const auto& second = graph.reports[1];
        if (c.aborts) {
            EXPECT_EQ(first.count, 2);
            EXPECT_EQ(second.pass, 1);
            EXPECT_EQ(second.count, 1) << "the job ends after its first pass";
            ASSERT_GE(graph.reports.size(), 3u);
        } else {
            EXPECT_EQ(first.pass, 1);
            EXPECT_EQ(first.count, 1) << "the job finished";
        }
        const auto& next = graph.reports[c.aborts ? 2 : 1];
        EXPECT_EQ(next.pass, 1);
        if (c.pan) {
            EXPECT_EQ(next.count, 2);
            EXPECT_EQ(next.area & RectT<int>(768, 448, 1152, 768), next.area) << "the new view comes first";
        }
        EXPECT_EQ(graph.RestartCount(), 0);
        EXPECT_EQ(sameAsFresh(graph, layers.doc()), "");
    }
}

TEST(SceneGraphThreadTest, ZoomingInComposesTheFinerLevelAndZoomingOutNothing)
{
    Shown shown(RectT<int>(kBig), 0.25);
    ASSERT_TRUE(shown.ready);
    RecordingGraph& graph = shown.graph;
    StandInViewport& view = shown.view;
    // A change while zoomed out is composed at the zoom's level only.
    shown.repaint(55);
    ASSERT_TRUE(waitUntil([&] { return graph.Settled() && graph.validated == 2; }));
    ASSERT_EQ(graph.DisplayPyramid().baseLevel(), 2);

    struct Step
    {
        const char* name;
        double zoom;
        bool job;   // a job runs
        int base;   // display base level afterwards
    };
    const Step steps[] = {
        {"zooming in to full size composes level 0", 1.0, true, 0},
        {"zooming out starts no job", 0.25, false, 0},
        {"zooming in again where all is composed starts no job", 1.0, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int before = graph.validated;
        graph.reports.clear();
        view.zoom = s.zoom;
        graph.ViewportZoomed(s.zoom);
        if (s.job) {
            ASSERT_TRUE(waitUntil([&] { return graph.Settled() && graph.validated == before + 1; }));
            ASSERT_FALSE(graph.reports.empty());
            EXPECT_EQ(graph.reports.back().level, 0);
        } else {
            EXPECT_EQ(graph.PassCount(), -1);
            waitUntil([] { return false; }, 100);
            EXPECT_TRUE(graph.reports.empty());
            EXPECT_EQ(graph.validated, before);
        }
        EXPECT_EQ(graph.DisplayPyramid().baseLevel(), s.base);
    }
    EXPECT_EQ(sameAsFresh(graph, shown.layers.doc()), "");
}

// Random edits arrive while validations run on the worker: rebuilt trees (which stop the
// worker first), repointed layers with invalidations, pans. The end result is the graph built
// from scratch. Under ThreadSanitizer this is the check that the threads share nothing unguarded.
TEST(SceneGraphThreadTest, RandomEditsWithValidationsInFlight)
{
    for (unsigned seed : {21u, 22u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        EditedDocument edited(DataStorage::TypeU8, rng);
        StandInViewport view;
        view.view = RectT<int>(0, 0, 128, 128);
        RecordingGraph graph;
        graph.SetImageViewport(&view);
        graph.BuildTree(edited.doc, 0, activeOf(0), Document::SGBuildNodes);
        for (int step = 0; step < 30; ++step) {
            const int what = int(rng() % 4);
            if (what == 0) {
                view.view = RectT<int>(int(rng() % 170), int(rng() % 70), 0, 0);
                view.view.x1 = view.view.x0 + 128;
                view.view.y1 = view.view.y0 + 128;
                graph.ViewportPanned();
            } else if (what == 1) {
                // A paint forwarded as the work space does it, without a new tree.
                const auto doc = edited.doc;
                const unsigned id = 1 + unsigned(rng() % 3);
                if (const auto& layer = doc->GetLayer(id)) {
                    graph.UpdateLayersPtr(id, layer.get(), true, doc, 1);
                    graph.InvalidateLayer(id, rgba());
                }
            } else {
                edited.Edit();
                graph.BuildTree(edited.doc, edited.selectionId, activeOf(0), Document::SGBuildNodes);
            }
            // Let some of the work run before the next change.
            waitUntil([] { return false; }, int(rng() % 8));
        }
        ASSERT_TRUE(waitUntil([&] {
            if (graph.Settled())
                return true;
            if (graph.State() == 3 && !graph.JobInProcessing())
                graph.Validate();
            return false;
        }));
        EXPECT_EQ(sameAsFresh(graph, edited.doc), "");
    }
}

}  // namespace SceneGraphThreadTestFile
} // namespace
} // namespace Nurvo::Test
