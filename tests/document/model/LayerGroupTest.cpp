/*
 * Checks a layer group as a tree: the order in which a visitor walks it, where a new child lands,
 * when the group counts as visible, and which nodes a writable look-up copies. The helpers build
 * small trees of numbered layers, so that walks and look-ups can be compared by id. Inserting at
 * reference 0 puts a child at the front, so tree() adds the last child first. Layers are shared
 * through counted pointers, and the last test depends on the order of calls: a writer takes its
 * own root first and then asks for the child.
 */
#include "document/adjust/AdjustLayer.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::AdjustLayer;
using Document::Layer;
using Document::LayerGroup;
using Document::RasterLayer;

// The tests match references and look-ups by id, and a layer without a blend channel would not
// count as visible. The visible bit needs no setting, since a new layer already has it.
template <class Kind>
shared_ptr<Layer> make(unsigned id)
{
    shared_ptr<Layer> layer(new Kind());
    layer->SetId(id);
    layer->SetBlendChannels(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true));
    return layer;
}

// The cast is unchecked, so pass only a layer that was made as a LayerGroup. The pointer is
// borrowed and bypasses copy on write: a change made through it reaches every holder of that
// group.
LayerGroup* group(const shared_ptr<Layer>& layer)
{
    return static_cast<LayerGroup*>(layer.get());
}

// Group 1 holds 2, 3, group 4 (holding 5, 6) and 7; group 8 holds nothing.
shared_ptr<Layer> tree()
{
    shared_ptr<Layer> root = make<LayerGroup>(1);
    shared_ptr<Layer> inner = make<LayerGroup>(4);
    // Each insertion goes to the front, so adding 6 and then 5 gives the order 5, 6.
    group(inner)->AddChild(make<RasterLayer>(6), 0, Document::InsertAtReference);
    group(inner)->AddChild(make<AdjustLayer>(5), 0, Document::InsertAtReference);
    // Added back to front for the same reason: 7, 4, 3, 2 end up as 2, 3, 4, 7.
    for (shared_ptr<Layer> child : {make<RasterLayer>(7), inner, make<RasterLayer>(3), make<RasterLayer>(2)})
        group(root)->AddChild(child, 0, Document::InsertAtReference);
    return root;
}

// Records the walk; stops when it visits `stopAt`.
class Recorder : public Document::LayerVisitor
{
public:
    // With stopAt 0 the walk runs to its end, since the ids in tree() start at 1.
    Recorder(bool groupsOnEnter_, bool forward_, unsigned stopAt) : LayerVisitor(groupsOnEnter_, forward_), m_stopAt(stopAt)
    {
    }
    // The typed overrides note their event first and then hand on to the base class, whose default
    // leads to VisitAnyLayer. Without that call the "any" entries and the stop check would be
    // lost. A group is reported there either on entering or on leaving, depending on
    // groupsOnEnter.
    void EnterLayerGroup(const LayerGroup* g) override
    {
        events.push_back("enter " + std::to_string(g->Id()));
        LayerVisitor::EnterLayerGroup(g);
    }
    void ExitLayerGroup(const LayerGroup* g) override
    {
        events.push_back("exit " + std::to_string(g->Id()));
        LayerVisitor::ExitLayerGroup(g);
    }
    void VisitRasterLayer(const RasterLayer* l) override
    {
        events.push_back("raster " + std::to_string(l->Id()));
        LayerVisitor::VisitRasterLayer(l);
    }
    // Groups, raster layers and adjustment layers all end up here, so the stop is decided in one
    // place. Adjustment layers have no typed override in this class, which is why layer 5 is
    // listed as "any 5" alone.
    void VisitAnyLayer(const Layer* l) override
    {
        events.push_back("any " + std::to_string(l->Id()));
        if (l->Id() == m_stopAt)
            stop = true;
    }

    std::vector<std::string> events;

private:
    unsigned m_stopAt;
};

