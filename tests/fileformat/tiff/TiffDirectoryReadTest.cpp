// Image directories loaded into the TIFF structure: the tag rules and refusals, the choice of
// the main directory, the embedded-image list, the standard container and the summary.

#include "fileformat/tiff/TiffFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "fileformat/core/FormatTypes.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QBuffer>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {
namespace TiffDirectoryReadTestFile {

// A directory container as the tag reader makes it: one node per tag, values as QVariants.
PContainerNode container(std::vector<std::pair<const char*, std::vector<QVariant>>> tags)
{
    // The first value of a tag goes in through the node's constructor and the rest are added from
    // index 1. A tag with an empty list still gets a node, made from a null QVariant.
    PContainerNode dir("IFD0");
    for (auto& t : tags) {
        PDataNode node(t.first, t.second.empty() ? QVariant() : t.second.front());
        for (std::size_t i = 1; i < t.second.size(); ++i)
            node.AddValue(t.second[i]);
        dir.AddNode(node);
    }
    return dir;
}

using Tags = std::vector<std::pair<const char*, std::vector<QVariant>>>;

// The common starting point of the cases: one strip of 32 bytes at offset 8, which is what 8 x 4
// one-byte samples take. It is accepted as it stands, so a refusal in a case comes from the tags
// added to it.
Tags baseTags()
{
    return {{"ImageWidth", {8}}, {"ImageLength", {4}}, {"StripOffsets", {8}}, {"StripByteCounts", {32}}};
}

// Appends only. A tag named in both lists would be there twice, so cases that need another width
// or no offsets spell out their whole tag list instead of calling this.
Tags with(Tags tags, Tags more)
{
    tags.insert(tags.end(), more.begin(), more.end());
    return tags;
}

// The declaration order matters: the buffer points at the bytes and the structure at the buffer,
// so each must be built after the one it points to. Tests may assign `bytes` after construction,
// because the open buffer reads through its pointer and sees the new contents.
struct Structure
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    TiffFileStruct tiff{&buffer};
    Structure() { buffer.open(QIODevice::ReadOnly); }
};

