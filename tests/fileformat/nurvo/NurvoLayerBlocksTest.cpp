// Layer blocks: the tree a snapshot's root group is written as and read back from, each kind's
// header and children, and the blocks a damaged or hostile file may hold.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/effects/ShadowEffects.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "fileformat/nurvo/NurvoLayerStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using Nurvo::SharedPtr;
using Nurvo::Test::errorOf;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;
using Nurvo::Test::u16;
using Nurvo::Test::u32;

namespace {
namespace NurvoLayerBlocksTestFile {

const Nurvo::Detail::SizeT<int> kSize{40, 30};

shared_ptr<DocumentData> newDocument()
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(kSize);
    return doc;
}

// The fill starts at (2, 1), so a border at the left and top keeps its old value and the channels
// are not uniform. Such planes need tiles, and a file holding them has to go through WriteTiles,
// as writeTree does.
SharedPtr<PixelPlane> plane(unsigned char value)
{
    SharedPtr<PixelPlane> p(new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, {20, 10}, {}));
    for (Channel id : p->channelSet(FilterAll))
        p->channelReadWrite(id)->fillRect({2, 1, 12, 9}, &value);
    return p;
}

shared_ptr<Layer> raster(const QString& name, unsigned char value = 200)
{
    auto* r = new RasterLayer;
    r->SetName(name);
    r->SetPlane(plane(value));
    return shared_ptr<Layer>(r);
}

// Each layer goes in at index 0 of its parent, so the last one added becomes the first child.
// Parent 0 is the root group, and the returned id serves as parent for later calls.
unsigned add(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    return doc.internalAddLayer(layer, parent, 0, InsertAtReference);
}

// A container of the root group's block and the tile runs, as a snapshot holds them.
QByteArray writeTree(const DocumentData& doc, const ActiveLayers& active = {})
{
    NurvoLayerVisitor visitor(active);
    doc.RootGroup()->Accept(&visitor);
    NurvoOutput out;
    // The root group comes first because readTree takes entry 0 for it. WriteTiles runs between
    // the layers and the table: it is handed the entry list, and an entry added after
    // WriteTagsTable would not be in the file.
    NurvoTagEntries entries{{NurvoTagGroup, out.writer->WriteLayer(*visitor.Root())}};
    out.writer->WriteTiles(entries, nullptr);
    out.writer->WriteTagsTable(entries);
    return out.content;
}

struct ReadBack
{
    shared_ptr<DocumentData> doc = newDocument();
    ActiveLayers active;
};

// Nothing is caught here: an error thrown by the reader reaches the test, where errorOf turns it
// into its text. The bytes carry no signature, so the file window starts at 0.
ReadBack readTree(const QByteArray& bytes)
{
    ReadBack r;
    NurvoInput in(bytes);
    BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
    const auto table = file.ReadTable();
    // The tile records are built from the whole table before any layer is read, because
    // ReadLayerGroup is given the dump to fetch pixels from. The root's window is then cut out of
    // the same file window, so both share one read position.
    TilesDump dump(&file);
    dump.BuildRecords(table, 0);
    BlockFileStruct root(&file, table.at(0).offset, table.at(0).size);
    root.ReadLayerGroup(dump, *r.doc, r.active, 0, nullptr);
    return r;
}

std::vector<QString> names(const LayerGroup& group)
{
    std::vector<QString> n;
    for (const auto& c : group.Children())
        n.push_back(c->Name());
    return n;
}

// A layer block of one kind from hand-made parts: header bytes, child payloads and their tags.
QByteArray block(const QByteArray& header, const std::vector<std::pair<unsigned, QByteArray>>& children)
{
    NurvoOutput out;
    out.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(header.constData()), header.size());
    NurvoTagEntries entries;
    for (const auto& [tag, bytes] : children) {
        out.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        // An empty payload still gets its entry, with size 0. Entry offsets count from the first
        // child, not from the header, so the header may have any length.
        entries.push_back({tag, quint64(bytes.size())});
    }
    out.writer->WriteTagsTable(entries);
    return out.content;
}

QByteArray commonHeader(quint32 id, bool active = false)
{
    // Byte positions: id at 0, empty name at 4, seven 32-bit fields from 6, the combiner mode at
    // 34, opacity at 38, eight filter bytes at 42 and the active flag at 50, which makes 51 in
    // all.
    QByteArray h = u32(id) + u16(0) + u32(1) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0) + u32(2);
    h += Nurvo::Test::f32(1.0f);
    // The length is given because the text starts with a zero byte. The two ranges 0, 0, 255, 255
    // are what a layer without a filter stores.
    h += QByteArray("\0\0\xff\xff\0\0\xff\xff", 8);
    return h + char(active ? 1 : 0);
}