TEST(LayerGroupTest, VisitorOrderStopAndExit)
{
    struct Case
    {
        bool groupsOnEnter;
        bool forward;
        unsigned stopAt;
        std::vector<std::string> events;
    };
    // In the last case the walk stops at 3 with groups reported last: 4 and 7 are skipped, but
    // group 1 is still left, and leaving it adds "any 1" although stop is set.
    const Case cases[] = {
        {true, true, 0,
         {"enter 1", "any 1", "raster 2", "any 2", "raster 3", "any 3", "enter 4", "any 4", "any 5", "raster 6",
          "any 6", "exit 4", "raster 7", "any 7", "exit 1"}},
        {false, false, 0,
         {"enter 1", "raster 7", "any 7", "enter 4", "raster 6", "any 6", "any 5", "exit 4", "any 4", "raster 3",
          "any 3", "raster 2", "any 2", "exit 1", "any 1"}},
        // Stopping at the adjustment layer inside group 4: nothing more is visited, yet both
        // groups are still left (and, visited on leaving, nothing more is reported for them).
        {true, true, 5,
         {"enter 1", "any 1", "raster 2", "any 2", "raster 3", "any 3", "enter 4", "any 4", "any 5", "exit 4",
          "exit 1"}},
        {false, true, 3, {"enter 1", "raster 2", "any 2", "raster 3", "any 3", "exit 1", "any 1"}},
    };
    const shared_ptr<Layer> root = tree();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groupsOnEnter ? "groups first" : "groups last") + (c.forward ? ", forward" : ", backward") +
                     ", stop at " + std::to_string(c.stopAt));
        Recorder recorder(c.groupsOnEnter, c.forward, c.stopAt);
        root->Accept(&recorder);
        EXPECT_EQ(recorder.events, c.events);
    }
    // A visitor already stopped does not enter at all.
    Recorder stopped(true, true, 0);
    stopped.stop = true;
    root->Accept(&stopped);
    EXPECT_TRUE(stopped.events.empty());
}

TEST(LayerGroupTest, AddChildPositions)
{
    struct Case
    {
        unsigned reference;
        Document::eInsertMode mode;
        // Index of the new child after the insertion. A reference that is not among the direct
        // children, such as 99, puts it at the front even with InsertAfterReference.
        std::size_t index;
    };
    // Children 11, 12, 13, 14: the third child, 13, is at index 2.
    const Case cases[] = {
        {0, Document::InsertAtReference, 0}, {13, Document::InsertAtReference, 2}, {13, Document::InsertAfterReference, 3},
        {14, Document::InsertAfterReference, 4}, {99, Document::InsertAfterReference, 0},
        {6, Document::InsertAfterReference, 0}, // not a direct child
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reference) + " mode " + std::to_string(int(c.mode)));
        LayerGroup parent;
        shared_ptr<Layer> nested = make<LayerGroup>(5);
        group(nested)->AddChild(make<RasterLayer>(6), 0, Document::InsertAtReference);
        // Front insertion from 14 down to 11 gives 11, 12, 13, 14. The last place goes to the
        // nested group, which still has id 5 here and is renamed to 14 below; its child 6 is then
        // a reference that exists in the tree but not in this list.
        for (unsigned id : {14u, 13u, 12u, 11u})
            parent.AddChild(id == 14 ? nested : make<RasterLayer>(id), 0, Document::InsertAtReference);
        group(parent.Children()[3])->SetId(14);
        const shared_ptr<Layer> added = make<RasterLayer>(20);
        parent.AddChild(added, c.reference, c.mode);
        // Ends the test before the index is used if nothing was inserted: index 4 exists only with
        // five children.
        ASSERT_EQ(parent.Children().size(), 5u);
        EXPECT_EQ(parent.Children()[c.index].get(), added.get());
    }
}

