/*
 * Fills `records` as a layer tree is walked and collects the numbers of active layers in
 * `selected`. The methods for layers set what is special to their kind, call VisitLayer for the
 * shared fields and a number from `next_`, then add channels through addPixels or, for groups and
 * Invert layers, addEmptyChannels. Records and numbers follow the order of the calls, so a group's
 * children must be visited between its Enter and Exit calls. Record rectangles are in document
 * coordinates, samples are cut in those of the plane. VisitPixelPlane is static and uses none of
 * this state.
 */
#include "fileformat/psd/PsdLayerVisitor.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/outline/OpacityBounds.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjust/Adjustment.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/ActiveLayers.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/psd/PsdTextLayers.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The bounds searches give swapped corners for a channel of zeros: any rectangle without area
// is the empty one here.
Detail::RectT<int> normalised(const Detail::RectT<int>& r)
{
    return r.isEmpty() ? Detail::RectT<int>() : r;
}

// Part `part` of `source` in a new channel of `part`'s size and `type`, at its origin.
SharedPtr<DataChannel> cut(const DataChannel& source, const Detail::RectT<int>& part, const Detail::SizeT<int>& size,
                           ChannelType type)
{
    SharedPtr<DataChannel> out(new DataChannel(size, type));
    // `size` differs from the part's own size when an empty raster layer is given the document's
    // rectangle: the part is then empty and nothing is copied.
    if (!part.isEmpty())
        out.exclusiveData()->copy(source, part, {0, 0});
    return out;
}

// A channel of full opacity: layer planes without Alpha are taken as opaque.
SharedPtr<DataChannel> opaque(const Detail::SizeT<int>& size, ChannelType type)
{
    SharedPtr<DataChannel> out(new DataChannel(size, type));
    const unsigned char full8 = 255;
    const unsigned short full16 = 65535;
    const float fullF = 1.0f;
    const double fullD = 1.0;
    // fillRect takes an untyped pointer to one sample, so the value must have exactly the
    // channel's sample type.
    const void* full = type == TypeU16 ? static_cast<const void*>(&full16)
                       : type == TypeF32 ? static_cast<const void*>(&fullF)
                       : type == TypeF64 ? static_cast<const void*>(&fullD)
                                         : static_cast<const void*>(&full8);
    out.exclusiveData()->fillRect(Detail::RectT<int>(size), full);
    return out;
}

// One value everywhere, the full one of its type; other sample types count when uniform.
bool uniformlyOpaque(const DataChannel* alpha)
{
    if (!alpha)
        return true;
    // Room for one sample of whichever type, aligned for a double; the value itself is not used
    // here.
    alignas(8) unsigned char v[256];
    if (!alpha->isMonotone(v))
        return false;
    // Uniform is not yet opaque: an 8-bit alpha of 128 everywhere passes the test above and must
    // fail here.
    switch (alpha->type()) {
    case TypeU8:
    case TypeU16:
    case TypeF32:
        return IsFullyOpaque(alpha, false);
    default:
        return true;
    }
}

} // namespace

// `active` is kept as a reference, so the caller's object must outlive the visitor.
PsdLayerVisitor::PsdLayerVisitor(ChannelSet channels, Detail::RectT<int> bounds, const ActiveLayers& active,
                                 ChannelType type, const SmartPtr<CMM::cProfile>& profile, bool textAsText,
                                 bool shapesAsVectors)
    : LayerVisitor(true, false)
    , channels_(channels)
    , bounds_(bounds)
    , active_(active)
    , type_(type)
    , profile_(profile)
    , textAsText_(textAsText)
    , shapesAsVectors_(shapesAsVectors)
{
    // Alpha and Mask get their own file ids, -1 and -2, where they are added; `channels_` serves
    // for the colours, numbered from 0.
    channels_.removeChannel(Alpha);
    channels_.removeChannel(Mask);
}

PsdLayerVisitor::~PsdLayerVisitor() = default;

// Gives the record the channel list of a layer without any samples: for three colour channels the
// file ids are -1, 0, 1, 2, each with no data.
void PsdLayerVisitor::addEmptyChannels(PSDLayerStruct& record) const
{
    record.channels.push_back({-1, Alpha, 0, {}});
    short index = 0;
    for (Channel id : channels_.filter(FilterColor))
        record.channels.push_back({index++, id, 0, {}});
}