QByteArray artisticHeader()
{
    NurvoLayerStruct record;
    record.id = 2;
    record.blockTag = NurvoTagArtistic;
    NurvoOutput out;
    out.writer->WriteArtisticLayerHeader(record);
    return out.content;
}

// A root block holding one child block.
QByteArray rootWith(unsigned tag, const QByteArray& child)
{
    return block(commonHeader(0), {{tag, child}});
}

TEST(NurvoLayerBlocks, GroupChildrenAreStoredLastFirstAndReadBackInOrder)
{
    auto doc = newDocument();
    auto* g = new LayerGroup;
    g->SetName("G");
    const unsigned group = add(*doc, shared_ptr<Layer>(g));
    // Front insertion turns C, B, A into A, B, C; adding "top" afterwards puts it before "G" in
    // the root.
    for (const char* name : {"C", "B", "A"})
        add(*doc, raster(name), group);
    ASSERT_EQ(names(*g), (std::vector<QString>{"A", "B", "C"}));
    add(*doc, raster("top"));

    NurvoLayerVisitor visitor(doc->GetActiveLayers());
    doc->RootGroup()->Accept(&visitor);
    const NurvoLayerStruct& root = *visitor.Root();
    EXPECT_EQ(root.id, 0u) << "the root is always id 0";
    ASSERT_EQ(root.children.size(), 2u);
    std::vector<QString> stored;
    // The record lists run backwards, so children[0] is the document's last child, "G". Stored
    // this way, a reader that inserts each layer at the front ends up with the original order.
    for (const auto& c : root.children[0]->children)
        stored.push_back(c->name);
    EXPECT_EQ(root.children[0]->name, "G");
    EXPECT_EQ(stored, (std::vector<QString>{"C", "B", "A"}));

    const ReadBack r = readTree(writeTree(*doc));
    const LayerGroup& readRoot = *r.doc->RootGroup();
    ASSERT_EQ(names(readRoot), (std::vector<QString>{"top", "G"}));
    EXPECT_EQ(names(static_cast<const LayerGroup&>(*readRoot.Children()[1])), (std::vector<QString>{"A", "B", "C"}));
}

TEST(NurvoLayerBlocks, CommonHeaderDefaults)
{
    // A layer without combiner or filter and with an empty name: the bytes after the id.
    struct Case
    {
        shared_ptr<Layer> layer;
        quint32 mode;
    };
    std::vector<Case> cases;
    cases.push_back({shared_ptr<Layer>(new LayerGroup), 1});
    auto* r = new RasterLayer;
    r->SetPlane(plane(9));
    cases.push_back({shared_ptr<Layer>(r), 2});
    for (const Case& c : cases) {
        // With the combiner taken away the header falls back on a mode by kind, 1 for a group and
        // 2 for a raster layer, at opacity 1.
        c.layer->SetCombiner({});
        NurvoLayerVisitor visitor({});
        c.layer->Accept(&visitor);
        ASSERT_TRUE(visitor.Root() || c.mode == 2);
        // A lone raster layer is not a group: take its record through a parent.
        auto doc = newDocument();
        add(*doc, c.layer);
        NurvoLayerVisitor v(doc->GetActiveLayers());
        doc->RootGroup()->Accept(&v);
        NurvoOutput out;
        out.writer->WriteLayerHeader(*v.Root()->children.at(0));
        const QByteArray bytes = out.content;
        ASSERT_EQ(bytes.size(), 51) << "2n + 51 with n = 0";
        EXPECT_EQ(bytes.mid(4, 2), u16(0)) << "an empty name is the single zero unit";
        // 34 = 4 for the id + 2 for the empty name + 7 * 4 for the fields between; a longer name
        // would move this and every later offset.
        EXPECT_EQ(bytes.mid(34, 4), u32(c.mode));
        EXPECT_EQ(bytes.mid(38, 4), Nurvo::Test::f32(1.0f));
        EXPECT_EQ(bytes.mid(42, 8), QByteArray("\0\0\xff\xff\0\0\xff\xff", 8));
    }
}