TEST(LayerGroupTest, VisibilityNeedsAVisibleChild)
{
    // A group is visible when three things hold together: its own visible bit, a blend channel and
    // at least one visible child. The test takes these away one at a time.
    LayerGroup parent;
    parent.SetBlendChannels(DataStorage::ChannelSet{DataStorage::Alpha});
    EXPECT_FALSE(parent.IsVisible()); // empty
    std::vector<shared_ptr<Layer>> children;
    for (unsigned id = 1; id <= 3; ++id) {
        children.push_back(make<RasterLayer>(id));
        children.back()->SetState(children.back()->State() & ~Document::LayerState(Document::LayerVisible));
        parent.AddChild(children.back(), 0, Document::InsertAtReference);
    }
    EXPECT_FALSE(parent.IsVisible());
    // The group holds the same object, so it sees the change without the child being added again.
    // One visible child out of three is enough.
    children[1]->SetState(children[1]->State() | Document::LayerVisible);
    EXPECT_TRUE(parent.IsVisible());
    parent.SetState(parent.State() & ~Document::LayerState(Document::LayerVisible));
    EXPECT_FALSE(parent.IsVisible());
    parent.SetState(parent.State() | Document::LayerVisible);
    parent.SetBlendChannels(DataStorage::ChannelSet());
    EXPECT_FALSE(parent.IsVisible());
    // A group has no pixels of its own.
    EXPECT_EQ(parent.OpacityBounds(), RectT<int>(0, 0, 0, 0));
    // For a group the empty rectangle is a final answer, not a missing or outdated measurement.
    EXPECT_FALSE(parent.State() & (Document::LayerBoundsAbsent | Document::LayerBoundsStale));
}

TEST(LayerGroupTest, LookupsAndWritablePaths)
{
    // Groups 1 > 4 > 8 > raster 9, with siblings at every level.
    shared_ptr<Layer> root = tree();
    shared_ptr<Layer> deep = make<LayerGroup>(8);
    group(deep)->AddChild(make<RasterLayer>(9), 0, Document::InsertAtReference);
    group(deep)->AddChild(make<RasterLayer>(10), 0, Document::InsertAtReference);
    // Index 2 is group 4, which now holds 8, 5, 6.
    group(group(root)->Children()[2])->AddChild(deep, 0, Document::InsertAtReference);

    ASSERT_TRUE(root->GetChild(9));
    EXPECT_EQ(root->GetChild(9)->Id(), 9u);
    EXPECT_TRUE(root->GetChild(99).isNull());
    EXPECT_TRUE(root->GetChild(1).isNull()); // not below itself
    EXPECT_TRUE(RasterLayer().GetChild(9).isNull());

    // A snapshot shares everything; the writable look-up copies exactly the groups on the path.
    shared_ptr<Layer> snapshot = root;
    // Plain pointers do not raise the use counts checked below. They stay valid after root is
    // copied because the snapshot keeps the old nodes alive, so no new node can turn up at an old
    // address.
    const Layer* group4 = root->GetChild(4).get();
    const Layer* group8 = root->GetChild(8).get();
    const Layer* raster9 = root->GetChild(9).get();
    const Layer* raster10 = root->GetChild(10).get();
    const Layer* raster7 = root->GetChild(7).get();
    // root has to be detached from the snapshot first. Its copy starts with the same children, so
    // groups 4 and 8 are still shared when rwGetChild goes down to 9, and both are replaced by
    // copies.
    Layer* writable = root.ExclusiveData();
    shared_ptr<Layer>& holder = writable->rwGetChild(9);
    EXPECT_EQ(holder.get(), raster9); // the layer itself is the caller's to copy
    EXPECT_NE(root->GetChild(4).get(), group4);
    EXPECT_NE(root->GetChild(8).get(), group8);
    EXPECT_EQ(root->GetChild(4).useCount(), 1);
    EXPECT_EQ(root->GetChild(8).useCount(), 1);
    EXPECT_EQ(root->GetChild(10).get(), raster10);
    EXPECT_EQ(root->GetChild(7).get(), raster7);
    EXPECT_EQ(snapshot->GetChild(4).get(), group4);
    EXPECT_EQ(snapshot->GetChild(8).get(), group8);
    // The old group 8 still holds raster 9 too, so ExclusiveData makes a copy. holder refers to
    // the slot inside the new group 8, which is how the copy gets into root and not into the
    // snapshot.
    holder.ExclusiveData()->SetName(QStringLiteral("changed"));
    EXPECT_EQ(root->GetChild(9)->Name(), QStringLiteral("changed"));
    EXPECT_TRUE(snapshot->GetChild(9)->Name().isEmpty());
    EXPECT_TRUE(writable->rwGetChild(99).isNull());
}

} // namespace
} // namespace Nurvo::Test
