/*
 * Rebuilds a document's layer tree from the flat list of PSD layer records. GetLayers walks the
 * list, opening a group at its divider, calling itself for the children and filling the group in
 * at its folder record. Other records are offered to the text, shapes and adjustment readers in
 * turn, and the raster reader takes what they refuse. The shapes, adjustment and raster readers
 * finish a layer, through setCommon and setBlendIf among others, before adding it to the document
 * and passing its id to markActive. The recursive calls share the record iterator and
 * `groupDepth_`.
 */
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapesLayer.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <QImage>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Keys are four ASCII letters packed with the first one highest: n is 0x6E, v 0x76, r 0x72, t
// 0x74.
constexpr unsigned kInvertKey = 0x6E767274; // "nvrt"
constexpr unsigned kContentKind = 0x636F6E74; // "cont"
constexpr unsigned kShapeKind = 0x73686170;   // "shap"

FileFormatError damaged()
{
    return FileFormatError(FormatText("Damaged file!"));
}

// Returns the id the document gives the layer; the callers take 0 to mean that no layer was added.
// A `parent` of 0 is the top level.
unsigned addUnder(DocumentData& document, shared_ptr<Layer> layer, unsigned parent)
{
    return document.internalAddLayer(layer, parent, 0, InsertAtReference);
}

// Gives the first match, or null. The pointer leads into the record's own list, which setCommon
// relies on when it compares addresses to skip the mask.
const ChannelStruct* channelOf(const PSDLayerStruct& record, Channel id)
{
    const auto found = std::find_if(record.channels.begin(), record.channels.end(),
                                    [id](const ChannelStruct& c) { return c.channel == id; });
    return found == record.channels.end() ? nullptr : &*found;
}

// Pixels lie at their own rectangle, also in a record whose paths would place a shapes layer.
Detail::PointT<int> pixelsAt(const PSDLayerStruct& record)
{
    return {record.rect.x0, record.rect.y0};
}

} // namespace

void PsdFileStruct::setBlendIf(Layer& layer, const PSDLayerStruct& record)
{
    // With the default ranges the layer is left without a filter. Otherwise the first four values
    // belong to this layer and the last four to what lies below, the order addPixels writes.
    if (record.grayBlendRanges == PSDLayerStruct::DefaultRanges())
        return;
    SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter);
    const BlendingRanges& r = record.grayBlendRanges;
    filter->thisLayer = {r[0], r[1], r[2], r[3]};
    filter->underlyingLayer = {r[4], r[5], r[6], r[7]};
    layer.SetCombinerFilter(filter);
}

void PsdFileStruct::markActive(unsigned layerId, const PSDLayerStruct& record, ActiveLayers& active) const
{
    // The target index counts only when the file lists no selected ids; otherwise the list alone
    // decides.
    const bool isActive = selectedLayerIds.empty() ? record.id == unsigned(targetLayerIndex)
                                                   : selectedLayerIds.count(record.id) > 0;
    if (isActive && layerId)
        active.ids.push_back(layerId);
}

void PsdFileStruct::setCommon(Layer& layer, const DocumentData& document, const PSDLayerStruct& record,
                              const ChannelStruct* mask)
{
    // Blending starts with all the document's channels but Mask; Mask is put back only if there is
    // a mask and it is not disabled.
    ChannelSet blend = document.GetChannelSet();
    blend.removeChannel(Mask);
    if (mask) {
        ReadMask(layer, document, *mask, record);
        if (!(record.maskFlags & 2))
            blend.addChannel(Mask);
    }
    // Restrictions hold file ids as unsigned numbers. An entry of 1 removes the channel with file
    // id 1, while alpha's -1 becomes 65535 and so cannot be mistaken for a colour index.
    for (const ChannelStruct& c : record.channels)
        if (&c != mask && c.channel != Mask && record.blendRestrictions.count(unsigned(quint16(c.fileId))))
            blend.removeChannel(c.channel);
    layer.SetBlendChannels(blend);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetMode(LayerCombiner::eMode(record.blendMode));
    combiner->SetOpacityCoeff(record.opacity);
    layer.SetCombiner(combiner);
}

