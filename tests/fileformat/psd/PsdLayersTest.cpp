// Layered loading of files laid out by the test writer: the tree of groups, pixel and Invert
// layers, masks, blend channels, blend-if, locks and active layers.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/psd/PsdTestLoad.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdLayersTestFile {

// The geometry's, not the codecs' namespace of that name.
namespace Detail = Nurvo::Detail;

using Nurvo::Test::toolOutput;

using namespace DataStorage;
using namespace Nurvo::Test::Psd;

// Loads whole PSD files with layers and checks the resulting document: tree, names, offsets,
// masks, blending and active layers. Files come from two sources. Most are built in memory by
// layer, section and document and passed to load, whose Loaded result gives access to the top
// layers and the active ids. The last test has ImageMagick write files and compares each layer
// with ImageMagick's own extraction. Records are listed bottom to top, while the loaded lists run
// top first, so expected orders are the reverse of the input.
File document(std::vector<LayerRecord> records, quint32 width = 4, quint32 height = 2,
              std::vector<Resource> resources = {})
{
    File f;
    f.width = width;
    f.height = height;
    f.resources = std::move(resources);
    // With no records the layer section keeps its default, which is how a test gets a flat file.
    if (!records.empty())
        f.layerSection = layerSection(layerInfo(records));
    // Channels follow one another, each with all its rows. They are filled with 40, 41 and 42, so
    // a layer made from the merged image can be told from one made from layer records.
    for (int c = 0; c < 3; ++c)
        f.rows.insert(f.rows.end(), height, QByteArray(int(width), char(40 + c)));
    return f;
}

// The samples depend on the channel id: red, id 0, holds 10 and 20, green 11 and 21, and
// transparency, id -1, holds 9 and 19. Mixed-up channels therefore show in the values.
LayerRecord layer(const QByteArray& name, std::vector<short> ids = {-1, 0, 1, 2})
{
    LayerRecord r;
    r.right = 2;
    r.name = name;
    for (short id : ids)
        r.channels.push_back({id, storedChannel({row8({10 + id, 20 + id})})});
    return r;
}

// The type is that of the lsct item: 1 is an open folder, 2 a closed one and 3 the divider that
// marks the lower end of a group.
LayerRecord section(const QByteArray& name, quint32 type)
{
    // As written by other programs: an empty rectangle with its four empty channels.
    LayerRecord r = layer(name, {});
    r.right = 0;
    r.bottom = 0;
    for (short id : {-1, 0, 1, 2})
        r.channels.push_back({id, storedChannel({})});
    r.items = recordItem("lsct", longs({type}));
    return r;
}

// Keeps the order of the list, so comparing names also compares the stacking order.
std::vector<QString> names(const std::vector<shared_ptr<Layer>>& layers)
{
    std::vector<QString> out;
    for (const auto& l : layers)
        out.push_back(l->Name());
    return out;
}

// Returns null for a layer that is not a group. The pointer is borrowed from the shared one, so it
// is valid only while the loaded document lives.
const LayerGroup* asGroup(const shared_ptr<Layer>& l)
{
    return dynamic_cast<const LayerGroup*>(l.get());
}

