// The ORF file structure on kit files: the metadata it derives, the codec it chooses and the
// full-size reads of both layouts, bit-exact against the samples the kit wrote.
#include "OrfTestSupport.h"

#include "datastorage/plane/PixelPlane.h"

#include <gtest/gtest.h>

using namespace OrfTest;
using namespace RawKit;
using Nurvo::DataStorage::PixelPlane;

namespace {

TEST(OrfReadTest, FullSizeReadsGiveTheSamplesInTheirColours)
{
    struct Layout
    {
        const char* what;
        bool twoField;
        int rowsPerStrip;
        bool bigEndian;
    };
    const Layout layouts[] = {
        {"one strip", false, 0, false},
        {"strips of 5 rows, MM", false, 5, true},
        // 7 even rows in strips of 3: the last holds one, a gap of 2 rows follows.
        {"two fields with a gap", true, 3, false},
        {"two fields, one strip each, MM", true, 0, true},
        {"two fields, full strips", true, 7, false},
    };
    for (OrfCoding coding : kOrfCodings) {
        for (const Layout& l : layouts) {
            // A packed strip is one strip by definition.
            if (coding == OrfCoding::PackedRaw && l.rowsPerStrip != 0)
                continue;
            SCOPED_TRACE(std::string(nameOf(coding)) + ", " + l.what);
            OrfKitFile s = randomKitFile(coding, 40, 14, 3);
            s.twoField = l.twoField;
            s.rowsPerStrip = l.rowsPerStrip;
            s.bigEndian = l.bigEndian;
            s.cfa = QByteArray("\1\0\2\1", 4); // GRBG
            Opened o(orfFile(s));
            ASSERT_TRUE(o.read);
            EXPECT_EQ(o.orf->photometric, l.twoField ? 2u : 1u);
            EXPECT_EQ(o.orf->packedStrip, coding == OrfCoding::PackedRaw);
            const int width = coding == OrfCoding::PackedRaw ? 20 : 40; // the packed strip's margin
            EXPECT_EQ(o.orf->width, unsigned(width));
            EXPECT_EQ(o.orf->height, 14u);
            o.orf->SetCodec();
            PixelPlane plane;
            if (l.twoField)
                o.orf->ReadImage2(plane, nullptr);
            else
                o.orf->ReadImage(plane, nullptr);
            ASSERT_EQ(plane.size().width, width);
            ASSERT_EQ(plane.size().height, 14);
            EXPECT_TRUE(same(rgbOf(plane), mosaicOf(s, width)));
        }
    }
}

TEST(OrfReadTest, MetadataFromTheFileAndItsMakerNote)
{
    struct Case
    {
        const char* what;
        OrfCoding coding;
        OrfLevelsIn levelsIn;
        std::vector<uint16_t> black; // written: the four sites in row order
        int validBits;
        std::vector<uint16_t> blackLevels; // red, green, blue
        uint32_t whiteLevel;
        bool longMakerNote;
    };
    const Case cases[] = {
        // RGGB: red the first site, green the mean of the second and third, blue the fourth.
        {"image processing", OrfCoding::Raw12Bit, OrfLevelsIn::ImageProcessing, {60, 62, 66, 70}, 12, {60, 64, 70}, 4095, false},
        {"raw info", OrfCoding::Plain16, OrfLevelsIn::RawInfo, {10, 20, 30, 40}, 14, {10, 25, 40}, 16383, false},
        {"main directory", OrfCoding::OlympusHuffman, OrfLevelsIn::MainDirectory, {7, 8, 9, 10}, 10, {7, 8, 10}, 1023, true},
        {"one black value", OrfCoding::Packed12BitR, OrfLevelsIn::ImageProcessing, {33}, 0, {33, 33, 33}, 4095, false},
        // No valid bits: the white level from the samples' 16 bits.
        {"nothing in the note", OrfCoding::OlympusHuffman, OrfLevelsIn::Nowhere, {}, 0, {}, 65535, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfKitFile s = randomKitFile(c.coding, 20, 8, 1);
        s.levelsIn = c.levelsIn;
        s.blackLevels = c.black;
        s.validBits = c.validBits;
        s.orientation = 8;
        Opened o(orfFile(s));
        ASSERT_TRUE(o.read);
        const OrfFileStruct& f = *o.orf;
        EXPECT_EQ(f.blackLevels, c.blackLevels);
        EXPECT_EQ(f.whiteLevel, c.whiteLevel);
        EXPECT_EQ(f.longMakerNote, c.longMakerNote);
        if (c.levelsIn != OrfLevelsIn::Nowhere) {
            EXPECT_FLOAT_EQ(f.whiteBalance[0], 2.0f);
            EXPECT_FLOAT_EQ(f.whiteBalance[2], 1.5f);
            ASSERT_EQ(f.asShotNeutral.size(), 3u);
            EXPECT_DOUBLE_EQ(f.asShotNeutral[0], 0.5);
            EXPECT_DOUBLE_EQ(f.asShotNeutral[2], 1.0 / 1.5);
        } else {
            EXPECT_TRUE(f.asShotNeutral.empty());
        }
        EXPECT_EQ(f.cfaPattern, RawKit::patternOf(RawKit::Layout::BayerRGGB));
        EXPECT_EQ(f.orientation, 8);
        EXPECT_EQ(f.model, "E-KIT1");
        EXPECT_EQ(f.make, "OLYMPUS IMAGING CORP.");
        EXPECT_EQ(f.artist, "Kit Artist");
        EXPECT_EQ(f.copyright, "Kit Copyright");
        EXPECT_DOUBLE_EQ(f.xResolution, 72.0);
        EXPECT_EQ(f.resolutionUnit, 2u);
        EXPECT_EQ(f.stripRow, f.rowsPerStrip);
        EXPECT_EQ(f.nextStrip, 0u);
        EXPECT_EQ(f.lensInfo, (QList<float>{14.0f, 54.0f, 2.8f, 3.5f}));
        EXPECT_FLOAT_EQ(f.fNumber, 5.6f);
        EXPECT_EQ(f.iso, 200u);
    }
}

TEST(OrfReadTest, FieldGapFromTheStripByteCounts)
{
    struct Case
    {
        int height;
        int rowsPerStrip;
        unsigned fieldGap;
    };
    // The even field of `height` / 2 rows in strips of rowsPerStrip: the short strip's missing rows.
    const Case cases[] = {{14, 3, 2}, {12, 3, 0}, {16, 5, 2}, {10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height * 100 + c.rowsPerStrip);
        OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 8, c.height, 2);
        s.twoField = true;
        s.rowsPerStrip = c.rowsPerStrip;
        Opened o(orfFile(s));
        ASSERT_TRUE(o.read);
        EXPECT_EQ(o.orf->fieldGap, c.fieldGap);
    }
}

TEST(OrfReadTest, ConstructionRefusesWhatIsNoOrfStructure)
{
    const QByteArray cases[] = {QByteArray("XXRO\x08\0\0\0", 8), QByteArray("I"), QByteArray()};
    for (const QByteArray& bytes : cases) {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(errorOf([&] { OrfFileStruct orf(&buffer); }), "Can not create OrfFileStruct!") << bytes.constData();
    }
    EXPECT_EQ(errorOf([] { OrfFileStruct orf(nullptr); }), "Can not create OrfFileStruct!");
}

// Faults the reads guard against: each refused with its text before a plane is made, or a
// walk beyond the listed strips ending like a failed seek.
TEST(OrfReadTest, DamagedSensorDescriptions)
{
    struct Case
    {
        const char* what;
        std::function<void(OrfFileStruct&)> damage;
        QString error;
    };
    const Case cases[] = {
        {"margins as large as the raw size", [](OrfFileStruct& f) { f.rightMargin = f.rawWidth; f.width = 0; }, "Damaged file!"},
        {"no CFA pattern", [](OrfFileStruct& f) { f.cfaPattern.clear(); }, "Damaged file!"},
        {"24-bit samples", [](OrfFileStruct& f) { f.bitsPerSample = 24; }, "Unsupported bit depth!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int reduced = 0; reduced < 2; ++reduced) {
            Opened o(orfFile(randomKitFile(OrfCoding::Raw12Bit, 16, 8, 4)));
            ASSERT_TRUE(o.read);
            c.damage(*o.orf);
            PixelPlane plane;
            EXPECT_EQ(errorOf([&] {
                          if (reduced)
                              o.orf->ReadReducedImage(plane, nullptr);
                          else
                              o.orf->ReadImage(plane, nullptr);
                      }),
                      c.error);
            EXPECT_TRUE(plane.size().width == 0 || reduced);
        }
    }
    // One strip listed for rows of several: the rows of the first strip, then a quiet end.
    OrfKitFile s = randomKitFile(OrfCoding::Plain16, 16, 8, 5);
    s.rowsPerStrip = 2;
    Opened o(orfFile(s));
    ASSERT_TRUE(o.read);
    o.orf->stripOffsets.resize(1);
    o.orf->SetCodec();
    PixelPlane plane;
    EXPECT_NO_THROW(o.orf->ReadImage(plane, nullptr));
    const auto got = rgbOf(plane);
    const auto expected = mosaicOf(s, 16);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 32, got.begin(),
                           [](const auto& a, const auto& b) { return same(a, b); }));
    EXPECT_TRUE(std::all_of(got.begin() + 32, got.end(), [](const RGBstruct<unsigned short>& p) {
        return p.r == 0 && p.g == 0 && p.b == 0;
    }));
}

} // namespace