TEST(NurvoLayerBlocks, EveryKindRoundTripsItsSettings)
{
    auto doc = newDocument();
    auto* g = new LayerGroup;
    g->SetName("group");
    // 0x2A has bits 1, 3 and 5 set; the check further down compares only three flags, for which
    // 0x2A & 7 leaves 2.
    g->SetState(LayerState(0x2A));
    g->SetLayerLocks(LayerLockPosition | LayerLockAll);
    shared_ptr<LayerCombiner> multiply(new LayerCombiner);
    multiply->SetMode(LayerCombiner::Multiply);
    multiply->SetOpacityCoeff(0.25f);
    g->SetCombiner(multiply);
    // Only the left half of the 16 x 8 mask is filled, so it is not uniform and cannot be stored
    // as one value. The group and the levels layer below share this one mask object.
    SharedPtr<DataChannel> mask(new DataChannel({16, 8}, TypeU8));
    const unsigned char grey = 77;
    mask->fillRect({0, 0, 8, 8}, &grey);
    g->SetMask(mask);
    g->SetMaskOffset({-3, 4});
    const unsigned group = add(*doc, shared_ptr<Layer>(g));

    shared_ptr<Layer> pixels = raster("pixels", 123);
    pixels->SetOffset({5, -2});
    SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter);
    // All eight bounds differ, so a swapped bound or a swapped pair of ranges would show.
    filter->thisLayer = {10, 20, 200, 250};
    filter->underlyingLayer = {1, 2, 3, 4};
    pixels->SetCombinerFilter(filter);
    pixels->AddEffect(shared_ptr<LayerEffect>(new DropShadow), -1);
    add(*doc, pixels, group);

    auto* levels = new Adjustment_Levels;
    // Emptying the levels first leaves Red as the one entry, so the later comparison rests on this
    // gamma and not on what the constructor put in.
    levels->levels.clear();
    levels->levels[Red].Gamma = 1.75f;
    auto* levelsLayer = new AdjustLayer;
    levelsLayer->SetName("levels");
    levelsLayer->SetAdjustment(shared_ptr<Adjustment>(levels));
    // The mask gives this layer an entry besides the adjustment's, so a reader that took the
    // adjustment from the first entry would pick up the mask.
    levelsLayer->SetMask(mask);
    add(*doc, shared_ptr<Layer>(levelsLayer));
    auto* invertLayer = new AdjustLayer;
    invertLayer->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    add(*doc, shared_ptr<Layer>(invertLayer));

    auto* text = new TextLayer;
    TextLayer::DataHolderPtr textData(new TextLayer::sDataHolder);
    textData->text->setPlainText("Hello layered world");
    textData->boxSize = {100, 20};
    textData->angle = 12.5f;
    text->SetDataHolder(textData);
    add(*doc, shared_ptr<Layer>(text));

    auto* shapes = new ShapesLayer;
    ShapesLayer::DataHolderPtr shapesData(new ShapesLayer::sDataHolder);
    shapesData->params.capStyle = Qt::FlatCap;
    shapesData->params.penStyle = Qt::CustomDashLine;
    shapesData->params.dashPattern = {3.0f, 1.5f};
    shapesData->params.joinStyle = Qt::RoundJoin;
    shapes->SetDataHolder(shapesData);
    add(*doc, shared_ptr<Layer>(shapes));

    auto* artistic = new ArtisticLayer;
    ArtisticLayer::DataHolderPtr artisticData(new ArtisticLayer::sDataHolder);
    artisticData->transition = 0.75f;
    artistic->SetDataHolder(artisticData);
    const unsigned artisticId = add(*doc, shared_ptr<Layer>(artistic));

    ActiveLayers active;
    // The ids are listed artistic first, yet the group comes back first, because the result
    // follows the file. The read document may number its layers differently, so the checks go by
    // name and kind.
    active.ids = {artisticId, group};
    const ReadBack r = readTree(writeTree(*doc, active));
    const auto& top = r.doc->RootGroup()->Children();
    // Six layers went in at the front, so the order is artistic, shapes, text, invert, levels,
    // group; "pixels" is inside the group.
    ASSERT_EQ(top.size(), 6u);
    // Reading order: the last child first, a group before its children.
    ASSERT_EQ(r.active.ids.size(), 2u);
    EXPECT_EQ(r.doc->GetLayer(r.active.ids[0])->Name(), "group");
    EXPECT_EQ(r.doc->GetLayer(r.active.ids[1])->LayerType(), LayerTypeArtistic);

    const Layer& rg = *top[5];
    EXPECT_EQ(rg.Name(), "group");
    EXPECT_EQ(int(rg.State()) & (LayerVisible | LayerEffectsHidden | LayerPsdMaskFlag), 0x2A & 7);
    EXPECT_EQ(rg.Locks(), LayerLockPosition | LayerLockAll);
    EXPECT_EQ(rg.Combiner()->Mode(), LayerCombiner::Multiply);
    EXPECT_EQ(rg.Combiner()->Opacity(), 0.25f);
    EXPECT_EQ(rg.MaskOffset(), (Nurvo::Detail::PointT<int>{-3, 4}));
    ASSERT_TRUE(rg.Mask());
    EXPECT_EQ(rg.Mask()->size(), mask->size());
    // The header has filter bounds even for an unfiltered layer; they must come back as no filter
    // object rather than as a filter that passes everything.
    EXPECT_FALSE(rg.CombinerFilter());

    const Layer& rp = *static_cast<const LayerGroup&>(rg).Children().at(0);
    EXPECT_EQ(rp.Offset(), (Nurvo::Detail::PointT<int>{5, -2}));
    ASSERT_TRUE(rp.CombinerFilter());
    EXPECT_TRUE(rp.CombinerFilter()->thisLayer == filter->thisLayer);
    EXPECT_TRUE(rp.CombinerFilter()->underlyingLayer == filter->underlyingLayer);
    ASSERT_EQ(rp.Effects().size(), 1u);
    const PixelPlane& rpPlane = *static_cast<const RasterLayer&>(rp).Plane();
    EXPECT_EQ(rpPlane.size(), (Nurvo::Detail::SizeT<int>{20, 10}));
    unsigned char e = 0;
    // Pixel (4, 4) lies inside the rectangle that plane() fills from (2, 1); at (0, 0) the value
    // 123 would not be found.
    getData(*rpPlane.channelReadOnly(Red), Nurvo::Detail::RectT<int>(4, 4, 5, 5), &e, 1);
    EXPECT_EQ(e, 123);
    QImage thumb;
    EXPECT_TRUE(rp.GetThumbnail(thumb, false, -1));

    const auto& rl = static_cast<const AdjustLayer&>(*top[4]);
    ASSERT_TRUE(rl.GetAdjustment());
    EXPECT_TRUE(rl.GetAdjustment()->IsEqualParameters(levels)) << "read at entry 34, not at the mask";
    const auto& ri = static_cast<const AdjustLayer&>(*top[3]);
    ASSERT_TRUE(ri.GetAdjustment());
    EXPECT_EQ(ri.GetAdjustment()->AdjustmentType(), AdjustmentInvert);

    const auto& rt = static_cast<const TextLayer&>(*top[2]);
    ASSERT_TRUE(rt.DataHolder());
    EXPECT_EQ(rt.DataHolder()->text->toPlainText(), "Hello layered world");
    EXPECT_EQ(rt.DataHolder()->boxSize, (Nurvo::Detail::SizeT<int>{100, 20}));
    EXPECT_EQ(rt.DataHolder()->angle, 12.5f);

    const auto& rs = static_cast<const ShapesLayer&>(*top[1]);
    ASSERT_TRUE(rs.DataHolder());
    EXPECT_EQ(rs.DataHolder()->params.capStyle, int(Qt::FlatCap));
    EXPECT_EQ(rs.DataHolder()->params.joinStyle, int(Qt::RoundJoin));
    EXPECT_EQ(rs.DataHolder()->params.dashPattern, (std::vector<float>{3.0f, 1.5f}));

    const auto& ra = static_cast<const ArtisticLayer&>(*top[0]);
    ASSERT_TRUE(ra.DataHolder());
    EXPECT_EQ(ra.DataHolder()->transition, 0.75f);
    EXPECT_FALSE(ra.DataHolder()->paint) << "no source plane without entries 9, 27, 28";
}

