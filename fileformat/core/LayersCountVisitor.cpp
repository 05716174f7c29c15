/*
 * The empty group visit keeps groups out of both counts; an artistic layer raises both in one
 * visit.
 */
#include "LayersCountVisitor.h"

namespace Nurvo::Document::FileFormat {

void LayersCountVisitor::VisitLayerGroup(const LayerGroup*) {}

void LayersCountVisitor::VisitArtisticLayer(const ArtisticLayer*)
{
    ++layerCount;
    ++nurvoLayerCount;
}

void LayersCountVisitor::VisitAnyLayer(const Layer*)
{
    ++layerCount;
}

} // namespace Nurvo::Document::FileFormat
