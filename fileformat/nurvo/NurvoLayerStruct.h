#pragma once

#include "base/Geometry.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/model/ActiveLayers.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/LayerVisitor.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"

#include <QString>

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {
class Adjustment;
class LayerEffect;
} // namespace Nurvo::Document

namespace Nurvo::Document::FileFormat {

// Tags of the layer blocks, by layer kind.
enum : unsigned {
    NurvoTagGroup = 0x800006,
    NurvoTagRaster = 0x800007,
    NurvoTagText = 0x800009,
    NurvoTagAdjust = 0x80000A,
    NurvoTagShapes = 0x80000B,
    NurvoTagArtistic = 0x80000C,
};

// One layer as the writer lays it out and the reader first reads it.
struct NurvoLayerStruct
{
    using BlendRanges = std::array<unsigned char, 8>;
    static constexpr BlendRanges kNoBlendIf{0, 0, 255, 255, 0, 0, 255, 255};

    unsigned id = 0;
    QString name;
    unsigned blockTag = NurvoTagRaster;
    unsigned state = 1;
    unsigned locks = 0;
    Detail::PointT<int> offset{0, 0};
    Detail::PointT<int> maskOffset{0, 0};
    DataStorage::ChannelSet blendChannels;
    unsigned blendMode = 2;
    float opacity = 1.0f;
    BlendRanges blendIf = kNoBlendIf;
    // Borrowed from the raster layer, which the caller keeps alive for the whole save.
    const DataStorage::PixelPlane* rasterPlane = nullptr;
    ArtisticLayer::DataHolderPtr artisticData;
    TextLayer::DataHolderPtr textData;
    ShapesLayer::DataHolderPtr shapesData;
    shared_ptr<Adjustment> adjustment;
    bool active = false;
    SharedPtr<DataStorage::DataChannel> mask;
    std::vector<std::shared_ptr<NurvoLayerStruct>> children;
    std::vector<shared_ptr<LayerEffect>> effects;
};

// Shared holder of a record; a default one holds a new record.
class PNurvoLayerStruct : public std::shared_ptr<NurvoLayerStruct>
{
public:
    PNurvoLayerStruct() : std::shared_ptr<NurvoLayerStruct>(std::make_shared<NurvoLayerStruct>()) {}
    PNurvoLayerStruct(std::shared_ptr<NurvoLayerStruct> record) : std::shared_ptr<NurvoLayerStruct>(std::move(record))
    {
    }
};

// Collects a snapshot's layer tree into records, a group's children last first (the order the
// reader restores by inserting each at the front).
class NurvoLayerVisitor : public LayerVisitor
{
public:
    explicit NurvoLayerVisitor(const ActiveLayers& active);
    ~NurvoLayerVisitor() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitShapesLayer(const ShapesLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;

    const PNurvoLayerStruct& Root() const { return root_; }

private:
    PNurvoLayerStruct add(const Layer& layer, unsigned tag);

    // A copy: callers may pass a temporary set (or a snapshot's, which can go first).
    const ActiveLayers active_;
    std::deque<std::vector<std::shared_ptr<NurvoLayerStruct>>*> open_;
    PNurvoLayerStruct root_;
    bool rootSeen_ = false;
};

} // namespace Nurvo::Document::FileFormat