void PsdFileStruct::ReadMask(Layer& layer, const DocumentData& document, const ChannelStruct& channel,
                             const PSDLayerStruct& record)
{
    // Samples without a mask rectangle are placed by the layer's rectangle. A length of 2 or less
    // leaves no room for samples after the compression code that opens PSD channel data.
    const Detail::RectT<int>& rect =
        channel.length > 2 && record.maskRect.isEmpty() ? record.rect : record.maskRect;
    const SizeT<int> docSize = document.GetSize();
    const SizeT<int> size{std::max(docSize.width, rect.width()), std::max(docSize.height, rect.height())};
    SharedPtr<DataChannel> mask(new DataChannel(size, TypeU8));
    // The default colour goes in first, since it holds wherever the stored samples do not reach; a
    // channel without data leaves the mask uniform.
    const unsigned char fill = record.maskDefaultColor;
    mask->fillRect(Detail::RectT<int>(size), &fill);
    if (channel.data) {
        const DataChannel eight(*channel.data, TypeU8);
        tRegion<int> all;
        all = Detail::RectT<int>(eight.size());
        // A negative corner moves into the mask's offset, a positive one into the position within
        // the mask. With x0 = -50 the samples start at 0 and the offset is -50; with x0 = 30 they
        // start at 30 and the offset is 0. Offset plus position gives x0 both times.
        copy(*mask, eight, all, {std::max(rect.x0, 0), std::max(rect.y0, 0)});
    }
    const Detail::PointT<int> offset{std::min(rect.x0, 0), std::min(rect.y0, 0)};
    layer.SetMask(mask);
    layer.SetMaskOffset(offset);
    // The part of the mask over the document, shown without making a document-sized copy.
    QImage thumbnail;
    if (ThumbnailToQImage(thumbnail, mask.get(), offset, docSize, QColor(Qt::white), 256))
        layer.UpdateThumbnail(thumbnail, true, QString());
}

// For the records divider, A, B, folder, the outer call steps past the divider, the inner call
// adds A and B and returns at the folder, and the outer call then moves on from there.
void PsdFileStruct::GetLayers(DocumentData& document, RecordIterator& record, ActiveLayers& active, LayerGroup* group)
{
    const unsigned parent = group ? group->Id() : 0;
    while (record != layers.cend()) {
        const PSDLayerStruct& r = *record;
        if (r.sectionType == 1 || r.sectionType == 2) {
            // A folder record with no group open means dividers and folders do not match.
            if (!group)
                throw damaged();
            // The iterator is left on the folder record; the caller's increment steps over it.
            GetLayerGroup(document, r, active, group);
            return;
        }
        if (r.sectionType == 3) {
            // Each nested group is one more level of recursion, so the limit keeps a file from
            // exhausting the stack.
            if (groupDepth_ >= kMaxGroupDepth)
                throw damaged();
            auto* made = new LayerGroup;
            const unsigned id = addUnder(document, shared_ptr<Layer>(made), parent);
            // Must come before the recursive call, which would otherwise meet the same divider
            // again.
            ++record;
            ++groupDepth_;
            // `made` is a bare pointer whose layer lives on only if the document took it, so null
            // is passed when the id is 0.
            GetLayers(document, record, active, id ? made : nullptr);
            --groupDepth_;
            // Records that end inside a group leave it as it is.
            if (record == layers.cend())
                return;
        } else if (!(readTextLayers && GetTextLayer(document, r, active, parent)) &&
                   !(readShapeLayers && GetShapesLayer(document, r, active, parent)) &&
                   !GetAdjustmentLayer(document, r, active, parent)) {
            GetRasterLayer(document, r, active, parent);
        }
        ++record;
    }
}

// The group has been in the document since its divider; its name, state, mask and blending are
// known only now, as they are stored in the folder record above the children.
void PsdFileStruct::GetLayerGroup(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                                  LayerGroup* group)
{
    group->SetState(LayerState(int(record.state)));
    group->SetLayerLocks(LayerLocks(int(record.locks)));
    group->SetName(record.name);
    setCommon(*group, document, record, channelOf(record, Mask));
    markActive(group->Id(), record, active);
}

bool PsdFileStruct::GetAdjustmentLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                                       unsigned parent)
{
    // The adjustment key alone decides; a record with another key goes on to the raster reader.
    if (record.adjustmentKey != kInvertKey)
        return false;
    auto* adjust = new AdjustLayer;
    shared_ptr<Layer> layer(adjust);
    adjust->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    adjust->SetName(record.name);
    adjust->SetState(LayerState(int(record.state | 8 | 32)));
    adjust->SetLayerLocks(LayerLocks(int(record.locks)));
    adjust->SetOffset(pixelsAt(record));
    setCommon(*adjust, document, record, channelOf(record, Mask));
    setBlendIf(*adjust, record);
    markActive(addUnder(document, layer, parent), record, active);
    return true;
}

