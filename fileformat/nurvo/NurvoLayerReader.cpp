/*
 * Rebuilds a snapshot's layer tree from nested blocks and adds the layers to a DocumentData. The
 * layer readers share one pattern: read the block's table, return to 0 for the header, take the
 * position after it as the base of the table's offsets, and open a window for an entry's data.
 * ReadLayerGroup dispatches its children by tag and passes its own id down as their parent. The
 * tile store, the document and the list of active layers travel through the whole recursion.
 * Damaged input ends the load with an exception.
 */
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/tBufferMgr.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoLayerStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Where a tag has an Old partner, the current one is looked up first. Data found under the old tag
// has another channel layout and goes through ReadDataChannelOld.
constexpr int kTagMask = 26;
constexpr int kTagMaskOld = 5;
constexpr int kTagEffects = 0x800010;
constexpr int kTagPixels = 0x800002;
constexpr int kTagSourcePlane = 9;
constexpr int kTagAuxiliary1 = 27;
constexpr int kTagAuxiliary1Old = 10;
constexpr int kTagAuxiliary2 = 28;
constexpr int kTagAuxiliary2Old = 11;
// The presence of this entry is the whole message; its data is never read.
constexpr int kTagNoSource = 35;
constexpr int kTagRelief = 29;
constexpr int kTagReliefOld = 12;
constexpr int kTagFont = 8;
constexpr int kTagText = 7;
constexpr int kTagGradient = 31;
constexpr int kTagOverlay = 32;
constexpr int kTagShapes = 33;
constexpr int kTagAdjustment = 34;

// Groups nest no deeper than this: a hostile file must not exhaust the stack. No editor makes
// trees anywhere near as deep.
constexpr int kMaxGroupDepth = 100;

// Isolated progress span that is closed however the reader ends.
class Isolation
{
public:
    // A null progress is accepted and makes both ends do nothing. The destructor also runs when a
    // reader throws, which keeps start and end paired.
    explicit Isolation(ProgressData* progress) : progress_(progress)
    {
        if (progress_)
            progress_->startIsolation();
    }
    ~Isolation()
    {
        if (progress_)
            progress_->endIsolation();
    }
    // A copy would end the same span a second time.
    Isolation(const Isolation&) = delete;
    Isolation& operator=(const Isolation&) = delete;

private:
    ProgressData* progress_;
};

// Called before a reading step with the fraction of the surrounding span that step should fill,
// such as 0.25 for one of four equal children.
void setShare(ProgressData* progress, double share)
{
    ProgressHelper(progress).setComplexity(share);
}

// Turns the stored kind code into an empty adjustment whose parameters are read later. Code 3 and
// codes above 9 give null, which ReadAdjustLayer accepts.
shared_ptr<Adjustment> makeAdjustment(quint32 code)
{
    switch (code) {
    case 1:
        return shared_ptr<Adjustment>(new Adjustment_Levels);
    case 2:
        return shared_ptr<Adjustment>(new Adjustment_Curves);
    case 4:
        return shared_ptr<Adjustment>(new Adjustment_BrightnessContrast);
    case 5:
        return shared_ptr<Adjustment>(new Adjustment_HueSaturation);
    case 6:
        return shared_ptr<Adjustment>(new Adjustment_Invert);
    case 7:
        return shared_ptr<Adjustment>(new Adjustment_Threshold);
    case 8:
        return shared_ptr<Adjustment>(new Adjustment_Posterize);
    case 9:
        return shared_ptr<Adjustment>(new Adjustment_BlackAndWhite);
    default:
        return {};
    }
}

