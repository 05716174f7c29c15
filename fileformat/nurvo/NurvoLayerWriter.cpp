/*
 * Turns a snapshot's layer tree into a tree of records, then writes those records as nested tagged
 * blocks. The visitor keeps a stack of child lists: entering a group pushes its list, a visited
 * layer is appended to the list on top, and leaving the group pops it. WriteLayer recurses over
 * the finished tree and puts out the fields of the layer's kind, then its child blocks, then a tag
 * table that lists them. The write functions return the bytes they put out, and these sums become
 * the lengths in the tables, so a field written without being counted makes the lengths around it
 * wrong.
 */
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjust/Adjustment.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/ActiveLayers.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/NurvoLayerStruct.h"

#include <QTextDocument>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// Child blocks inside a layer. A group lists its mask and effects in the same table as its child
// layers, so these values must stay distinct from the NurvoTag ones.
constexpr unsigned kTagMask = 26;
constexpr unsigned kTagEffects = 0x800010;
constexpr unsigned kTagPixels = 0x800002;
constexpr unsigned kTagSourcePlane = 9;
constexpr unsigned kTagAuxiliary1 = 27;
constexpr unsigned kTagAuxiliary2 = 28;
// A marker without content: its table entry has length 0.
constexpr unsigned kTagNoSource = 35;
constexpr unsigned kTagRelief = 29;
constexpr unsigned kTagFont = 8;
constexpr unsigned kTagText = 7;
constexpr unsigned kTagGradient = 31;
constexpr unsigned kTagOverlay = 32;
constexpr unsigned kTagShapes = 33;
constexpr unsigned kTagAdjustment = 34;

// The file holds no cached bounds, so the state word carries the cache bits of a new layer
// rather than the validation state of the one saved: a loaded layer computes its bounds again,
// and saves to the same bytes as the layer it was read from.
quint32 storedState(unsigned state)
{
    // Bits in kKept come from the layer and all others from the default. The default's own copies
    // of the kept bits are masked out, so a hidden layer stays hidden even if LayerStateDefault
    // includes LayerVisible.
    constexpr unsigned kKept = LayerVisible | LayerPsdMaskFlag | LayerEffectsHidden;
    return quint32((state & kKept) | (LayerStateDefault & ~kKept));
}

// Adjustment types (eLayerAdjustmentType) to the stored kind codes; 0 for a type without one.
unsigned adjustmentCode(int type)
{
    // These numbers end up in files, so an existing one must not be reassigned. No type maps to 3.
    switch (type) {
    case AdjustmentLevels:
        return 1;
    case AdjustmentCurves:
        return 2;
    case AdjustmentBrightnessContrast:
        return 4;
    case AdjustmentHueSaturation:
        return 5;
    case AdjustmentInvert:
        return 6;
    case AdjustmentThreshold:
        return 7;
    case AdjustmentPosterize:
        return 8;
    case AdjustmentBlackAndWhite:
        return 9;
    default:
        return 0;
    }
}

} // namespace

// ---- visitor -------------------------------------------------------------------------------

NurvoLayerVisitor::NurvoLayerVisitor(const ActiveLayers& active)
    : LayerVisitor(true, false)
    , active_(active)
{
}

NurvoLayerVisitor::~NurvoLayerVisitor() = default;

