// Layer records and their channel data read from files laid out by the test writer: the fields
// of a record, the items it carries, "Lr16" blocks, and the bounds a hostile section meets.
#include "datastorage/channel/DataChannel.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdLayerRecordsTestFile {

// The geometry's, not the codecs' namespace of that name.
namespace Detail = Nurvo::Detail;

using namespace DataStorage;
using namespace Nurvo::Test::Psd;

// Builds small PSD files in memory, has PsdFileStruct read them and compares the parsed layer
// records with expected values. The data runs from a LayerRecord through layerInfo and
// layerSection into a File made here, which Records turns into bytes and reads section by section
// up to the layers. The document is 2 x 1, so its merged image takes one row per channel and the
// layer section is what varies. Tests start from rgbRecord and change a few fields, so a failure
// points at those fields. Malformed sections are expected to throw from the Records constructor.
File withLayers(const QByteArray& section, int version = 1, unsigned short mode = 3, unsigned short channels = 3,
                unsigned short depth = 8)
{
    File f;
    f.version = version;
    f.mode = mode;
    f.channels = channels;
    f.depth = depth;
    f.width = 2;
    f.height = 1;
    f.layerSection = section;
    for (int c = 0; c < channels; ++c)
        f.rows.push_back(depth == 16 ? row16({1, 2}) : row8({1, 2}));
    return f;
}

// A structure that has read every section of `f` and its layer records.
struct Records
{
    // Member order matters here: the buffer points at bytes and psd at the buffer, and members are
    // constructed in the order they are declared. The comma expression opens the buffer before
    // PsdFileStruct receives it. Errors thrown by the reading steps leave through this
    // constructor, which the damage test relies on.
    explicit Records(const File& f, std::set<quint32> selected = {})
        : bytes(fileBytes(f))
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadOnly), &buffer), f.version)
    {
        psd.ReadFileHeader();
        // The PSD header is 26 bytes long, so the colour mode section starts there. Each later
        // section starts at the end recorded by the one before it, so these calls cannot be
        // reordered.
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.colorModeDataEnd, root);
        // Set after the resources are read and before ReadLayers, so that the test's own set is in
        // force when the layers get their ids. An empty set stands for a file without an active
        // set.
        psd.selectedLayerIds = std::move(selected);
        psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
        psd.ReadLayers();
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
    PContainerNode root;
};

// Goes through FormatText, so the expected text is produced by the same function the other tests
// use and is not compared as a bare literal.
QString damagedText()
{
    return FormatText("Damaged file!");
}

// Makes a record with one stored channel per id, each a single row of two samples to match the
// right edge of 2. Id -1 is transparency and 0, 1, 2 are the colours. Leaving out -1 is how tests
// ask for a background layer.
LayerRecord rgbRecord(std::vector<short> ids = {-1, 0, 1, 2})
{
    LayerRecord r;
    r.right = 2;
    for (short id : ids)
        r.channels.push_back({id, storedChannel({row8({10, 20})})});
    return r;
}

// Each int becomes one byte. Eight bytes make one set of ranges: the first eight are the grey
// ranges and later groups of eight belong to the channels.
QByteArray ranges(std::vector<int> bytes)
{
    return row8(bytes);
}

// Copies the ranges into ints so that they compare with a plain vector of ints and a mismatch
// prints as numbers.
std::vector<int> gray(const PSDLayerStruct& l)
{
    return {l.grayBlendRanges.begin(), l.grayBlendRanges.end()};
}