// The mask of the first entry 26 or, where the kind accepts it, 5; with its thumbnail.
void readMask(BlockFileStruct& block, const std::vector<NurvoTag>& table, quint64 dataStart, TilesDump& tiles,
              Layer& layer, bool acceptOld, ProgressData* progress)
{
    const NurvoTag* entry = NurvoFindTag(table, kTagMask);
    // The assignment inside the condition is intended: the old tag is searched only if the current
    // one is absent and the kind allows it, and old becomes true only if that search succeeds.
    const bool old = !entry && acceptOld && (entry = NurvoFindTag(table, kTagMaskOld));
    if (!entry)
        return;
    BlockFileStruct window(&block, dataStart + entry->offset, entry->size);
    SharedPtr<DataChannel> mask(new DataChannel);
    if (old)
        window.ReadDataChannelOld(tiles, *mask, progress);
    else
        window.ReadDataChannel(tiles, *mask, progress);
    layer.SetMask(mask);
    QImage thumbnail;
    // A thumbnail that cannot be made is not an error; the layer keeps its mask without one.
    if (ThumbnailToQImage(thumbnail, mask.get(), QColor(Qt::white), 256))
        layer.UpdateThumbnail(thumbnail, true, QString());
}

// A layer without an effects entry is left as it is. The effects are collected in full before the
// first is added, so a read that throws leaves none of them on the layer.
void readEffects(BlockFileStruct& block, const std::vector<NurvoTag>& table, quint64 dataStart, Layer& layer)
{
    const NurvoTag* entry = NurvoFindTag(table, kTagEffects);
    if (!entry)
        return;
    BlockFileStruct window(&block, dataStart + entry->offset, entry->size);
    std::vector<shared_ptr<LayerEffect>> effects;
    window.ReadLayerEffects(effects);
    for (const shared_ptr<LayerEffect>& effect : effects)
        layer.AddEffect(effect, -1);
}

void addLayer(DocumentData& document, shared_ptr<Layer> layer, unsigned parentId, const NurvoLayerStruct& header,
              ActiveLayers& active)
{
    // Ids are assigned anew by the document. The active list takes this new id, not the one stored
    // in the header, and 0 means the layer was refused.
    const unsigned id = document.internalAddLayer(layer, parentId, 0, InsertAtReference);
    if (id == 0)
        throw NurvoDamaged();
    if (header.active)
        active.ids.push_back(id);
}

} // namespace

// Reads the fields shared by every layer kind. They have no tags or lengths, so the order of the
// reads is the format, and the readers for special kinds continue directly after the last byte
// taken here.
PNurvoLayerStruct BlockFileStruct::ReadLayerHeader()
{
    PNurvoLayerStruct record;
    NurvoLayerStruct& r = *record;
    r.id = ReadLong();
    r.name = ReadText();
    r.state = ReadLong();
    r.locks = ReadLong();
    // Offsets are signed, since a layer may start left of or above the canvas: 0xFFFFFFFE is read
    // as -2.
    r.offset.x = qint32(ReadLong());
    r.offset.y = qint32(ReadLong());
    r.maskOffset.x = qint32(ReadLong());
    r.maskOffset.y = qint32(ReadLong());
    r.blendChannels = NurvoChannelsOf(ReadLong());
    r.blendMode = ReadLong();
    r.opacity = ReadFloat();
    for (unsigned char& b : r.blendIf)
        b = GetChar();
    r.active = GetChar() != 0;
    return record;
}