// Fills the fields common to all kinds and links the record into the innermost open group. The
// returned holder shares that same record, so what a Visit method sets afterwards also shows up in
// the tree.
PNurvoLayerStruct NurvoLayerVisitor::add(const Layer& layer, unsigned tag)
{
    PNurvoLayerStruct record;
    NurvoLayerStruct& r = *record;
    r.id = layer.Id();
    r.name = layer.Name();
    r.blockTag = tag;
    r.state = unsigned(int(layer.State()));
    r.locks = unsigned(int(layer.Locks()));
    r.offset = layer.Offset();
    r.maskOffset = layer.MaskOffset();
    r.blendChannels = layer.BlendChannels();
    if (const LayerCombiner* combiner = layer.Combiner().get()) {
        r.blendMode = unsigned(combiner->Mode());
        r.opacity = combiner->Opacity();
    } else {
        // Without a combiner the mode depends on the kind: 1 for a group, 2 for the others, at
        // full opacity.
        r.blendMode = tag == NurvoTagGroup ? 1 : 2;
        r.opacity = 1.0f;
    }
    // This layer's four limits come first, then the underlying layer's; the header writes the
    // bytes in this order. Without a filter the record keeps kNoBlendIf.
    if (const LayerCombinerFilter* filter = layer.CombinerFilter().get())
        r.blendIf = {filter->thisLayer.lowStart,       filter->thisLayer.lowEnd,
                     filter->thisLayer.highStart,      filter->thisLayer.highEnd,
                     filter->underlyingLayer.lowStart, filter->underlyingLayer.lowEnd,
                     filter->underlyingLayer.highStart, filter->underlyingLayer.highEnd};
    r.active = active_.ExistLayer(layer.Id());
    r.mask = layer.Mask();
    r.effects = layer.Effects();
    if (!open_.empty())
        open_.back()->push_back(record);
    return record;
}

// The record is added before its own list is pushed, so it lands in the parent's list and not in
// its own. For a root holding A and a group G with B inside, A and G go to the root's list and B
// to G's.
void NurvoLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    PNurvoLayerStruct record = add(*group, NurvoTagGroup);
    if (!rootSeen_) {
        // The snapshot's root group: always id 0, which tells the reader to use the document's.
        rootSeen_ = true;
        // Only the stored id changes: the active flag was already looked up under the group's real
        // id.
        record->id = 0;
        root_ = record;
    }
    // The pointer stays valid while siblings are added, because a growing parent list moves shared
    // pointers and not the record they point to.
    open_.push_back(&record->children);
}

void NurvoLayerVisitor::ExitLayerGroup(const LayerGroup*)
{
    if (!open_.empty())
        open_.pop_back();
}

void NurvoLayerVisitor::VisitAdjustLayer(const AdjustLayer* layer)
{
    add(*layer, NurvoTagAdjust)->adjustment = layer->GetAdjustment();
}

void NurvoLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    add(*layer, NurvoTagRaster)->rasterPlane = layer->Plane().get();
}

void NurvoLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    add(*layer, NurvoTagArtistic)->artisticData = layer->DataHolder();
}

void NurvoLayerVisitor::VisitShapesLayer(const ShapesLayer* layer)
{
    add(*layer, NurvoTagShapes)->shapesData = layer->DataHolder();
}

void NurvoLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    add(*layer, NurvoTagText)->textData = layer->DataHolder();
}

// ---- writer --------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteLayerHeader(const NurvoLayerStruct& layer)
{
    // The fields carry no tags, so only their position and width identify them.
    quint64 n = quint64(WriteLong(layer.id));
    n += WriteText(layer.name);
    n += quint64(WriteLong(storedState(layer.state)));
    n += quint64(WriteLong(layer.locks));
    // Offsets can be negative; the cast keeps the bit pattern, so -5 is stored as 0xFFFFFFFB.
    n += quint64(WriteLong(quint32(layer.offset.x)));
    n += quint64(WriteLong(quint32(layer.offset.y)));
    n += quint64(WriteLong(quint32(layer.maskOffset.x)));
    n += quint64(WriteLong(quint32(layer.maskOffset.y)));
    n += quint64(WriteLong(NurvoChannelMask(layer.blendChannels)));
    n += quint64(WriteLong(layer.blendMode));
    n += quint64(WriteFloat(layer.opacity));
    for (unsigned char b : layer.blendIf)
        n += quint64(PutChar(b));
    return n + quint64(PutChar(layer.active ? 1 : 0));
}

