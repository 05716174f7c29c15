// The layer records of a save: what the layer visitor makes of a document's tree, and the bytes
// the record writers give them, read back by the published layout.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdLayerVisitor.h"
#include "tests/fileformat/psd/PsdSavedFile.h"
#include "tests/fileformat/psd/PsdTestDocuments.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <functional>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdSaveLayersTestFile {

using namespace DataStorage;
using namespace Nurvo::Test::Psd;

// Packs a four-letter code big-endian, as it stands in the file: "lset" is 0x6C736574. The
// parameter is an array of 5 to take in the literal's terminator, so a code of any other length
// does not compile. The casts to quint8 keep a char above 127 from spreading its sign into the
// higher bytes.
constexpr unsigned code(const char (&c)[5])
{
    return unsigned(quint8(c[0])) << 24 | unsigned(quint8(c[1])) << 16 | unsigned(quint8(c[2])) << 8 | quint8(c[3]);
}

const ChannelSet kRGBA = ChannelSet::standardChannels(ColorSpaceRGB, true);

// Opaque grey-ish pixels, with `clear` giving the pixels of zero alpha and `half` one of 128.
PixelPlane rgba(int w, int h, std::function<bool(int, int)> clear = {}, std::pair<int, int> half = {-1, -1})
{
    // makePlane takes 16-bit values even for an 8-bit plane; times 257 widens a byte, as 128 * 257
    // = 0x8080. The colour sum can pass 255 (x = 5, y = 3 already gives 300), and the cast then
    // wraps it. That does no harm, since the tests take their expected samples from the plane
    // itself.
    return makePlane(kRGBA, TypeU8, w, h, [&](int x, int y, Channel id) -> unsigned short {
        if (id != Alpha)
            return static_cast<unsigned short>((x * 30 + y * 50 + int(id) * 20) * 257);
        // `clear` is asked before `half`, so a pixel named by both stays at zero. The default
        // `half` of (-1, -1) matches no pixel, and an empty `clear` is skipped.
        if (clear && clear(x, y))
            return 0;
        return x == half.first && y == half.second ? 128 * 257 : 65535;
    });
}

// What is kept of a visit: the records in the order in which they will be written, and the record
// ids of the selected layers.
struct Visited
{
    std::vector<PSDLayerStruct> records;
    std::set<unsigned> selected;
};

// Runs the layer visitor over the document from its root group, with the canvas rectangle, the
// active layers and the sample type that a save would use. The results are copied out because the
// visitor ends with this function.
Visited visit(const TestDocument& doc, bool textAsText = false)
{
    const DocumentData& d = *doc.document;
    PsdLayerVisitor visitor(d.GetChannelSet(), Detail::RectT<int>(d.GetSize()), doc.active, d.GetChannelType(),
                            d.GetProfile(), textAsText, false);
    d.RootGroup()->Accept(&visitor);
    return {visitor.records, visitor.selected};
}

// The file ids of a record's channels in stored order: -2 is the mask, -1 the transparency, and 0
// upwards are the colours.
std::vector<short> ids(const PSDLayerStruct& r)
{
    std::vector<short> out;
    for (const ChannelStruct& c : r.channels)
        out.push_back(c.fileId);
    return out;
}

// The whole channel, row after row without gaps. The vector has one byte per sample, so the
// channel must be 8-bit; a deeper one would not fit.
std::vector<unsigned char> samples(const DataChannel& channel)
{
    std::vector<unsigned char> out(std::size_t(channel.width()) * std::size_t(channel.height()));
    getData(channel, Detail::RectT<int>(channel.size()), out.data(), unsigned(channel.width()));
    return out;
}