// The kind's own fields follow the common header. The record owns the new data holder, which
// ReadArtisticLayer later completes with planes and channels.
PNurvoLayerStruct BlockFileStruct::ReadArtisticLayerHeader()
{
    PNurvoLayerStruct record = ReadLayerHeader();
    record->blockTag = NurvoTagArtistic;
    record->artisticData = ArtisticLayer::DataHolderPtr(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder& d = *record->artisticData;
    d.options = int(ReadLong());
    d.textureScale = ReadFloat();
    d.textureRelief = ReadFloat();
    d.opacity = ReadFloat();
    d.transition = ReadFloat();
    d.color1 = ReadColor();
    d.color2 = ReadColor();
    return record;
}

PNurvoLayerStruct BlockFileStruct::ReadTextLayerHeader()
{
    PNurvoLayerStruct record = ReadLayerHeader();
    record->blockTag = NurvoTagText;
    record->textData = TextLayer::DataHolderPtr(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& d = *record->textData;
    d.boxSize.width = qint32(ReadLong());
    d.boxSize.height = qint32(ReadLong());
    d.angle = ReadFloat();
    d.scale.x = ReadDouble();
    d.scale.y = ReadDouble();
    d.shear.x = ReadDouble();
    d.shear.y = ReadDouble();
    // Both resolution values are gathered first because the holder takes them as a pair, and the
    // antialias byte lies between them and that call.
    Detail::PointT<double> dpi;
    dpi.x = ReadDouble();
    dpi.y = ReadDouble();
    d.antialias = GetChar() != 0;
    d.SetDPI(dpi);
    return record;
}

PNurvoLayerStruct BlockFileStruct::ReadAdjustLayerHeader()
{
    PNurvoLayerStruct record = ReadLayerHeader();
    record->blockTag = NurvoTagAdjust;
    // An unknown code leaves the adjustment null. The header still reads to its end, so the layer
    // and its mask can be loaded.
    record->adjustment = makeAdjustment(ReadLong());
    return record;
}

PNurvoLayerStruct BlockFileStruct::ReadShapesLayerHeader()
{
    PNurvoLayerStruct record = ReadLayerHeader();
    record->blockTag = NurvoTagShapes;
    record->shapesData = ShapesLayer::DataHolderPtr(new ShapesLayer::sDataHolder);
    ShapesLayer::sDataHolder::sParamsFill& p = record->shapesData->params;
    const int fill = GetChar();
    // Fill modes above 2 fall back to 0. The enumerated bytes below are treated likewise, so an
    // unknown code gives a usable default and does not reject the layer.
    p.fillMode = fill <= 2 ? fill : 0;
    p.fillColor = ReadColor();
    p.alignWithLayer = GetChar() != 0;
    const int stroke = GetChar();
    p.penMode = stroke == 1 || stroke == 2 ? stroke : 0;
    const int cap = GetChar();
    // Code 2 is square and 3 is round; any other value, including 1, gives a flat cap. The join
    // below is read the same way with bevel, round and miter.
    p.capStyle = cap == 2 ? Qt::SquareCap : cap == 3 ? Qt::RoundCap : Qt::FlatCap;
    const int join = GetChar();
    p.joinStyle = join == 2 ? Qt::BevelJoin : join == 3 ? Qt::RoundJoin : Qt::MiterJoin;
    p.penWidth = int(ReadLong());
    p.penColor = ReadColor();
    p.penOpacity = int(ReadLong());
    const int style = GetChar();
    // Codes 2 to 6 are Qt's dash styles and are kept. Any other code becomes a solid line, even 0,
    // which Qt would take as no pen.
    p.penStyle = style >= Qt::DashLine && style <= Qt::CustomDashLine ? style : Qt::SolidLine;
    if (p.penStyle == Qt::CustomDashLine) {
        // Only a custom dash style is followed by a pattern. The byte size is computed in 64 bits
        // because a count such as 0x40000000 times 4 would wrap to 0 in 32 bits and pass the
        // check.
        const quint32 count = ReadLong();
        // The count is checked against the bytes left before anything is reserved for it.
        RequireRemaining(quint64(count) * 4);
        p.dashPattern.resize(count);
        for (float& v : p.dashPattern)
            v = ReadFloat();
    }
    return record;
}

// Transfers the common header to a new layer of any kind. The state word is set before the
// offsets, whose setters can alter it.
void BlockFileStruct::ApplyLayerHeader(Layer* layer, const PNurvoLayerStruct& header)
{
    const NurvoLayerStruct& r = *header;
    layer->SetName(r.name);
    layer->SetState(LayerState(int(r.state)));
    layer->SetLayerLocks(LayerLocks(int(r.locks)));
    // The setters mark cached bounds stale; a position that does not change must keep the
    // stored state word as it was, so that a loaded layer saves again to the same bytes.
    if (!(layer->Offset() == r.offset))
        layer->SetOffset(r.offset);
    if (!(layer->MaskOffset() == r.maskOffset))
        layer->SetMaskOffset(r.maskOffset);
    layer->SetBlendChannels(r.blendChannels);
    // Mode and opacity live in a combiner object, so each layer receives a new one of its own.
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetMode(LayerCombiner::eMode(r.blendMode));
    combiner->SetOpacityCoeff(r.opacity);
    layer->SetCombiner(combiner);
    // The filter is created only when the eight bytes differ from the neutral setting. The first
    // four bytes belong to this layer and the last four to the one beneath.
    if (r.blendIf != NurvoLayerStruct::kNoBlendIf) {
        SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter);
        filter->thisLayer = {r.blendIf[0], r.blendIf[1], r.blendIf[2], r.blendIf[3]};
        filter->underlyingLayer = {r.blendIf[4], r.blendIf[5], r.blendIf[6], r.blendIf[7]};
        layer->SetCombinerFilter(filter);
    }
}

// Reads one group and then, entry by entry, the layers inside it, calling itself for nested
// groups. Children are added in table order.
void BlockFileStruct::ReadLayerGroup(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                     unsigned parentId, ProgressData* progress)
{
    // The check comes before this level reads or creates anything; the limit works out at a
    // Depth() of 200.
    if (Depth() > kMaxGroupDepth * 2)
        throw NurvoDamaged();
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PNurvoLayerStruct header = ReadLayerHeader();
    header->blockTag = NurvoTagGroup;
    const quint64 dataStart = quint64(Position());
    std::size_t n = table.size();
    unsigned ownId = 0;
    // A header with id 0 stands for a container that is not a layer itself. No group is created,
    // ownId stays 0, and the children are added with 0 as their parent.
    if (header->id != 0) {
        auto* group = new LayerGroup;
        shared_ptr<Layer> layer(group);
        ApplyLayerHeader(group, header);
        // The mask is read without progress, so its entry is taken out of the division below. A
        // table with a mask and three children gives each child a third.
        if (NurvoFindTag(table, kTagMask) || NurvoFindTag(table, kTagMaskOld)) {
            readMask(*this, table, dataStart, tiles, *group, true, nullptr);
            --n;
        }
        readEffects(*this, table, dataStart, *group);
        // The group has to be in the document before its children are read, because they need its
        // id as their parent.
        ownId = document.internalAddLayer(layer, parentId, 0, InsertAtReference);
        if (ownId == 0)
            throw NurvoDamaged();
        if (header->active)
            active.ids.push_back(ownId);
    }
    Isolation isolation(progress);
    // An empty group would otherwise divide by zero.
    const double share = n ? 1.0 / double(n) : 1.0;
    for (const NurvoTag& entry : table) {
        BlockFileStruct window(this, dataStart + entry.offset, entry.size);
        using Reader = void (BlockFileStruct::*)(TilesDump&, DocumentData&, ActiveLayers&, unsigned, ProgressData*);
        Reader read = nullptr;
        switch (unsigned(entry.tag)) {
        case NurvoTagGroup:
            read = &BlockFileStruct::ReadLayerGroup;
            break;
        case NurvoTagRaster:
            read = &BlockFileStruct::ReadRasterLayer;
            break;
        case NurvoTagText:
            read = &BlockFileStruct::ReadTextLayer;
            break;
        case NurvoTagAdjust:
            read = &BlockFileStruct::ReadAdjustLayer;
            break;
        case NurvoTagShapes:
            read = &BlockFileStruct::ReadShapesLayer;
            break;
        case NurvoTagArtistic:
            read = &BlockFileStruct::ReadArtisticLayer;
            break;
        default:
            break;
        }
        // Entries that are not layers end up here as well, such as the mask and effects already
        // handled above.
        if (!read)
            continue;
        setShare(progress, share);
        (window.*read)(tiles, document, active, ownId, progress);
    }
}

// Needs a pixel entry; mask and effects are optional. The layer joins the document as the last
// step, so an exception on the way leaves no partial layer there.
void BlockFileStruct::ReadRasterLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                      unsigned parentId, ProgressData* progress)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PNurvoLayerStruct header = ReadLayerHeader();
    auto* raster = new RasterLayer;
    shared_ptr<Layer> layer(raster);
    ApplyLayerHeader(raster, header);
    const quint64 dataStart = quint64(Position());
    Isolation isolation(progress);
    // An estimate from the number of entries alone: with two or more, 20 percent of the span is
    // held back for the mask, even if the second entry turns out to be the effects.
    const double maskShare = table.size() >= 2 ? 0.2 : 0.0;
    const NurvoTag* entry = NurvoFindTag(table, kTagPixels);
    if (!entry)
        throw NurvoDamaged();
    setShare(progress, 1.0 - maskShare);
    SharedPtr<PixelPlane> plane(new PixelPlane);
    {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        window.ReadPixelPlane(tiles, *plane, progress);
    }
    raster->SetPlane(plane);

    const ChannelSet set = plane->channelSet(FilterAll);
    // The thumbnail shows the layer in its place on the document, so its pixels are first copied
    // to a canvas of document size at the layer's offset. A plane without channels asks for the
    // type of channel 0, because there is no first element to take.
    PixelPlane canvas(set, plane->channelType(set.count() ? *set.begin() : Channel(0)), document.GetSize(), {});
    for (Channel id : set) {
        Detail::tRegion<int> all;
        all = Detail::RectT<int>(plane->size());
        copy(*canvas.channelReadWrite(id), *plane->channelReadOnly(id), all, header->offset);
    }
    // The canvas was built without a profile and needs the plane's own before the thumbnail is
    // made from it.
    canvas.setProfile(plane->profile());
    QImage thumbnail;
    if (ThumbnailToQImage(thumbnail, canvas, 256))
        raster->UpdateThumbnail(thumbnail, false, QString());

    setShare(progress, maskShare);
    readMask(*this, table, dataStart, tiles, *raster, true, progress);
    readEffects(*this, table, dataStart, *raster);
    addLayer(document, layer, parentId, *header, active);
}