TEST(NurvoLayerBlocks, WrittenEntriesOfEachKind)
{
    // Which child entries a layer block gets.
    auto doc = newDocument();
    auto* invert = new AdjustLayer;
    invert->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    add(*doc, shared_ptr<Layer>(invert));
    auto* artistic = new ArtisticLayer;
    artistic->SetDataHolder(ArtisticLayer::DataHolderPtr(new ArtisticLayer::sDataHolder));
    add(*doc, shared_ptr<Layer>(artistic));
    auto* full = new ArtisticLayer;
    ArtisticLayer::DataHolderPtr fullData(new ArtisticLayer::sDataHolder);
    fullData->paint = plane(50);
    fullData->paintHeight = SharedPtr<DataChannel>(new DataChannel({20, 10}, TypeU8));
    fullData->paintExtra = SharedPtr<DataChannel>(new DataChannel({20, 10}, TypeU8));
    full->SetDataHolder(fullData);
    add(*doc, shared_ptr<Layer>(full));

    const QByteArray bytes = writeTree(*doc);
    NurvoInput in(bytes);
    BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
    const auto table = file.ReadTable();
    BlockFileStruct root(&file, table[0].offset, table[0].size);
    const auto children = root.ReadTable();
    // Stored last first: children[0] is the invert layer, [1] the artistic layer without source
    // data, [2] the full one.
    ASSERT_EQ(children.size(), 3u);
    // A layer's table counts offsets from the end of its header, which for the unnamed root is 51
    // bytes, so that has to be added to reach a child in the root's window.
    const quint64 dataStart = 51;
    const auto tagsOf = [&](const NurvoTag& entry) {
        BlockFileStruct w(&root, dataStart + entry.offset, entry.size);
        std::vector<std::pair<int, quint64>> tags;
        for (const NurvoTag& t : w.ReadTable())
            tags.push_back({t.tag, t.size});
        return tags;
    };
    const auto fullTags = tagsOf(children[2]);
    ASSERT_EQ(fullTags.size(), 3u);
    EXPECT_EQ(fullTags[0].first, 9);
    EXPECT_EQ(fullTags[1].first, 27);
    EXPECT_EQ(fullTags[2].first, 28);
    // Entry 35 with no data stands in for the missing source plane. It cannot be left out: an
    // artistic block with an empty table is refused as damaged. The invert layer likewise keeps
    // entry 34 at size 0, having no settings to store.
    EXPECT_EQ(tagsOf(children[1]), (std::vector<std::pair<int, quint64>>{{35, 0}}));
    EXPECT_EQ(tagsOf(children[0]), (std::vector<std::pair<int, quint64>>{{34, 0}}));

    // The full artistic layer reads back with its source plane and both auxiliary channels.
    const ReadBack r = readTree(bytes);
    const auto& ra = static_cast<const ArtisticLayer&>(*r.doc->RootGroup()->Children().at(0));
    ASSERT_TRUE(ra.DataHolder());
    EXPECT_TRUE(ra.DataHolder()->paint);
    EXPECT_TRUE(ra.DataHolder()->paintHeight);
    EXPECT_TRUE(ra.DataHolder()->paintExtra);
}

