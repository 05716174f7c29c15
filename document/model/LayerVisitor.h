#pragma once

namespace Nurvo::Document {

class Layer;
class LayerGroup;
class RasterLayer;
class AdjustLayer;
class ArtisticLayer;
class ShapesLayer;
class TextLayer;

// Base of every walk over a layer tree (Layer::Accept). A group is visited on entering it when
// groupsOnEnter is set, else on leaving it; its children are walked first to last when forward
// is set. Once stop is set no further layer is visited, although every group already entered is
// still left (ExitLayerGroup). Every kind-specific visit passes the layer on to VisitAnyLayer
// by default.
class LayerVisitor
{
public:
    LayerVisitor() = default;
    LayerVisitor(bool groupsOnEnter_, bool forward_) : groupsOnEnter(groupsOnEnter_), forward(forward_) {}
    virtual ~LayerVisitor();

    virtual void EnterLayerGroup(const LayerGroup* group);
    virtual void ExitLayerGroup(const LayerGroup* group);
    virtual void VisitLayerGroup(const LayerGroup* group);
    virtual void VisitAdjustLayer(const AdjustLayer* layer);
    virtual void VisitRasterLayer(const RasterLayer* layer);
    // The artistic layer class is not part of the model yet: nothing calls this, and it passes
    // nothing on.
    virtual void VisitArtisticLayer(const ArtisticLayer* layer);
    virtual void VisitShapesLayer(const ShapesLayer* layer);
    virtual void VisitTextLayer(const TextLayer* layer);
    virtual void VisitAnyLayer(const Layer* layer);

    bool stop = false;
    bool groupsOnEnter = true;
    bool forward = true;
};

} // namespace Nurvo::Document