// Because records run from the bottom up, a divider of type 3 opens a group and the folder record
// that comes later closes it and supplies its name.
TEST(PsdLayers, GroupsFromDividersAndFolders)
{
    {
        // The divider opens a group, A and B go into it, "folder" closes it and C lands above it.
        // The divider's own name must not appear anywhere.
        const Loaded l =
            load(document({section("</Layer group>", 3), layer("A"), layer("B"), section("folder", 1), layer("C")}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(names(l.top()), (std::vector<QString>{"C", "folder"}));
        ASSERT_TRUE(asGroup(l.top()[1]));
        EXPECT_EQ(names(asGroup(l.top()[1])->Children()), (std::vector<QString>{"B", "A"}));
    }
    {
        // Two dividers open two groups, the second inside the first. A was read between them and
        // so belongs to the outer group, B to the inner one. "inner" closes the group opened last
        // and "outer" the remaining one. Types 2 and 1 both work as the closing record.
        const Loaded l = load(document({section("", 3), layer("A"), section("", 3), layer("B"), section("inner", 2),
                                        section("outer", 1)}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(names(l.top()), std::vector<QString>{"outer"});
        const LayerGroup* outer = asGroup(l.top()[0]);
        ASSERT_TRUE(outer);
        EXPECT_EQ(names(outer->Children()), (std::vector<QString>{"inner", "A"}));
        EXPECT_EQ(names(asGroup(outer->Children()[0])->Children()), std::vector<QString>{"B"});
    }
    // Records ending inside a group keep it.
    {
        // No folder record follows, so the group has no name to check; what matters is that A is
        // still inside a group and is not lost.
        const Loaded l = load(document({section("", 3), layer("A")}));
        ASSERT_TRUE(l.ok);
        ASSERT_EQ(l.top().size(), 1u);
        EXPECT_EQ(names(asGroup(l.top()[0])->Children()), std::vector<QString>{"A"});
    }
    // A folder with no open group, and groups nested beyond the limit.
    std::vector<LayerRecord> deep(PsdFileStruct::kMaxGroupDepth + 1, section("", 3));
    // The first file closes a group that was not opened. The second opens one more than
    // kMaxGroupDepth allows. Both must fail as a whole and leave no snapshot behind, not a partly
    // built tree.
    for (const auto& records : {std::vector<LayerRecord>{layer("A"), section("f", 2)}, deep}) {
        const Loaded l = load(document(records));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error, FormatText("Damaged file!"));
        EXPECT_TRUE(l.snapshots.list.empty());
    }
}

// One file holds five differing layers, so the test also shows that the properties of one record
// do not leak into the next.
TEST(PsdLayers, KindsChannelsAndProperties)
{
    LayerRecord invert = layer("Invert");
    // The left edge is moved to 2, where the right edge already is, so the rectangle has no width.
    // The adjustment layer must still take its offset from it: x 2 and y 1.
    invert.top = 1;
    invert.left = 2;
    invert.items = recordItem("nvrt", {});
    LayerRecord levels = layer("Levels");
    levels.items = recordItem("levl", QByteArray(4, '\0'));
    LayerRecord background = layer("", {0, 1, 2});
    LayerRecord blendIf = layer("If");
    // The first four bytes are the ranges of this layer and the last four those of the layer
    // below. 0, 0, 255, 255 restricts nothing, so one half is expected to be an identity and the
    // other not.
    blendIf.ranges = row8({10, 20, 255, 255, 0, 0, 255, 255});
    LayerRecord restricted = layer("NoRed");
    // The item lists the channels kept out of blending, here 0 for red. The opacity byte 102 out
    // of 255 gives the 0.4 checked below.
    restricted.items = recordItem("brst", longs({0}));
    restricted.opacity = 102;
    restricted.blendKey = "scrn";
    const Loaded l = load(document({background, invert, levels, blendIf, restricted}));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.top().size(), 5u);
    // Top first.
    const Layer& noRed = *l.top()[0];
    // The remaining indices follow the reversed order of the list passed to document: the
    // background was the first record and is the last layer.
    const Layer& withIf = *l.top()[1];
    const Layer& lev = *l.top()[2];
    const Layer& inv = *l.top()[3];
    const Layer& bg = *l.top()[4];

    EXPECT_FALSE(noRed.BlendChannels().contains(Red));
    EXPECT_TRUE(noRed.BlendChannels().contains(Green));
    EXPECT_EQ(noRed.Combiner()->Mode(), LayerCombiner::Screen);
    EXPECT_FLOAT_EQ(noRed.Combiner()->Opacity(), 0.4f);
    // Ranges that restrict nothing must not produce a filter, so a null filter is the normal state
    // and callers have to expect it.
    EXPECT_FALSE(noRed.CombinerFilter());

    ASSERT_TRUE(withIf.CombinerFilter());
    EXPECT_EQ(withIf.CombinerFilter()->thisLayer, (LayerCombinerFilter::sParam{10, 20, 255, 255}));
    EXPECT_TRUE(withIf.CombinerFilter()->underlyingLayer.IsIdentity());

    // A levl item does not turn the record into an adjustment layer; it is loaded as a raster
    // layer with its stored pixels. Of these records only the nvrt one becomes an AdjustLayer.
    EXPECT_TRUE(dynamic_cast<const RasterLayer*>(&lev));
    const auto* adjust = dynamic_cast<const AdjustLayer*>(&inv);
    ASSERT_TRUE(adjust);
    EXPECT_TRUE(dynamic_cast<const Adjustment_Invert*>(adjust->GetAdjustment().get()));
    EXPECT_EQ(inv.Offset(), (Detail::PointT<int>{2, 1}));

    EXPECT_EQ(bg.Name(), QCoreApplication::translate("Document", "Background"));
    EXPECT_EQ(int(bg.Locks()), 5);
    const auto* raster = dynamic_cast<const RasterLayer*>(&bg);
    ASSERT_TRUE(raster);
    const PixelPlane& plane = *raster->Plane();
    // The background record has no transparency channel, yet its plane must have an opaque one of
    // 255. Red keeps the stored 10 and 20.
    std::vector<unsigned char> alpha(2), red(2);
    getData(*plane.channelReadOnly(Alpha), {0, 0, 2, 1}, alpha.data(), 2);
    getData(*plane.channelReadOnly(Red), {0, 0, 2, 1}, red.data(), 2);
    EXPECT_EQ(alpha, (std::vector<unsigned char>{255, 255}));
    EXPECT_EQ(red, (std::vector<unsigned char>{10, 20}));
}

TEST(PsdLayers, MasksOnTheDocument)
{
    // A 100 x 80 document with a mask at (-10, -10, 50, 50), its data 60 x 60 of 128.
    LayerRecord masked = layer("M");
    masked.mask = maskData(-10, -10, 50, 50, 255, 0);
    masked.channels.push_back({-2, storedChannel(std::vector<QByteArray>(60, QByteArray(60, char(128))), 1)});
    // The copy brings the 60 x 60 mask channel along. Its rectangle becomes 2 x 2, so the channel
    // data has to be replaced as well or the two would disagree.
    LayerRecord disabled = masked;
    disabled.name = "Off";
    disabled.mask = maskData(0, 0, 2, 2, 0, 2);
    disabled.channels.back().second = storedChannel({row8({1, 2}), row8({3, 4})});
    const Loaded l = load(document({masked, disabled}, 100, 80));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const Layer& m = *l.top()[1];
    ASSERT_TRUE(m.Mask());
    // The mask is stored at the size of the document and moved by its offset, while the file holds
    // just 60 x 60 samples.
    EXPECT_EQ(m.Mask()->size(), (Detail::SizeT<int>{100, 80}));
    EXPECT_EQ(m.MaskOffset(), (Detail::PointT<int>{-10, -10}));
    EXPECT_TRUE(m.BlendChannels().contains(Mask));
    std::vector<unsigned char> v(100 * 80);
    getData(*m.Mask(), {0, 0, 100, 80}, v.data(), 100);
    // Indices are in the mask's own coordinates with rows of 100. Index 59 * 100 + 59 is the last
    // stored sample. Index 60 is the first column past the data and 60 * 100 the first row past
    // it; both hold the mask's default colour 255.
    EXPECT_EQ(v[0], 128);
    EXPECT_EQ(v[59 * 100 + 59], 128);
    EXPECT_EQ(v[60], 255);
    EXPECT_EQ(v[60 * 100], 255);
    const Layer& off = *l.top()[0];
    ASSERT_TRUE(off.Mask());
    // A disabled mask is loaded and kept, and its state shows only in the missing blend channel.
    // Dropping the mask would lose data when the user enables it again.
    EXPECT_FALSE(off.BlendChannels().contains(Mask));
}

TEST(PsdLayers, ActiveLayersAndFlatFiles)
{
    // The stored ids are 7, 8 and 9, apart from the positions 0 to 2, so the test can tell which
    // of the two picked the active layer.
    std::vector<LayerRecord> three = {layer("a"), layer("b"), layer("c")};
    for (int i = 0; i < 3; ++i)
        three[std::size_t(i)].items = recordItem("lyid", longs({quint32(7 + i)}));
    // By the target index without resource 1069; by "lyid" with it, whatever the index.
    {
        // Index 2 counts from the bottom record, so it is "c", the topmost layer.
        const Loaded l = load(document(three, 4, 2, {{1024, word(2), {}}}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.active().size(), 1u);
        EXPECT_EQ(l.document().GetLayer(l.active()[0])->Name(), "c");
    }
    {
        // Resource 1069 holds a count of 1 and the id 8, which is "b". The index in 1024 still
        // says 2, so the two disagree on purpose and the id must win.
        const Loaded l = load(document(three, 4, 2, {{1024, word(2), {}}, {1069, word(1) + longs({8}), {}}}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.active().size(), 1u);
        EXPECT_EQ(l.document().GetLayer(l.active()[0])->Name(), "b");
    }
    // No records: one locked, active background from the merged image.
    {
        const Loaded l = load(document({}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.top().size(), 1u);
        EXPECT_EQ(l.top()[0]->Name(), QCoreApplication::translate("Document", "Background"));
        EXPECT_EQ(int(l.top()[0]->Locks()), 5);
        EXPECT_EQ(l.active(), std::vector<unsigned>{l.top()[0]->Id()});
        const PixelPlane& plane = *dynamic_cast<const RasterLayer&>(*l.top()[0]).Plane();
        std::vector<unsigned char> blue(4);
        // Blue is the third channel, filled with 40 + 2, which proves that the pixels come from
        // the merged image.
        getData(*plane.channelReadOnly(Blue), {0, 0, 4, 1}, blue.data(), 4);
        EXPECT_EQ(blue, std::vector<unsigned char>(4, 42));
    }
}

// The layer's colour channels (and alpha) interleaved, samples little-endian.
QByteArray samplesOf(const RasterLayer& layer, const std::vector<Channel>& ids, int bytes)
{
    const PixelPlane& plane = *layer.Plane();
    const int W = plane.width(), H = plane.height();
    std::vector<QByteArray> channels;
    for (Channel id : ids) {
        // The bytes start as zeros, so a channel the plane lacks adds zeros instead of shortening
        // the result, and the comparison fails at the right place.
        QByteArray raw(W * H * bytes, '\0');
        if (const DataChannel* c = plane.channelReadOnly(id))
            getData(*c, {0, 0, W, H}, raw.data(), unsigned(W * bytes));
        channels.push_back(raw);
    }
    QByteArray out;
    // Takes one sample from each channel for pixel 0, then for pixel 1, and so on. With three
    // 8-bit channels pixel 1 fills bytes 3 to 5, the layout of ImageMagick's raw formats.
    for (int i = 0; i < W * H; ++i)
        for (const QByteArray& c : channels)
            out.append(c.constData() + i * bytes, bytes);
    return out;
}

// Checks the loader against files written by another program, over several colour modes, depths,
// compressions and both containers.
TEST(PsdLayers, ImageMagickLayersLoadAsImageMagickExtractsThem)
{
    QTemporaryDir dir;
    const struct
    {
        const char* kind;
        QStringList options; // applied to every image
        const char* raw;     // ImageMagick's raw format of one layer
        std::vector<Channel> ids;
        int depth;
        const char* compression;
        const char* prefix;
    } cases[] = {
        {"rgb8", {"-depth", "8"}, "rgb", {Red, Green, Blue}, 8, "RLE", ""},
        {"rgba8", {"-depth", "8", "-alpha", "set", "-channel", "A", "-evaluate", "set", "60%", "+channel"}, "rgba",
         {Red, Green, Blue, Alpha}, 8, "Zip", ""},
        {"rgb16", {"-depth", "16"}, "rgb", {Red, Green, Blue}, 16, "None", "PSB:"},
        {"rgba16", {"-depth", "16", "-alpha", "set"}, "rgba", {Red, Green, Blue, Alpha}, 16, "RLE", ""},
        {"gray8", {"-colorspace", "Gray", "-depth", "8"}, "gray", {Gray}, 8, "RLE", "PSB:"},
        {"cmyk8", {"-colorspace", "CMYK", "-depth", "8"}, "cmyk", {Cyan, Magenta, Yellow, Black}, 8, "None", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString path = dir.filePath(QString(c.kind) + (QString(c.prefix).isEmpty() ? ".psd" : ".psb"));
        // Makes a 12 x 9 base image and two smaller layers with different sizes and offsets. The
        // label becomes the layer name. The options are repeated for every image because all of
        // them need the same depth and colour space. The fixed seed makes the plasma repeatable.
        const QStringList args = QStringList{"-seed", "3", "-size", "12x9", "plasma:"} + c.options +
               QStringList{"(", "-size", "5x4", "plasma:", "-repage", "+3+2", "-set", "label", "First"} + c.options +
               QStringList{")", "(", "-size", "6x3", "gradient:", "-repage", "+1+5", "-set", "label", "Second"} +
               c.options + QStringList{")", "-compress", c.compression, QString(c.prefix) + path};
        toolOutput(QStringLiteral("convert"), args);
        QProcess identify;
        // Prints one line per frame: name, width, height and offset. Frame 0 is the merged image
        // and frames 1 and 2 are the layers, hence three lines.
        identify.start("identify", {"-format", "%l|%w|%h|%X|%Y\n", path});
        ASSERT_TRUE(identify.waitForFinished(120000));
        const QList<QByteArray> frames = identify.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(frames.size(), 3);

        QFile file(path);
        FileFormatPSD format;
        snapshots_t snapshots;
        ASSERT_TRUE(format.LoadData(&file, snapshots, nullptr)) << format.lastError.toStdString();
        const auto& top = snapshots.list.at(0).document->RootGroup()->Children();
        ASSERT_EQ(top.size(), 2u);
        for (int k = 1; k <= 2; ++k) {
            const QList<QByteArray> f = frames[k].split('|');
            // ImageMagick numbers layers from the bottom and the loaded list runs from the top, so
            // frame 1 is top[1] and frame 2 is top[0].
            const auto* raster = dynamic_cast<const RasterLayer*>(top[std::size_t(2 - k)].get());
            ASSERT_TRUE(raster);
            EXPECT_EQ(raster->Name(), QString(f[0]));
            EXPECT_EQ(raster->Plane()->width(), f[1].toInt());
            EXPECT_EQ(raster->Plane()->height(), f[2].toInt());
            EXPECT_EQ(raster->Offset(), (Detail::PointT<int>{f[3].toInt(), f[4].toInt()}));
            const QByteArray expected = toolOutput(QStringLiteral("convert"), {QString("%1[%2]").arg(path).arg(k), "-depth", QString::number(c.depth),
                                              "-endian", "LSB", QString(c.raw) + ":-"});
            // Compared as hex text so that a mismatch prints readable bytes.
            EXPECT_EQ(samplesOf(*raster, c.ids, c.depth / 8).toHex(), expected.toHex()) << "layer " << k;
        }
    }
}

}  // namespace PsdLayersTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
