#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "document/model/LayerVisitor.h"

#include <vector>

namespace Nurvo::Document::Detail {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;

class cBaseNodeSG;
class cGroupLayerSG;

// Turns a layer tree into scene-graph nodes: one node per layer, each group's children listed
// bottom first (the walk runs backwards, and a group's first child is its top layer). While a
// group is open, the output collects its children and the enclosing list waits inside the
// group's node. An empty group without mask gets no node.
class BuildSceneGraph : public LayerVisitor
{
public:
    explicit BuildSceneGraph(std::vector<SmartPtr<cBaseNodeSG>>* output);
    ~BuildSceneGraph() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitShapesLayer(const ShapesLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;

private:
    void append(cBaseNodeSG* node, const Layer* layer);

    std::vector<SmartPtr<cBaseNodeSG>>* m_output;
    SmartPtr<cGroupLayerSG> m_group;
    std::vector<SmartPtr<cGroupLayerSG>> m_stack;
};

} // namespace Nurvo::Document::Detail