TEST(NurvoLayerBlocks, DamagedAndHostileBlocks)
{
    // A header id 0 below the top: no group, its children go to the root.
    const QByteArray rasterNoPixels = block(commonHeader(7), {});
    const QByteArray nestedRoot = block(commonHeader(0), {{NurvoTagGroup, block(commonHeader(0), {})}});

    // Group nesting far deeper than any editor makes.
    QByteArray deep = block(commonHeader(5), {});
    // Built from the inside out, each pass wrapping the last block as a child, to 401 nested
    // groups below the root. A reader that recursed without a limit could use up the stack, so
    // such depth counts as damage.
    for (int i = 0; i < 400; ++i)
        deep = block(commonHeader(5), {{NurvoTagGroup, deep}});

    // A shapes header whose dash count is far beyond the block.
    QByteArray shapesHeader = commonHeader(3);
    {
        NurvoOutput out;
        ColorExchange c;
        out.writer->PutChar(1);
        out.writer->WriteColor(c);
        out.writer->PutChar(1);
        out.writer->PutChar(1);
        out.writer->PutChar(1);
        out.writer->PutChar(1);
        out.writer->WriteLong(1);
        out.writer->WriteColor(c);
        out.writer->WriteLong(100);
        out.writer->PutChar(6);
        // At four bytes a dash this asks for 4 GiB, and the product 0x40000000 * 4 is 0 in 32-bit
        // arithmetic, so a length check needs a wider type. The count has to be refused before
        // memory is reserved for it.
        out.writer->WriteLong(0x40000000);
        shapesHeader += out.content;
    }

    struct Case
    {
        const char* what;
        QByteArray root;
        QString error;
    };
    // The messages show where reading stops: missing content is found by the layer reader, a child
    // of size 0 by the window itself, which cannot be empty. "no error" is what errorOf gives when
    // nothing is thrown.
    const std::vector<Case> cases{
        {"raster without pixels", rootWith(NurvoTagRaster, rasterNoPixels), "Damaged file!"},
        {"artistic with an empty table", rootWith(NurvoTagArtistic, block(artisticHeader(), {})), "Damaged file!"},
        {"deep nesting", rootWith(NurvoTagGroup, deep), "Damaged file!"},
        {"dash count past the block", rootWith(NurvoTagShapes, block(shapesHeader, {})), "Read beyond of file!"},
        {"zero-size child entry", block(commonHeader(0), {{NurvoTagRaster, QByteArray()}}), "Invalid block size!"},
        {"root below the top", nestedRoot, "no error"},
    };
    for (const Case& c : cases) {
        NurvoOutput out;
        NurvoTagEntries entries{{NurvoTagGroup, quint64(c.root.size())}};
        out.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(c.root.constData()), c.root.size());
        out.writer->WriteTagsTable(entries);
        EXPECT_EQ(errorOf([&] { readTree(out.content); }), c.error) << c.what;
    }

    // An adjustment kind outside the table: the layer comes without an adjustment.
    const QByteArray unknownKind = block(commonHeader(4) + u32(3), {{34, u32(1) + u32(2)}});
    NurvoOutput out;
    // Entry 34 holds 8 bytes here, but without a known kind they cannot be interpreted. The layer
    // stays in the document all the same, so an unknown adjustment costs only itself and not the
    // whole file.
    const QByteArray root = rootWith(NurvoTagAdjust, unknownKind);
    out.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(root.constData()), root.size());
    out.writer->WriteTagsTable({{NurvoTagGroup, quint64(root.size())}});
    const ReadBack r = readTree(out.content);
    ASSERT_EQ(r.doc->RootGroup()->Children().size(), 1u);
    EXPECT_EQ(r.doc->RootGroup()->Children()[0]->LayerType(), LayerTypeAdjust);
    EXPECT_FALSE(static_cast<const AdjustLayer&>(*r.doc->RootGroup()->Children()[0]).GetAdjustment());
}

