// Random histories of every layer kind, depth and colour space, made by hand and through the
// work space's transactions and undo history: save, load and save again give the same file, the
// loaded history has the saved trees, names, states, metadata, profiles and pixels, tiles shared
// between saved snapshots are shared again, and the file holds each distinct tile once.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIExyY.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/ReliefEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "document/workspace/UndoRedoTree.h"
#include "document/workspace/WorkSpace.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/nurvo/FileFormatNurvo.h"
#include "fileformat/nurvo/NurvoChannelValue.h"
#include "fileformat/nurvo/NurvoLayerStruct.h"
#include "fileformat/options/FileSaveOptionsNurvo.h"

#include <QBuffer>
#include <QColor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <typeinfo>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::SharedPtr;
using Nurvo::SmartPtr;
using Nurvo::DataStorage::ChannelSet;
using Nurvo::DataStorage::ChannelType;
using Nurvo::DataStorage::ColorSpace;
using Nurvo::DataStorage::DataChannel;
using Nurvo::DataStorage::FilterAll;
using Nurvo::DataStorage::PixelPlane;
using Nurvo::Document::Selection;

namespace {
namespace NurvoRandomHistoryTestFile {

// The document's, not the pixel store's channel of that name.
using Nurvo::Document::Selection;

using Rng = std::mt19937;

// Draws documents and edit histories from seeded generators, saves them to memory, loads them and
// compares both sides in two ways. The describe functions turn a history into text, so contents
// are compared without regard to ids or object addresses. forEachTileList walks a history in a
// fixed order, which lets entry i of the saved history be matched with entry i of the loaded one
// and tile sharing be checked by address. The random builders take one generator by reference, so
// a history depends on the draws made before it.
const Nurvo::Detail::SizeT<int> kSize{90, 70};

// The plane's size is drawn apart from the document's 90 x 70, so it can be smaller or larger.
// Each channel gets one to four filled rectangles, as k counts down to and including 0; pixels
// outside them keep the initial value.
SharedPtr<PixelPlane> randomPlane(Rng& rng, ColorSpace space, ChannelType type)
{
    const Nurvo::Detail::SizeT<int> size{int(1 + rng() % 100), int(1 + rng() % 80)};
    SharedPtr<PixelPlane> p(new PixelPlane(ChannelSet::standardChannels(space, true), type, size, {}));
    for (auto id : p->channelSet(FilterAll)) {
        DataChannel& c = *p->channelReadWrite(id);
        for (int k = int(rng() % 4); k >= 0; --k) {
            unsigned char value[8];
            for (unsigned char& b : value)
                b = static_cast<unsigned char>(rng());
            // Random bits could form a NaN or an infinity, so a float channel gets a number from 0
            // to 0.999 instead. The integer types use the random bytes as they are.
            if (type == Nurvo::DataStorage::TypeF32) {
                const float f = float(rng() % 1000) / 1000.0f;
                std::memcpy(value, &f, 4);
            }
            // The corner lies inside the plane, and the far edges are exclusive and cut at its
            // size, so the rectangle holds at least one pixel. With width 50 and x = 45, the right
            // edge is between 46 and 50.
            const int x = int(rng() % unsigned(size.width)), y = int(rng() % unsigned(size.height));
            c.fillRect({x, y, std::min(size.width, x + 1 + int(rng() % 70)), std::min(size.height, y + 1 + int(rng() % 70))},
                       value);
        }
    }
    return p;
}

SharedPtr<DataChannel> randomChannel(Rng& rng, ChannelType type)
{
    SharedPtr<DataChannel> c(new DataChannel({int(1 + rng() % 100), int(1 + rng() % 80)}, type));
    for (int k = int(rng() % 3); k >= 0; --k) {
        // The memory of one float serves each sample type: a float channel takes all four bytes,
        // the 8 and 16 bit types the first one or two. For those the bytes are just a pattern that
        // has to come back unchanged.
        unsigned char value[4];
        const float f = float(rng() % 1000) / 100.0f;
        std::memcpy(value, &f, 4);
        const int x = int(rng() % unsigned(c->width())), y = int(rng() % unsigned(c->height()));
        c->fillRect({x, y, std::min(c->width(), x + 1 + int(rng() % 70)), std::min(c->height(), y + 1 + int(rng() % 70))},
                    value);
    }
    return c;
}

// Values of every kind the metadata records carry, channels among them, in sections of a few
// depths; the EXIF family only when asked.
shared_ptr<MetaData> randomMeta(Rng& rng, bool withExif)
{
    shared_ptr<MetaData> meta(new MetaData);
    const char* paths[] = {"NURVO", "NURVO/Guides", "NURVO/Guides/More", "Other", "EXIF", "GPS"};
    for (int k = int(rng() % 12); k >= 0; --k) {
        // Without the EXIF family the index stays below 4, so "EXIF" and "GPS" must remain the
        // last two paths of the array. Six names serve up to twelve values, so the same name can
        // be set twice in a section.
        const char* path = paths[rng() % (withExif ? 6 : 4)];
        const QByteArray name = "v" + QByteArray::number(int(rng() % 6));
        const QVariant v = Nurvo::Test::randomMetaValue(
            rng, [&] { return QVariant::fromValue(NurvoChannelValue(randomChannel(rng, Nurvo::DataStorage::TypeU16))); });
        meta.ExclusiveData()->rwGetSection(path).ExclusiveData()->SetValue(name.constData(), v);
    }
    return meta;
}

// A profile of the colour space that is not the space's default.
SmartPtr<Nurvo::CMM::cProfile> randomProfile(Rng& rng, ColorSpace space)
{
    Nurvo::CMM::sCIExyY white;
    // Ten white points, x from 0.3127 to 0.3217, vary the Gray, Lab and RGB profiles. The CMYK and
    // XYZ profiles do not use the white point.
    white.x = 0.3127f + float(rng() % 10) / 1000.0f;
    white.y = 0.3290f;
    white.Y = 1.0f;
    switch (space) {
    case Nurvo::DataStorage::ColorSpaceGray:
        return Nurvo::CMM::cProfile::CreateGray(&white, nullptr);
    case Nurvo::DataStorage::ColorSpaceLab:
        return Nurvo::CMM::cProfile::CreateLab(&white);
    case Nurvo::DataStorage::ColorSpaceCMYK:
        return Nurvo::CMM::cProfile::Create_CMYK();
    default:
        return rng() % 2 ? Nurvo::CMM::cProfile::CreateXYZ() : Nurvo::CMM::cProfile::CreateRGB(&white, nullptr, nullptr);
    }
}

// Sets what all layer kinds share, after randomLayer has made the layer and its own data. The
// layer's type must be settled by then, since it decides whether effects are added.
void common(Rng& rng, Layer& layer, int n)
{
    layer.SetName(rng() % 5 ? QStringLiteral("layer %1").arg(n) : QString());
    layer.SetLayerLocks(LayerLocks(int(rng() % 2 ? LayerLockAll : 0)));
    if (rng() % 3 == 0)
        layer.SetState(layer.State() & ~LayerState(LayerVisible));
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    const LayerCombiner::eMode modes[] = {LayerCombiner::Normal,     LayerCombiner::Dissolve,   LayerCombiner::Darken,
                                          LayerCombiner::Multiply,   LayerCombiner::ColorBurn,  LayerCombiner::Lighten,
                                          LayerCombiner::Screen,     LayerCombiner::ColorDodge, LayerCombiner::LinearDodge,
                                          LayerCombiner::Overlay,    LayerCombiner::SoftLight,  LayerCombiner::HardLight,
                                          LayerCombiner::Difference, LayerCombiner::Exclusion,  LayerCombiner::Subtract,
                                          LayerCombiner::Divide};
    // The 16 is the length of the list above and has to change with it. Opacity is drawn in
    // hundredths from 0 to 0.99.
    combiner->SetMode(modes[rng() % 16]);
    combiner->SetOpacityCoeff(float(rng() % 100) / 100.0f);
    layer.SetCombiner(combiner);
    if (rng() % 3 == 0) {
        SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter);
        filter->thisLayer = {10, 20, 200, 250};
        layer.SetCombinerFilter(filter);
    }
    if (rng() % 3 == 0) {
        SharedPtr<DataChannel> mask(new DataChannel({int(1 + rng() % 90), int(1 + rng() % 70)}, Nurvo::DataStorage::TypeU8));
        const unsigned char v = static_cast<unsigned char>(rng());
        mask->fillRect({0, 0, 10, 10}, &v);
        layer.SetMask(mask);
    }
    // Adjustment layers carry no effects; the others a few of any kind, some switched off.
    for (int k = layer.LayerType() == LayerTypeAdjust ? 0 : int(rng() % 4) - 1; k > 0; --k) {
        // The loop count is a draw of 0 to 3 less one, so about half of these layers get no effect
        // and the others one or two. The effects keep their default parameters apart from being
        // switched off.
        LayerEffect* effect = nullptr;
        switch (rng() % 10) {
        case 0: effect = new DropShadow; break;
        case 1: effect = new InnerShadow; break;
        case 2: effect = new OuterGlow; break;
        case 3: effect = new InnerGlow; break;
        case 4: effect = new Satin; break;
        case 5: effect = new ColorOverlay; break;
        case 6: effect = new ColorStroke; break;
        case 7: effect = new Bevel; break;
        case 8: effect = new Emboss; break;
        default: effect = new Scarf; break;
        }
        effect->SetDisabled(rng() % 3 == 0);
        layer.AddEffect(shared_ptr<LayerEffect>(effect), -1);
    }
}

// Only Levels gets a value set here; the other kinds are saved with the parameters their
// constructors give them.
shared_ptr<Adjustment> randomAdjustment(Rng& rng)
{
    switch (rng() % 8) {
    case 0: {
        auto* levels = new Adjustment_Levels;
        levels->levels[Nurvo::DataStorage::Channel(1)].Gamma = 1.5f;
        return shared_ptr<Adjustment>(levels);
    }
    case 1: return shared_ptr<Adjustment>(new Adjustment_Invert);
    case 2: return shared_ptr<Adjustment>(new Adjustment_Curves);
    case 3: return shared_ptr<Adjustment>(new Adjustment_HueSaturation);
    case 4: return shared_ptr<Adjustment>(new Adjustment_BrightnessContrast);
    case 5: return shared_ptr<Adjustment>(new Adjustment_Posterize);
    case 6: return shared_ptr<Adjustment>(new Adjustment_Threshold);
    default: return shared_ptr<Adjustment>(new Adjustment_BlackAndWhite);
    }
}

// Declared ahead because fill calls it and is defined first.
shared_ptr<Layer> randomLayer(Rng& rng, ColorSpace space, ChannelType type, int depth, int& n);

// Adds one to four layers under parent and goes down into each new group with depth + 1; the id
// that the document returns is the parent for the next level. randomLayer makes no groups at depth
// 3, so the recursion ends there, each group gets at least one child, and a tree has at most 4 +
// 16 + 64 + 256 = 340 layers below the root.
void fill(Rng& rng, DocumentData& doc, unsigned parent, ColorSpace space, ChannelType type, int depth, int& n)
{
    for (int k = int(rng() % 4); k >= 0; --k) {
        shared_ptr<Layer> layer = randomLayer(rng, space, type, depth, n);
        const unsigned id = doc.internalAddLayer(layer, parent, 0, InsertAtReference);
        if (layer->LayerType() == LayerTypeGroup && depth < 3)
            fill(rng, doc, id, space, type, depth + 1, n);
    }
}

shared_ptr<Layer> randomLayer(Rng& rng, ColorSpace space, ChannelType type, int depth, int& n)
{
    // Counted through the reference over the whole tree, so the first layer is 1 and each has a
    // number of its own for its name or text.
    ++n;
    Layer* layer = nullptr;
    // The group is the last case and drops out of the draw at depth 3. This limit has to match the
    // depth test in fill, or groups made at the lowest level would stay empty.
    switch (rng() % (depth < 3 ? 6 : 5)) {
    case 0: {
        auto* r = new RasterLayer;
        r->SetPlane(randomPlane(rng, space, type));
        r->SetOffset({int(rng() % 20) - 10, int(rng() % 20) - 10});
        layer = r;
        break;
    }
    case 1: {
        auto* a = new AdjustLayer;
        a->SetAdjustment(randomAdjustment(rng));
        layer = a;
        break;
    }
    case 2: {
        auto* t = new TextLayer;
        TextLayer::DataHolderPtr holder(new TextLayer::sDataHolder);
        holder->text->setDocumentMargin(0);
        holder->text->setPlainText(QStringLiteral("text %1").arg(n));
        t->SetDataHolder(holder);
        layer = t;
        break;
    }
    case 3: {
        auto* s = new ShapesLayer;
        ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder);
        holder->params.capStyle = rng() % 2 ? Qt::RoundCap : Qt::FlatCap;
        holder->params.penStyle = Qt::SolidLine;
        s->SetDataHolder(holder);
        layer = s;
        break;
    }
    case 4: {
        auto* a = new ArtisticLayer;
        ArtisticLayer::DataHolderPtr holder(new ArtisticLayer::sDataHolder);
        holder->transition = float(rng() % 10) / 10.0f;
        // The source data whole or not at all (the file keeps no part of it alone); a relief
        // now and then.
        if (rng() % 2) {
            holder->paint = randomPlane(rng, space, type);
            holder->paintHeight = randomChannel(rng, Nurvo::DataStorage::TypeF32);
            holder->paintExtra = randomChannel(rng, Nurvo::DataStorage::TypeU8);
        }
        if (rng() % 3 == 0)
            holder->texture = randomChannel(rng, Nurvo::DataStorage::TypeU8);
        a->SetDataHolder(holder);
        layer = a;
        break;
    }
    default:
        layer = new LayerGroup;
        break;
    }
    shared_ptr<Layer> held(layer);
    common(rng, *layer, n);
    return held;
}