bool PsdFileStruct::GetShapesLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                                   unsigned parent)
{
    // Refusing is not an error: the record goes on to the other readers and can end as a raster
    // layer made from its pixels. The tests come before a layer is built, so there is nothing to
    // undo.
    if ((record.sourceKind != kContentKind && record.sourceKind != kShapeKind) || !record.shapeData ||
        !record.shapeData->shapes)
        return false;
    Layer::Buffers buffers;
    const SizeT<int> docSize = document.GetSize();
    {
        // The drawn plane is made for the paths' whole box: a few bytes of path must not ask
        // for one far beyond the document.
        const int m = record.shapeData->ExtraBounds();
        const Detail::RectT<int> b = record.shapeData->shapes->BoundsBox(buffers);
        // Box and margins may take up to twice the document on each axis: with a width of 1000 and
        // a margin of 10, a box 1980 wide passes and one of 1981 does not. The 64-bit sums keep
        // huge boxes from overflowing.
        if (qint64(b.width()) + 2 * m > 2 * qint64(docSize.width) ||
            qint64(b.height()) + 2 * m > 2 * qint64(docSize.height))
            return false;
    }
    auto* shapes = new ShapesLayer;
    shared_ptr<Layer> layer(shapes);
    shapes->SetName(record.name);
    shapes->SetState(LayerState(int(record.state)));
    shapes->SetLayerLocks(LayerLocks(int(record.locks)));
    shapes->SetOffset(record.origin);
    // The file's real user mask first; the user mask only when it is not drawn from other data.
    const ChannelStruct* mask = channelOf(record, Extra);
    if (!mask && !(record.maskFlags & 8))
        mask = channelOf(record, Mask);
    setCommon(*shapes, document, record, mask);
    setBlendIf(*shapes, record);

    // The layer gets a copy of the holder, so replacing the plane below leaves the record's own
    // plane as it was.
    ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder(*record.shapeData));
    holder->plane = PixelPlane(document.GetChannelSet(), document.GetChannelType(), SizeT<int>(0, 0),
                               document.GetProfile());
    shapes->SetDataHolder(holder);
    // The offset has to be updated before the drawing, which takes it as an argument.
    UpdateShapeLayerOffset(holder.get(), shapes, shapes->GetXForm(buffers, true), buffers);
    holder->UpdateRasterPlane(Detail::tRegion<int>(), docSize, shapes->Offset(), buffers, nullptr);
    markActive(addUnder(document, layer, parent), record, active);
    return true;
}

void PsdFileStruct::GetRasterLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                                   unsigned parent)
{
    SharedPtr<PixelPlane> holder(
        new PixelPlane(ChannelSet::standardChannels(colorSpace, true), channelType, record.rect.size(), {}));
    PixelPlane& plane = *holder.exclusiveData();
    auto* raster = new RasterLayer;
    shared_ptr<Layer> layer(raster);
    raster->SetState(LayerState(int(record.state)));
    raster->SetLayerLocks(LayerLocks(int(record.locks)));
    raster->SetName(record.name);
    raster->SetOffset(pixelsAt(record));
    // Alpha starts opaque, so a record without an alpha channel, such as a background, shows
    // fully; an alpha channel in the record replaces this below.
    if (DataChannel* alpha = plane.channelWriteOnly(Alpha)) {
        const unsigned char full8 = 255;
        const unsigned short full16 = 65535;
        const float fullF = 1.0f;
        const void* full = channelType == TypeU8    ? static_cast<const void*>(&full8)
                           : channelType == TypeU16 ? static_cast<const void*>(&full16)
                           : channelType == TypeF32 ? static_cast<const void*>(&fullF)
                                                    : nullptr;
        if (full)
            alpha->fillRect(Detail::RectT<int>(plane.size()), full);
    }
    // Channels that have no data, are foreign to the colour space or differ in size from the
    // layer's rectangle are passed over; masks are handled by setCommon.
    for (const ChannelStruct& c : record.channels)
        if (c.channel != Mask && c.channel != Extra && c.data && plane.hasChannel(c.channel) &&
            c.data->size() == plane.size())
            plane.addChannel(c.channel, *c.data);
    setCommon(*raster, document, record, channelOf(record, Mask));
    CheckMonotone(plane);
    raster->SetPlane(holder);

    // The layer as it lies on the document, without a document-sized copy of it.
    PixelPlane shown(plane);
    // The profile is set on the copy used for the thumbnail; the layer's own plane keeps the empty
    // one it was made with.
    shown.setProfile(document.GetProfile());
    QImage thumbnail;
    if (ThumbnailToQImage(thumbnail, shown, pixelsAt(record), document.GetSize(), 256))
        raster->UpdateThumbnail(thumbnail, false, QString());

    setBlendIf(*raster, record);
    markActive(addUnder(document, layer, parent), record, active);
}

} // namespace Nurvo::Document::FileFormat
