/*
 * Supplies the default behaviour of a layer walk. Entering and leaving a group leads to one
 * VisitLayerGroup call, on the side groupsOnEnter picks, and the kind-specific visits all forward
 * to VisitAnyLayer, which does nothing. A subclass can therefore override VisitAnyLayer alone,
 * while an overridden kind-specific visit must forward by itself if VisitAnyLayer is still to see
 * that layer.
 */
#include "document/model/LayerVisitor.h"

#include "document/adjust/AdjustLayer.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"

namespace Nurvo::Document {

LayerVisitor::~LayerVisitor() = default;

void LayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    if (groupsOnEnter)
        VisitLayerGroup(group);
}

void LayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (!groupsOnEnter)
        VisitLayerGroup(group);
}

void LayerVisitor::VisitLayerGroup(const LayerGroup* group)
{
    VisitAnyLayer(group);
}

void LayerVisitor::VisitAdjustLayer(const AdjustLayer* layer)
{
    VisitAnyLayer(layer);
}

void LayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    VisitAnyLayer(layer);
}

void LayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    VisitAnyLayer(layer);
}

void LayerVisitor::VisitShapesLayer(const ShapesLayer* layer)
{
    VisitAnyLayer(layer);
}

void LayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    VisitAnyLayer(layer);
}

void LayerVisitor::VisitAnyLayer(const Layer*) {}

} // namespace Nurvo::Document