shared_ptr<Selection> randomSelection(Rng& rng, int j)
{
    shared_ptr<Selection> sel(new Selection);
    sel->SetName(QStringLiteral("sel %1").arg(j));
    sel->SetLocked(rng() % 2);
    if (rng() % 2) {
        SharedPtr<DataChannel> raster(new DataChannel({40, 30}, Nurvo::DataStorage::TypeU8));
        const unsigned char full = 255;
        // The rectangle stays inside the 40 x 30 raster and is not empty: left 0 to 4 with right
        // 20, top 3 with bottom 5 to 24.
        raster->fillRect({int(rng() % 5), 3, 20, int(5 + rng() % 20)}, &full);
        sel->SetRaster(raster);
    }
    return sel;
}

// With defaultProfile the document gets an XYZ profile whatever its colour space, and empty
// metadata; otherwise both are random, EXIF family included. The channel set and type set on the
// document are also those passed down to fill, so raster planes agree with their document.
shared_ptr<DocumentData> randomDocument(Rng& rng, ColorSpace space, ChannelType type, bool defaultProfile)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(space, true));
    doc->SetChannelType(type);
    doc->SetSize(kSize);
    doc->SetProfile(defaultProfile ? Nurvo::CMM::cProfile::CreateXYZ() : randomProfile(rng, space));
    doc->SetMetaData(defaultProfile ? shared_ptr<MetaData>(new MetaData) : randomMeta(rng, true));
    int n = 0;
    fill(rng, *doc, 0, space, type, 0, n);
    unsigned previous = 0;
    for (int j = int(rng() % 3); j > 0; --j) {
        shared_ptr<Selection> sel = randomSelection(rng, j);
        // Each selection goes after the one added last, whose id is kept in previous. Id 0 stands
        // for none: it is the reference for the first selection, and after the loop it tells that
        // there is nothing to make active.
        previous = doc->AddSelection(sel, previous, InsertAfterReference);
    }
    if (previous && rng() % 2)
        doc->SetActiveSelection(previous);
    return doc;
}