quint64 NurvoFileStruct::WriteArtisticLayerHeader(const NurvoLayerStruct& layer)
{
    quint64 n = WriteLayerHeader(layer);
    // Stands in when the layer has no data, so the header has the same fields either way.
    const ArtisticLayer::sDataHolder defaults;
    const ArtisticLayer::sDataHolder& d = layer.artisticData ? *layer.artisticData : defaults;
    n += quint64(WriteLong(quint32(d.options)));
    n += quint64(WriteFloat(d.textureScale));
    n += quint64(WriteFloat(d.textureRelief));
    n += quint64(WriteFloat(d.opacity));
    n += quint64(WriteFloat(d.transition));
    n += WriteColor(d.color1);
    return n + WriteColor(d.color2);
}

quint64 NurvoFileStruct::WriteTextLayerHeader(const NurvoLayerStruct& layer)
{
    quint64 n = WriteLayerHeader(layer);
    const TextLayer::sDataHolder defaults;
    const TextLayer::sDataHolder& d = layer.textData ? *layer.textData : defaults;
    n += quint64(WriteLong(quint32(d.boxSize.width)));
    n += quint64(WriteLong(quint32(d.boxSize.height)));
    n += quint64(WriteFloat(d.angle));
    n += quint64(WriteDouble(d.scale.x));
    n += quint64(WriteDouble(d.scale.y));
    n += quint64(WriteDouble(d.shear.x));
    n += quint64(WriteDouble(d.shear.y));
    n += quint64(WriteDouble(d.resolution.x));
    n += quint64(WriteDouble(d.resolution.y));
    return n + quint64(PutChar(d.antialias ? 1 : 0));
}

quint64 NurvoFileStruct::WriteAdjustLayerHeader(const NurvoLayerStruct& layer)
{
    // 0 stands both for a missing adjustment and for a type without a code.
    const unsigned code = layer.adjustment ? adjustmentCode(layer.adjustment->AdjustmentType()) : 0;
    return WriteLayerHeader(layer) + quint64(WriteLong(code));
}

quint64 NurvoFileStruct::WriteShapesLayerHeader(const NurvoLayerStruct& layer)
{
    quint64 n = WriteLayerHeader(layer);
    const ShapesLayer::sDataHolder::sParamsFill defaults;
    const ShapesLayer::sDataHolder::sParamsFill& p = layer.shapesData ? layer.shapesData->params : defaults;
    // A mode outside 0 to 2 is stored as 0.
    n += quint64(PutChar(p.fillMode >= 0 && p.fillMode <= 2 ? p.fillMode : 0));
    n += WriteColor(p.fillColor);
    n += quint64(PutChar(p.alignWithLayer ? 1 : 0));
    n += quint64(PutChar(p.penMode == 1 || p.penMode == 2 ? p.penMode : 0));
    // Qt's cap and join constants are flag values such as 0x10 for SquareCap, so they are mapped
    // to 1, 2 and 3; anything unlisted becomes 1.
    n += quint64(PutChar(p.capStyle == Qt::SquareCap ? 2 : p.capStyle == Qt::RoundCap ? 3 : 1));
    n += quint64(PutChar(p.joinStyle == Qt::BevelJoin ? 2 : p.joinStyle == Qt::RoundJoin ? 3 : 1));
    n += quint64(WriteLong(quint32(p.penWidth)));
    n += WriteColor(p.penColor);
    n += quint64(WriteLong(quint32(p.penOpacity)));
    // Qt's styles 2 (DashLine) to 6 (CustomDashLine) are kept; others, NoPen (0) included, become
    // 1, the solid line.
    const int style = p.penStyle >= Qt::DashLine && p.penStyle <= Qt::CustomDashLine ? p.penStyle : 1;
    n += quint64(PutChar(style));
    if (style == Qt::CustomDashLine) {
        // The count precedes the values because the list varies in length. Both exist only for the
        // custom style, so the style byte decides whether they follow.
        n += quint64(WriteLong(quint32(p.dashPattern.size())));
        for (float v : p.dashPattern)
            n += quint64(WriteFloat(v));
    }
    return n;
}

