/*
 * Feeds document snapshots to a cSceneGraph and checks the composite, display, selection and extra
 * pyramids it then holds. The usual path is BuildTree with a snapshot, optionally
 * SetWorkingChannels, then Validate, after which State() is expected to be 4 if there was anything
 * to compose. Several tests keep one graph through a series of snapshots and compare it with a
 * FreshGraph that sees only the last one, so anything stale in the reused graph shows as a
 * difference. Others check the bookkeeping itself: dirty marks, node counts, draw modes, change
 * flags and thumbnail requests. The comparison helpers return an empty string for equality and
 * otherwise a text that says what differs.
 */
#include "document/scenegraph/SceneGraph.h"

#include "document/adjust/AdjustLayer.h"
#include "document/scenegraph/BaseNodeSG.h"
#include "document/scenegraph/GroupLayerSG.h"

#include "document/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <map>
#include <memory>
#include <random>
#include <utility>

namespace Nurvo::Test {
namespace {
namespace SceneGraphTestFile {

using DataStorage::ChannelsDirty;
using DataStorage::PixelPlane;
using Document::Detail::cBaseNodeSG;
using Document::Detail::cGroupLayerSG;

// Neither side is a multiple of the 64-pixel tile (300 = 4 * 64 + 44, 200 = 3 * 64 + 8), so the
// right and bottom tiles are only partly inside the document.
const SizeT<int> kDoc(300, 200);

RectT<int> whole(SizeT<int> s)
{
    return RectT<int>(s);
}

// Returns a reference into the graph's own cache: it must not outlive the graph, and a later
// Validate may change what it shows. The level is not checked, so the graph needs nodes and a
// cache that reaches that level.
const PixelPlane& composite(const cSceneGraph& graph, int level = 0)
{
    return graph.CompositeCache().levels()[std::size_t(level)].plane();
}

// A graph built from scratch on the document and validated synchronously at full resolution.
struct FreshGraph
{
    // `working` is only read during construction; null leaves the working channels as the build
    // chose them.
    FreshGraph(const shared_ptr<Document::DocumentData>& doc, unsigned selectionId = 0, unsigned active = 0,
               const ChannelSet* working = nullptr)
    {
        // The build has to come first, because a graph's first build sets the working channels
        // itself; the request then replaces that choice before anything is validated.
        graph.BuildTree(doc, selectionId, activeOf(active), Document::SGBuildNodes);
        if (working)
            graph.SetWorkingChannels(*working);
        graph.Validate(Document::SGValidateFull);
    }
    cSceneGraph graph;
};

// The base level of a display-like pyramid as a plane, for comparison.
std::string samePyramid(const DataStorage::DataPyramid& a, const DataStorage::DataPyramid& b)
{
    // Level 0 is read below to learn the channels, so pyramids without levels are settled here:
    // two of them count as equal, one alone as a difference.
    if (a.levelCount() == 0 || b.levelCount() == 0)
        return a.levelCount() == b.levelCount() ? "" : "one pyramid has no levels";
    // The channels compared are those of `a`; the first one that differs ends the comparison and
    // is named by its number.
    const ChannelSet set = a.level(0).channelSet(DataStorage::FilterAll);
    for (Channel c : set) {
        const std::string d = sameChannel(a.channelReadOnly(c), b.channelReadOnly(c));
        if (!d.empty())
            return "channel " + std::to_string(int(c)) + ": " + d;
    }
    return "";
}

// Checks that what is displayed is what was composed. A graph without a display gives a text as
// well, so a missing display fails the test instead of passing as equal.
std::string sameDisplayAndCache(cSceneGraph& graph)
{
    const auto& display = graph.DisplayPyramid();
    if (display.levelCount() == 0)
        return "no display";
    // The display need not start at full resolution, so it is held against the cache level its
    // baseLevel() names, not against level 0.
    for (Channel c : rgba()) {
        const std::string d =
            sameChannel(display.channelReadOnly(c), composite(graph, display.baseLevel()).channelReadOnly(c));
        if (!d.empty())
            return d;
    }
    return "";
}

// ---------------------------------------------------------------------------------------------
// Incremental validation against a graph built from scratch

TEST(SceneGraphTest, IncrementalValidationEqualsAGraphBuiltFromScratch)
{
    struct Case
    {
        const char* name;
        DataStorage::ChannelType type;
        unsigned seed;
        // Working channels set after the first build; empty: the composite.
        ChannelSet working;
    };
    const Case cases[] = {
        {"8-bit", DataStorage::TypeU8, 1, {}},
        {"8-bit, another document", DataStorage::TypeU8, 7, {}},
        {"16-bit", DataStorage::TypeU16, 3, {}},
        {"8-bit, showing the selection", DataStorage::TypeU8, 5, ChannelSet{Channel::Selection}},
        // Documents whose edits once went astray: a layer painted while hidden; blend-if on what
        // lies below a pass-through group; a new mask on a layer with blend-if; a group turning
        // pass-through over a child with blend-if.
        {"8-bit, painted while hidden", DataStorage::TypeU8, 111, ChannelSet{Channel::Selection}},
        {"8-bit, blend-if below a pass-through group", DataStorage::TypeU8, 115, {}},
        {"16-bit, a new mask under blend-if", DataStorage::TypeU16, 122, {}},
        {"8-bit, a group turning pass-through", DataStorage::TypeU8, 125, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew for each case, so a case gets the same document and edits whichever cases
        // ran before it.
        std::mt19937 rng(c.seed);
        EditedDocument edited(c.type, rng);
        cSceneGraph graph;
        graph.BuildTree(edited.doc, edited.selectionId, activeOf(0), Document::SGBuildNodes);
        if (!c.working.isEmpty())
            graph.SetWorkingChannels(c.working);
        graph.Validate(Document::SGValidateFull);
        for (int step = 0; step < 25; ++step) {
            // Edit changes the document in place and returns a description, which the trace prints
            // together with the step that failed.
            const std::string what = edited.Edit();
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            // The same graph takes the edited document, so it can keep whatever it believes
            // unchanged; a change it misses survives as old pixels.
            graph.BuildTree(edited.doc, edited.selectionId, activeOf(0), Document::SGBuildNodes);
            // Asked again after every build, as the fresh graph asks after its own. A request for
            // {Selection} without a selection falls back to the full set, so a graph that asked
            // only once could be in another mode than the fresh one after a selection appears.
            if (!c.working.isEmpty())
                graph.SetWorkingChannels(c.working);
            graph.Validate(Document::SGValidateFull);
            // Anything but 4 means unfinished work, and comparing planes would then say nothing
            // about the marks.
            ASSERT_EQ(graph.State(), 4);

            FreshGraph fresh(edited.doc, edited.selectionId, 0, c.working.isEmpty() ? nullptr : &c.working);
            // An assertion, unlike the checks after it: later steps build on this composite, so
            // going on from a wrong one would only repeat the same failure.
            ASSERT_EQ(samePlane(composite(graph), composite(fresh.graph)), "");
            EXPECT_EQ(sameDisplayAndCache(graph), "");
            if (edited.selectionId) {
                EXPECT_EQ(samePyramid(graph.SelectionPyramid(), fresh.graph.SelectionPyramid()), "");
            }
            EXPECT_EQ(graph.DrawMode(), fresh.graph.DrawMode());
            // In composite mode the extra pyramid is not what is shown, so its content is compared
            // in the other modes only.
            if (graph.DrawMode() != Document::SGDrawComposite) {
                EXPECT_EQ(samePyramid(graph.ExtraPyramid(), fresh.graph.ExtraPyramid()), "");
            }
        }
    }
}

// An after-blend effect that stops the composition once it is armed, right after its layer was
// blended onto the composite: where a change arriving during a job stops it.
class StopAfterBlendEffect : public TestEffect
{
public:
    explicit StopAfterBlendEffect(std::shared_ptr<int> armed) : TestEffect(AfterBlend), m_armed(std::move(armed)) {}
    // The copy shares the counter, so the test can arm the effect, and see that it fired, through
    // whichever copy the graph runs.
    Document::Scriptable* Clone() const override { return new StopAfterBlendEffect(*this); }
    void Apply(const DataStorage::ChannelsDirty&, const DataChannel&, float, PixelPlane&, RectT<int>&,
               volatile int& stop, Buffers&) const override
    {
        // Counts down before stopping, so arming with 1 stops one pass: the first Apply takes 1 to
        // 0 and sets `stop`, the next finds 0 and lets its pass run on.
        if (*m_armed > 0) {
            --*m_armed;
            stop = 2;
        }
    }

private:
    // Owned jointly by the test and the copies of the effect; the number of passes still to be
    // stopped.
    std::shared_ptr<int> m_armed;
};

// A layer moved out of what the composite covered is drawn there by a pass that is then stopped;
// it moves on before a pass completes. Where it was drawn must not keep it.
TEST(SceneGraphTest, WhatAStoppedPassDrewIsClearedByTheNext)
{
    // Starts at 0, so the effect does nothing until a case arms it.
    const auto armed = std::make_shared<int>(0);
    // Makes a new layer object on each call but keeps id 2, so successive snapshots show one layer
    // that moved.
    const auto layerAt = [&](PointT<int> offset) {
        shared_ptr<RasterLayer> layer = rasterLayer(2, offset, SizeT<int>(40, 30));
        layer->AddEffect(shared_ptr<Document::LayerEffect>(new StopAfterBlendEffect(armed)), -1);
        return layer;
    };
    // Covers (10, 10)-(70, 60). The upper layer is 40 by 30 and starts at (20, 20), within that
    // rectangle, so at first the composite covers no more than this layer does.
    const shared_ptr<RasterLayer> below = rasterLayer(1, PointT<int>(10, 10), SizeT<int>(60, 50));
    const auto docWith = [&](PointT<int> offset) {
        return documentWith(kDoc, {layerAt(offset), below});
    };
    struct Case
    {
        const char* name;
        PointT<int> away;  // where the stopped pass drew the layer
        PointT<int> after; // where it is when a pass completes
    };
    // At (200, 120) the layer takes (200, 120)-(240, 150), wholly outside the covered (10,
    // 10)-(70, 60); at (50, 40) it takes (50, 40)-(90, 70) and sticks out to the right and below.
    // In both situations the stopped pass leaves pixels where neither the first nor the last
    // snapshot has any.
    const Case cases[] = {
        {"out of the covered area and back", PointT<int>(200, 120), PointT<int>(20, 20)},
        {"out of the covered area and further on", PointT<int>(200, 120), PointT<int>(120, 20)},
        {"into the covered area's edge and back", PointT<int>(50, 40), PointT<int>(20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSceneGraph graph;
        // A complete first pass fixes the covered area from which the later moves start.
        graph.BuildTree(docWith(PointT<int>(20, 20)), 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        ASSERT_EQ(graph.State(), 4);

        *armed = 1;
        // Armed only after the first pass, so it is this validation that is cut short, with the
        // layer already drawn at `away`.
        graph.BuildTree(docWith(c.away), 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        // Shows that the effect really ran. Without this, a pass that skipped the layer would let
        // the case succeed without testing anything.
        ASSERT_EQ(*armed, 0) << "the pass was not stopped after the layer was drawn";
        EXPECT_NE(graph.State(), 4) << "a stopped pass leaves its work to do";

        // Held in a variable so that the reused graph and the fresh one compose the same document.
        const auto last = docWith(c.after);
        graph.BuildTree(last, 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        ASSERT_EQ(graph.State(), 4);
        // The counter is back at 0, so the effect carried by this layer does not stop the fresh
        // graph either.
        FreshGraph fresh(last);
        EXPECT_EQ(samePlane(composite(graph), composite(fresh.graph)), "");
    }
}

// ---------------------------------------------------------------------------------------------
// What a new snapshot marks

TEST(SceneGraphTest, ANewSnapshotMarksOnlyWhatChanged)
{
    const RectT<int> everything = whole(kDoc);
    struct Case
    {
        // The vectors arrive by reference, and an edit replaces or reorders their entries; the
        // next build() picks that up.
        const char* name;
        // Edits the bottom layer (id 1) or the group's children; returns the id of the node to look at.
        std::function<unsigned(std::vector<shared_ptr<Layer>>& top, std::vector<shared_ptr<Layer>>& inner)> edit;
        RectT<int> localDirty;  // bounding box of the node's local marks
        ChannelSet combineDirty; // channels whose blending is redone
    };
    // Puts a clone in the vector's place and returns it for editing. The layer the graph has
    // already seen stays as it was; changing that one in place would alter the old snapshot too
    // and leave no difference to find.
    const auto copyOf = [](shared_ptr<Layer>& held) -> Layer& {
        held = shared_ptr<Layer>(static_cast<Layer*>(held->Clone()));
        return *held;
    };
    const Case cases[] = {
        {"an identical copy marks nothing",
         [&](auto& top, auto&) {
             // `top` lists layer 2 first, so index 1 is layer 1, the one whose id is returned.
             copyOf(top[1]);
             return 1u;
         },
         RectT<int>(), ChannelSet()},
        {"a copy with one painted spot marks the tiles of the spot",
         [&](auto& top, auto&) {
             auto& raster = static_cast<RasterLayer&>(copyOf(top[1]));
             // The spot is painted into a new plane made from the layer's, which then replaces it
             // in the clone, so the plane of the earlier snapshot is not written to.
             SharedPtr<PixelPlane> plane(new PixelPlane(raster.RasterPlane()));
             const unsigned char v = 7;
             // The spot is 5 by 5 pixels and lies within a single layer tile; the expected mark is
             // that whole tile moved by the layer's offset: 64 + 37 = 101 and 0 + 21 = 21 for its
             // corner.
             plane->channelReadWrite(Channel::Red)->fillRect(RectT<int>(70, 10, 75, 15), &v);
             raster.SetPlane(plane);
             return 1u;
         },
         // Layer tile (64, 0)-(128, 64) at offset (37, 21).
         RectT<int>(101, 21, 165, 85), ChannelSet()},
        {"a shifted layer marks its whole cache",
         [&](auto& top, auto&) {
             Layer& l = copyOf(top[1]);
             // A shift changes where every pixel of the layer falls, so the expected mark is the
             // whole document area, not just the strip uncovered by the 3 pixels.
             l.SetOffset(l.Offset() + PointT<int>(3, 0));
             return 1u;
         },
         everything, ChannelSet()},
        {"a new mode alone redoes the blending only",
         [&](auto& top, auto&) {
             Layer& l = copyOf(top[1]);
             // The opacity is carried over from the old combiner, so the mode is the only
             // difference. The layer's own pixels stay valid: no local mark, but all four channels
             // to blend again.
             l.SetCombiner(combinerOf(LayerCombiner::Dissolve, l.Combiner()->Opacity()));
             return 1u;
         },
         RectT<int>(), rgba()},
        {"new blend channels redo the channels in only one of the two sets",
         [&](auto& top, auto&) {
             Layer& l = copyOf(top[1]);
             // Green, blue and alpha are in the old and the new set alike; red is only in the old
             // one, so red alone is expected.
             l.SetBlendChannels(ChannelSet{Channel::Green, Channel::Blue, Channel::Alpha});
             return 1u;
         },
         RectT<int>(), ChannelSet{Channel::Red}},
        {"reordering a group's children marks the whole group",
         [&](auto&, auto& inner) {
             // The children are swapped without being cloned, so the order is all that differs,
             // and the node to look at is the group's, id 100.
             std::swap(inner[0], inner[1]);
             return 100u;
         },
         everything, ChannelSet()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh for each case, because the edit changes these vectors and must not leak into
        // the next case.
        std::vector<shared_ptr<Layer>> top{rasterLayer(2, PointT<int>(101, 77), SizeT<int>(150, 100)),
                                           rasterLayer(1, PointT<int>(37, 21), SizeT<int>(130, 90))};
        std::vector<shared_ptr<Layer>> inner{rasterLayer(3, PointT<int>(5, 9), SizeT<int>(90, 70)),
                                             rasterLayer(4, PointT<int>(50, 60), SizeT<int>(100, 80))};
        // Captures by reference, so each call makes a document from the vectors as they then are:
        // the old snapshot before the edit, the new one after. Layers are listed from the top,
        // which puts the group at the bottom.
        const auto build = [&] {
            std::vector<shared_ptr<Layer>> all = top;
            all.push_back(groupOf(100, inner));
            return documentWith(kDoc, all);
        };
        cSceneGraph graph;
        graph.BuildTree(build(), 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        // The first snapshot must be fully validated; marks left over from it would otherwise be
        // counted as the edit's.
        ASSERT_EQ(graph.State(), 4);

        const unsigned id = c.edit(top, inner);
        // The marks are read between this build and the next Validate, which works them off.
        graph.BuildTree(build(), 0, activeOf(0), Document::SGBuildNodes);
        const cBaseNodeSG* node = graph.LayerNode(id);
        ASSERT_NE(node, nullptr);
        // Only the bounding box is compared, so the expectation tells how far the marks reach, not
        // which tiles inside are marked.
        EXPECT_EQ(node->localDirty.TotalDirty().BoundsBox(), c.localDirty);
        EXPECT_EQ(node->combineDirty, c.combineDirty);
        // Whatever was marked, the result is the one a new graph gives.
        graph.Validate(Document::SGValidateFull);
        FreshGraph fresh(build());
        EXPECT_EQ(samePlane(composite(graph), composite(fresh.graph)), "");
    }
}

// ---------------------------------------------------------------------------------------------
// Structure

TEST(SceneGraphTest, StructureRules)
{
    const auto lower = [] { return rasterLayer(1, PointT<int>(37, 21), SizeT<int>(130, 90)); };
    // Clears the visible bit and leaves the layer's other state bits alone.
    const auto hidden = [](unsigned id) {
        auto l = rasterLayer(id, PointT<int>(60, 40), SizeT<int>(100, 90));
        l->SetState(l->State() & ~Document::LayerVisible);
        return l;
    };
    struct Case
    {
        const char* name;
        std::vector<shared_ptr<Layer>> topFirst;
        int state;           // after building
        std::size_t nodes;   // top-level nodes
        bool composesLower; // the composite equals the lower layer alone (else: nothing at all)
    };
    // Without nodes the state after building is 1, with nodes it is 3. A node stands for a
    // top-level entry, not for something visible: the group of two hidden layers counts as one,
    // while nested groups without any layer count as none.
    const Case cases[] = {
        {"an empty document has no nodes", {}, 1, 0, false},
        {"a document of empty groups has no nodes", {groupOf(10, {groupOf(11, {})}), groupOf(12, {})}, 1, 0, false},
        {"a group of hidden layers keeps its node and composes nothing", {groupOf(10, {hidden(2), hidden(3)})}, 3, 1,
         false},
        {"a group at opacity 0 blends nothing",
         {groupOf(10, {rasterLayer(2, PointT<int>(60, 40), SizeT<int>(100, 90))}, LayerCombiner::Normal, 0.0f), lower()},
         3, 2, true},
        {"a hidden layer over another composes as the lower one alone", {hidden(2), lower()}, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = documentWith(kDoc, c.topFirst);
        cSceneGraph graph;
        int validated = 0;
        // Counts the signals, so that a graph with nothing to validate can be shown to stay
        // silent.
        QObject::connect(&graph, &cSceneGraph::Validated, [&] { ++validated; });
        graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
        EXPECT_EQ(graph.State(), c.state);
        EXPECT_EQ(graph.Nodes().size(), c.nodes);
        graph.Validate(Document::SGValidateFull);
        // Delivers events still waiting for this thread, so that a signal depending on one is
        // counted before the check below.
        QCoreApplication::processEvents();
        // A graph without nodes must ignore Validate: no signal and no change of state. It has no
        // composite to compare either, so the case ends here.
        if (c.state < 3) {
            EXPECT_EQ(validated, 0);
            EXPECT_EQ(graph.State(), c.state);
            continue;
        }
        ASSERT_EQ(graph.State(), 4);
        // Nothing is drawn into this plane, which makes it the expected result where no layer
        // contributes.
        PixelPlane want(rgba(), DataStorage::TypeU8, kDoc, {});
        // The temporary graph lives until the end of this statement, long enough for its plane to
        // be assigned to `want`; keeping the reference instead would leave it dangling.
        if (c.composesLower)
            want = composite(FreshGraph(documentWith(kDoc, {lower()})).graph);
        EXPECT_EQ(samePlane(composite(graph), want), "");
    }
}

// ---------------------------------------------------------------------------------------------
// Draw modes, working channels and the extra pyramid

std::vector<std::string>& messages()
{
    // A Qt message handler is a plain function and cannot capture, so the list it writes to has to
    // be reachable from outside the test body.
    static std::vector<std::string> s;
    return s;
}

// Keeps the text alone; the message type and context are not compared.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messages().push_back(text.toStdString());
}

// Layer 1 carries a mask, layer 2 none, layer 3 is an adjustment layer; selection 1 exists.
shared_ptr<Document::DocumentData> modesDocument(bool withSelection)
{
    // The mask gets its own offset, (50, 30) against the layer's (37, 21), so a mask shown at the
    // layer's position would be noticed.
    auto masked = rasterLayer(1, PointT<int>(37, 21), SizeT<int>(130, 90));
    masked->SetMask(maskOf(SizeT<int>(100, 70), RectT<int>(10, 5, 80, 60)));
    masked->SetMaskOffset(PointT<int>(50, 30));
    shared_ptr<Document::AdjustLayer> adjust(new Document::AdjustLayer());
    adjust->SetId(3);
    adjust->SetState(adjust->State() | Document::LayerVisible);
    auto doc = documentWith(kDoc, {adjust, masked, rasterLayer(2, PointT<int>(101, 77), SizeT<int>(150, 100))});
    if (withSelection) {
        auto s = selectionOf(1, SizeT<int>(120, 80), PointT<int>(64, 64), RectT<int>(10, 10, 100, 70));
        doc->AddSelection(s, 0, Document::InsertAtReference);
    }
    return doc;
}

// The grey picture the extra pyramid must show: the channel placed in the document.
std::string extraShows(cSceneGraph& graph, const DataChannel& channel, PointT<int> offset)
{
    // Whatever the extra mode, the picture is read from the pyramid's Alpha channel, so one
    // comparison serves mask, alpha and selection.
    const auto& extra = graph.ExtraPyramid();
    if (extra.levelCount() == 0)
        return "no extra pyramid";
    // Sized as kDoc and 8-bit, so this suits only documents of that size and depth; the channel is
    // copied in at its offset, and the rest keeps its initial content.
    DataChannel want(kDoc, DataStorage::TypeU8);
    want.copy(channel, RectT<int>(channel.size()), offset);
    return sameChannel(extra.channelReadOnly(Channel::Alpha), &want);
}

TEST(SceneGraphTest, WorkingChannelsChooseTheDrawMode)
{
    const ChannelSet full = rgba();
    struct Case
    {
        const char* name;
        unsigned active;
        bool selection;
        ChannelSet request;
        int mode;           // draw mode afterwards
        bool keepsRequest;  // working channels are the request (else the full set)
        int extraMode;      // DrawExtraMode
        std::string message; // logged, empty for none
    };
    // A request that cannot be met ends in mode 1 with the full set. For example, {Mask} gives
    // mode 2 on layer 1, which has a mask, but mode 1 on layer 2, which has none, and that
    // fallback logs nothing. A message is expected only for a foreign colour channel, for two
    // extra channels and for an empty set.
    const Case cases[] = {
        {"{Alpha} of a raster layer", 2, false, ChannelSet{Channel::Alpha}, 2, true, Document::DrawExtraAlpha, ""},
        {"{Alpha} of a layer that is no raster layer", 3, false, ChannelSet{Channel::Alpha}, 1, false,
         Document::DrawExtraAlpha, ""},
        {"{Mask} of a layer with mask", 1, false, ChannelSet{Channel::Mask}, 2, true, Document::DrawExtraMask, ""},
        {"{Mask} of a layer without mask", 2, false, ChannelSet{Channel::Mask}, 1, false, Document::DrawExtraAlpha,
         ""},
        {"{Selection} with a selection", 0, true, ChannelSet{Channel::Selection}, 3, true,
         Document::DrawExtraSelection, ""},
        {"{Selection} without one", 0, false, ChannelSet{Channel::Selection}, 1, false, Document::DrawExtraAlpha, ""},
        {"a colour channel of another colour space", 2, false, ChannelSet{Channel::Cyan}, 1, false,
         Document::DrawExtraAlpha, "Set working channels from different color space"},
        {"two extra channels", 1, false, ChannelSet{Channel::Mask, Channel::Alpha}, 1, false, Document::DrawExtraAlpha,
         "Working extra channels must be one\n"},
        {"nothing", 1, false, ChannelSet(), 1, false, Document::DrawExtraAlpha, "Set empty working channels\n"},
        {"one colour channel", 2, false, ChannelSet{Channel::Green}, 1, true, Document::DrawExtraAlpha, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = modesDocument(c.selection);
        cSceneGraph graph;
        graph.BuildTree(doc, c.selection ? 1 : 0, activeOf(c.active), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        // Cleared after the build and the first validation, so what is recorded belongs to
        // SetWorkingChannels alone.
        messages().clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        graph.SetWorkingChannels(c.request);
        // Restored before the first check, because a failing assertion returns from the test and
        // would leave the recorder installed for the tests after it.
        qInstallMessageHandler(previous);
        EXPECT_EQ(graph.DrawMode(), c.mode);
        EXPECT_EQ(graph.WorkingChannels(), c.keepsRequest ? c.request : full);
        EXPECT_EQ(graph.DrawExtraMode(), c.extraMode);
        if (c.message.empty()) {
            EXPECT_TRUE(messages().empty());
        } else {
            ASSERT_EQ(messages().size(), 1u);
            // rfind from position 0 matches only at the start, so the expected text may be just
            // the beginning of what was logged.
            EXPECT_EQ(messages()[0].rfind(c.message, 0), 0u) << messages()[0];
        }

        // What the extra pyramid shows once validated.
        graph.Validate(Document::SGValidateFull);
        // Null when the case has no active layer; the cases in mode 2 name one, so the uses below
        // have a layer.
        const Layer* active = c.active ? doc->GetLayer(c.active).get() : nullptr;
        // Mode 2 stands for mask and alpha alike, so the request decides which is expected: the
        // mask at its own offset, or the layer's alpha at the layer's.
        if (c.mode == 2 && c.request.contains(Channel::Mask)) {
            EXPECT_EQ(extraShows(graph, *active->Mask(), active->MaskOffset()), "");
        } else if (c.mode == 2) {
            EXPECT_EQ(extraShows(graph, *active->RasterPlane().channelReadOnly(Channel::Alpha), active->Offset()), "");
        } else if (c.mode == 3) {
            const auto& s = doc->GetSelection(1, false);
            EXPECT_EQ(extraShows(graph, *s->Raster(), s->Offset()), "");
        }
    }
}

TEST(SceneGraphTest, BuildTreeReportsWhatChanged)
{
    const auto base = modesDocument(false);
    const auto withSelection = modesDocument(true);
    const auto rgb = documentWith(kDoc, {rasterLayer(2, PointT<int>(5, 5), SizeT<int>(50, 50))}, DataStorage::TypeU8,
                                  ChannelSet{Channel::Red, Channel::Green, Channel::Blue});
    struct Step
    {
        const char* name;
        shared_ptr<Document::DocumentData> doc;
        unsigned selection;
        unsigned active;
        ChannelSet working; // set before the step when not empty
        unsigned flags;
        int mode;
    };
    // The steps run in order on one graph, so the flags tell the change from the step before. In
    // the sixth, layer 1's mask is shown and the active layer becomes 2, which has none: the mode
    // falls from 2 to 1. In the last, the mode stays 1 but the flag is still due, as the channels
    // lose alpha.
    const Step steps[] = {
        {"the first build sets the working channels", base, 0, 1, {}, Document::SGChangedDrawMode, 1},
        {"the same snapshot changes nothing", base, 0, 1, {}, 0, 1},
        {"a selection appears", withSelection, 1, 1, {}, Document::SGChangedSelection, 1},
        {"it stays", withSelection, 1, 1, {}, 0, 1},
        {"it disappears", base, 0, 1, {}, Document::SGChangedSelection, 1},
        {"the mask is shown; another active layer without mask", base, 0, 2, ChannelSet{Channel::Mask},
         Document::SGChangedDrawMode, 1},
        {"a document without alpha changes the channels", rgb, 0, 2, {}, Document::SGChangedDrawMode, 1},
    };
    cSceneGraph graph;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Set before the build, while the previous step's active layer still applies; the check on
        // mode 2 makes sure that it is the build that ends it.
        if (!s.working.isEmpty()) {
            graph.SetWorkingChannels(s.working);
            ASSERT_EQ(graph.DrawMode(), 2);
        }
        // Compares the whole flag word, so a change reported needlessly fails as well as one that
        // is missed.
        EXPECT_EQ(graph.BuildTree(s.doc, s.selection, activeOf(s.active), Document::SGBuildNodes), s.flags);
        EXPECT_EQ(graph.DrawMode(), s.mode);
        graph.Validate(Document::SGValidateFull);
    }
}

// ---------------------------------------------------------------------------------------------
// The selection pyramid

TEST(SceneGraphTest, SelectionPyramidFollowsTheSelection)
{
    // Random content, 3 by 2 tiles of 64 pixels, so that a tile put in the wrong place does not
    // look like its neighbour.
    std::mt19937 rng(11);
    DenseChannel noise(192, 128, DataStorage::TypeU8);
    randomBytes(noise, RectT<int>(SizeT<int>(192, 128)), rng, false);
    const SharedPtr<DataChannel> raster = channelFrom(noise);
    const auto docWith = [&](const SharedPtr<DataChannel>& r, PointT<int> offset) {
        auto doc = documentWith(kDoc, {rasterLayer(2, PointT<int>(5, 5), SizeT<int>(50, 50))});
        shared_ptr<Selection> s(new Selection());
        s->SetId(1);
        s->SetRaster(r);
        s->SetOffset(offset);
        doc->AddSelection(s, 0, Document::InsertAtReference);
        return doc;
    };
    struct Case
    {
        const char* name;
        SharedPtr<DataChannel> first, second;
        PointT<int> firstOffset, secondOffset;
        bool tilesShared; // the second raster's tiles are the pyramid's, by object
    };
    // Has the same size as the noise, so in the last case the selection keeps its rectangle and
    // only the content differs.
    const SharedPtr<DataChannel> small = maskOf(SizeT<int>(192, 128), RectT<int>(20, 20, 60, 50));
    // Moved by (64, 64), the raster covers (64, 64)-(256, 192) and its tiles fall on whole
    // document tiles, so they can be taken over as they are. Moved by (13, 7), each raster tile
    // straddles several document tiles, so new ones have to be made.
    const Case cases[] = {
        {"moved by a multiple of 64", raster, raster, PointT<int>(0, 0), PointT<int>(64, 64), true},
        {"moved off the tile grid", raster, raster, PointT<int>(0, 0), PointT<int>(13, 7), false},
        {"shrinking clears what it no longer covers", raster, small, PointT<int>(64, 0), PointT<int>(64, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSceneGraph graph;
        graph.BuildTree(docWith(c.first, c.firstOffset), 1, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        graph.BuildTree(docWith(c.second, c.secondOffset), 1, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);

        DataChannel want(kDoc, DataStorage::TypeU8);
        want.copy(*c.second, RectT<int>(c.second->size()), c.secondOffset);
        const DataChannel* got = graph.SelectionPyramid().channelReadOnly(Channel::Selection);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(sameChannel(got, &want), "");
        if (c.tilesShared) {
            // Equal values are already established; this asks whether the tiles are the same
            // objects. The region is clipped to the selection's rectangle because tiles beyond it
            // do not come from the raster and may differ as objects.
            Nurvo::Detail::tRegion<int> differ;
            got->fastAddDifferences(want, differ);
            differ.ClipTo(RectT<int>(c.secondOffset, c.second->size()));
            EXPECT_TRUE(differ.isEmpty());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Thumbnail requests

TEST(SceneGraphTest, ThumbnailRequestsAreNeverDoubled)
{
    // Two documents with the same content and layer id, so only the document itself can keep their
    // requests apart. The graph is built on `a` alone, yet takes requests for `b`.
    const auto a = documentWith(kDoc, {rasterLayer(7, PointT<int>(5, 5), SizeT<int>(50, 50))});
    const auto b = documentWith(kDoc, {rasterLayer(7, PointT<int>(5, 5), SizeT<int>(50, 50))});
    cSceneGraph graph;
    graph.BuildTree(a, 0, activeOf(0), Document::SGBuildNodes);
    struct Call
    {
        std::function<void()> call;
        // (type, id, document a?) of the whole list afterwards.
        std::vector<std::tuple<int, unsigned, bool>> want;
    };
    // The calls add to one list, so each expectation contains the earlier ones. After the first
    // call, the second adds nothing, the third only the missing (1, 7), and the fourth nothing,
    // since the document has no layer 9. The last repeats the three layer entries for `b`, which
    // do not count as doubles of those for `a`.
    const Call calls[] = {
        {[&] { graph.GenLayersThumbnail(a.get(), 7, -2); }, {{0, 0, true}, {0, 7, true}}},
        {[&] { graph.GenLayersThumbnail(a.get(), 7, 0); }, {{0, 0, true}, {0, 7, true}}},
        {[&] { graph.GenLayersThumbnail(a.get(), 7, -4); }, {{0, 0, true}, {0, 7, true}, {1, 7, true}}},
        {[&] { graph.GenLayersThumbnail(a.get(), 9, 1); }, {{0, 0, true}, {0, 7, true}, {1, 7, true}}},
        {[&] { graph.GenOthersThumbnail(Document::ThumbnailSelection, a.get(), 3); },
         {{0, 0, true}, {0, 7, true}, {1, 7, true}, {2, 3, true}}},
        {[&] { graph.GenLayersThumbnail(b.get(), 7, -6); },
         {{0, 0, true}, {0, 7, true}, {1, 7, true}, {2, 3, true}, {0, 0, false}, {0, 7, false}, {1, 7, false}}},
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        calls[i].call();
        std::vector<std::tuple<int, unsigned, bool>> got;
        for (const auto& t : graph.ThumbnailRequests())
            got.emplace_back(int(t.type), t.id, t.document.get() == a.get());
        // The lists are compared in order and in full, so a dropped, doubled or reordered request
        // fails.
        EXPECT_EQ(got, calls[i].want);
    }
}

}  // namespace SceneGraphTestFile
} // namespace
} // namespace Nurvo::Test