snapshots_t randomHistory(Rng& rng, ColorSpace space, ChannelType type)
{
    snapshots_t s;
    const int count = int(1 + rng() % 5);
    for (int k = 0; k < count; ++k)
        s.list.push_back({randomDocument(rng, space, type, true), QStringLiteral("step %1").arg(k)});
    // Gives -1 to count - 1, so with three steps one of -1, 0, 1 and 2. The text made by describe
    // treats -1 as the last step.
    s.current = int(rng() % unsigned(count + 1)) - 1;
    return s;
}

// Every layer of the tree in reading order, a group before its children.
void layersOf(const Layer& layer, std::vector<const Layer*>& out)
{
    out.push_back(&layer);
    if (layer.LayerType() == LayerTypeGroup)
        for (const auto& c : static_cast<const LayerGroup&>(layer).Children())
            layersOf(*c, out);
}

// Random bytes into a rectangle of one channel.
void paintRandom(Rng& rng, DataChannel& channel)
{
    const int x = int(rng() % unsigned(channel.width())), y = int(rng() % unsigned(channel.height()));
    const Nurvo::Detail::RectT<int> rect{x, y, std::min(channel.width(), x + 1 + int(rng() % 50)),
                                         std::min(channel.height(), y + 1 + int(rng() % 50))};
    std::vector<unsigned char> bytes(std::size_t(rect.width()) * rect.height() * channel.elementSize());
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(rng() % 64);
    // Each float is made from the first byte of its group of four, which is below 64, so the
    // values run from 0 to 63/64 and are finite whatever the other three bytes hold.
    if (channel.type() == Nurvo::DataStorage::TypeF32)
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            const float f = float(bytes[i]) / 64.0f;
            std::memcpy(&bytes[i], &f, 4);
        }
    setData(channel, rect, bytes.data(), unsigned(rect.width() * channel.elementSize()));
}