TEST(NurvoLayerBlocks, OlderMaskLayoutIsReadForTheKindsThatTakeIt)
{
    // An 8 x 8 uniform mask of 90 in the older data channel layout, under entry 5.
    const QByteArray oldMask = u32(8) + u32(8) + char(-1) + char(90);
    struct Case
    {
        unsigned tag;
        bool readsMask;
    };
    // For the last two kinds entry 5 is passed over without an error; the layer still has to
    // arrive, only without a mask.
    const std::vector<Case> cases{{NurvoTagGroup, true},   {NurvoTagRaster, true}, {NurvoTagText, true},
                                  {NurvoTagArtistic, true}, {NurvoTagAdjust, false}, {NurvoTagShapes, false}};
    for (const Case& c : cases) {
        NurvoLayerStruct record;
        record.id = 9;
        record.blockTag = c.tag;
        NurvoOutput out;
        NurvoFileStruct& w = *out.writer;
        // Text, artistic, adjustment and shapes headers go on past the common fields, so each
        // block needs the writer for its own kind; a wrong one would shift what the reader takes
        // for those fields.
        switch (c.tag) {
        case NurvoTagText:
            w.WriteTextLayerHeader(record);
            break;
        case NurvoTagArtistic:
            w.WriteArtisticLayerHeader(record);
            break;
        case NurvoTagAdjust:
            record.adjustment = shared_ptr<Adjustment>(new Adjustment_Invert);
            w.WriteAdjustLayerHeader(record);
            break;
        case NurvoTagShapes:
            w.WriteShapesLayerHeader(record);
            break;
        default:
            w.WriteLayerHeader(record);
            break;
        }
        NurvoTagEntries entries;
        // The mask is written first and entered first; every later piece has to keep data and
        // entries in step, because offsets come from the sizes before.
        w.WriteBuffer(reinterpret_cast<const unsigned char*>(oldMask.constData()), oldMask.size());
        entries.push_back({5, quint64(oldMask.size())});
        // A raster block without a pixel plane is refused as damaged. This plane is left unfilled
        // and thus uniform, so the file needs no tile runs.
        if (c.tag == NurvoTagRaster) {
            PixelPlane uniform(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, {4, 4}, {});
            entries.push_back({0x800002, w.WritePixelPlane(uniform)});
        }
        if (c.tag == NurvoTagArtistic)
            entries.push_back({35, 0});
        if (c.tag == NurvoTagAdjust)
            entries.push_back({34, 0});
        w.WriteTagsTable(entries);
        const QByteArray child = out.content;
        NurvoOutput file;
        const QByteArray root = rootWith(c.tag, child);
        file.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(root.constData()), root.size());
        file.writer->WriteTagsTable({{NurvoTagGroup, quint64(root.size())}});
        const ReadBack r = readTree(file.content);
        ASSERT_EQ(r.doc->RootGroup()->Children().size(), 1u) << std::hex << c.tag;
        const Layer& layer = *r.doc->RootGroup()->Children()[0];
        EXPECT_EQ(bool(layer.Mask()), c.readsMask) << std::hex << c.tag;
        if (c.readsMask && layer.Mask()) {
            unsigned char e = 0;
            getData(*layer.Mask(), Nurvo::Detail::RectT<int>(3, 3, 4, 4), &e, 1);
            EXPECT_EQ(e, 90) << std::hex << c.tag;
        }
    }
}