// Loads the stored sources of the layer (paint plane, two channels, texture) and then computes the
// visible plane from them.
void BlockFileStruct::ReadArtisticLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                        unsigned parentId, ProgressData* progress)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PNurvoLayerStruct header = ReadArtisticLayerHeader();
    auto* artistic = new ArtisticLayer;
    shared_ptr<Layer> layer(artistic);
    ApplyLayerHeader(artistic, header);
    ArtisticLayer::DataHolderPtr holderPtr = header->artisticData;
    // The planes and channels are filled in through this reference, and holderPtr is given to the
    // layer once they are complete.
    ArtisticLayer::sDataHolder& holder = *holderPtr.exclusiveData();
    const quint64 dataStart = quint64(Position());
    Isolation isolation(progress);
    // The test also protects the division on the next line.
    if (table.empty())
        throw NurvoDamaged();
    const double share = 1.0 / double(table.size());
    // Reads one channel under its current tag or else its old one. If both are missing, a required
    // channel ends the load and an optional one comes back null.
    const auto channelFrom = [&](int tag, int oldTag, bool required) -> SharedPtr<DataChannel> {
        const NurvoTag* entry = NurvoFindTag(table, tag);
        const bool old = !entry && (entry = NurvoFindTag(table, oldTag));
        if (!entry) {
            if (required)
                throw NurvoDamaged();
            return {};
        }
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        SharedPtr<DataChannel> channel(new DataChannel);
        setShare(progress, share);
        if (old)
            window.ReadDataChannelOld(tiles, *channel, progress);
        else
            window.ReadDataChannel(tiles, *channel, progress);
        return channel;
    };
    // Without the marker entry, the paint plane and both channels belong together and all three
    // must be present. With it, all three are skipped and the holder has no paint.
    if (!NurvoFindTag(table, kTagNoSource)) {
        const NurvoTag* entry = NurvoFindTag(table, kTagSourcePlane);
        if (!entry)
            throw NurvoDamaged();
        SharedPtr<PixelPlane> source(new PixelPlane);
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        setShare(progress, share);
        window.ReadPixelPlane(tiles, *source, progress);
        holder.paint = source;
        holder.paintHeight = channelFrom(kTagAuxiliary1, kTagAuxiliary1Old, true);
        holder.paintExtra = channelFrom(kTagAuxiliary2, kTagAuxiliary2Old, true);
    }
    // The texture is optional and is read whether or not there is a paint source.
    holder.texture = channelFrom(kTagRelief, kTagReliefOld, false);
    setShare(progress, share);
    readMask(*this, table, dataStart, tiles, *artistic, true, progress);
    readEffects(*this, table, dataStart, *artistic);
    // The visible plane is not taken from the block but rendered from the paint data. It has the
    // paint's size and the document's channels, type and profile, and the texture must be loaded
    // before this point.
    if (holder.paint) {
        const Detail::SizeT<int> size = holder.paint->size();
        PixelPlane rendered(document.GetChannelSet(), document.GetChannelType(), size, document.GetProfile());
        holder.plane.swap(rendered);
        Layer::Buffers buffers;
        holder.UpdateRasterPlane(Detail::RectT<int>(size), buffers);
    }
    artistic->SetDataHolder(holderPtr);
    addLayer(document, layer, parentId, *header, active);
}