// A history of one opened random document and up to four steps committed through the work
// space (painting, layer properties, artistic settings, a new selection, metadata), so that the
// snapshots share what each step left alone; now and then the last step is undone. The list
// is the work space's undo history; the work space is gone when it returns.
snapshots_t workSpaceHistory(Rng& rng, ColorSpace space, ChannelType type)
{
    WorkSpace ws;
    {
        snapshots_t opened;
        opened.list.push_back({randomDocument(rng, space, type, false), QString()});
        ws.SetDocuments(opened, QStringLiteral("random"), false);
    }
    const int steps = int(rng() % 5);
    for (int k = 0; k < steps; ++k) {
        // Gathered anew for each step, as earlier edits can have replaced layer objects. The edit
        // itself works with ids, since the rw calls below may put a copy in place of the layer
        // that a pointer refers to.
        std::vector<const Layer*> layers;
        layersOf(*ws.Document()->RootGroup(), layers);
        std::vector<unsigned> raster, artistic, any;
        for (const Layer* l : layers) {
            // Id 0 is the root group, which layersOf lists first; it is not offered for an edit.
            if (l->Id() == 0)
                continue;
            any.push_back(l->Id());
            if (l->LayerType() == LayerTypeRaster)
                raster.push_back(l->Id());
            if (l->LayerType() == LayerTypeArtistic)
                artistic.push_back(l->Id());
        }
        // The edit calls below have to come between this and Commit. When no layer of the wanted
        // kind exists, the transaction is committed with nothing changed.
        ws.BeginTransaction(QStringLiteral("edit %1").arg(k), QString(), 5);
        switch (rng() % 5) {
        case 0:
            if (!raster.empty()) {
                const unsigned id = raster[rng() % raster.size()];
                // Write access goes through the work space and then to a single channel, so the
                // other channels and the tiles left unpainted can stay shared with the previous
                // snapshot. That sharing is what the tile test looks for after loading.
                PixelPlane* plane = ws.rwRasterLayerPlane(id, 0);
                const auto channels = plane->channelSet(FilterAll);
                auto it = channels.begin();
                std::advance(it, long(rng() % unsigned(channels.count())));
                paintRandom(rng, *plane->channelReadWrite(*it));
                ws.InvalidateLayer(id, true);
            }
            break;
        case 1:
            if (!any.empty()) {
                const unsigned id = any[rng() % any.size()];
                shared_ptr<Layer>& layer = ws.rwGetLayer(ws.rwDocument(), id, 0);
                layer->SetName(QStringLiteral("renamed %1").arg(k));
                layer->SetState(layer->State() ^ LayerState(LayerVisible));
                ws.InvalidateLayer(id, true);
            }
            break;
        case 2:
            if (!artistic.empty()) {
                const unsigned id = artistic[rng() % artistic.size()];
                ArtisticLayer::sDataHolder* data = ws.rwArtisticLayerDataHolder(id, 0);
                data->transition = float(rng() % 10) / 10.0f;
                data->opacity = float(rng() % 100) / 100.0f;
                ws.InvalidateLayer(id, true);
            }
            break;
        case 3: {
            shared_ptr<Selection> sel = randomSelection(rng, 10 + k);
            ws.AddSelection(sel, rng() % 2, 0, InsertAtReference);
            break;
        }
        default: {
            shared_ptr<DocumentData>& doc = ws.rwDocument();
            // meta is a second reference to the document's metadata, so ExclusiveData makes a copy
            // before the value is set and the previous snapshot keeps its own. The copy then has
            // to be handed back with SetMetaData.
            shared_ptr<MetaData> meta = doc->GetMetaData();
            meta.ExclusiveData()->rwGetSection("NURVO").ExclusiveData()->SetValue(
                "step", QVariant::fromValue(NurvoChannelValue(randomChannel(rng, Nurvo::DataStorage::TypeU8))));
            doc.ExclusiveData()->SetMetaData(meta);
            break;
        }
        }
        ws.Commit();
    }
    if (steps > 0 && rng() % 3 == 0)
        ws.Undo();
    snapshots_t s;
    const UndoRedo& history = *ws.History().ActiveGroup();
    // The steps of the active group go into the list, and the position is stored apart from them,
    // so after an undo current can point before the last entry. The list holds the snapshots
    // themselves, which keeps them alive when ws is destroyed.
    for (const UndoRedo::DataHolder& step : history.steps)
        s.list.push_back({step.snapshot, step.name});
    s.current = history.position;
    s.documentMetaData = randomMeta(rng, false);
    return s;
}