// Each case is one record in a file of its own, with a check that looks at the parsed layer. Most
// cases change one thing in the default record, and the first case pins down what the unchanged
// record gives.
TEST(PsdLayerRecords, RecordFieldsAndItems)
{
    const QString background = QCoreApplication::translate("Document", "Background");
    // The block lengths are built up in steps: 8 grey bytes, then four groups of 8 for 40, then
    // one more group for 48. The last group has values of its own, so the checks can tell that the
    // final group was read from the right place.
    std::vector<int> eight(8, 7);
    std::vector<int> forty = eight;
    for (int i = 0; i < 4; ++i)
        forty.insert(forty.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<int> fortyEight = forty;
    fortyEight.insert(fortyEight.end(), {9, 9, 9, 9, 9, 9, 9, 9});
    // The first four values fall from 200 to 10. Working from the end, 50 is lowered to 10, then
    // 100 and 200 as well, giving 10, 10, 10, 10; the second four are already in order. The 12
    // bytes that follow are expected to leave the first channel's ranges at their defaults.
    std::vector<int> twenty = {200, 100, 50, 10, 0, 0, 255, 255};
    twenty.insert(twenty.end(), 12, 3);

    // The change is applied to a fresh record that is returned by value, so no case can affect
    // another.
    const auto with = [](std::function<void(LayerRecord&)> change) {
        LayerRecord r = rgbRecord();
        change(r);
        return r;
    };
    const struct
    {
        const char* what;
        LayerRecord record;
        std::function<void(const PSDLayerStruct&)> check;
    } cases[] = {
        {"transparency: a layer", rgbRecord(),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(l.name, "Layer");
             EXPECT_EQ(l.locks, 0u);
             EXPECT_EQ(l.state, unsigned(PSDLayerStruct::StateVisible));
         }},
        {"no transparency: the background", with([](LayerRecord& r) {
             // The first channel is the transparency one. Without it and without a name, the layer
             // is expected to take the translated background name and locks of 5; the next case
             // shows that a stored name is kept while the locks still apply.
             r.channels.erase(r.channels.begin());
             r.name.clear();
         }),
         [&](const PSDLayerStruct& l) {
             EXPECT_EQ(l.name, background);
             EXPECT_EQ(l.locks, 5u);
         }},
        {"no transparency, a stored name", rgbRecord({0, 1, 2}),
         [&](const PSDLayerStruct& l) {
             EXPECT_EQ(l.name, "Layer");
             EXPECT_EQ(l.locks, 5u);
         }},
        {"a background named by luni", with([](LayerRecord& r) {
             r.channels.erase(r.channels.begin());
             // A luni item holds a character count and then UTF-16 text: 4 bytes for the count 3,
             // 6 for the text and 2 of padding, 12 in all. The record still carries its ordinary
             // name, so the check also shows that luni replaces it.
             r.items = recordItem("luni", longs({3}) + utf16("Sky") + QByteArray(2, '\0'));
         }),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(l.name, "Sky");
             EXPECT_EQ(l.locks, 5u);
         }},
        {"ranges of 40", with([&](LayerRecord& r) { r.ranges = ranges(forty); }),
         [](const PSDLayerStruct& l) {
             // The size is asserted before indexing, because 40 bytes are 8 grey ones plus 4 x 8,
             // and index 3 is the last group.
             ASSERT_EQ(l.channelBlendRanges.size(), 4u);
             EXPECT_EQ(l.channelBlendRanges[3], (BlendingRanges{1, 2, 3, 4, 5, 6, 7, 8}));
         }},
        {"ranges of 48", with([&](LayerRecord& r) { r.ranges = ranges(fortyEight); }),
         [](const PSDLayerStruct& l) {
             ASSERT_EQ(l.channelBlendRanges.size(), 5u);
             EXPECT_EQ(l.channelBlendRanges[4], (BlendingRanges{9, 9, 9, 9, 9, 9, 9, 9}));
         }},
        {"ranges of 20, ordered from the end", with([&](LayerRecord& r) { r.ranges = ranges(twenty); }),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(gray(l), (std::vector<int>{10, 10, 10, 10, 0, 0, 255, 255}));
             EXPECT_EQ(l.channelBlendRanges[0], PSDLayerStruct::DefaultRanges());
         }},
        {"a 4-character name", with([](LayerRecord& r) { r.name = "Four"; }),
         [](const PSDLayerStruct& l) { EXPECT_EQ(l.name, "Four"); }},
        {"lsct of 16 then luni", with([](LayerRecord& r) {
             // The long form of lsct is 16 bytes: a type, a signature with a blend key, and one
             // more value. The luni behind it shows that reading resumes at the end of the item
             // and not after the part that was understood.
             r.items = recordItem("lsct", longs({1}) + "8BIMdiv " + longs({0})) +
                       recordItem("luni", longs({1}) + utf16("g") + QByteArray(2, '\0'));
         }),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(l.sectionType, 1u);
             EXPECT_EQ(l.blendMode, 2);
             EXPECT_EQ(l.name, "g");
         }},
        {"lsct of 12 sets the mode", with([](LayerRecord& r) { r.items = recordItem("lsct", longs({3}) + "8BIMpass"); }),
         [](const PSDLayerStruct& l) {
             // The 12-byte form stops after the blend key, which must still replace the mode of
             // the record itself.
             EXPECT_EQ(l.sectionType, 3u);
             EXPECT_EQ(l.blendMode, 1);
         }},
        {"lspf everything", with([](LayerRecord& r) { r.items = recordItem("lspf", longs({0x80000000u})); }),
         [](const PSDLayerStruct& l) { EXPECT_EQ(l.locks, 16u); }},
        {"lspf 5", with([](LayerRecord& r) { r.items = recordItem("lspf", longs({5})); }),
         [](const PSDLayerStruct& l) { EXPECT_EQ(l.locks, 5u); }},
        {"blend key, opacity, flags", with([](LayerRecord& r) {
             // An opacity of 51 out of 255 is 0.2. In the record's flags bit 0 protects
             // transparency and bit 1 hides the layer, so 1 | 2 gives locks of 4 and a state
             // without StateVisible.
             r.blendKey = "mul ";
             r.opacity = 51;
             r.flags = 1 | 2;
         }),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(l.blendMode, 11);
             EXPECT_FLOAT_EQ(l.opacity, 0.2f);
             EXPECT_EQ(l.locks, 4u);
             EXPECT_EQ(l.state, 0u);
         }},
        {"brst and an adjustment key", with([](LayerRecord& r) {
             // Two adjustment items follow each other, and the expected key 0x6E767274 is the four
             // characters "nvrt" as a big-endian number. The levl before it must not be what
             // remains.
             r.items = recordItem("brst", longs({0, 2})) + recordItem("levl", QByteArray(6, '\1')) +
                       recordItem("nvrt", {});
         }),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(l.blendRestrictions, (std::set<unsigned>{0, 2}));
             EXPECT_EQ(l.adjustmentKey, 0x6E767274u);
         }},
        {"mask data", with([](LayerRecord& r) {
             // The mask rectangle runs from -10 to 50 both ways, so its channel holds 60 rows of
             // 60. The layer is just 2 wide, which shows that channel -2 is sized by the mask
             // rectangle and not by the layer's.
             r.mask = maskData(-10, -10, 50, 50, 255, 2);
             r.channels.push_back({-2, storedChannel(std::vector<QByteArray>(60, QByteArray(60, '\x80')))});
         }),
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(l.maskRect, (Detail::RectT<int>(-10, -10, 50, 50)));
             EXPECT_EQ(l.maskDefaultColor, 255);
             EXPECT_EQ(l.state, unsigned(PSDLayerStruct::StateVisible | PSDLayerStruct::StateMaskDisabled));
             ASSERT_TRUE(l.channels.back().data);
             EXPECT_EQ(l.channels.back().data->size(), (Detail::SizeT<int>{60, 60}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Records r(withLayers(layerSection(layerInfo({c.record}))));
        // An assertion here ends the whole test, since a check would otherwise index an empty
        // vector. One that fails inside a check returns from that lambda alone, and the next case
        // still runs.
        ASSERT_EQ(r.psd.layers.size(), 1u);
        c.check(r.psd.layers[0]);
    }
}

TEST(PsdLayerRecords, CountsIdsAndChannels)
{
    // A negative count, ids in file order without an active set, and by "lyid" with one.
    std::vector<LayerRecord> three(3, rgbRecord());
    // Gives the records the ids 40, 41 and 42, which cannot be confused with their positions 0, 1
    // and 2.
    for (int i = 0; i < 3; ++i)
        three[std::size_t(i)].items = recordItem("lyid", longs({quint32(40 + i)}));
    {
        // A count of -3 still means three layers; in the format the sign says that the merged
        // image has transparency. With nothing selected, the stored ids are ignored and positions
        // are used.
        Records r(withLayers(layerSection(layerInfo(three, 1, -3))));
        ASSERT_EQ(r.psd.layers.size(), 3u);
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(r.psd.layers[i].id, i);
    }
    {
        Records r(withLayers(layerSection(layerInfo(three))), {41});
        ASSERT_EQ(r.psd.layers.size(), 3u);
        EXPECT_EQ(r.psd.layers[2].id, 42u);
    }
    // Channels decode at their rectangle's size, positioned by their declared lengths.
    LayerRecord placed = rgbRecord();
    // The edges give a 2 x 2 rectangle: 7 - 5 rows and -1 - (-3) columns. The left edge is x and
    // the top is y, hence the origin (-3, 5).
    placed.top = 5;
    placed.left = -3;
    placed.bottom = 7;
    placed.right = -1;
    // The channels use different compressions, so their stored lengths differ. A reader that
    // stepped by anything other than the declared length would start the next channel in the wrong
    // place.
    placed.channels = {{-1, storedChannel({row8({1, 2}), row8({3, 4})}, 1)},
                       {0, storedChannel({row8({5, 6}), row8({7, 8})}, 2)},
                       {1, storedChannel({row8({9, 10}), row8({11, 12})}, 3)},
                       {2, storedChannel({row8({13, 14}), row8({15, 16})})}};
    {
        Records r(withLayers(layerSection(layerInfo({placed}))));
        ASSERT_EQ(r.psd.layers.size(), 1u);
        const PSDLayerStruct& l = r.psd.layers[0];
        EXPECT_EQ(l.origin, (Detail::PointT<int>{-3, 5}));
        const std::vector<std::pair<Channel, std::vector<int>>> expected = {
            {Alpha, {1, 2, 3, 4}}, {Red, {5, 6, 7, 8}}, {Green, {9, 10, 11, 12}}, {Blue, {13, 14, 15, 16}}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(l.channels[i].channel, expected[i].first);
            ASSERT_TRUE(l.channels[i].data);
            std::vector<unsigned char> v(4);
            // The rectangle is in the channel's own coordinates, starting at 0, 0 wherever the
            // layer lies. The last argument is the row stride of the four-byte output.
            getData(*l.channels[i].data, {0, 0, 2, 2}, v.data(), 2);
            EXPECT_EQ(std::vector<int>(v.begin(), v.end()), expected[i].second) << i;
        }
    }
    // A Gray record's channel 1 is none of the document's.
    {
        LayerRecord g;
        // In a Gray document id 0 is Gray and id 1 has no counterpart. Its entry stays in the list
        // as Channel(0), so the positions of the other entries do not shift.
        g.channels = {{-1, storedChannel({row8({1})})}, {0, storedChannel({row8({2})})}, {1, storedChannel({row8({3})})}};
        Records r(withLayers(layerSection(layerInfo({g})), 1, 1, 1));
        ASSERT_EQ(r.psd.layers.size(), 1u);
        EXPECT_EQ(r.psd.layers[0].channels[1].channel, Gray);
        EXPECT_EQ(r.psd.layers[0].channels[2].channel, Channel(0));
    }
    // A foreign blend signature ends the records and keeps those before it.
    {
        std::vector<LayerRecord> records(3, rgbRecord());
        // The middle of three records is spoiled, so one layer is expected: the third is dropped
        // although it is well formed, because reading stops at the second.
        records[1].signature = "8BIX";
        Records r(withLayers(layerSection(layerInfo(records))));
        EXPECT_EQ(r.psd.layers.size(), 1u);
    }
    // Data too short for its rectangle is not decoded.
    {
        LayerRecord big = rgbRecord();
        // The rectangle claims 20000 x 20000, 400 million samples, while each channel stores two.
        // The layer itself is kept and its channel data stays null, so code using a channel has to
        // test the pointer.
        big.bottom = 20000;
        big.right = 20000;
        Records r(withLayers(layerSection(layerInfo({big}))));
        ASSERT_EQ(r.psd.layers.size(), 1u);
        EXPECT_FALSE(r.psd.layers[0].channels[0].data);
    }
}

// The ordinary layer info is left empty and the records sit in an "Lr16" block behind it. The
// header still says 8 bits, so the 16-bit depth of the channels has to come from the block.
TEST(PsdLayerRecords, LayersInAnLr16Block)
{
    // Version 2 files have wider length fields. The version is passed to every writer call below
    // so that all parts of the file agree on their widths.
    for (int version : {1, 2}) {
        LayerRecord r16 = rgbRecord();
        for (auto& c : r16.channels)
            c.second = storedChannel({row16({1000, 65535})}, 0, version, 16);
        std::vector<LayerRecord> two(2, r16);
        two[1].name = "Top";
        const QByteArray blocks = sectionItem("Lr16", layerInfo(two, version), version);
        Records r(withLayers(layerSection({}, version, blocks), version, 3, 3, 8));
        ASSERT_EQ(r.psd.layers.size(), 2u) << version;
        EXPECT_EQ(r.psd.layers[1].name, "Top");
        ASSERT_TRUE(r.psd.layers[1].channels[1].data);
    }
}

TEST(PsdLayerRecords, HostileSectionsFailAsDamage)
{
    // Unlike the helper of the same name above, this one returns the finished section, ready to be
    // put in a file.
    const auto with = [](std::function<void(LayerRecord&)> change) {
        LayerRecord r = rgbRecord();
        change(r);
        return layerSection(layerInfo({r}));
    };
    // The values are picked to break size arithmetic as well as bounds. A luni count of 0x40000000
    // means 0x80000000 bytes of text, too many for a signed 32-bit int. The last item declares
    // 0x1000 bytes and has none.
    std::vector<std::pair<const char*, QByteArray>> cases = {
        {"negative width", with([](LayerRecord& r) { r.right = -5; })},
        {"absurd height", with([](LayerRecord& r) {
             // Both edges fit in an int, but their difference is 4,000,000,000 and does not.
             r.top = -2000000000;
             r.bottom = 2000000000;
         })},
        {"negative mask", with([](LayerRecord& r) { r.mask = maskData(0, 10, 5, 0, 0, 0); })},
        {"channel beyond its section", with([](LayerRecord& r) { r.lengths = {4, 4, 4, 0x7FFFFFFF}; })},
        {"luni count beyond its item", with([](LayerRecord& r) { r.items = recordItem("luni", longs({0x40000000})); })},
        {"item beyond its record", with([](LayerRecord& r) { r.items = "8BIMluni" + longs({0x1000}); })},
    };
    // Tries lengths 1, 9 and 17. The rectangle, colour and flags of a mask take 16 + 1 + 1 = 18
    // bytes, so even the longest is one byte short.
    for (int length = 1; length <= 17; length += 8)
        cases.push_back({"short mask data", with([&](LayerRecord& r) { r.mask = QByteArray(length, '\0'); })});
    for (const auto& [what, section] : cases) {
        // The constructor is expected to throw, so reaching the next statement is the failure. An
        // exception of another type is not caught here and fails the test by itself.
        try {
            Records r(withLayers(section));
            ADD_FAILURE() << what << ": no error";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), damagedText()) << what;
        }
    }
}

}  // namespace PsdLayerRecordsTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