// The tree read from a root block, as a snapshot holds it.
ReadBack readRoot(const QByteArray& root)
{
    // No tile runs are written, so the root block may hold only uniform planes and channels.
    NurvoOutput file;
    file.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(root.constData()), root.size());
    file.writer->WriteTagsTable({{NurvoTagGroup, quint64(root.size())}});
    return readTree(file.content);
}

QByteArray bytesOf(const std::function<void(NurvoFileStruct&)>& write)
{
    NurvoOutput out;
    write(*out.writer);
    return out.content;
}

TEST(NurvoLayerBlocks, TextLayerWithoutFontOrTextEntries)
{
    NurvoLayerStruct record;
    record.id = 4;
    record.blockTag = NurvoTagText;
    const QByteArray header = bytesOf([&](NurvoFileStruct& w) { w.WriteTextLayerHeader(record); });
    // family() gives back the name asked for, whether or not such a font is installed, so the test
    // does not depend on the machine's fonts.
    const QFont font(QStringLiteral("DejaVu Serif"), 31);
    const QByteArray fontRecord = bytesOf([&](NurvoFileStruct& w) { w.WriteFont(font); });
    // The stored text is HTML; getting "words" back as plain text shows that the tags were parsed
    // and not taken as characters.
    const QByteArray textBlock = bytesOf([&](NurvoFileStruct& w) { w.WriteTextBlock(QStringLiteral("<p>words</p>")); });
    // The default is asked of a fresh data holder instead of being spelled out, because it depends
    // on the platform. The holder is a temporary, so the font is kept by value.
    const QFont defaultFont = TextLayer::sDataHolder().text->defaultFont();

    struct Case
    {
        const char* what;
        std::vector<std::pair<unsigned, QByteArray>> children;
        QFont font;
        QString text;
    };
    const Case cases[] = {
        {"neither", {}, defaultFont, QString()},
        {"a font alone", {{8, fontRecord}}, font, QString()},
        {"a text alone", {{7, textBlock}}, defaultFont, QStringLiteral("words")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadBack r = readRoot(rootWith(NurvoTagText, block(header, c.children)));
        ASSERT_EQ(r.doc->RootGroup()->Children().size(), 1u);
        const auto& text = static_cast<const TextLayer&>(*r.doc->RootGroup()->Children()[0]);
        ASSERT_TRUE(text.DataHolder());
        EXPECT_EQ(text.DataHolder()->text->defaultFont().family(), c.font.family());
        EXPECT_EQ(text.DataHolder()->text->defaultFont().pointSizeF(), c.font.pointSizeF());
        EXPECT_EQ(text.DataHolder()->text->toPlainText(), c.text);
    }
}

TEST(NurvoLayerBlocks, StrokeCapAndLineStyleBytes)
{
    struct Case
    {
        Qt::PenCapStyle cap;
        Qt::PenStyle pen;
        // Qt's caps are 0x00, 0x10 and 0x20, so they are numbered 1 to 3 in the file instead of
        // being stored as they are.
        int capByte;
        int penByte;
        // The style read back has its own field because no pen and a solid line share byte 1: a
        // NoPen stroke returns as SolidLine.
        Qt::PenStyle penRead;
    };
    const Case cases[] = {
        {Qt::FlatCap, Qt::NoPen, 1, 1, Qt::SolidLine},
        {Qt::SquareCap, Qt::SolidLine, 2, 1, Qt::SolidLine},
        {Qt::RoundCap, Qt::DashDotLine, 3, 4, Qt::DashDotLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capByte * 10 + c.penByte);
        ShapesLayer::DataHolderPtr data(new ShapesLayer::sDataHolder);
        data->params.capStyle = c.cap;
        data->params.penStyle = c.pen;
        NurvoLayerStruct record;
        record.id = 3;
        record.blockTag = NurvoTagShapes;
        record.shapesData = data;
        const QByteArray header = bytesOf([&](NurvoFileStruct& w) { w.WriteShapesLayerHeader(record); });
        // After the 51 bytes of the unnamed common header: fill mode, fill colour, alignment,
        // stroke mode, cap, join, width, stroke colour, percentage, line style.
        const int fillColour = bytesOf([&](NurvoFileStruct& w) { w.WriteColor(data->params.fillColor); }).size();
        const int strokeColour = bytesOf([&](NurvoFileStruct& w) { w.WriteColor(data->params.penColor); }).size();
        const int cap = 51 + 1 + fillColour + 2;
        const int pen = cap + 2 + 4 + strokeColour + 4;
        ASSERT_GT(header.size(), pen);
        EXPECT_EQ(int(quint8(header[cap])), c.capByte);
        EXPECT_EQ(int(quint8(header[pen])), c.penByte);

        const ReadBack r = readRoot(rootWith(NurvoTagShapes, block(header, {})));
        ASSERT_EQ(r.doc->RootGroup()->Children().size(), 1u);
        const auto& shapes = static_cast<const ShapesLayer&>(*r.doc->RootGroup()->Children()[0]);
        EXPECT_EQ(shapes.DataHolder()->params.capStyle, int(c.cap));
        EXPECT_EQ(shapes.DataHolder()->params.penStyle, int(c.penRead));
    }
}

TEST(NurvoLayerBlocks, AGroupOfId0BelowTheTopGivesItsChildrenToTheRoot)
{
    const SharedPtr<PixelPlane> pixels = plane(40);
    PNurvoLayerStruct raster;
    raster->id = 8;
    raster->name = QStringLiteral("inner");
    raster->blockTag = NurvoTagRaster;
    // A record holds a bare pointer to the plane, so pixels has to live until WriteTiles is done.
    raster->rasterPlane = pixels.get();
    PNurvoLayerStruct inner;
    inner->id = 0;
    inner->blockTag = NurvoTagGroup;
    inner->children.push_back(raster);
    PNurvoLayerStruct root;
    root->blockTag = NurvoTagGroup;
    root->children.push_back(inner);
    NurvoOutput out;
    NurvoTagEntries entries{{NurvoTagGroup, out.writer->WriteLayer(*root)}};
    out.writer->WriteTiles(entries, nullptr);
    out.writer->WriteTagsTable(entries);
    const ReadBack r = readTree(out.content);
    ASSERT_EQ(names(*r.doc->RootGroup()), std::vector<QString>{QStringLiteral("inner")});
    EXPECT_EQ(r.doc->RootGroup()->Children()[0]->LayerType(), LayerTypeRaster);
}

TEST(NurvoLayerBlocks, ArtisticSourceDataInTheOlderChannelLayout)
{
    // The source plane under 9, the first auxiliary channel in the older layout under 10, the
    // second in the current one under 28; all uniform, so no tile is needed.
    PixelPlane paint(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, {20, 10}, {});
    const QByteArray plane9 = bytesOf([&](NurvoFileStruct& w) { w.WritePixelPlane(paint); });
    // Width and height as 32-bit numbers, then char(-1) and the one value that fills the whole
    // area, 10 bytes in all; the older mask of 90 has the same form.
    const QByteArray old10 = u32(20) + u32(10) + char(-1) + char(55);
    DataChannel extra({20, 10}, TypeU8);
    const unsigned char v = 66;
    // The fill has to cover the whole 20 x 10 area: a partly filled channel would need a tile, and
    // readRoot writes none.
    extra.fillRect({0, 0, 20, 10}, &v);
    const QByteArray current28 = bytesOf([&](NurvoFileStruct& w) { w.WriteMonotoneDataChannel(extra); });
    const ReadBack r = readRoot(
        rootWith(NurvoTagArtistic, block(artisticHeader(), {{9, plane9}, {10, old10}, {28, current28}})));
    ASSERT_EQ(r.doc->RootGroup()->Children().size(), 1u);
    const auto& a = static_cast<const ArtisticLayer&>(*r.doc->RootGroup()->Children()[0]);
    ASSERT_TRUE(a.DataHolder());
    ASSERT_TRUE(a.DataHolder()->paint);
    EXPECT_EQ(a.DataHolder()->paint->size(), (Nurvo::Detail::SizeT<int>{20, 10}));
    ASSERT_TRUE(a.DataHolder()->paintHeight);
    ASSERT_TRUE(a.DataHolder()->paintExtra);
    unsigned char e = 0;
    // Entry 10 is the older place of the channel that the writer now puts under 27. The values 55
    // and 66 differ so that a swap of the two channels would show.
    getData(*a.DataHolder()->paintHeight, Nurvo::Detail::RectT<int>(5, 5, 6, 6), &e, 1);
    EXPECT_EQ(e, 55);
    getData(*a.DataHolder()->paintExtra, Nurvo::Detail::RectT<int>(5, 5, 6, 6), &e, 1);
    EXPECT_EQ(e, 66);
}

}  // namespace NurvoLayerBlocksTestFile
} // namespace