// Returns the size of the whole block, its table included; for a nested layer this becomes the
// length in the parent's table.
quint64 NurvoFileStruct::WriteLayer(const NurvoLayerStruct& layer)
{
    quint64 total = 0;
    switch (layer.blockTag) {
    case NurvoTagArtistic:
        total = WriteArtisticLayerHeader(layer);
        break;
    case NurvoTagText:
        total = WriteTextLayerHeader(layer);
        break;
    case NurvoTagAdjust:
        total = WriteAdjustLayerHeader(layer);
        break;
    case NurvoTagShapes:
        total = WriteShapesLayerHeader(layer);
        break;
    // Raster layers and groups have no header fields of their own.
    default:
        total = WriteLayerHeader(layer);
        break;
    }
    NurvoTagEntries entries;
    // The bytes are already in the file when this runs, since the write call is its argument.
    // Entries therefore follow write order, and a block of 0 bytes gets none. With a 90-byte
    // header and a 40-byte mask, the entry is {26, 40} and total becomes 130.
    const auto child = [&](unsigned tag, quint64 bytes) {
        if (bytes) {
            entries.push_back({tag, bytes});
            total += bytes;
        }
    };
    if (layer.mask)
        child(kTagMask, WriteDataChannel(*layer.mask));
    if (!layer.effects.empty())
        child(kTagEffects, WriteLayerEffects(layer.effects));
    if (layer.blockTag == NurvoTagRaster && layer.rasterPlane)
        child(kTagPixels, WritePixelPlane(*layer.rasterPlane));
    if (layer.blockTag == NurvoTagArtistic && layer.artisticData) {
        const ArtisticLayer::sDataHolder& d = *layer.artisticData;
        int parts = 0;
        // Counts the parts that really produced bytes. If paint and paintHeight do but paintExtra
        // is missing, parts is 2: tags 9 and 27 stay listed and counted, and the marker is added
        // after them.
        const auto part = [&](unsigned tag, quint64 bytes) {
            parts += bytes ? 1 : 0;
            child(tag, bytes);
        };
        if (d.paint)
            part(kTagSourcePlane, WritePixelPlane(*d.paint));
        if (d.paintHeight)
            part(kTagAuxiliary1, WriteDataChannel(*d.paintHeight));
        if (d.paintExtra)
            part(kTagAuxiliary2, WriteDataChannel(*d.paintExtra));
        // Without all three the reader must not look for any of them.
        if (parts != 3)
            entries.push_back({kTagNoSource, 0});
        // Independent of the three parts above, so it can follow the marker.
        if (d.texture)
            child(kTagRelief, WriteDataChannel(*d.texture));
    } else if (layer.blockTag == NurvoTagArtistic) {
        // With no data at all the header holds defaults, and the marker is still needed.
        entries.push_back({kTagNoSource, 0});
    }
    if (layer.blockTag == NurvoTagText && layer.textData && layer.textData->text) {
        child(kTagFont, WriteFont(layer.textData->text->defaultFont()));
        child(kTagText, WriteTextBlock(layer.textData->text->toHtml(QByteArray())));
    }
    if (layer.blockTag == NurvoTagShapes && layer.shapesData) {
        const ShapesLayer::sDataHolder& d = *layer.shapesData;
        child(kTagGradient, WriteGradientData(d.params.gradient));
        child(kTagOverlay, WriteGradientOverlay(d.params.overlay));
        if (d.shapes)
            child(kTagShapes, WriteShapes(d.shapes));
    }
    if (layer.blockTag == NurvoTagAdjust && layer.adjustment) {
        // Also for 0 bytes (Invert): the entry is what marks the parameters as present.
        const quint64 bytes = WriteAdjustmentParams(layer.adjustment);
        // Bypasses child, which would drop an entry of 0 bytes.
        entries.push_back({kTagAdjustment, bytes});
        total += bytes;
    }
    if (layer.blockTag == NurvoTagGroup)
        for (const auto& c : layer.children)
            if (c)
                child(c->blockTag, WriteLayer(*c));
    // The table comes last because the lengths are known only once every child, nested layers
    // included, has been written.
    return total + WriteTagsTable(entries);
}

} // namespace Nurvo::Document::FileFormat