// Without a thumbnail every tile run holds the history's own tiles.
QByteArray save(const snapshots_t& s, bool withThumbnail = true)
{
    const FileFormatNurvo format;
    auto options = format.CreateNativeSaveOptions(Nurvo::DataStorage::ColorSpaceRGB, Nurvo::DataStorage::TypeU8,
                                                  kSize, BaseCapsFlags(0x7F), LostFeaturesFlags());
    options->used = 0x7F;
    static_cast<FileSaveOptionsNurvo&>(*options).withThumbnail = withThumbnail;
    // The flattened image is left unpainted and is RGB with 8 bits whatever the documents are. It
    // is the same for the first and the second save, so it cannot make the two files differ.
    PixelPlane flat(ChannelSet::standardChannels(Nurvo::DataStorage::ColorSpaceRGB, false), Nurvo::DataStorage::TypeU8,
                    kSize, {});
    format.FinalizeSaveOptions(options, s, flat);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.lastError.toStdString();
    return bytes;
}

// A channel's elements, as a dense model holds them, hashed.
QString denseHash(const DataChannel& c)
{
    std::vector<unsigned char> dense(std::size_t(c.width()) * c.height() * c.elementSize());
    // Copying into one dense buffer keeps the tile layout out of the comparison: channels with
    // equal pixels give equal text, whether or not their tiles are shared. Size and type stand in
    // front, so 20 x 30 and 30 x 20 pixels of one value do not look alike.
    getData(c, Nurvo::Detail::RectT<int>(c.size()), dense.data(), unsigned(c.width() * c.elementSize()));
    return QStringLiteral("%1x%2:%3:").arg(c.width()).arg(c.height()).arg(int(c.type())) +
           QString::number(qHash(QByteArray(reinterpret_cast<const char*>(dense.data()), int(dense.size()))));
}

QString planeHash(const PixelPlane& p)
{
    QString out = QStringLiteral(" %1x%2").arg(p.size().width).arg(p.size().height);
    for (auto id : p.channelSet(FilterAll))
        out += QStringLiteral(" %1=").arg(int(id)) + denseHash(*p.channelReadOnly(id));
    return out;
}