// Fills the holder's text document, renders it and hands the holder to the layer. No progress is
// reported, so the mask is read without it too.
void BlockFileStruct::ReadTextLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                    unsigned parentId, ProgressData*)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PNurvoLayerStruct header = ReadTextLayerHeader();
    auto* text = new TextLayer;
    shared_ptr<Layer> layer(text);
    ApplyLayerHeader(text, header);
    TextLayer::DataHolderPtr holderPtr = header->textData;
    TextLayer::sDataHolder& holder = *holderPtr.exclusiveData();
    QTextDocument& doc = *holder.text;
    // Undo stays off while the document is filled, so loading does not become a step the user can
    // undo. It is switched on again once font and text are in place.
    doc.setUndoRedoEnabled(false);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setIndentWidth(40);
    doc.setDocumentMargin(0);
    // Text wraps at the box width only if both box sides are positive; otherwise the document
    // keeps its default of no fixed width.
    if (holder.boxSize.width > 0 && holder.boxSize.height > 0)
        doc.setTextWidth(holder.boxSize.width);
    const quint64 dataStart = quint64(Position());
    // The default font is set before the text because it applies wherever the stored HTML names no
    // font. Both entries are optional.
    if (const NurvoTag* entry = NurvoFindTag(table, kTagFont)) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        QFont font = window.ReadFont();
        // The style strategy follows the layer's antialias flag and replaces whatever the stored
        // font brought along.
        const auto strategy = holder.antialias ? QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality)
                                               : QFont::StyleStrategy(QFont::PreferDefault | QFont::PreferQuality);
        if (font.styleStrategy() != strategy)
            font.setStyleStrategy(strategy);
        doc.setDefaultFont(font);
    }
    if (const NurvoTag* entry = NurvoFindTag(table, kTagText)) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        doc.setHtml(window.ReadTextBlock());
    }
    readMask(*this, table, dataStart, tiles, *text, true, nullptr);
    readEffects(*this, table, dataStart, *text);
    doc.setUndoRedoEnabled(true);
    // Rendering starts from an empty plane in the document's pixel format, so the result can be
    // combined with the other layers.
    PixelPlane empty(document.GetChannelSet(), document.GetChannelType(), Detail::SizeT<int>(0, 0),
                     document.GetProfile());
    holder.plane.swap(empty);
    QAbstractTextDocumentLayout::PaintContext context;
    // A cursor position of -1 tells Qt to draw no text cursor into the layer.
    context.cursorPosition = -1;
    holder.UpdateRasterPlane(Detail::tRegion<int>(), document.GetSize(), context, nullptr);
    text->SetDataHolder(holderPtr);
    addLayer(document, layer, parentId, *header, active);
}

