/*
 * Builds small layer trees, runs the visitor over each and compares the resulting nodes with a
 * short text. The helpers return one shared pointer type, so a table row can nest rasters,
 * adjustments and groups freely, and describe() turns the node list into the text. Layers are
 * written top first while nodes are expected bottom first, so the expected texts read in reverse
 * order.
 */
#include "document/scenegraph/BuildSceneGraph.h"

#include "document/adjust/AdjustLayer.h"
#include "document/scenegraph/BaseNodeSG.h"
#include "document/scenegraph/GroupLayerSG.h"

#include "document/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {
namespace BuildSceneGraphTestFile {

using Document::Detail::BuildSceneGraph;
using Document::Detail::cBaseNodeSG;
using Document::Detail::cGroupLayerSG;

shared_ptr<Layer> raster(unsigned id, bool visible = true)
{
    shared_ptr<RasterLayer> layer = rasterLayer(id, PointT<int>(5, 7), SizeT<int>(20, 10));
    // Only the visible bit is cleared; the other state bits stay as the helper set them.
    if (!visible)
        layer->SetState(layer->State() & ~Document::LayerVisible);
    return layer;
}

shared_ptr<Layer> adjust(unsigned id)
{
    shared_ptr<Document::AdjustLayer> layer(new Document::AdjustLayer());
    layer->SetId(id);
    return layer;
}

shared_ptr<Layer> group(unsigned id, const std::vector<shared_ptr<Layer>>& topFirst, bool masked = false)
{
    shared_ptr<LayerGroup> g = groupOf(id, topFirst);
    if (masked)
        g->SetMask(maskOf(SizeT<int>(8, 8), RectT<int>(0, 0, 4, 4)));
    return g;
}

// "kind:id(parent)[children]" for each node, bottom first.
std::string describe(const std::vector<SmartPtr<cBaseNodeSG>>& nodes)
{
    // Works recursively: a group's children are described inside its brackets, so raster 3 below
    // raster 2 in group 10 gives 0:10(0)[3:3(10) 3:2(10)]. A group without children still prints
    // [], which tells it from a leaf.
    std::string out;
    for (const auto& n : nodes) {
        if (!out.empty())
            out += " ";
        out += std::to_string(n->kind) + ":" + std::to_string(n->layerId) + "(" + std::to_string(n->parentId) + ")";
        // The marker occurs in no expected text, so a node whose two layer pointers differ, or
        // whose layer is null or has another id, fails its case. The null test must come before
        // the id is read.
        if (n->initLayer.get() != n->currentLayer.get() || !n->currentLayer || n->currentLayer->Id() != n->layerId)
            out += "!layer";
        if (auto* g = dynamic_cast<cGroupLayerSG*>(n.get()))
            out += "[" + describe(g->children) + "]";
    }
    return out;
}

TEST(BuildSceneGraphTest, OneNodePerLayerBottomFirst)
{
    struct Case
    {
        const char* name;
        std::vector<shared_ptr<Layer>> topFirst;
        std::string want;
    };
    const Case cases[] = {
        {"layers are listed from the bottom up", {raster(1), raster(2), raster(3)}, "3:3(0) 3:2(0) 3:1(0)"},
        {"a group holds its children bottom first, with its id as their parent",
         {raster(1), group(10, {raster(2), raster(3)}), raster(4)},
         "3:4(0) 0:10(0)[3:3(10) 3:2(10)] 3:1(0)"},
        {"nested groups", {group(10, {group(11, {raster(2)}), raster(3)})}, "0:10(0)[3:3(10) 0:11(10)[3:2(11)]]"},
        {"an adjustment layer gets its node", {adjust(5), raster(6)}, "3:6(0) 2:5(0)"},
        {"hidden layers get nodes, and their group keeps its node",
         {group(10, {raster(2, false), raster(3, false)})},
         "0:10(0)[3:3(10) 3:2(10)]"},
        {"an empty group without mask gets no node", {raster(1), group(10, {}), raster(2)}, "3:2(0) 3:1(0)"},
        {"an empty group with mask keeps its node", {group(10, {}, true)}, "0:10(0)[]"},
        {"a group of empty groups gets no node either", {group(10, {group(11, {}), group(12, {})})}, ""},
        {"an empty root", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = documentWith(SizeT<int>(64, 64), c.topFirst);
        std::vector<SmartPtr<cBaseNodeSG>> nodes;
        BuildSceneGraph visitor(&nodes);
        // The walk starts at the root group, yet the expected texts hold no node for it; top-level
        // nodes show parent 0.
        doc->RootGroup()->Accept(&visitor);
        EXPECT_EQ(describe(nodes), c.want);
    }
}

}  // namespace BuildSceneGraphTestFile
} // namespace
} // namespace Nurvo::Test