// The sections the file keeps (every one but "TMP" and "STD"), values and channels by their
// elements.
void describe(const MetaDataSection& section, QString& out)
{
    // Returns before the subsections are reached, so whatever lies below these two sections is
    // left out as well.
    if (section.Path() == "/TMP" || section.Path() == "/STD")
        return;
    out += QStringLiteral("<%1").arg(QString::fromLatin1(section.Path()));
    for (const auto& e : section.Values()) {
        // The type name stands with the value, so an integer 1 and a string "1" give different
        // text.
        out += QStringLiteral(" %1:%2=").arg(QString::fromLatin1(e.name)).arg(QString::fromLatin1(e.value.typeName()));
        // QVariant::toString gives no text for a channel or a list, so a channel goes in by its
        // pixels and a list item by item; a colour is written with its alpha.
        if (e.value.userType() == NurvoChannelValueType())
            out += denseHash(*e.value.value<NurvoChannelValue>());
        else if (e.value.userType() == QMetaType::QVariantList)
            for (const QVariant& v : e.value.toList())
                out += v.toString() + QLatin1Char(',');
        else if (e.value.userType() == QMetaType::QColor)
            out += e.value.value<QColor>().name(QColor::HexArgb);
        else
            out += e.value.toString();
    }
    for (const auto& sub : section.Subsections())
        describe(*sub, out);
    out += QLatin1Char('>');
}

QString describe(const shared_ptr<MetaData>& meta)
{
    QString out;
    // No metadata gives an empty text, while an existing root writes at least its brackets, so the
    // two cases stay apart in the comparison.
    if (meta && meta->Root())
        describe(*meta->Root(), out);
    return out;
}

// The tree as text: kind, name, state, locks, offsets, mode, opacity, filter, mask, effects.
void describe(const Layer& layer, QString& out)
{
    // An absent part has a mark of its own, -1 for the combiner's values and "-" for the mask, so
    // it does not pass for one with default values. Of the state, the low three bits are compared.
    out += QStringLiteral("(%1 '%2' %3 %4 %5,%6 %7 %8 %9 %10 %11")
               .arg(layer.LayerType())
               .arg(layer.Name())
               .arg(int(layer.State()) & 7)
               .arg(int(layer.Locks()))
               .arg(layer.Offset().x)
               .arg(layer.Offset().y)
               .arg(layer.Combiner() ? int(layer.Combiner()->Mode()) : -1)
               .arg(layer.Combiner() ? double(layer.Combiner()->Opacity()) : -1.0)
               .arg(bool(layer.CombinerFilter()))
               .arg(layer.Mask() ? denseHash(*layer.Mask()) : QStringLiteral("-"))
               .arg(layer.Effects().size());
    // Effects are listed in order by class and by whether they are switched off. Their parameters
    // are not in the text; a change there has to show when the second file is compared with the
    // first.
    for (const auto& effect : layer.Effects())
        out += QStringLiteral(" %1%2").arg(QString::fromLatin1(typeid(*effect).name())).arg(effect->IsDisabled() ? "-off" : "");
    if (layer.LayerType() == LayerTypeAdjust) {
        const auto& adjustment = static_cast<const AdjustLayer&>(layer).GetAdjustment();
        out += QStringLiteral(" adjustment %1").arg(adjustment ? int(adjustment->AdjustmentType()) : -1);
    }
    if (layer.LayerType() == LayerTypeRaster)
        out += planeHash(*static_cast<const RasterLayer&>(layer).Plane());
    if (layer.LayerType() == LayerTypeArtistic) {
        const ArtisticLayer::sDataHolder& d = *static_cast<const ArtisticLayer&>(layer).DataHolder();
        out += QStringLiteral(" transition %1 opacity %2").arg(double(d.transition)).arg(double(d.opacity));
        out += d.paint ? planeHash(*d.paint) : QStringLiteral(" no paint");
        out += d.paintHeight ? QLatin1Char(' ') + denseHash(*d.paintHeight) : QStringLiteral(" no height");
        out += d.paintExtra ? QLatin1Char(' ') + denseHash(*d.paintExtra) : QStringLiteral(" no extra");
        out += d.texture ? QLatin1Char(' ') + denseHash(*d.texture) : QStringLiteral(" no relief");
    }
    if (layer.LayerType() == LayerTypeText)
        out += static_cast<const TextLayer&>(layer).DataHolder()->text->toPlainText();
    if (layer.LayerType() == LayerTypeGroup)
        for (const auto& c : static_cast<const LayerGroup&>(layer).Children())
            describe(*c, out);
    out += ")";
}

