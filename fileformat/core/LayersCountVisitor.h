#pragma once

#include "document/model/LayerVisitor.h"

namespace Nurvo::Document::FileFormat {

// Counts the layers of a tree for the feature collection: groups do not count, every other
// layer adds to layerCount, artistic layers (the maker's own kind) also to nurvoLayerCount.
class LayersCountVisitor : public LayerVisitor
{
public:
    LayersCountVisitor() : LayerVisitor(true, true) {}

    void VisitLayerGroup(const LayerGroup* group) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitAnyLayer(const Layer* layer) override;

    int layerCount = 0;
    int nurvoLayerCount = 0;
};

} // namespace Nurvo::Document::FileFormat