// Must run once per record, since it takes a number each time. The number is used up even if the
// layer is then left out for want of pixels, so numbers may have gaps and are not positions in
// `records`.
void PsdLayerVisitor::VisitLayer(PSDLayerStruct& record, const Layer* layer)
{
    record.id = next_++;
    record.name = layer->Name();
    const Detail::PointT<int> offset = layer->Offset();
    record.rect = normalised(layer->OpacityBounds());
    // Bounds of (10, 20)-(60, 50) with an offset of (100, -5) become (110, 15)-(160, 45); an empty
    // rectangle stays at zero, which addPixels tests for.
    if (!record.rect.isEmpty())
        record.rect = record.rect.translated(offset.x, offset.y);
    record.origin = offset;
    if (active_.ExistLayer(layer->Id()))
        selected.insert(record.id);
    // Without a combiner the record keeps the mode it came with, such as the pass-through mode
    // preset for groups.
    if (const shared_ptr<LayerCombiner>& combiner = layer->Combiner()) {
        record.blendMode = combiner->Mode();
        record.opacity = combiner->Opacity();
    }
    record.locks = unsigned(int(layer->Locks()));
    record.state = unsigned(int(layer->State()));
    // Flags are only added here, so the bits the caller has preset stay.
    if (!(record.state & LayerVisible))
        record.flags |= 2;
    if (record.locks & (LayerLockPixels | LayerLockTransparency | LayerLockAll))
        record.flags |= 1;

    if (const SharedPtr<DataChannel>& mask = layer->Mask()) {
        Detail::RectT<int> part = normalised(opacityBounds(*mask, Detail::RectT<int>(mask->size())));
        // A mask of zeros hides the whole layer; an empty mask rectangle would say there is no
        // mask at all, so one zero sample stands for it.
        const bool hidesAll = part.isEmpty();
        if (hidesAll)
            part = Detail::RectT<int>(0, 0, 1, 1);
        SharedPtr<DataChannel> copy(new DataChannel(part.size(), type_));
        if (!hidesAll)
            copy.exclusiveData()->copy(*mask, part, {0, 0});
        const Detail::PointT<int> maskOffset = layer->MaskOffset();
        // The mask has an offset of its own, apart from the layer's, so its rectangle is placed
        // separately.
        record.maskRect = part.translated(maskOffset.x, maskOffset.y);
        record.channels.push_back({-2, Mask, 0, copy});
        if (!(record.state & LayerPsdMaskFlag))
            record.maskFlags |= 1;
        // A mask that does not take part in blending is still written but marked as disabled;
        // PsdFileStruct::setCommon reads the same bit back.
        if (!layer->BlendChannels().contains(Mask))
            record.maskFlags |= 2;
    }
}

void PsdLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    // Id 0 stands for the top level, which has no records of its own; the reader likewise uses
    // parent 0 outside any group. ExitLayerGroup must skip the same group, or dividers and folders
    // would not pair up.
    if (group->Id() == 0)
        return;
    PSDLayerStruct record;
    // The divider takes a number too: a group with one raster layer gives divider 1, layer 2,
    // folder 3.
    record.id = next_++;
    record.name = QStringLiteral("</Layer group>");
    record.sourceKind = PsdKey("lset");
    record.sectionType = 3;
    record.flags = 0x18;
    addEmptyChannels(record);
    records.push_back(std::move(record));
}

void PsdLayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (group->Id() == 0)
        return;
    PSDLayerStruct record;
    record.sourceKind = PsdKey("lset");
    record.sectionType = 2;
    record.flags = 0x18;
    record.blendMode = LayerCombiner::PassThrough;
    VisitLayer(record, group);
    addEmptyChannels(record);
    unsigned index = 0;
    // The index advances for excluded and included channels alike, since it must equal the
    // channel's file id: leaving out the second of three colours stores 1.
    for (Channel id : channels_.filter(FilterColor)) {
        if (!group->BlendChannels().contains(id))
            record.blendRestrictions.insert(index);
        ++index;
    }
    records.push_back(std::move(record));
}

bool PsdLayerVisitor::addPixels(PSDLayerStruct& record, const Layer* layer, const PixelPlane& plane,
                                bool emptyBecomesDocument)
{
    // An empty raster layer is kept with the document's rectangle; an empty rendered layer is
    // dropped by the caller.
    if (record.rect.isEmpty()) {
        if (!emptyBecomesDocument)
            return false;
        record.rect = bounds_;
    }
    if (const SharedPtr<LayerCombinerFilter>& filter = layer->CombinerFilter()) {
        const LayerCombinerFilter::sParam& a = filter->thisLayer;
        const LayerCombinerFilter::sParam& b = filter->underlyingLayer;
        record.grayBlendRanges = {a.lowStart, a.lowEnd, a.highStart, a.highEnd,
                                  b.lowStart, b.lowEnd, b.highStart, b.highEnd};
    }
    const DataChannel* alpha = plane.channelReadOnly(Alpha);
    // A plane without Alpha is opaque over its whole extent.
    const Detail::RectT<int> part =
        alpha ? normalised(layer->OpacityBounds()) : Detail::RectT<int>(plane.size()) & Detail::RectT<int>(plane.size());
    const Detail::SizeT<int> size = record.rect.size();
    const ChannelType type = plane.colorChannelType();

    // Only the first record can be the background, and only if it covers the document exactly and
    // is opaque throughout. It then keeps the caller's "bgnd" kind and gets no alpha channel; a
    // layer one pixel short, or one above a group's divider, becomes "layr" with alpha.
    const bool background = record.id == 1 && record.rect.x0 == bounds_.x0 && record.rect.y0 == bounds_.y0
                            && record.rect.x1 == bounds_.x1 && record.rect.y1 == bounds_.y1
                            && uniformlyOpaque(alpha);
    if (!background) {
        record.sourceKind = PsdKey("layr");
        // Alpha goes into a channel of the colours' sample type, so the pixel channels of a record
        // share one type.
        record.channels.push_back({-1, Alpha, 0, alpha ? cut(*alpha, part, size, type) : opaque(size, type)});
    }
    short index = 0;
    for (Channel id : plane.channelSet(FilterColor)) {
        record.channels.push_back({index, id, 0, cut(*plane.channelReadOnly(id), part, size, type)});
        if (!layer->BlendChannels().contains(id))
            record.blendRestrictions.insert(unsigned(index));
        ++index;
    }
    return true;
}

void PsdLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    PSDLayerStruct record;
    record.sourceKind = PsdKey("bgnd");
    record.flags = 8;
    VisitLayer(record, layer);
    // The result can be ignored: with `true` an empty layer is given the document's rectangle and
    // addPixels does not return false.
    addPixels(record, layer, layer->RasterPlane(), true);
    records.push_back(std::move(record));
}

bool PsdLayerVisitor::addRendered(PSDLayerStruct& record, const Layer* layer, unsigned char flags)
{
    // A starting value, as for raster layers: addPixels replaces it unless the layer qualifies as
    // the background.
    record.sourceKind = PsdKey("bgnd");
    record.flags = flags;
    VisitLayer(record, layer);
    // Rendered pixels are copied: the layer may render them again meanwhile.
    const PixelPlane plane(layer->RasterPlane());
    return addPixels(record, layer, plane, false);
}

void PsdLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    PSDLayerStruct record;
    if (addRendered(record, layer, 8))
        records.push_back(std::move(record));
}

void PsdLayerVisitor::VisitShapesLayer(const ShapesLayer* layer)
{
    PSDLayerStruct record;
    if (!addRendered(record, layer, 0x18))
        return;
    if (shapesAsVectors_) {
        // Set after addRendered, because addPixels writes this field too. The rendered channels
        // stay in the record beside the paths, so a reader that cannot use the paths still has
        // pixels.
        record.sourceKind = PsdKey("shap");
        record.shapeData = layer->DataHolder();
    }
    records.push_back(std::move(record));
}

void PsdLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    PSDLayerStruct record;
    if (!addRendered(record, layer, 8))
        return;
    // The text data is added to a record that already holds the rendered pixels; with the option
    // off the layer is written as pixels alone.
    if (textAsText_)
        WriteTextEngineData(record, layer->DataHolder());
    records.push_back(std::move(record));
}

void PsdLayerVisitor::VisitAdjustLayer(const AdjustLayer* layer)
{
    const shared_ptr<Adjustment>& adjustment = layer->GetAdjustment();
    if (!adjustment || adjustment->AdjustmentType() != AdjustmentInvert)
        return;
    PSDLayerStruct record;
    record.sourceKind = PsdKey("cont");
    record.flags = 0x18;
    record.adjustmentKey = PsdKey("nvrt");
    VisitLayer(record, layer);
    // Readers refuse a record without channels; the empty ones of a folder say "no pixels".
    addEmptyChannels(record);
    records.push_back(std::move(record));
}

void PsdLayerVisitor::VisitPixelPlane(PSDLayerStruct& record, const PixelPlane& plane)
{
    // A flat image has one record, so the number is fixed and `next_` is not needed.
    record.id = 1;
    record.name = QCoreApplication::translate("Document", "Layer %1").arg(1);
    record.rect = Detail::RectT<int>(plane.size());
    record.origin = {0, 0};
    record.sourceKind = PsdKey("layr");
    record.flags = 8;
    const ChannelType type = plane.colorChannelType();
    if (const DataChannel* alpha = plane.channelReadOnly(Alpha)) {
        // The rectangle must be settled before the first cut, as the colour channels below are cut
        // to it as well. Without Alpha it stays the whole plane and no -1 channel is written.
        record.rect = normalised(opacityBounds(*alpha, Detail::RectT<int>(plane.size())));
        record.channels.push_back({-1, Alpha, 0, cut(*alpha, record.rect, record.rect.size(), type)});
    }
    short index = 0;
    for (Channel id : plane.channelSet(FilterColor))
        record.channels.push_back({index++, id, 0, cut(*plane.channelReadOnly(id), record.rect, record.rect.size(), type)});
}

} // namespace Nurvo::Document::FileFormat