QString describe(const snapshots_t& s)
{
    // A current of -1 and the index of the last entry mean the same, so both give the same text:
    // with three snapshots, -1 becomes 2.
    QString out = QStringLiteral("current %1;").arg(s.current < 0 ? int(s.list.size()) - 1 : s.current);
    out += QStringLiteral("document metadata ") + describe(s.documentMetaData) + QLatin1Char('\n');
    for (const SnapshotInfo& info : s.list) {
        const DocumentData& doc = *info.document;
        out += info.name + QStringLiteral(" %1 %2;").arg(int(doc.GetChannelType())).arg(doc.GetSize().width);
        describe(*doc.RootGroup(), out);
        // Layers and selections by their place: ids are the document's own numbering.
        std::vector<const Layer*> layers;
        layersOf(*doc.RootGroup(), layers);
        out += QStringLiteral(" active layers");
        for (unsigned id : info.ActiveLayers().ids)
            for (std::size_t i = 0; i < layers.size(); ++i)
                if (layers[i]->Id() == id)
                    out += QStringLiteral(" %1").arg(i);
        int active = -1;
        for (std::size_t i = 0; i < doc.Selections().size(); ++i) {
            const auto& sel = doc.Selections()[i];
            out += QStringLiteral("[%1 %2 %3]")
                       .arg(sel->Name())
                       .arg(sel->IsLocked())
                       .arg(sel->Raster() ? denseHash(*sel->Raster()) : QStringLiteral("-"));
            if (sel->Id() == doc.ActiveSelectionId())
                active = int(i);
        }
        out += QStringLiteral(" active selection %1").arg(active);
        QByteArray profile;
        // Profiles are compared by the bytes they save, since the loaded one is another object. A
        // document without a profile gives the hash of an empty array.
        if (doc.GetProfile()) {
            QBuffer buffer(&profile);
            doc.GetProfile()->Save(buffer);
        }
        out += QStringLiteral(" profile %1 metadata ").arg(qHash(profile)) + describe(doc.GetMetaData()) +
               QLatin1Char('\n');
    }
    return out;
}

// Every tile list of a history in one order, with the snapshot it belongs to (-1: the document
// metadata): layer planes, masks and artistic data, selection rasters and metadata channels of
// each snapshot. With `listedOnly` a plane channel of one value throughout is left out, as the
// file stores it without tiles.
void forEachTileList(const snapshots_t& s, bool listedOnly,
                     const std::function<void(const DataChannel&, int)>& visitIn)
{
    int snapshot = -1;
    // Holds snapshot by reference, so this one lambda reports -1 for the document metadata, which
    // is visited first, and then 0, 1 and so on as the loop below counts up.
    const auto visit = [&](const DataChannel& c) { visitIn(c, snapshot); };
    const auto plane = [&](const PixelPlane& p) {
        for (auto id : p.channelSet(FilterAll))
            if (!listedOnly || !p.channelReadOnly(id)->isMonotone(nullptr))
                visit(*p.channelReadOnly(id));
    };
    // A std::function because the lambda calls itself for the subsections. It has to skip the same
    // sections as describe, or the saved history would list tiles that the loaded one cannot have.
    std::function<void(const MetaDataSection&)> meta = [&](const MetaDataSection& section) {
        if (section.Path() == "/TMP" || section.Path() == "/STD")
            return;
        for (const auto& e : section.Values())
            if (e.value.userType() == NurvoChannelValueType())
                visit(*e.value.value<NurvoChannelValue>());
        for (const auto& sub : section.Subsections())
            meta(*sub);
    };
    if (s.documentMetaData)
        meta(*s.documentMetaData->Root());
    for (const SnapshotInfo& info : s.list) {
        ++snapshot;
        const DocumentData& doc = *info.document;
        std::vector<const Layer*> layers;
        layersOf(*doc.RootGroup(), layers);
        // The order within a layer, mask, plane, then artistic data, need not be that of the file.
        // It has to be the same for the saved and the loaded history, because their lists are
        // compared by index.
        for (const Layer* layer : layers) {
            if (layer->Mask())
                visit(*layer->Mask());
            if (layer->LayerType() == LayerTypeRaster)
                plane(*static_cast<const RasterLayer&>(*layer).Plane());
            if (layer->LayerType() == LayerTypeArtistic) {
                const ArtisticLayer::sDataHolder& d = *static_cast<const ArtisticLayer&>(*layer).DataHolder();
                if (d.paint)
                    plane(*d.paint);
                for (const DataChannel* c : {d.paintHeight.get(), d.paintExtra.get(), d.texture.get()})
                    if (c)
                        visit(*c);
            }
        }
        for (const auto& sel : doc.Selections())
            if (sel->Raster())
                visit(*sel->Raster());
        if (doc.GetMetaData())
            meta(*doc.GetMetaData()->Root());
    }
}

// One use of a tile in a history. The pointer does not own the tile and serves for comparing
// addresses, so the history has to stay alive as long as its entries are used.
struct TileEntry
{
    const Nurvo::DataStorage::TileDescriptor* tile;
    int snapshot;
};

// Makes one entry per use and does not merge repeats: a tile shared by three snapshots appears
// three times, each time with its own snapshot number.
std::vector<TileEntry> tilesOf(const snapshots_t& s, bool listedOnly)
{
    std::vector<TileEntry> tiles;
    forEachTileList(s, listedOnly, [&](const DataChannel& c, int snapshot) {
        for (int i = 0; i < c.tileCount(); ++i)
            tiles.push_back({c.pointer_by_number(i).get(), snapshot});
    });
    return tiles;
}