TEST(PsdSaveLayersTest, RasterLayersBecomeRecords)
{
    struct Case
    {
        const char* name;
        PixelPlane plane;
        Detail::PointT<int> offset;
        unsigned sourceKind;
        std::vector<short> channels;
        Detail::RectT<int> rect;
    };
    // Rectangles exclude their right and bottom edges. An opaque layer that covers the 6 x 4
    // canvas becomes a background without a transparency channel; one half-transparent pixel is
    // enough to make it an ordinary layer. In the cut case x < 2 and y == 3 are clear, which
    // leaves x 2 to 5 and y 0 to 2, so {2, 0, 6, 3}. The moved layer is opaque but does not cover
    // the canvas, and a layer with no visible pixel gets the whole canvas.
    const Case cases[] = {
        {"full opaque", rgba(6, 4), {0, 0}, code("bgnd"), {0, 1, 2}, {0, 0, 6, 4}},
        {"one half pixel", rgba(6, 4, {}, {2, 1}), {0, 0}, code("layr"), {-1, 0, 1, 2}, {0, 0, 6, 4}},
        {"cut to its bounds", rgba(6, 4, [](int x, int y) { return x < 2 || y == 3; }), {0, 0}, code("layr"),
         {-1, 0, 1, 2}, {2, 0, 6, 3}},
        {"moved", rgba(3, 2), {2, 1}, code("layr"), {-1, 0, 1, 2}, {2, 1, 5, 3}},
        {"fully transparent", rgba(3, 2, [](int, int) { return true; }), {1, 1}, code("layr"), {-1, 0, 1, 2},
         {0, 0, 6, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDocument doc(ColorSpaceRGB, TypeU8, 6, 4);
        doc.raster("L", k.plane, k.offset);
        const Visited v = visit(doc);
        ASSERT_EQ(v.records.size(), 1u);
        const PSDLayerStruct& r = v.records[0];
        EXPECT_EQ(r.id, 1u);
        EXPECT_EQ(r.sourceKind, k.sourceKind);
        EXPECT_EQ(ids(r), k.channels);
        EXPECT_EQ(r.rect.x0, k.rect.x0);
        EXPECT_EQ(r.rect.y0, k.rect.y0);
        EXPECT_EQ(r.rect.x1, k.rect.x1);
        EXPECT_EQ(r.rect.y1, k.rect.y1);
        // Every channel holds the rectangle's part of the layer (zeros where it has none).
        for (const ChannelStruct& c : r.channels) {
            ASSERT_TRUE(c.data);
            EXPECT_EQ(c.data->size(), r.rect.size());
            const std::vector<unsigned char> got = samples(*c.data);
            for (int y = 0; y < r.rect.height(); ++y)
                for (int x = 0; x < r.rect.width(); ++x) {
                    // From the record's rectangle to the canvas by adding its corner, then into
                    // the layer by taking off its offset. For the moved layer the first sample is
                    // 0 + 2 - 2 = 0 and 0 + 1 - 1 = 0, its own first pixel.
                    const int lx = x + r.rect.x0 - k.offset.x, ly = y + r.rect.y0 - k.offset.y;
                    unsigned char want = 0;
                    // This layer does have colour values under its zero alpha, but the record must
                    // hold zeros in the colour channels too, so the plane is not asked.
                    const bool nothing = std::string(k.name) == "fully transparent";
                    if (!nothing && lx >= 0 && ly >= 0 && lx < k.plane.width() && ly < k.plane.height()) {
                        unsigned char s = 0;
                        getData(*k.plane.channelReadOnly(c.channel), {lx, ly, lx + 1, ly + 1}, &s, 1);
                        want = s;
                    }
                    ASSERT_EQ(got[std::size_t(y * r.rect.width() + x)], want) << c.fileId << " at " << x << "," << y;
                }
        }
    }
}

TEST(PsdSaveLayersTest, FlagsLocksBlendAndMasks)
{
    // Each case changes one property of the same layer and gives the record fields that follow
    // from it. `restricted` holds the indices of colour channels left out of blending, and `mask`
    // says whether a mask channel is expected.
    struct Case
    {
        const char* name;
        std::function<void(TestDocument&, RasterLayer*)> set;
        unsigned char flags;
        unsigned char maskFlags;
        std::set<unsigned> restricted;
        bool mask;
    };
    // The bit 8 is set in all cases. A hidden layer adds 2. The pixel, transparency and full locks
    // add 1, but the position lock does not; it shows in `locks` alone. In the mask flags 2 stands
    // for a disabled mask and 1 for one placed relative to the layer.
    const Case cases[] = {
        {"plain", [](TestDocument&, RasterLayer*) {}, 8, 0, {}, false},
        {"hidden", [](TestDocument&, RasterLayer* l) { l->SetState(l->State() & ~LayerState(LayerVisible)); }, 8 | 2,
         0, {}, false},
        {"position lock", [](TestDocument&, RasterLayer* l) { l->SetLayerLocks(LayerLockPosition); }, 8, 0, {}, false},
        {"pixel lock", [](TestDocument&, RasterLayer* l) { l->SetLayerLocks(LayerLockPixels); }, 8 | 1, 0, {}, false},
        {"transparency lock", [](TestDocument&, RasterLayer* l) { l->SetLayerLocks(LayerLockTransparency); }, 8 | 1,
         0, {}, false},
        {"all locked", [](TestDocument&, RasterLayer* l) { l->SetLayerLocks(LayerLockAll); }, 8 | 1, 0, {}, false},
        {"no green",
         [](TestDocument&, RasterLayer* l) {
             // BlendChannels is changed in a copy and set back. Green is the second colour, hence
             // the restriction {1}.
             ChannelSet blend = l->BlendChannels();
             blend.removeChannel(Green);
             l->SetBlendChannels(blend);
         },
         8, 0, {1}, false},
        {"mask", [](TestDocument& d, RasterLayer* l) { d.setMask(l, DataChannel({6, 4}, TypeU8), {0, 0}, true); }, 8, 0,
         {}, true},
        {"disabled mask",
         [](TestDocument& d, RasterLayer* l) { d.setMask(l, DataChannel({6, 4}, TypeU8), {0, 0}, false); }, 8, 2,
         {}, true},
        {"mask relative to the layer",
         [](TestDocument& d, RasterLayer* l) {
             d.setMask(l, DataChannel({6, 4}, TypeU8), {0, 0}, true);
             // setMask by itself leads to mask flags of 0, as the "mask" case shows. Clearing this
             // state bit afterwards is what brings up the 1.
             l->SetState(l->State() & ~LayerState(LayerPsdMaskFlag));
         },
         8, 1, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDocument doc(ColorSpaceRGB, TypeU8, 6, 4);
        // The half-transparent pixel keeps this lone, canvas-sized layer from becoming a
        // background record.
        RasterLayer* layer = doc.raster("L", rgba(6, 4, {}, {0, 0}));
        k.set(doc, layer);
        const Visited v = visit(doc);
        ASSERT_EQ(v.records.size(), 1u);
        const PSDLayerStruct& r = v.records[0];
        EXPECT_EQ(r.flags, k.flags);
        EXPECT_EQ(r.maskFlags, k.maskFlags);
        EXPECT_EQ(r.blendRestrictions, k.restricted);
        // The lock bits reach the record unchanged, including those that have no bit in `flags`.
        EXPECT_EQ(r.locks, unsigned(int(layer->Locks())));
        // The mask, where there is one, is the first channel of the record. The test for an empty
        // list guards the index.
        EXPECT_EQ(!ids(r).empty() && ids(r)[0] == -2, k.mask);
    }
}

TEST(PsdSaveLayersTest, MaskIsCutToItsBoundsAndPlaced)
{
    TestDocument doc(ColorSpaceRGB, TypeU8, 6, 4);
    RasterLayer* layer = doc.raster("L", rgba(6, 4, {}, {0, 0}));
    // The mask is larger than the canvas and starts at (-1, -1). Its part {3, 2, 5, 4} therefore
    // lies at {2, 1, 4, 3} on the canvas, and cutting it to that part leaves 2 x 2 samples of 200.
    DataChannel mask({8, 6}, TypeU8);
    const unsigned char on = 200;
    mask.fillRect({3, 2, 5, 4}, &on);
    doc.setMask(layer, mask, {-1, -1}, true);
    RasterLayer* hidden = doc.raster("M", rgba(6, 4, {}, {0, 0}));
    doc.setMask(hidden, DataChannel({6, 4}, TypeU8), {0, 0}, true);
    const Visited v = visit(doc);
    ASSERT_EQ(v.records.size(), 2u);
    const PSDLayerStruct& r = v.records[0];
    EXPECT_EQ(r.maskRect.x0, 2);
    EXPECT_EQ(r.maskRect.y0, 1);
    EXPECT_EQ(r.maskRect.x1, 4);
    EXPECT_EQ(r.maskRect.y1, 3);
    ASSERT_EQ(r.channels.at(0).fileId, -2);
    EXPECT_EQ(samples(*r.channels[0].data), std::vector<unsigned char>(4, 200));
    // A mask of zeros hides everything: one zero sample says so, where no mask data would not.
    const PSDLayerStruct& m = v.records[1];
    ASSERT_EQ(m.channels.at(0).fileId, -2);
    EXPECT_EQ(m.maskRect.width(), 1);
    EXPECT_EQ(samples(*m.channels[0].data), std::vector<unsigned char>(1, 0));
}

// The layers are added bottom first and the records come in the same order. A group becomes two
// records around its children: a divider below them and the folder, which carries the group's
// name, above.
TEST(PsdSaveLayersTest, TreeOrderGroupsAdjustmentsAndGaps)
{
    TestDocument doc(ColorSpaceRGB, TypeU8, 6, 4);
    doc.raster("bottom", rgba(6, 4));
    LayerGroup* group = doc.group("G");
    doc.raster("lower", rgba(2, 2), {0, 0}, group->Id());
    doc.raster("upper", rgba(2, 2), {1, 1}, group->Id());
    // The visitor makes no record of this adjustment and does not use up an id for it, while the
    // invert after it becomes a record of its own.
    doc.adjustment("levels", false);
    doc.adjustment("invert", true);
    doc.add(new TextLayer, "empty text");
    doc.add(new ShapesLayer, "empty shapes");
    RasterLayer* top = doc.raster("top", rgba(6, 4));
    // Set on the group, the missing red and the pass-through mode must show up on the folder
    // record, not on the layers inside.
    ChannelSet blend = group->BlendChannels();
    blend.removeChannel(Red);
    group->SetBlendChannels(blend);
    shared_ptr<LayerCombiner> passThrough(new LayerCombiner);
    passThrough->SetMode(LayerCombiner::PassThrough);
    group->SetCombiner(passThrough);
    // These are ids of the document's layers. The visitor has to translate them into record ids,
    // which here are 9 for `top` and 5 for the folder.
    doc.active.ids = {top->Id(), group->Id()};

    const Visited v = visit(doc);
    struct Want
    {
        unsigned id;
        const char* name;
        unsigned sourceKind;
        unsigned section;
        unsigned char flags;
    };
    // Ids are counted along the visit: the divider and the folder take one each, 2 and 5, and the
    // two empty layers use up 7 and 8 without giving a record. Section 3 is the divider and 2 the
    // folder. Records without pixels have the flag 0x10 added to the usual 8. `top` covers the
    // canvas and is opaque like `bottom`, but only the lowest layer becomes the background.
    const Want want[] = {
        {1, "bottom", code("bgnd"), 0, 8},
        {2, "</Layer group>", code("lset"), 3, 0x18},
        {3, "lower", code("layr"), 0, 8},
        {4, "upper", code("layr"), 0, 8},
        {5, "G", code("lset"), 2, 0x18},
        {6, "invert", code("cont"), 0, 0x18},
        // 7 and 8: the empty text and shapes layers.
        {9, "top", code("layr"), 0, 8},
    };
    // The counts must agree before the loop, which indexes `want` by record.
    ASSERT_EQ(v.records.size(), std::size(want));
    for (std::size_t i = 0; i < v.records.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        const PSDLayerStruct& r = v.records[i];
        EXPECT_EQ(r.id, want[i].id);
        EXPECT_EQ(r.name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(r.sourceKind, want[i].sourceKind);
        EXPECT_EQ(r.sectionType, want[i].section);
        EXPECT_EQ(r.flags, want[i].flags);
    }
    // Divider and folder: empty transparency and colour channels; the folder's restriction and mode.
    for (std::size_t i : {1u, 4u})
        EXPECT_EQ(ids(v.records[i]), (std::vector<short>{-1, 0, 1, 2}));
    // The record keeps the pass-through mode itself; how it is split between the blend key and the
    // section item is left to the writer and tested in RecordFieldsAsWritten.
    EXPECT_EQ(v.records[4].blendMode, int(LayerCombiner::PassThrough));
    EXPECT_EQ(v.records[4].blendRestrictions, std::set<unsigned>{0});
    // Invert: no pixels, only the empty channels that readers want of every record.
    EXPECT_EQ(v.records[5].adjustmentKey, code("nvrt"));
    EXPECT_EQ(ids(v.records[5]), (std::vector<short>{-1, 0, 1, 2}));
    for (const ChannelStruct& c : v.records[5].channels)
        EXPECT_FALSE(c.data);
    EXPECT_EQ(v.selected, (std::set<unsigned>{5, 9}));
}

// The record writers over one list of records, as the file structure holds them.
struct Written
{
    // `bytes` is the layer and mask section as written, while `file` is the reading of a whole
    // file built around it.
    QByteArray bytes;
    SavedFile file;
};

// Writes the records through a structure with the given depth, version and colour space, and
// parses the result. The fields must be set before WriteLayerAndMaskInfo, because they decide the
// width of lengths, the place of the records and whether colours are inverted.
Written writeRecords(std::vector<PSDLayerStruct> records, unsigned short depth = 8, int version = 1,
                     ColorSpace space = ColorSpaceRGB)
{
    Written out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, static_cast<unsigned short>(version));
    psd.depth = depth;
    psd.colorSpace = space;
    psd.layers = std::move(records);
    psd.WriteLayerAndMaskInfo();
    // A minimal file around the section for the test reading.
    QByteArray file = QByteArray("8BPS") + QByteArray::fromHex(version == 2 ? "0002" : "0001") + QByteArray(6, '\0');
    file += QByteArray::fromHex("0003" "00000001" "00000001") + QByteArray::fromHex(depth == 8 ? "0008" : depth == 16 ? "0010" : "0020");
    file += QByteArray::fromHex("0003" "00000000" "00000000") + out.bytes + QByteArray::fromHex("0000");
    out.file = parseSaved(file);
    return out;
}

// The smallest record the tests start from: an ordinary layer with one transparency channel that
// has no data and an empty rectangle.
PSDLayerStruct emptyRecord(const QString& name)
{
    PSDLayerStruct r;
    r.name = name;
    r.sourceKind = code("layr");
    r.channels.push_back({-1, Alpha, 0, {}});
    return r;
}

TEST(PsdSaveLayersTest, RecordFieldsAsWritten)
{
    struct Case
    {
        const char* name;
        std::function<void(PSDLayerStruct&)> set;
        std::function<void(const SavedRecord&)> check;
    };
    // Some values worth tracing: an opacity of 0.5 is 127.5 of 255 and is cut to 127, not rounded.
    // The lock bits 5 and 2 are stored as they are, but 16 turns the item into 0x80000000 and the
    // 1 beside it is dropped.
    const Case cases[] = {
        {"3-byte name", [](PSDLayerStruct& r) { r.name = "abc"; },
         [](const SavedRecord& s) {
             // The name is stored with a length byte and padded to a multiple of four: 1 + 3 = 4
             // fits, 1 + 4 = 5 becomes 8, and an empty name still takes 4.
             EXPECT_EQ(s.nameBytes, 4);
             EXPECT_EQ(s.name, QByteArray("abc"));
         }},
        {"4-byte name", [](PSDLayerStruct& r) { r.name = "abcd"; }, [](const SavedRecord& s) { EXPECT_EQ(s.nameBytes, 8); }},
        {"empty name", [](PSDLayerStruct& r) { r.name.clear(); },
         [](const SavedRecord& s) {
             EXPECT_EQ(s.nameBytes, 4);
             // An empty name still writes the item, holding just the count 0.
             EXPECT_EQ(s.item("luni"), QByteArray(4, '\0'));
         }},
        {"5-unit luni", [](PSDLayerStruct& r) { r.name = QString::fromUtf8("h\xc3\xa9llo"); },
         [](const SavedRecord& s) {
             // Five UTF-16 units after the four-byte count make 14 bytes, so two zeros fill the
             // item up to 16. The count is in units and leaves the padding out.
             EXPECT_EQ(s.item("luni"), QByteArray::fromHex("00000005") + utf16(QString::fromUtf8("h\xc3\xa9llo")) + QByteArray(2, '\0'));
         }},
        {"opacity half", [](PSDLayerStruct& r) { r.opacity = 0.5f; }, [](const SavedRecord& s) { EXPECT_EQ(s.opacity, 127); }},
        {"opacity full", [](PSDLayerStruct&) {}, [](const SavedRecord& s) { EXPECT_EQ(s.opacity, 255); }},
        {"locks 5", [](PSDLayerStruct& r) { r.locks = 5; }, [](const SavedRecord& s) { EXPECT_EQ(s.itemLong("lspf"), 5u); }},
        {"locks 2", [](PSDLayerStruct& r) { r.locks = 2; }, [](const SavedRecord& s) { EXPECT_EQ(s.itemLong("lspf"), 2u); }},
        {"locks 16", [](PSDLayerStruct& r) { r.locks = 16 | 1; },
         [](const SavedRecord& s) { EXPECT_EQ(s.itemLong("lspf"), 0x80000000u); }},
        {"pass-through folder",
         [](PSDLayerStruct& r) {
             r.blendMode = LayerCombiner::PassThrough;
             r.sectionType = 2;
         },
         [](const SavedRecord& s) {
             // Pass-through is a mode of folders only, so the record's own key falls back to
             // "norm" and the real mode stands in the section item. The divider case below has no
             // mode there, just the type.
             EXPECT_EQ(s.blendKey, QByteArray("norm"));
             EXPECT_EQ(s.item("lsct"), QByteArray::fromHex("00000002") + "8BIMpass");
         }},
        {"divider", [](PSDLayerStruct& r) { r.sectionType = 3; },
         [](const SavedRecord& s) { EXPECT_EQ(s.item("lsct"), QByteArray::fromHex("00000003")); }},
        {"screen", [](PSDLayerStruct& r) { r.blendMode = LayerCombiner::Screen; },
         [](const SavedRecord& s) { EXPECT_EQ(s.blendKey, QByteArray("scrn")); }},
        {"invert and restrictions",
         [](PSDLayerStruct& r) {
             // The invert item has a key and no body. The restrictions are written in ascending
             // order, 0 and then 2, as four bytes each.
             r.adjustmentKey = code("nvrt");
             r.blendRestrictions = {2, 0};
         },
         [](const SavedRecord& s) {
             EXPECT_TRUE(s.hasItem("nvrt"));
             EXPECT_TRUE(s.item("nvrt").isEmpty());
             EXPECT_EQ(s.item("brst"), QByteArray::fromHex("0000000000000002"));
         }},
        {"mask data",
         [](PSDLayerStruct& r) {
             // The rectangle is given as left, top, right, bottom but stored as top, left, bottom,
             // right: 2, 1, 5, 3. Then come the default colour, the flags and two bytes of
             // padding, 20 bytes in all.
             r.maskRect = {1, 2, 3, 5};
             r.maskDefaultColor = 255;
             r.maskFlags = 3;
         },
         [](const SavedRecord& s) { EXPECT_EQ(s.maskData, QByteArray::fromHex("00000002000000010000000500000003ff030000")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PSDLayerStruct r = emptyRecord("layer");
        // The id is set before the case runs, so each case also shows that its change leaves the
        // id item, the source kind and the lengths in order.
        r.id = 7;
        k.set(r);
        const Written w = writeRecords({r});
        ASSERT_EQ(w.file.layerInfo.records.size(), 1u);
        const SavedRecord& s = w.file.layerInfo.records[0];
        k.check(s);
        // The items' order, and the extra length over mask, ranges, name and items.
        std::vector<QByteArray> keys;
        int itemBytes = 0;
        for (const auto& [key, data] : s.items) {
            keys.push_back(key);
            // An item costs 12 bytes beside its data: signature, key and length. The data size
            // must be the padded one, or the sum would miss the stored extra length.
            itemBytes += 12 + data.size();
        }
        EXPECT_EQ(keys.front(), QByteArray("luni"));
        EXPECT_EQ(s.itemLong("lyid"), 7u);
        EXPECT_EQ(s.item("lnsr"), QByteArray("layr"));
        // The two fours are the length fields of the mask data and the blending ranges, which are
        // there even when no mask data follows. A reader skips to the next record by this sum, so
        // a single uncounted byte would misplace all that comes after.
        EXPECT_EQ(s.extraLength, quint32(4 + s.maskData.size() + 4 + s.ranges.size() + s.nameBytes + itemBytes));
        // The ranges have a fixed size: 40 bytes for this record too, although it has one channel.
        EXPECT_EQ(s.ranges.size(), 40);
        // An empty channel: the compression word alone.
        EXPECT_EQ(s.channels.at(0).length, 2u);
        EXPECT_EQ(s.channels.at(0).data, QByteArray(2, '\0'));
    }
}

// Looks at the items that follow "lspf", which are the ones a shapes layer adds: its fill, its
// stroke and its paths, in that order.
TEST(PsdSaveLayersTest, ShapeItemsOfAShapesRecord)
{
    using Params = ShapesLayer::sDataHolder::sParamsFill;
    struct Case
    {
        const char* name;
        unsigned kind;
        bool data;
        std::function<void(Params&)> set;
        std::vector<QByteArray> items; // after "lspf"
        int paths = 0;                 // closed squares in the shapes
    };
    // The stroke item is left out only when penMode is 1 and the rest of the pen is at its
    // defaults; a changed width or colour brings it back, and so does leaving penMode at its
    // default. The fill item is written even for fillMode 0. The path item needs at least one
    // path. Both the record kind "shap" and the data are needed for any of them.
    const Case cases[] = {
        {"solid fill and the default pen", code("shap"), true, [](Params& p) { p.penMode = 1; }, {"SoCo"}},
        {"no fill still writes its colour", code("shap"), true,
         [](Params& p) {
             p.penMode = 1;
             p.fillMode = 0;
         },
         {"SoCo"}},
        {"gradient fill", code("shap"), true,
         [](Params& p) {
             p.penMode = 1;
             p.fillMode = 2;
         },
         {"GdFl"}},
        {"no stroke", code("shap"), true, [](Params&) {}, {"SoCo", "vstk"}},
        {"a wider pen", code("shap"), true,
         [](Params& p) {
             p.penMode = 1;
             p.penWidth = 2;
         },
         {"SoCo", "vstk"}},
        {"a red pen", code("shap"), true,
         [](Params& p) {
             p.penMode = 1;
             p.penColor = QColor(Qt::red);
         },
         {"SoCo", "vstk"}},
        {"a dashed, round, half-transparent pen", code("shap"), true,
         [](Params& p) {
             // As numbers these equal Qt's DashLine, RoundCap and RoundJoin.
             p.penMode = 1;
             p.penStyle = 2;
             p.capStyle = 0x20;
             p.joinStyle = 0x80;
             p.penOpacity = 50;
         },
         {"SoCo", "vstk"}},
        {"one path", code("shap"), true, [](Params& p) { p.penMode = 1; }, {"SoCo", "vmsk"}, 1},
        {"two paths and a stroke", code("shap"), true, [](Params&) {}, {"SoCo", "vstk", "vmsk"}, 2},
        {"an empty path list writes no mask", code("shap"), true, [](Params& p) { p.penMode = 1; }, {"SoCo"}, 0},
        {"a shapes record without its data", code("shap"), false, [](Params&) {}, {}},
        {"pixels of a shapes layer", code("layr"), true, [](Params&) {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PSDLayerStruct r = emptyRecord("shape");
        r.sourceKind = k.kind;
        if (k.data) {
            // Without this the record has no shape data, and the writer must then add no shape
            // items instead of reaching for it.
            r.shapeData = SharedPtr<ShapesLayer::sDataHolder>(new ShapesLayer::sDataHolder);
            k.set(r.shapeData->params);
            for (int i = 0; i < k.paths; ++i) {
                // A square of side 5 with its corner at (0, 0) for the first path and (10, 10) for
                // the second. Each side is a curve whose control points lie on its end point,
                // which makes it straight, and the fourth curve returns to the start, so the path
                // is closed with four knots.
                Shapes::PathHolder path(new Shape_Elements);
                Shape_Elements& e = *path.exclusiveData();
                const double at = 10.0 * i;
                e.moveTo(at, at);
                for (const auto& [x, y] : {std::pair<double, double>{at + 5, at}, {at + 5, at + 5}, {at, at + 5},
                                           {at, at}})
                    e.cubicTo({x, y}, {x, y}, {x, y});
                r.shapeData->shapes.exclusiveData()->shapes.push_back(path);
            }
        }
        const Written w = writeRecords({r});
        ASSERT_EQ(w.file.layerInfo.records.size(), 1u);
        const SavedRecord& s = w.file.layerInfo.records[0];
        std::vector<QByteArray> keys;
        bool after = false;
        int itemBytes = 0;
        for (const auto& [key, data] : s.items) {
            if (after)
                keys.push_back(key);
            // Set after the key was tested for storing, so "lspf" itself stays out of the list.
            after = after || key == "lspf";
            itemBytes += 12 + data.size();
        }
        EXPECT_EQ(keys, k.items);
        EXPECT_EQ(s.extraLength, quint32(4 + s.maskData.size() + 4 + s.ranges.size() + s.nameBytes + itemBytes));
        // Each body is what its writer gives: a version 16 and a descriptor of the right class.
        if (k.paths) {
            // Version 3, the two fill-rule records, then per square a length record and four
            // knots; padded to four bytes.
            const int records = 2 + 5 * k.paths;
            const QByteArray mask = s.item("vmsk");
            // One path gives 7 records of 26 bytes: 8 + 182 = 190, padded to 192. Two give 12
            // records: 8 + 312 = 320, which needs no padding.
            EXPECT_EQ(mask.size(), (8 + 26 * records + 3) / 4 * 4);
            EXPECT_EQ(mask.left(8), QByteArray::fromHex("0000000300000000"));
        }
        for (const QByteArray& key : k.items) {
            // The path item is made of fixed records and has no descriptor to check.
            if (key == "vmsk")
                continue;
            const QByteArray body = s.item(key);
            EXPECT_EQ(body.left(4), QByteArray::fromHex("00000010")) << key.constData();
            // The class name tells the two kinds of body apart: the stroke has its own, the fills
            // use "null".
            EXPECT_TRUE(body.contains(key == "vstk" ? QByteArray("strokeStyle") : QByteArray("null"))) << key.constData();
        }
    }
}

TEST(PsdSaveLayersTest, LayerInfoIsPaddedToFourBytes)
{
    // One row of distinct samples: PackBits stores them as literals, one byte more each width.
    bool met1021 = false;
    // 915 bytes of records and channel data besides the samples: widths 103 to 110 meet every
    // remainder, and 106 makes 1021.
    for (int w = 103; w <= 110; ++w) {
        PSDLayerStruct r = emptyRecord("pad");
        r.rect = {0, 0, w, 1};
        // One row as wide as the case. 37 is odd, so x * 37 + 1 takes no value twice in fewer than
        // 256 steps, and PackBits finds no run to shorten.
        SharedPtr<DataChannel> row(new DataChannel({w, 1}, TypeU8));
        std::vector<unsigned char> v(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            v[std::size_t(x)] = static_cast<unsigned char>(x * 37 + 1);
        setData(*row.exclusiveData(), {0, 0, w, 1}, v.data(), unsigned(w));
        r.channels[0].data = row;
        r.name = QString(250, QLatin1Char('n'));
        const Written out = writeRecords({r});
        const SavedFile& f = out.file;
        // The length without padding, added up from the parts as read, so that the stored length
        // is checked against something independent of it.
        const quint64 unpadded = quint64(f.layerInfo.structBytes) + f.layerInfo.dataBytes;
        // The sums run from 915 + 103 = 1018 to 1025: 1018 becomes 1020, 1020 stays as it is and
        // 1021 becomes 1024.
        EXPECT_EQ(f.layerInfoLength, (unpadded + 3) / 4 * 4);
        // The padding bytes are zeros.
        const int end = 4 + 4 + int(unpadded);
        // The unpadded part starts after two length fields of 4 bytes, that of the whole section
        // and that of the layer info.
        EXPECT_EQ(out.bytes.mid(end, int(f.layerInfoLength - unpadded)), QByteArray(int(f.layerInfoLength - unpadded), '\0'));
        if (unpadded == 1021) {
            met1021 = true;
            EXPECT_EQ(f.layerInfoLength, 1024u);
        }
        // Compression word 2, row length 2, one control byte and the samples. A literal can hold
        // 128 of them, so one control byte is enough for these widths.
        EXPECT_EQ(f.layerInfo.records.at(0).channels.at(0).length, quint64(2 + 2 + 1 + w));
    }
    // Guards the arithmetic above: if the size of a record changes, the widths may no longer meet
    // 1021, and the test then fails instead of passing without that case.
    EXPECT_TRUE(met1021);
}

// Where the records go and how samples are stored for each depth. At 8 bits they stand in the
// layer info; deeper ones go into an additional block with its own key, and the layer info stays
// empty.
TEST(PsdSaveLayersTest, DeepDocumentsAndInks)
{
    struct Case
    {
        const char* name;
        unsigned short depth;
        int version;
        ColorSpace space;
        QByteArray key;
        QByteArray colour; // channel 0 as stored, compression word included
        QByteArray alpha;
    };
    const QByteArray row16 = QByteArray::fromHex("0000" "1234");
    // In the 8-bit data 0001 is PackBits, 0003 the packed row length, 01 a literal of two samples,
    // and then the samples. The colours 00 12 are stored inverted for inks, as FF ED, while the
    // alpha 00 FF is not. Version 2 writes the row length in four bytes. The deep cases leave both
    // fields empty because they are unpacked further down.
    const Case cases[] = {
        {"8-bit", 8, 1, ColorSpaceRGB, {}, QByteArray::fromHex("0001" "0003" "01" "0012"), QByteArray::fromHex("0001" "0003" "01" "00ff")},
        {"8-bit cmyk", 8, 1, ColorSpaceCMYK, {}, QByteArray::fromHex("0001" "0003" "01" "ffed"), QByteArray::fromHex("0001" "0003" "01" "00ff")},
        {"8-bit cmyk psb", 8, 2, ColorSpaceCMYK, {}, QByteArray::fromHex("0001" "00000003" "01" "ffed"), QByteArray::fromHex("0001" "00000003" "01" "00ff")},
        {"16-bit", 16, 1, ColorSpaceRGB, "Lr16", {}, {}},
        {"16-bit cmyk psb", 16, 2, ColorSpaceCMYK, "Lr16", {}, {}},
        {"32-bit", 32, 1, ColorSpaceRGB, "Lr32", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ChannelType type = k.depth == 8 ? TypeU8 : k.depth == 16 ? TypeU16 : TypeF32;
        PSDLayerStruct r;
        r.rect = {0, 0, 2, 1};
        const PixelPlane plane = makePlane(ChannelSet::standardChannels(k.space, true), type, 2, 1,
                                           [](int x, int, Channel id) -> unsigned short {
                                               // Two pixels: the first has zero alpha and colour,
                                               // the second full alpha and 0x1212, which is 0x12 at
                                               // 8 bits.
                                               return id == Alpha ? (x ? 65535 : 0) : (x ? 0x1212 : 0);
                                           });
        r.channels.push_back({-1, Alpha, 0, SharedPtr<DataChannel>(new DataChannel(*plane.channelReadOnly(Alpha)))});
        // The first colour channel of the space stands for the others; it gets the file id 0.
        const Channel first = *plane.channelSet(FilterColor).begin();
        r.channels.push_back({0, first, 0, SharedPtr<DataChannel>(new DataChannel(*plane.channelReadOnly(first)))});
        const Written w = writeRecords({r}, k.depth, k.version, k.space);
        const SavedFile& f = w.file;
        if (k.key.isEmpty()) {
            EXPECT_TRUE(f.additional.empty());
            ASSERT_EQ(f.layerInfo.records.size(), 1u);
            EXPECT_EQ(f.layerInfo.records[0].channels[0].data, k.alpha);
            EXPECT_EQ(f.layerInfo.records[0].channels[1].data, k.colour);
            continue;
        }
        // An empty layer info must still have its length field, or the blocks after it would not
        // be found.
        EXPECT_EQ(f.layerInfoLength, 0u);
        ASSERT_EQ(f.additional.size(), 1u);
        EXPECT_EQ(f.additional[0].first, k.key);
        EXPECT_EQ(f.additional[0].second.size() % 4, 0);
        ASSERT_EQ(f.deepRecords.records.size(), 1u);
        // Zip with prediction: the colour row inverted for inks, the alpha as it is.
        const SavedRecord& s = f.deepRecords.records[0];
        for (int c = 0; c < 2; ++c) {
            const QByteArray& data = s.channels[std::size_t(c)].data;
            EXPECT_EQ(data.left(2), QByteArray::fromHex("0003"));
            // For 32 bits only the compression word is checked; the unpacking below is for two
            // 16-bit samples.
            if (k.depth != 16)
                continue;
            const QByteArray delta = unzlib(data.mid(2), 4);
            const quint16 a = quint16(quint8(delta[0]) << 8 | quint8(delta[1]));
            // Prediction stores the first sample and then the difference to the one before, modulo
            // 65536, so the sum has to wrap as well. For inks the samples are FFFF and EDED, the
            // difference is EDEE, and FFFF + EDEE comes back to EDED in 16 bits.
            const quint16 b = quint16(a + (quint8(delta[2]) << 8 | quint8(delta[3])));
            // Channel 0 is the alpha and is never inverted, whatever the colour space.
            const bool ink = c == 1 && k.space == ColorSpaceCMYK;
            const quint16 stored0 = c == 0 ? 0 : ink ? 65535 : 0;
            const quint16 stored1 = c == 0 ? 65535 : ink ? quint16(65535 - 0x1212) : 0x1212;
            EXPECT_EQ(a, stored0) << c;
            EXPECT_EQ(b, stored1) << c;
        }
        (void)row16;
    }
}

}  // namespace PsdSaveLayersTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