// Each case gives one directory to a fresh structure and folds the three possible results into one
// string: empty for accepted, "false" for a refusal by return value, and the text of the exception
// otherwise. The first case has no width, a compression that is refused and a bit depth of 0, and
// expects the width text, so it pins the order of the checks.
TEST(TiffDirectoryRead, TagRulesAndRefusals)
{
    using Check = std::function<void(const TiffFileStruct&)>;
    struct Case
    {
        const char* name;
        Tags tags;
        const char* error; // thrown text, or "false" for a refusal, or nullptr
        // Called only when the directory was accepted; an empty function means that the outcome
        // alone is the test.
        Check check;
    } cases[] = {
        {"width checked before later tags", {{"ImageLength", {4}}, {"Compression", {34712}}, {"BitsPerSample", {0}}},
         "Image width is zero!", {}},
        {"zero height", {{"ImageWidth", {4}}, {"ImageLength", {0}}}, "Image height is zero!", {}},
        {"JPEG 2000 named", with(baseTags(), {{"Compression", {34712}}}), "Unsupported compression: JP2000", {}},
        {"LZMA named", with(baseTags(), {{"Compression", {34925}}}), "Unsupported compression: LZMA", {}},
        {"unknown compression by number", with(baseTags(), {{"Compression", {9}}}), "Unsupported compression: 9", {}},
        {"bit depth 0", with(baseTags(), {{"BitsPerSample", {0}}}), "Invalid bit depth!", {}},
        {"bit depth 65", with(baseTags(), {{"BitsPerSample", {65}}}), "Invalid bit depth!", {}},
        {"no strip or tile offsets", {{"ImageWidth", {8}}, {"ImageLength", {4}}}, "false", {}},
        {"YCbCrSubSampling (1, 2)", with(baseTags(), {{"YCbCrSubSampling", {1, 2}}}), "false", {}},
        {"YCbCrSubSampling (3, 3)", with(baseTags(), {{"YCbCrSubSampling", {3, 3}}}), "false", {}},
        {"YCbCrSubSampling of one value", with(baseTags(), {{"YCbCrSubSampling", {2}}}), "false", {}},
        {"YCbCrSubSampling (4, 4)", with(baseTags(), {{"YCbCrSubSampling", {4, 4}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.yCbCrSubsampling[0], 4); }},
        {"YCbCr at 16 bits", with(baseTags(), {{"BitsPerSample", {16}}, {"PhotometricInterpretation", {6}}}), "false", {}},
        {"photometric 7", with(baseTags(), {{"PhotometricInterpretation", {7}}}), "false", {}},
        {"photometric 32846", with(baseTags(), {{"PhotometricInterpretation", {32846}}}), "false", {}},
        {"one sample, no map: min-is-white", baseTags(), nullptr, [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 0u); }},
        {"one sample and a map: palette", with(baseTags(), {{"ColorMap", {1, 2, 3}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 3u); }},
        {"two samples without extra samples", with(baseTags(), {{"SamplesPerPixel", {2}}}), "false", {}},
        {"two samples with an extra sample", with(baseTags(), {{"SamplesPerPixel", {2}}, {"ExtraSamples", {2}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 0u); }},
        {"three samples: RGB", with(baseTags(), {{"SamplesPerPixel", {3}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 2u); }},
        {"four samples: CMYK", with(baseTags(), {{"SamplesPerPixel", {4}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 5u); }},
        {"four samples with an extra sample: RGB", with(baseTags(), {{"SamplesPerPixel", {4}}, {"ExtraSamples", {1}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 2u); }},
        {"five samples, no photometric", with(baseTags(), {{"SamplesPerPixel", {5}}}), "false", {}},
        {"extra samples above 2 dropped", with(baseTags(), {{"ExtraSamples", {1, 5, 2}}, {"SamplesPerPixel", {4}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.extraSamples, (std::vector<unsigned>{1, 2})); }},
        {"out-of-range values keep defaults",
         with(baseTags(), {{"Predictor", {4}}, {"PlanarConfiguration", {3}}, {"SampleFormat", {7}}, {"Orientation", {9}},
                           {"ResolutionUnit", {0}}}),
         nullptr,
         [](const TiffFileStruct& t) {
             // Every value in this case lies outside what its tag allows. The directory is still
             // accepted, and each member keeps its default instead of taking the value.
             EXPECT_EQ(t.predictor, 1u);
             EXPECT_EQ(t.planarConfiguration, 1u);
             EXPECT_EQ(t.sampleFormat, 1u);
             EXPECT_EQ(t.orientation, 1u);
             EXPECT_EQ(t.resolutionUnit, 2);
         }},
        {"first bit depth of a list", with(baseTags(), {{"BitsPerSample", {8, 8, 8}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_EQ(t.bitsPerSample, 8u); }},
        {"only TileWidth: stripped", with(baseTags(), {{"TileWidth", {16}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_FALSE(t.tiled); }},
        {"tiles", {{"ImageWidth", {8}}, {"ImageLength", {4}}, {"TileOffsets", {8, 9}}, {"TileWidth", {16}}, {"TileLength", {32}}},
         nullptr,
         [](const TiffFileStruct& t) {
             // This directory has no strip tags and no byte counts at all. Tile offsets go into
             // the same `chunkOffsets` list that strips use, and `tiled` tells the two apart. Both
             // offsets are kept although one 16 x 32 tile would cover the 8 x 4 image.
             EXPECT_TRUE(t.tiled);
             EXPECT_EQ(t.tileLength, 32u);
             EXPECT_EQ(t.chunkOffsets, (std::vector<unsigned>{8, 9}));
         }},
        {"colour map entries", with(baseTags(), {{"ColorMap", {10, 11, 20, 21, 30, 31}}, {"PhotometricInterpretation", {3}}}), nullptr,
         [](const TiffFileStruct& t) {
             // The tag stores all reds, then all greens, then all blues. Six values therefore make
             // two entries, and entry 1 takes the values at positions 1, 3 and 5: 11, 21 and 31.
             ASSERT_EQ(t.colorMap.size(), 2u);
             EXPECT_EQ(t.colorMap[1].r, 11);
             EXPECT_EQ(t.colorMap[1].g, 21);
             EXPECT_EQ(t.colorMap[1].b, 31);
         }},
        {"colour map of two values", with(baseTags(), {{"ColorMap", {1, 2}}}), nullptr,
         [](const TiffFileStruct& t) { EXPECT_TRUE(t.colorMap.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure s;
        QString outcome;
        try {
            // The second argument is the orientation to start from; an Orientation tag outside its
            // range leaves it in place.
            outcome = s.tiff.SetDirectory(container(c.tags), 1) ? QString() : QStringLiteral("false");
        } catch (const FileFormatError& e) {
            outcome = e.Text();
        }
        // A null QString equals an empty one, so an accepted directory matches a case whose error
        // is nullptr.
        EXPECT_EQ(outcome, QString(c.error ? c.error : ""));
        if (c.check && outcome.isEmpty())
            c.check(s.tiff);
    }
}

// One structure takes two directories in a row. The second names only a size and a strip offset,
// so whatever else is still set afterwards would have been carried over from the first.
TEST(TiffDirectoryRead, ASecondDirectoryLeavesNothingOfTheFirst)
{
    Structure s;
    ASSERT_TRUE(s.tiff.SetDirectory(container(with(baseTags(), {{"ExtraSamples", {2}}, {"SamplesPerPixel", {4}},
                                                                {"JPEGTables", {QByteArray("tables")}},
                                                                {"ColorMap", {1, 2, 3}}, {"Compression", {7}},
                                                                {"TileWidth", {16}}, {"TileLength", {16}}})),
                                    1));
    // Orientation 6 comes from the argument, as the directory has no such tag. Without a
    // rows-per-strip tag the one strip covers the whole height, which is why `rowsPerStrip` is
    // expected to be 2.
    ASSERT_TRUE(s.tiff.SetDirectory(container({{"ImageWidth", {3}}, {"ImageLength", {2}}, {"StripOffsets", {100}}}), 6));
    EXPECT_TRUE(s.tiff.extraSamples.empty());
    EXPECT_TRUE(s.tiff.jpegTables.isEmpty());
    EXPECT_TRUE(s.tiff.colorMap.empty());
    EXPECT_TRUE(s.tiff.chunkByteCounts.empty());
    EXPECT_FALSE(s.tiff.tiled);
    EXPECT_EQ(s.tiff.compression, 1u);
    EXPECT_EQ(s.tiff.samplesPerPixel, 1u);
    EXPECT_EQ(s.tiff.orientation, 6u);
    EXPECT_EQ(s.tiff.rowsPerStrip, 2u);
}

// A one-strip grey directory of the given size with extra tags.
TiffDir image(unsigned w, unsigned h, std::vector<TiffTag> more = {})
{
    TiffDir d;
    // Tags 256 to 262 give width, height, 8 bits per sample and black-is-zero. The extra tags go
    // behind them, so a repeated tag appears twice. The standard container test passes 262 again
    // that way and counts on the later value.
    d.tags = {{256, Long, {w}}, {257, Long, {h}}, {258, Short, {8}}, {262, Short, {1}}};
    d.tags.insert(d.tags.end(), more.begin(), more.end());
    // One byte stands for the whole strip whatever the size, because the tests built on this read
    // directories and not pixels.
    d.chunks = {QByteArray(1, '\0')};
    return d;
}

// In tag 254, bit 1 marks a reduced image, bit 2 a page and bit 4 a mask, so 0 is a plain
// full-size image. Such an image is preferred wherever it lies in the file, even inside a SubIFD.
// When no directory has the tag, the first one is used.
TEST(TiffDirectoryRead, MainDirectoryByNewSubfileType)
{
    TiffDir reducedWithSub = image(40, 30, {{254, Long, {1}}});
    reducedWithSub.subIfds = {image(400, 300, {{254, Long, {0}}})};
    struct Case
    {
        const char* name;
        std::vector<TiffDir> dirs;
        // The directories of a case all differ in width, so the width alone shows which one was
        // chosen.
        unsigned width;
    } cases[] = {
        {"reduced IFD0 with a full-size SubIFD", {reducedWithSub}, 400},
        {"IFD0 without the tag, IFD1 full size", {image(10, 10), image(20, 20, {{254, Long, {0}}})}, 20},
        {"IFD0 a mask, IFD1 full size", {image(10, 10, {{254, Long, {4}}}), image(30, 20, {{254, Long, {0}}})}, 30},
        {"no tag anywhere", {image(10, 10), image(20, 20)}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure s;
        s.bytes = TiffFileMaker().Make(c.dirs);
        ASSERT_TRUE(s.tiff.ReadMetaData(PContainerNode()));
        EXPECT_EQ(s.tiff.Width(), c.width);
        EXPECT_EQ(s.tiff.chunkIndex, 0u);
    }
    Structure bad;
    TiffDir noOffsets = image(10, 10);
    // A directory without image data is refused through the return value; an exception here would
    // end the test with an error.
    noOffsets.chunks.clear();
    bad.bytes = TiffFileMaker().Make({noOffsets});
    EXPECT_FALSE(bad.tiff.ReadMetaData(PContainerNode()));
}

// Needs ImageMagick's `convert` on the path. If the tool is missing or takes longer than 30
// seconds the result may be empty, so the caller must check it before use.
QByteArray jpegOf(int w, int h)
{
    QProcess p;
    p.start("convert", {"-size", QString("%1x%2").arg(w).arg(h), "xc:orange", "jpg:-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// A directory holding only a JPEG stream appended to the file.
TiffDir jpegThumbnail(quint32 offset, quint32 length)
{
    TiffDir d;
    // Tags 513 and 514 give the offset and length of the stream. No width or height is written, so
    // a reader can learn the size only from the JPEG header.
    d.tags = {{254, Long, {1}}, {259, Short, {6}}, {513, Long, {offset}}, {514, Long, {length}}};
    return d;
}

// Checks which directories are listed for a mask, in which order, and with which sizes. Paths and
// sizes come from two separate calls and must agree position by position.
TEST(TiffDirectoryRead, EmbeddedImageList)
{
    const QByteArray jpeg = jpegOf(48, 36);
    ASSERT_FALSE(jpeg.isEmpty());
    // The file is built twice: the JPEG goes at the end, whose offset the first build tells.
    auto withJpeg = [&](std::vector<TiffDir> dirs, int jpegDir, const QByteArray& stream) {
        // The first build uses offset 0 as a filler. Both builds have the same tags with the same
        // types and counts, so the file length is the same and the `end` measured here is still
        // right for the second build. The stream must then be appended directly, with nothing in
        // between.
        dirs[jpegDir] = jpegThumbnail(0, quint32(stream.size()));
        const int end = TiffFileMaker().Make(dirs).size();
        dirs[jpegDir] = jpegThumbnail(quint32(end), quint32(stream.size()));
        return TiffFileMaker().Make(dirs) + stream;
    };
    QByteArray broken = jpeg;
    // Byte 3 is the code of the marker that follows the two-byte start marker. With that code
    // zeroed and the stream cut to 20 bytes, no frame header is left to give a size, so the
    // directory must drop out of the list.
    broken[3] = char(0x00);
    broken.truncate(20);
    TiffDir unsized;
    // With neither width nor height this directory is listed with size 0 x 0, and only under mask
    // bit 8.
    unsized.tags = {{259, Short, {7}}, {273, Long, {8}}};

    struct Case
    {
        const char* name;
        QByteArray file;
        // Bits choose the kinds to list: 1 reduced images, 2 main images, 4 masks, 8 JPEG
        // directories without a size. Mask 3 therefore lists main and reduced images together with
        // the main one first, even when it is IFD1. Mask 9 lists IFD2, a reduced image, before
        // IFD1, which has no size.
        unsigned mask;
        std::vector<QByteArray> paths;
        std::vector<QSize> sizes;
    } cases[] = {
        {"full image before its thumbnail",
         TiffFileMaker().Make({image(160, 120, {{254, Long, {1}}}), image(3000, 2000, {{254, Long, {0}}})}), 3,
         {"/TMP/IFD1", "/TMP/IFD0"}, {{3000, 2000}, {160, 120}}},
        {"SubfileType 3 main, 2 reduced",
         TiffFileMaker().Make({image(20, 10, {{255, Short, {2}}}), image(200, 100, {{255, Short, {3}}})}), 1,
         {"/TMP/IFD0"}, {{20, 10}}},
        {"no type: same size as the first is main", TiffFileMaker().Make({image(50, 40), image(50, 40), image(5, 4)}), 2,
         {"/TMP/IFD0", "/TMP/IFD1"}, {{50, 40}, {50, 40}}},
        {"pages by page number",
         TiffFileMaker().Make({image(500, 500, {{254, Long, {2}}, {297, Short, {1, 2}}}),
                               image(50, 50, {{254, Long, {2}}, {297, Short, {0, 2}}})}),
         2, {"/TMP/IFD1", "/TMP/IFD0"}, {{50, 50}, {500, 500}}},
        {"masks only with mask 4",
         TiffFileMaker().Make({image(60, 40, {{254, Long, {0}}}), image(60, 40, {{254, Long, {4}}}), image(6, 4, {{254, Long, {5}}})}),
         4, {"/TMP/IFD1", "/TMP/IFD2"}, {{60, 40}, {6, 4}}},
        {"JPEG thumbnail sized from its header",
         withJpeg({image(300, 200, {{254, Long, {0}}}), TiffDir()}, 1, jpeg), 3, {"/TMP/IFD0", "/TMP/IFD1"},
         {{300, 200}, {48, 36}}},
        {"broken JPEG header left out", withJpeg({image(300, 200, {{254, Long, {0}}}), TiffDir()}, 1, broken), 3,
         {"/TMP/IFD0"}, {{300, 200}}},
        {"compression 7 without size: kind 8 after reduced images",
         TiffFileMaker().Make({image(80, 60, {{254, Long, {0}}}), unsized, image(8, 6, {{254, Long, {1}}})}), 9,
         {"/TMP/IFD2", "/TMP/IFD1"}, {{8, 6}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer takes a pointer to a byte array it may change, and the case is const, so each
        // run works on a copy.
        QByteArray bytes = c.file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // 0x4949 is the byte pair "II", the mark of little-endian TIFF.
        TagsFileStruct tags(&buffer, 0x4949);
        const PContainerNode root;
        ASSERT_TRUE(tags.ReadMetaData(root));
        const std::list<QByteArray> paths = tags.GetListOfImages(root, c.mask);
        EXPECT_EQ(std::vector<QByteArray>(paths.begin(), paths.end()), c.paths);
        const QList<QSize> sizes = tags.GetSizesOfImages(root, c.mask);
        EXPECT_EQ(std::vector<QSize>(sizes.begin(), sizes.end()), c.sizes);
    }
    QByteArray empty;
    QBuffer buffer(&empty);
    buffer.open(QIODevice::ReadOnly);
    // With no file and no directories the list is simply empty; nothing is thrown.
    EXPECT_TRUE(TagsFileStruct(&buffer, 0x4949).GetImageDataList(PContainerNode()).empty());
}

// The directory is built to need correction: an unusable resolution unit, no resolution, spaces
// around the maker's name and a quarter-turn orientation. The test shows which corrections reach
// the standard container and which reach the summary.
TEST(TiffDirectoryRead, StandardContainerAndSummary)
{
    Structure s;
    s.bytes = TiffFileMaker().Make({image(30, 20, {{262, Short, {5}}, {277, Short, {4}}, {274, Short, {6}}, {296, Short, {0}},
                                                   {271, Ascii, {' ', 'N', 'u', 'r', 'v', 'o', ' ', 0}}})});
    const PContainerNode root;
    ASSERT_TRUE(s.tiff.ReadMetaData(root));
    EXPECT_EQ(s.tiff.Width(), 30u);
    s.tiff.AddStdContainer(root);
    const PContainerNode std = root.GetSubContainer("STD");
    // The file's unit 0 is replaced by 2, and the absent resolution becomes 72.
    EXPECT_EQ(std.GetDataNode("ResolutionUnit").GetValue(0).toInt(), 2);
    EXPECT_EQ(std.GetDataNode("XResolution").GetValue(0).toDouble(), 72.0);
    EXPECT_EQ(std.GetDataNode("Width").GetValue(0).toUInt(), 30u);
    // The surrounding spaces and the closing zero byte are stripped from the text.
    EXPECT_EQ(std.GetDataNode("Make").GetValue(0).toString(), "Nurvo");
    EXPECT_TRUE(std.GetDataNode("Model").IsEmpty());
    EXPECT_EQ(root.FindContainer("TMP/FileHints").GetDataNode("FileFormat").GetValue(0).toString(), "TIFF");

    ImageInfoStruct info;
    ASSERT_TRUE(s.tiff.GetImageInfo(info));
    // Orientation 6 turns the picture by a quarter, so the summary swaps the sides and 30 x 20
    // becomes 20 x 30. `Width()` and the standard container above keep the stored 30.
    EXPECT_EQ(info.width, 20);
    EXPECT_EQ(info.height, 30);
    EXPECT_EQ(info.channels, 4);
    EXPECT_EQ(info.colorSpace, int(ColorSpaceCMYK));

    Nurvo::SmartPtr<Nurvo::CMM::cProfile> profile;
    EXPECT_FALSE(s.tiff.LoadICCProfile(root, profile));
    // The first call had no profile tag to find. This one finds bytes that do not parse as a
    // profile. Both must return false without an exception and leave the pointer null.
    root.FindContainer("TMP/IFD0").AddNode(PDataNode("InterColorProfile", QByteArray("not a profile")));
    EXPECT_FALSE(s.tiff.LoadICCProfile(root, profile));
    EXPECT_FALSE(profile);
}

// Sets the three members directly on a fresh structure, with no directory loaded. Photometric 6
// shows why compression matters: it gives RGB with 5 or 7, but no colour space with 8. Photometric
// 32844 shows the same for the sample count, with one sample giving grey and three giving RGB.
TEST(TiffDirectoryRead, ColourSpaceOfTheDirectory)
{
    struct Case
    {
        unsigned photometric, compression, samples;
        ColorSpace space;
    } cases[] = {
        {0, 1, 1, ColorSpaceGray}, {1, 1, 1, ColorSpaceGray},     {4, 1, 1, ColorSpaceGray},   {2, 1, 3, ColorSpaceRGB},
        {3, 1, 1, ColorSpaceRGB},  {5, 1, 4, ColorSpaceCMYK},     {6, 7, 3, ColorSpaceRGB},    {6, 5, 3, ColorSpaceRGB},
        {6, 8, 3, ColorSpaceNone}, {8, 1, 3, ColorSpaceLab},      {9, 1, 3, ColorSpaceNone},   {32844, 1, 1, ColorSpaceGray},
        {32844, 1, 3, ColorSpaceRGB}, {32845, 1, 3, ColorSpaceRGB}, {32803, 1, 1, ColorSpaceNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photometric);
        Structure s;
        s.tiff.photometric = c.photometric;
        s.tiff.compression = c.compression;
        s.tiff.samplesPerPixel = c.samples;
        EXPECT_EQ(s.tiff.DirectoryColorSpace(), c.space);
    }
}

}  // namespace TiffDirectoryReadTestFile
} // namespace