// Every colour space with every sample type over 24 rounds.
ColorSpace spaceOf(int round)
{
    const ColorSpace spaces[] = {Nurvo::DataStorage::ColorSpaceRGB, Nurvo::DataStorage::ColorSpaceGray,
                                 Nurvo::DataStorage::ColorSpaceCMYK, Nurvo::DataStorage::ColorSpaceLab};
    return spaces[round % 4];
}

// The type changes every four rounds and the colour space every round, so 12 rounds go through the
// 12 pairs and 24 rounds through each of them twice. Round 5 is Gray with 16 bits, round 13 Gray
// with 8.
ChannelType typeOf(int round)
{
    const ChannelType types[] = {Nurvo::DataStorage::TypeU8, Nurvo::DataStorage::TypeU16, Nurvo::DataStorage::TypeF32};
    return types[(round / 4) % 3];
}

// Saves, loads into `loaded` and saves again: the loaded history must be the saved one and the
// second file the first. Returns the first file.
QByteArray roundTrip(const snapshots_t& history, bool withThumbnail, snapshots_t& loaded)
{
    const FileFormatNurvo format;
    const QByteArray first = save(history, withThumbnail);
    QBuffer device;
    device.setData(first);
    EXPECT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
    // A load that gave no snapshots leaves nothing to describe or save again. Callers that go on
    // to use loaded have to check for this themselves.
    if (loaded.list.empty())
        return first;
    EXPECT_EQ(describe(loaded).toStdString(), describe(history).toStdString());
    const QByteArray second = save(loaded, withThumbnail);
    // Compared inside EXPECT_TRUE, so a failure prints the two sizes and not the contents of both
    // files.
    EXPECT_TRUE(second == first) << "save, load and save again: " << first.size() << " vs " << second.size();
    return first;
}

TEST(NurvoRandomHistory, SaveLoadSaveIsStable)
{
    // One generator runs through all rounds, so a round's history depends on the rounds before it
    // and cannot be made again by starting at its number.
    Rng rng(20261228);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        snapshots_t loaded;
        roundTrip(randomHistory(rng, spaceOf(round), typeOf(round)), true, loaded);
    }
}

TEST(NurvoRandomHistory, WorkSpaceHistoriesShareTheirTilesAgainAndStoreEachOnce)
{
    Rng rng(1229);
    int sharedBetweenSnapshots = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const snapshots_t history = workSpaceHistory(rng, spaceOf(round), typeOf(round));
        // The round trip runs with and without a thumbnail, but the tile checks only without,
        // because a thumbnail brings tiles that are not the history's own and would upset the
        // count.
        for (bool withThumbnail : {true, false}) {
            snapshots_t loaded;
            const QByteArray first = roundTrip(history, withThumbnail, loaded);
            ASSERT_FALSE(loaded.list.empty());
            if (withThumbnail)
                continue;

            // Each distinct tile the history lists is one record of the file, and nothing else is.
            std::set<const Nurvo::DataStorage::TileDescriptor*> distinct;
            // The set drops repeated uses by address, and listedOnly leaves out plane channels of
            // one value, so its size is the number of tile records to expect. A tile used in three
            // snapshots counts once.
            for (const TileEntry& e : tilesOf(history, true))
                distinct.insert(e.tile);
            EXPECT_EQ(Nurvo::Test::walkTileRecords(first), int(distinct.size()));

            // Tiles one object before saving are one object after loading, across snapshots too.
            const auto before = tilesOf(history, false);
            const auto after = tilesOf(loaded, false);
            ASSERT_EQ(after.size(), before.size());
            // Maps each saved tile to the index of its first use. For uses A, B, A the third finds
            // index 0, so entries 2 and 0 of the loaded list have to be one object. Both histories
            // are still alive here, so one address cannot stand for two tiles.
            std::map<const Nurvo::DataStorage::TileDescriptor*, std::size_t> firstSeen;
            for (std::size_t i = 0; i < before.size(); ++i) {
                const auto [it, added] = firstSeen.emplace(before[i].tile, i);
                if (added)
                    continue;
                EXPECT_EQ(after[i].tile, after[it->second].tile) << "tile list entry " << i;
                // Counts a repeat when the two uses lie in different snapshots and the tile is not
                // uniform. Without the check on this count at the end, the test could pass on
                // histories that had no painted tiles to share.
                if (before[it->second].snapshot != before[i].snapshot &&
                    before[i].tile->monotoneState() == Nurvo::DataStorage::TileDescriptor::StateNotUniform)
                    ++sharedBetweenSnapshots;
            }
        }
    }
    EXPECT_GT(sharedBetweenSnapshots, 0) << "no painted tile was shared between snapshots";
}

}  // namespace NurvoRandomHistoryTestFile
} // namespace