// Differs from the other readers in that the parameters are read directly from the layer's block
// and not through a window.
void BlockFileStruct::ReadAdjustLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                      unsigned parentId, ProgressData*)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PNurvoLayerStruct header = ReadAdjustLayerHeader();
    const quint64 dataStart = quint64(Position());
    auto* adjust = new AdjustLayer;
    shared_ptr<Layer> layer(adjust);
    ApplyLayerHeader(adjust, header);
    const NurvoTag* entry = NurvoFindTag(table, kTagAdjustment);
    // With an unknown kind there is no object to read into, so its parameters are left unread.
    if (entry && header->adjustment) {
        // Read in place: an Invert entry has size 0, on which no window can be opened.
        if (!Seek(dataStart + entry->offset) && entry->size)
            throw NurvoReadBeyond();
        if (entry->size)
            ReadAdjustmentParams(header->adjustment);
    }
    // A kind this program does not know yields the layer without an adjustment.
    adjust->SetAdjustment(header->adjustment);
    // Adjustment layers accept a mask only under the current tag, hence the false.
    readMask(*this, table, dataStart, tiles, *adjust, false, nullptr);
    addLayer(document, layer, parentId, *header, active);
}

// Completes the fill and pen settings from the header with gradient, overlay and shapes, then
// renders the result.
void BlockFileStruct::ReadShapesLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                      unsigned parentId, ProgressData* progress)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PNurvoLayerStruct header = ReadShapesLayerHeader();
    auto* shapes = new ShapesLayer;
    shared_ptr<Layer> layer(shapes);
    ApplyLayerHeader(shapes, header);
    ShapesLayer::DataHolderPtr holderPtr = header->shapesData;
    ShapesLayer::sDataHolder& holder = *holderPtr.exclusiveData();
    const quint64 dataStart = quint64(Position());
    readMask(*this, table, dataStart, tiles, *shapes, false, progress);
    readEffects(*this, table, dataStart, *shapes);
    // The three entries are independent of each other, and a missing one leaves the holder's
    // default. They must be loaded before the rendering below, which draws from them.
    if (const NurvoTag* entry = NurvoFindTag(table, kTagGradient)) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        holder.params.gradient = window.ReadGradientData();
    }
    if (const NurvoTag* entry = NurvoFindTag(table, kTagOverlay)) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        holder.params.overlay = window.ReadGradientOverlay();
    }
    if (const NurvoTag* entry = NurvoFindTag(table, kTagShapes)) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        window.ReadShapes(holder.shapes);
    }
    PixelPlane empty(document.GetChannelSet(), document.GetChannelType(), Detail::SizeT<int>(0, 0),
                     document.GetProfile());
    holder.plane.swap(empty);
    Layer::Buffers buffers;
    // The outlines are rasterised here against the document size. The layer offset is passed in
    // explicitly because the holder is not yet attached to the layer.
    holder.UpdateRasterPlane(Detail::tRegion<int>(), document.GetSize(), header->offset, buffers, nullptr);
    shapes->SetDataHolder(holderPtr);
    // Added last, when plane, mask and effects are complete.
    addLayer(document, layer, parentId, *header, active);
}

} // namespace Nurvo::Document::FileFormat
