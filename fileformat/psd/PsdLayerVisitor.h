#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/LayerVisitor.h"
#include "fileformat/psd/PSDLayerStruct.h"

#include <set>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document {
struct ActiveLayers;
}

namespace Nurvo::Document::FileFormat {

// Turns one snapshot's layer tree into PSD layer records in file order (bottom first): a group
// becomes a bounding divider below its children and a folder record above them; each layer's
// pixels are cut to its opaque bounds and its mask travels with it. Of the adjustments only an
// Invert layer is written. One visitor serves one traversal.
class PsdLayerVisitor : public LayerVisitor
{
public:
    PsdLayerVisitor(DataStorage::ChannelSet channels, Detail::RectT<int> bounds, const ActiveLayers& active,
                    DataStorage::ChannelType type, const SmartPtr<CMM::cProfile>& profile, bool textAsText,
                    bool shapesAsVectors);
    ~PsdLayerVisitor() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitShapesLayer(const ShapesLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;

    // The fields every kind shares: number, name, place, blend, locks, flags and mask.
    void VisitLayer(PSDLayerStruct& record, const Layer* layer);
    // The one record of a flat image.
    static void VisitPixelPlane(PSDLayerStruct& record, const DataStorage::PixelPlane& plane);

    std::vector<PSDLayerStruct> records;
    std::set<unsigned> selected;

private:
    // The pixel steps of raster, artistic, shapes and text layers; false when the layer is left
    // out for want of pixels (rendered kinds only).
    bool addPixels(PSDLayerStruct& record, const Layer* layer, const DataStorage::PixelPlane& plane,
                   bool emptyBecomesDocument);
    void addEmptyChannels(PSDLayerStruct& record) const;
    // The common start of artistic, shapes and text layers: false when the layer renders nothing.
    bool addRendered(PSDLayerStruct& record, const Layer* layer, unsigned char flags);

    unsigned next_ = 1;
    DataStorage::ChannelSet channels_;
    Detail::RectT<int> bounds_;
    const ActiveLayers& active_;
    DataStorage::ChannelType type_;
    SmartPtr<CMM::cProfile> profile_;
    bool textAsText_;
    bool shapesAsVectors_;
};

} // namespace Nurvo::Document::FileFormat
