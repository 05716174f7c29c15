// The Samsung reader's metadata: the raw directory's sizes, pattern and row table, the maker
// note's names, white balance and lens, the per-model crops, codings, levels and matrices, and
// the sizes the lighter entry points report.
#include "SrwTestSupport.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;

namespace {
namespace SrwMetadataTestFile {

// ReadMetaData's error text; empty when it succeeds.
QString metadataError(const QByteArray& bytes)
{
    // Opening the file already reads its metadata, so the exception comes from the constructor. A
    // plain refusal without an exception gives "false", which keeps it apart from the empty text
    // of success.
    try {
        OpenedSrw o(bytes);
        return o.read ? QString() : QStringLiteral("false");
    } catch (const FileFormatError& e) {
        return e.Text();
    }
}

// Lists the matrix row by row, so a 3 x 3 one gives nine numbers in the order in which Matrices
// writes its expected values.
std::vector<double> valuesOf(const CameraSensor::Matrix& m)
{
    std::vector<double> v;
    for (int r = 0; r < m.Size().height; ++r)
        for (int c = 0; c < m.Size().width; ++c)
            v.push_back(m(r, c));
    return v;
}

// The crop, coding and level overrides of the geometry table, the top margin raised to even
// plus 2 for every model, and the sizes that follow.
TEST(SrwMetadataTest, ModelGeometry)
{
    struct Case
    {
        const char* name;
        QByteArray model;
        uint32_t rawWidth, rawHeight;
        uint32_t top, left, right, bottom;
        uint32_t compression, whiteLevel;
    };
    // Crop example: 0x05AC4120 on 128 x 64 has a top of 14, raised to 16, so 128 - 56 = 72 by 64 -
    // 16 - 24 = 24 pixels stay. 0xAAAC415F picks its margins by raw width, with the border between
    // 3688 and 3689; the second of its cases needs 2760 rows, because that width with fewer than
    // 2750 is refused.
    const Case cases[] = {
        {"unlisted model: top 0 gives 2", "SAMSUNG KIT-1", 64, 48, 2, 0, 0, 0, 32769, 4095},
        {"0x05AC4120: top 14 gives 16, its white", modelWithKey(0x05AC4120, "SAMSUNG"), 128, 64, 16, 0, 56, 24, 32769, 4095},
        {"trailing blanks find the same entry", modelWithKey(0x05AC4120, "SAMSUNG") + "  ", 128, 64, 16, 0, 56, 24, 32769, 4095},
        {"0x199032BE forces 32771", modelWithKey(0x199032BE, "SAMSUNG"), 128, 96, 4, 46, 58, 24, 32771, 4095},
        {"0x9DEEB8CF: top 4 gives 6", modelWithKey(0x9DEEB8CF, "SAMSUNG"), 128, 48, 6, 0, 107, 18, 32769, 4095},
        {"0xB399FA35", modelWithKey(0xB399FA35, "SAMSUNG"), 160, 80, 38, 92, 28, 20, 32769, 4095},
        {"0xA6F9AEBE has matrices only", modelWithKey(0xA6F9AEBE, "SAMSUNG"), 64, 48, 2, 0, 0, 0, 32769, 4095},
        {"0xAAAC415F below 3689", modelWithKey(0xAAAC415F, "SAMSUNG"), 3688, 32, 4, 0, 8, 20, 32769, 4095},
        {"0xAAAC415F at 3689", modelWithKey(0xAAAC415F, "SAMSUNG"), 3689, 2760, 12, 0, 21, 10, 32769, 4095},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f;
        f.width = c.rawWidth;
        f.height = c.rawHeight;
        f.samples.assign(std::size_t(f.width) * f.height, 0);
        f.model = c.model;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        const SrwFileStruct& s = *o.srw;
        EXPECT_EQ(s.topMargin, c.top);
        EXPECT_EQ(s.leftMargin, c.left);
        EXPECT_EQ(s.rightMargin, c.right);
        EXPECT_EQ(s.bottomMargin, c.bottom);
        EXPECT_EQ(s.compression, c.compression);
        EXPECT_EQ(s.whiteLevel, c.whiteLevel);
        EXPECT_EQ(s.width, c.rawWidth - c.left - c.right);
        EXPECT_EQ(s.height, c.rawHeight - c.top - c.bottom);
    }

    // 0xF12801D9 reads plain 16-bit samples strip by strip, whatever the raw directory says.
    SrwFile table = randomSrw(32770, 128, 96);
    // The coding, the table and the bit depth are there to be overruled. 14 bits would give a
    // white of 2^14 - 1 = 16383, yet 4095 is expected, and 32770 becomes 32769. The 96 offsets,
    // one for each raw row, go with one row a strip.
    table.rowTable = true;
    table.bitsPerSample = 14;
    table.model = modelWithKey(0xF12801D9, "SAMSUNG");
    OpenedSrw o(writeSrw(table));
    ASSERT_TRUE(o.read);
    EXPECT_EQ(o.srw->compression, 32769u);
    EXPECT_EQ(o.srw->whiteLevel, 4095u);
    EXPECT_EQ(o.srw->rowsPerStrip, 1u);
    EXPECT_EQ(o.srw->stripOffsets.size(), 96u);
    EXPECT_EQ(o.srw->topMargin, 4u);
}

// Sizes the margins would wrap are refused before any read, as is a row table with no first
// strip to count from.
TEST(SrwMetadataTest, DamagedGeometryIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(SrwFile&)> change;
        QString error;
    };
    // Sizes start at 64 x 48. 0xB399FA35 takes 92 + 28 = 120 columns, more than the 64 there are;
    // at a height of 1 the top margin of 2 alone is too much. The sizes are unsigned, so such a
    // difference would wrap to a huge number instead of turning negative. 0x7FFFFFF0 bytes of row
    // table mean over 536 million 4-byte entries, and there the text is that of a failed read.
    const Case cases[] = {
        {"a kit file", [](SrwFile&) {}, {}},
        {"margins wider than the sensor", [](SrwFile& f) { f.model = modelWithKey(0xB399FA35, "SAMSUNG"); }, "Damaged file!"},
        {"margins taller than the sensor", [](SrwFile& f) { f.height = 1; f.samples.resize(64); }, "Damaged file!"},
        {"0xAAAC415F shorter than 2750",
         [](SrwFile& f) {
             f.model = modelWithKey(0xAAAC415F, "SAMSUNG");
             f.width = 3689;
             f.samples.assign(std::size_t(f.width) * f.height, 0);
         },
         "Damaged file!"},
        {"a row table without strip offsets", [](SrwFile& f) { f.rowTable = true; f.listedStrips = 0; }, "Damaged file!"},
        {"a row table claiming more rows than the file holds",
         [](SrwFile& f) {
             f.rowTable = true;
             f.rowTableBytes = 0x7FFFFFF0u;
         },
         "Read error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw(32769, 64, 48);
        c.change(f);
        EXPECT_EQ(metadataError(writeSrw(f)), c.error);
    }
}

// The raw directory's pattern: repeated to 16 bytes, or kept at its own length; dropped for the
// default one by the row table, whose count below 4 changes nothing else; ignored when empty.
TEST(SrwMetadataTest, PatternAndRowTable)
{
    // The length is given because the first byte is zero, at which a plain C string would end.
    const QByteArray rggb("\x00\x01\x01\x02", 4);
    QByteArray six(36, '\0');
    for (int i = 0; i < 36; ++i)
        six[i] = char("\x00\x01\x02"[i % 3]);
    QByteArray sixShifted(36, '\0'); // its first 16 bytes as 8 rows of 2, moved down 2 rows
    // Row 0 takes bytes 4 and 5 of `six`, which are 1 and 2; row 6 wraps through (2 + 6) & 7 = 0
    // to bytes 0 and 1. Bytes 16 to 35 stay zero, and the same is expected of the reader, which
    // keeps the length of 36. A 2 x 2 pattern moved by 2 rows looks the same, which is why the
    // other cases need no such step.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 2; ++c)
            sixShifted[r * 2 + c] = six[((2 + r) & 7) * 2 + c];
    const QByteArray grbg16 = QByteArray("\x01\x00\x02\x01", 4).repeated(4);
    struct Case
    {
        const char* name;
        QByteArray cfa;
        unsigned cfaType;
        bool rowTable;
        std::optional<quint32> tableBytes;
        unsigned rowsPerStrip;
        QByteArray pattern;
        uint32_t expectedRowsPerStrip;
        uint32_t compression;
        std::size_t strips;
    };
    // With 48 raw rows, 8 rows a strip give 6 strips, and 0 leaves one strip of all 48. A row
    // table gives a strip for each row. Its entries take 4 bytes, so 3 bytes hold none: coding and
    // strips stay those of the directory, but the pattern still goes back to the default.
    const Case cases[] = {
        {"4 bytes give 16", rggb, 1, false, {}, 8, rggb.repeated(4), 8, 32769, 6},
        {"36 bytes stay 36", six, 1, false, {}, 0, sixShifted, 48, 32769, 1},
        {"no pattern: the default", QByteArray(), 1, false, {}, 0, grbg16, 48, 32769, 1},
        {"row table: default pattern, a row a strip", rggb, 1, true, {}, 0, grbg16, 1, SrwFileStruct::RowTable, 48},
        {"row table of 3 bytes: only the pattern changes", rggb, 1, true, 3u, 0, grbg16, 48, 32769, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw(32769, 64, 48);
        f.cfa = c.cfa;
        f.cfaType = c.cfaType;
        f.rowTable = c.rowTable;
        f.rowTableBytes = c.tableBytes;
        f.rowsPerStrip = c.rowsPerStrip;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        EXPECT_EQ(o.srw->cfaPattern.toHex(), c.pattern.toHex());
        EXPECT_EQ(o.srw->rowsPerStrip, c.expectedRowsPerStrip);
        EXPECT_EQ(o.srw->compression, c.compression);
        EXPECT_EQ(o.srw->stripOffsets.size(), c.strips);
    }

    // A pattern of no bytes, which no tag of the file yields but the tree may hold, gives
    // nothing to repeat: the default pattern.
    SrwFile f = randomSrw();
    f.cfa.clear();
    QByteArray bytes = writeSrw(f);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    SrwFileStruct srw(&device);
    PContainerNode root, tmp, ifd0, raw;
    // These names form the path /TMP/IFD0/SubIFD1, under which the pattern is looked up. The empty
    // node is in the tree before ReadMetaData runs, and the file brings no pattern of its own that
    // could fill it.
    tmp->name = "TMP";
    ifd0->name = "IFD0";
    raw->name = "SubIFD1";
    raw.AddNode(PDataNode("CFAPattern", QByteArray()));
    ifd0.AddNode(raw);
    tmp.AddNode(ifd0);
    root.AddNode(tmp);
    ASSERT_TRUE(srw.ReadMetaData(root));
    // Shows that the reader met an empty value and not a missing one, which the table above
    // already covers.
    ASSERT_TRUE(root.FindContainer("/TMP/IFD0/SubIFD1").GetDataNode(QByteArrayLiteral("CFAPattern")).GetValue(0).toByteArray().isEmpty());
    EXPECT_EQ(srw.cfaPattern.toHex(), grbg16.toHex());
}

// The maker note's white balance, levels less their blacks, and its lens.
TEST(SrwMetadataTest, WhiteBalanceAndLens)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned> levels, black;
        std::optional<unsigned> lens;
        float red, blue;
        QList<float> lensInfo;
    };
    const QList<float> fortyFive = {45, 45, 1.8f, 1.8f};
    // Red is divided by the first green and blue by the second: 1000 / 2000 and 1500 / 2010, or
    // with blacks (1000 - 100) / (2000 - 100) and (1500 - 100) / (2010 - 110). One level that
    // falls to zero resets both factors to 1, though blue alone would give 0.75. The large values
    // exceed 2147483647, so they have to be taken as unsigned: 3000000000 - 1000000000 must give
    // 2000000000.
    const Case cases[] = {
        {"no levels", {}, {}, {}, 1, 1, {}},
        {"levels", {1000, 2000, 2010, 1500}, {}, 2, 0.5f, 1500.0f / 2010.0f, {18, 55, 3.5f, 5.6f}},
        {"levels less blacks", {1000, 2000, 2010, 1500}, {100, 100, 110, 100}, 10, 900.0f / 1900.0f, 1400.0f / 1900.0f, fortyFive},
        {"a level at its black", {1000, 2000, 2000, 1500}, {1000, 0, 0, 0}, 11, 1, 1, fortyFive},
        {"levels and blacks beyond 2^31", {3000000000u, 2000, 2010, 3000000000u}, {1000000000u, 100, 110, 2999999000u}, 11,
         2000000000.0f / 1900.0f, 1000.0f / 1900.0f, fortyFive},
        {"lens 13 is unknown", {}, {}, 13, 1, 1, {}},
        {"lens 0 is unknown", {}, {}, 0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw();
        f.levels = c.levels;
        f.black = c.black;
        f.lensType = c.lens;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        EXPECT_FLOAT_EQ(o.srw->whiteBalance[0], c.red);
        EXPECT_FLOAT_EQ(o.srw->whiteBalance[1], 1.0f);
        EXPECT_FLOAT_EQ(o.srw->whiteBalance[2], c.blue);
        EXPECT_FLOAT_EQ(o.srw->whiteBalance[3], 1.0f);
        ASSERT_EQ(o.srw->asShotNeutral.size(), 3u);
        // The neutral is the reciprocal of the factor: a red factor of 0.5 gives 2. It has three
        // entries against the factors' four, with blue at index 2 in both.
        EXPECT_DOUBLE_EQ(o.srw->asShotNeutral[0], 1.0 / double(o.srw->whiteBalance[0]));
        EXPECT_DOUBLE_EQ(o.srw->asShotNeutral[2], 1.0 / double(o.srw->whiteBalance[2]));
        EXPECT_EQ(o.srw->lensInfo, c.lensInfo);
    }
    EXPECT_EQ(SrwFileStruct::GetLensType(10), SrwFileStruct::GetLensType(11));
    EXPECT_EQ(SrwFileStruct::GetLensType(6), (std::list<float>{18, 200, 3.5f, 6.3f}));
    EXPECT_TRUE(SrwFileStruct::GetLensType(13).empty());
}

// Every entry is named from its tag or "Unknown (n)", with its values read from the note's own
// offsets; an entry the file cannot give ends the note and keeps the entries before it.
TEST(SrwMetadataTest, MakerNoteNames)
{
    using Nurvo::Test::TiffEntry;
    struct Case
    {
        const char* name;
        std::vector<TiffEntry> extra;
        std::vector<QByteArray> names;
    };
    const std::vector<QByteArray> kit = {"LensType", "EncryptionKey", "WB_RGGBLevelsUncorrected", "WB_RGGBLevelsBlack"};
    const auto with = [&](std::vector<QByteArray> more) {
        std::vector<QByteArray> all = kit;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // 0xA044 has no name and shows as its decimal value, 41028. In the second case 8 values of 4
    // bytes would start at 0x7FFFFF00, far past the end; in the third, type 99 has no size.
    // Reading stops at such an entry, so the 0xA001 that follows in the second case is missing
    // from the expected names too.
    const Case cases[] = {
        {"names and numbers",
         {{0x0001, 7, 4, 0x30313030}, {0x0002, 4, 1, 5}, {0xA043, 3, 1, 9}, {0xA044, 3, 1, 9}},
         with({"MakerNoteVersion", "Unknown (2)", "ToneCurve4", "Unknown (41028)"})},
        {"a fifth entry beyond the file", {{0x0043, 4, 8, 0x7FFFFF00}, {0xA001, 4, 1, 1}}, kit},
        {"a fifth entry of no TIFF type", {{0x0043, 99, 1, 0}}, kit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw();
        f.lensType = 3;
        f.levels = {1000, 2000, 2000, 1500};
        f.black = {100, 100, 100, 100};
        f.extraNote = c.extra;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        const PContainerNode note = o.root.FindContainer("/TMP/MakerNote");
        std::vector<QByteArray> names;
        for (const PDataNode& n : note->dataNodes)
            names.push_back(n->name);
        EXPECT_EQ(names, c.names);
        const PDataNode levels = note.GetDataNode(QByteArrayLiteral("WB_RGGBLevelsUncorrected"));
        ASSERT_FALSE(levels.IsEmpty());
        // Four 4-byte levels do not fit an entry's 4-byte value field, so this value comes through
        // an offset.
        EXPECT_EQ(levels.GetValue(3).toUInt(), 1500u);
        // The entries kept before a broken one are also put to use: (1000 - 100) / (2000 - 100).
        EXPECT_FLOAT_EQ(o.srw->whiteBalance[0], 900.0f / 1900.0f);
        EXPECT_EQ(o.srw->lensInfo, (QList<float>{50, 200, 4.0f, 5.6f}));
        // The rest of the file is read as usual.
        EXPECT_FALSE(o.root.FindContainer("/TMP/IFD0/SubIFD1").IsEmpty());
    }
    SrwFile none = randomSrw();
    OpenedSrw o(writeSrw(none));
    EXPECT_TRUE(o.root.FindContainer("/TMP/MakerNote").IsEmpty());
}

// The fallback matrix serves both illuminants of an unlisted model; listed groups give their
// own pair.
TEST(SrwMetadataTest, Matrices)
{
    const std::vector<double> fallback = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};
    struct Case
    {
        const char* name;
        QByteArray model;
        std::vector<double> first, second;
    };
    // The last model has margins of its own but no matrix values, and so ends up with the
    // fallback.
    const Case cases[] = {
        {"unlisted", "SAMSUNG KIT-1", fallback, fallback},
        {"group B", modelWithKey(0xEA92DA86, "SAMSUNG"),
         {0.8306, -0.3396, -0.0291, -0.4093, 1.1851, 0.2540, -0.0400, 0.1133, 0.5868},
         {0.7557, -0.2522, -0.0739, -0.4679, 1.2949, 0.1894, -0.0840, 0.1777, 0.5311}},
        {"group D", modelWithKey(0x9DEEB8CF, "SAMSUNG"),
         {1.0403, -0.4669, 0.0771, -0.1188, 0.8362, 0.3373, 0.0179, 0.0636, 0.5147},
         {1.0648, -0.3897, -0.1055, -0.2022, 1.0573, 0.1668, -0.0492, 0.1611, 0.4742}},
        {"a model whose values are not filled", modelWithKey(0xB399FA35, "SAMSUNG"), fallback, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Large enough for each model here: 0xB399FA35 takes 120 columns and 58 rows, which leaves
        // 136 x 70; a raw size of 64 x 48 would be refused.
        SrwFile f = randomSrw(32769, 256, 128);
        f.model = c.model;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        // Needs nothing but the metadata: no pixel is read before it.
        o.srw->SetMatrix();
        EXPECT_EQ(o.srw->colorMatrix1.Size().width, 3);
        EXPECT_EQ(o.srw->colorMatrix1.Size().height, 3);
        EXPECT_EQ(valuesOf(o.srw->colorMatrix1), c.first);
        EXPECT_EQ(valuesOf(o.srw->colorMatrix2), c.second);
        EXPECT_EQ(o.srw->temperature1, 2850.0);
        EXPECT_EQ(o.srw->temperature2, 6500.0);
    }
}

// The summary turns with the orientation; "STD" names only what the file gives.
TEST(SrwMetadataTest, ImageInfoAndStd)
{
    struct Case
    {
        unsigned orientation;
        QByteArray artist;
        int width, height;
        bool author;
    };
    // The raw 64 x 48 loses the top margin of 2, which leaves 64 x 46; orientations 6 and 8 swap
    // the sides. An artist made of blanks counts as none.
    const Case cases[] = {{1, "A. Painter", 64, 46, true}, {6, "   ", 46, 64, false}, {8, QByteArray(), 46, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        SrwFile f = randomSrw();
        f.orientation = c.orientation;
        f.artist = c.artist;
        OpenedSrw o(writeSrw(f));
        ImageInfoStruct info;
        ASSERT_TRUE(o.srw->GetImageInfo(info));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.bitsPerSample, 12);
        EXPECT_EQ(info.channels, 1);
        o.srw->AddStdContainer(o.root);
        const PContainerNode std = o.root.GetSubContainer(QByteArrayLiteral("STD"));
        // The reader itself writes the unturned width for each orientation, unlike the summary
        // above; the turned sizes that SrwFormatTest finds in "STD" appear after the format's
        // loads.
        EXPECT_EQ(std.GetDataNode(QByteArrayLiteral("Width")).GetValue(0).toInt(), 64);
        EXPECT_EQ(std.GetDataNode(QByteArrayLiteral("Make")).GetValue(0).toString(), "SAMSUNG");
        EXPECT_EQ(!std.GetDataNode(QByteArrayLiteral("Author")).IsEmpty(), c.author);
    }
}

}  // namespace SrwMetadataTestFile
} // namespace
