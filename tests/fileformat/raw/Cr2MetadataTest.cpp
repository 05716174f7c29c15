/*
 * Builds small CR2 files in memory with the test kit, reads them through
 * Cr2FileStruct::ReadMetaData and compares the sensor state and the container tree with expected
 * values. The tests mostly start from one base file, change a few fields, then hand it to a reader
 * object that keeps the bytes, buffer and parser alive while results are checked. Tables of cases
 * cover margins, black mask, white balance, maker note records and refused files. Two further
 * tests check the lens table directly and the colour matrices, which SetMatrix fills after the
 * read.
 */
#include "kit/Cr2Writer.h"

#include "fileformat/meta/ContainerNode.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Nurvo::Document::FileFormat::Cr2FileStruct;
using Nurvo::Document::FileFormat::PContainerNode;
using Nurvo::Document::FileFormat::PDataNode;

namespace {
namespace Cr2MetadataTestFile {

// Not a diagonal matrix, so each camera channel mixes X, Y and Z, and a neutral patch does not
// give three equal raw values.
const Nurvo::MatrixDynamic<double> kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};

// Base file that the tests modify. Each call returns a fresh value, so a change made for one case
// cannot leak into the next.
RawKit::Cr2File kitFile()
{
    // The 14 here, the 14 passed to cr2RawOf and the expected white level of 16383 (2^14 - 1)
    // belong together; change them as a set.
    const RawKit::Quantisation q{{2048, 2048, 2048}, 12000u, 14};
    const RawKit::Scene scene = RawKit::patchScene({RawKit::greyXYZ(0.2), RawKit::greyXYZ(0.6)}, 2, 8);
    RawKit::Cr2File f;
    f.left = 6;
    f.top = 4;
    f.right = 2;
    f.bottom = 2;
    // The borders are passed in as arguments, so they have to be set on the file before this call.
    // The black levels come from the same quantisation as the mosaic, which keeps border and image
    // consistent.
    f.raw = RawKit::cr2RawOf(RawKit::mosaicOf(scene, kXyzToCamera, RawKit::Layout::BayerRGGB, q), f.left, f.top,
                             f.right, f.bottom, q.black, 14);
    // Needs the width of the finished raw image, hence after the assignment above. The first test
    // compares entries 0 and 1 with the widths read back.
    f.raw.slices = RawKit::cr2Slices(f.raw.width, 2, 2);
    // All four borders are non-zero, so the reader keeps this mask instead of replacing it with
    // default columns.
    f.blackMask = {2, 4, 6, 20};
    return f;
}

// One complete read whose parts point at each other: the buffer refers to the byte array and the
// parser is given the buffer. Members are constructed in declaration order and destroyed in
// reverse, so the parser goes first and the bytes last. Reordering the fields would break that.
struct Read
{
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<Cr2FileStruct> cr2;
    PContainerNode root;
    // Result of ReadMetaData. Tests of refused files expect false here, while the others assert it
    // before they trust the parsed fields.
    bool ok = false;

    // The file is serialised in the initialiser list, so later changes to the kit file do not
    // reach this object. To read a changed file, construct another Read.
    explicit Read(const RawKit::Cr2File& f) : bytes(RawKit::cr2File(f)), buffer(&bytes)
    {
        // Opened before the parser is created and reads from it, since an unopened QBuffer
        // delivers no data.
        buffer.open(QIODevice::ReadOnly);
        cr2 = std::make_unique<Cr2FileStruct>(&buffer);
        ok = cr2->ReadMetaData(root);
    }
    // Looks the container up in the tree filled by the read; for a maker note without entries the
    // result is an empty container, not an error.
    PContainerNode note() const { return root.FindContainer("/TMP/MakerNote"); }
};

// The kit's file read back: every value lands in its field.
TEST(Cr2MetadataTest, KitFileFillsTheSensorState)
{
    RawKit::Cr2File f = kitFile();
    f.orientation = 8;
    // Word 22 of the camera settings is the lens type. Type 7 is expected to give the lens info
    // 100, 300, 5.6, 5.6 below, the same row that the lens table test checks.
    f.cameraSettings[22] = 7;
    // The four words are red, two greens and blue. Dividing by green gives 2048 / 1024 = 2 and
    // 1536 / 1024 = 1.5, with 5300 as the colour temperature.
    f.colourBalance = RawKit::cr2ColourBalance(582, {2048, 1024, 1024, 1536}, 5300);
    Read r(f);
    ASSERT_TRUE(r.ok);
    const Cr2FileStruct& s = *r.cr2;
    EXPECT_EQ(s.make, "Canon");
    EXPECT_EQ(s.model, "Canon EOS Kit");
    EXPECT_EQ(s.artist, "Kit Artist");
    EXPECT_EQ(s.copyright, "Kit Copyright");
    EXPECT_EQ(s.CameraSensor::orientation, 8);
    EXPECT_EQ(s.rawWidth, quint32(f.raw.width));
    EXPECT_EQ(s.rawHeight, quint32(f.raw.height));
    // 0x80000281: left and top less 10 and 5, right and bottom 0.
    EXPECT_EQ(s.leftMargin, 0u);
    // The stored top of 4 less 5 would be -1, and the left of 6 less 10 would be -4; both are held
    // at 0. With the right margin also 0, the image width equals the raw width.
    EXPECT_EQ(s.topMargin, 0u);
    EXPECT_EQ(s.width, quint32(f.raw.width));
    EXPECT_EQ(s.CameraSensor::bitsPerSample, 14u);
    // Largest 14-bit value, 2^14 - 1.
    EXPECT_EQ(s.whiteLevel, 16383u);
    EXPECT_EQ(s.jpegComponents, 2u);
    EXPECT_EQ(s.sliceWidths, (std::vector<quint32>{quint32(f.raw.slices[0]), quint32(f.raw.slices[1])}));
    EXPECT_EQ(s.mosaicType, 5u);
    EXPECT_FLOAT_EQ(s.whiteBalance[0], 2.0f);
    EXPECT_FLOAT_EQ(s.whiteBalance[2], 1.5f);
    EXPECT_EQ(s.colorTempAsShot, 5300);
    // The neutral is the reciprocal of the multiplier: 1 / 2 = 0.5 for red and 1 / 1.5 for blue.
    EXPECT_DOUBLE_EQ(s.asShotNeutral[0], 0.5);
    EXPECT_DOUBLE_EQ(s.asShotNeutral[2], 1 / 1.5);
    EXPECT_EQ(s.lensInfo, (QList<float>{100, 300, 5.6f, 5.6f}));
    // Red, green, green, blue in the codes 0, 1, 1, 2. The explicit length is required because the
    // literal starts with a zero byte, which would otherwise end the string at once.
    EXPECT_EQ(s.cfaPattern.left(4), QByteArray("\x00\x01\x01\x02", 4));
    EXPECT_FLOAT_EQ(s.exposureTime, 1.0f / 125);
    EXPECT_EQ(s.iso, 200u);
    EXPECT_DOUBLE_EQ(s.temperature1, 2850.0);
    EXPECT_DOUBLE_EQ(s.temperature2, 6500.0);
}

// The margins by model, as read from the sensor record, and the file without one.
TEST(Cr2MetadataTest, MarginsByModel)
{
    struct Case
    {
        const char* name;
        quint32 modelId;
        std::vector<int> borders; // left, top, right, bottom as stored; empty: no sensor record
        // Left, top, right, bottom after the model's correction. Right and bottom are stored as
        // the last image column and row, so the unknown model's 20 and 15 become 24 - 20 - 1 = 3
        // and 20 - 15 - 1 = 4. Results below zero become 0, as with 30 and 25. For 0x80000382 the
        // right side is 24 - 12 - 1 = 11, less 10, which leaves 1.
        std::array<quint32, 4> margins;
        // Colour code at the raw image's origin before the margins shift it: 0 starts a red, green
        // / green, blue tile, 1 starts a green, blue / red, green tile.
        char firstColour;
    };
    // The raw image is 24 x 20.
    const Case cases[] = {
        {"0x02460000 clamps the left margin", 0x02460000, {100, 14, 20, 17}, {0, 2, 0, 0}, 0},
        {"0x03640000 has a top of 50", 0x03640000, {30, 0, 20, 17}, {2, 50, 0, 0}, 0},
        {"0x80000382 has a top of 64", 0x80000382, {40, 3, 12, 17}, {4, 64, 1, 2}, 0},
        {"an unknown model keeps the values", 0x12345678, {3, 2, 20, 15}, {3, 2, 3, 4}, 0},
        {"an unknown model with borders of 0", 0x12345678, {0, 0, 30, 25}, {0, 0, 0, 0}, 0},
        {"0x02490000 takes the other phase", 0x02490000, {8, 7, 15, 19}, {0, 0, 0, 12}, 1},
        {"no sensor record", 0x80000281, {}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File f = kitFile();
        f.modelId = c.modelId;
        f.withSensorInfo = !c.borders.empty();
        f.sensorBorders = c.borders;
        // Replaces the base picture with a plain 24 x 20 one of constant samples and no slice
        // list, so the expected margins can be worked out by hand.
        f.raw = RawKit::Cr2Raw{24, 20, 12, 2, {}, std::vector<uint16_t>(24 * 20, 100)};
        Read r(f);
        ASSERT_TRUE(r.ok);
        const Cr2FileStruct& s = *r.cr2;
        EXPECT_EQ((std::array<quint32, 4>{s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin}), c.margins);
        // Without a sensor record the reader cannot take the size from it; the expected raw size
        // is then 64 x 64 rather than the 24 x 20 of the raw image.
        const quint32 rw = c.borders.empty() ? 64 : 24, rh = c.borders.empty() ? 64 : 20;
        EXPECT_EQ(s.rawWidth, rw);
        EXPECT_EQ(s.width, rw - c.margins[0] - c.margins[2]);
        EXPECT_EQ(s.height, rh - c.margins[1] - c.margins[3]);
        // The pattern is re-phased to the image area's origin.
        const char expected = char(c.firstColour == 0 ? (c.margins[1] % 2 == 0 ? (c.margins[0] % 2 == 0 ? 0 : 1) : (c.margins[0] % 2 == 0 ? 1 : 2))
                                                     : (c.margins[1] % 2 == 0 ? (c.margins[0] % 2 == 0 ? 1 : 2) : (c.margins[0] % 2 == 0 ? 0 : 1)));
        EXPECT_EQ(s.cfaPattern[0], expected);
    }
}

// The masked area: kept when every border is non-zero, else the default columns beside the
// left margin, except for 0x80000281.
TEST(Cr2MetadataTest, BlackMaskReplacement)
{
    struct Case
    {
        const char* name;
        quint32 modelId;
        std::array<int, 4> mask;
        // The replaced mask is left 5, top 4, right 8, bottom 20: columns inside the left margin
        // of 10, from the top margin down to the raw height less the bottom margin of 0. For
        // 0x80000281 the zero top survives as stored.
        std::array<quint32, 4> expected;
    };
    // 0x80000189: left margin 20 - 10, top 9 - 5, bottom 0, raw height 20.
    const Case cases[] = {
        {"all non-zero", 0x80000189, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"one zero", 0x80000189, {1, 0, 3, 4}, {5, 4, 8, 20}},
        {"one zero for 0x80000281", 0x80000281, {1, 0, 3, 4}, {1, 0, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File f = kitFile();
        f.modelId = c.modelId;
        f.raw = RawKit::Cr2Raw{24, 20, 12, 2, {}, std::vector<uint16_t>(24 * 20, 100)};
        // Right 23 and bottom 19 are the last column and row of the 24 x 20 image, so those two
        // margins come out as 0.
        f.sensorBorders = {20, 9, 23, 19};
        f.blackMask = c.mask;
        Read r(f);
        ASSERT_TRUE(r.ok);
        const Cr2FileStruct& s = *r.cr2;
        EXPECT_EQ((std::array<quint32, 4>{s.blackMaskLeft, s.blackMaskTop, s.blackMaskRight, s.blackMaskBottom}), c.expected);
    }
}

// The multipliers from the colour record by its size, or from the camera's slots chosen by the
// shot's white balance.
TEST(Cr2MetadataTest, WhiteBalanceSources)
{
    // Builds a table of 80 little-endian 32-bit words that is zero except for four words from the
    // given start. Red is 3000 / 1000 = 3 and blue is 1200 / 800 = 1.5, each over its own
    // neighbouring green. Swapping the greens would give 3.75 and 1.2, so a wrong pairing shows
    // up.
    const auto slotBytes = [](int start) {
        QByteArray bytes(4 * 80, '\0');
        for (int i = 0; i < 80; ++i) {
            const quint32 v = i == start ? 1000 : i == start + 1 ? 3000 : i == start + 2 ? 1200 : i == start + 3 ? 800 : 0;
            for (int k = 0; k < 4; ++k)
                bytes[4 * i + k] = char((v >> (8 * k)) & 0xFF);
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        // Edits a fresh base file for the case. Cases that test the camera's slots clear the
        // colour record first, since that record would otherwise supply the multipliers.
        std::function<void(RawKit::Cr2File&)> set;
        float red, blue;
        uint16_t temperature;
    };
    // Multipliers of 1 and 1 mean that no usable balance was found. The 653-word row has unequal
    // greens, 1000 and 500, and expects 2000 / 1000 = 2 and 1000 / 500 = 2, so red goes with the
    // first green and blue with the second. The row of zeros fills slot 10 while white balance 5
    // selects slot 58, which therefore holds zeros.
    const Case cases[] = {
        {"582 words", [](RawKit::Cr2File& f) { f.colourBalance = RawKit::cr2ColourBalance(582, {3000, 1000, 1000, 1500}, 4800); }, 3, 1.5f, 4800},
        {"582 words with a zero green keep the multipliers and take the temperature",
         [](RawKit::Cr2File& f) { f.colourBalance = RawKit::cr2ColourBalance(582, {3000, 0, 1000, 1500}, 4800); }, 1, 1, 4800},
        {"653 words", [](RawKit::Cr2File& f) { f.colourBalance = RawKit::cr2ColourBalance(653, {2000, 1000, 500, 1000}); }, 2, 2, 0},
        {"2560 words", [](RawKit::Cr2File& f) { f.colourBalance = RawKit::cr2ColourBalance(2560, {2500, 1000, 2000, 1000}); }, 2.5f, 0.5f, 0},
        {"674 words", [](RawKit::Cr2File& f) { f.colourBalance = RawKit::cr2ColourBalance(674, {1800, 900, 900, 1350}); }, 2, 1.5f, 0},
        {"131 words are too few", [](RawKit::Cr2File& f) { f.colourBalance = std::vector<uint16_t>(131, 7); }, 1, 1, 0},
        {"as bytes", [](RawKit::Cr2File& f) {
             f.colourBalance = RawKit::cr2ColourBalance(582, {3000, 1000, 1000, 1500}, 4800);
             f.colourBalanceAsBytes = true;
         }, 3, 1.5f, 4800},
        {"shot white balance 5: slot 58", [&](RawKit::Cr2File& f) {
             f.colourBalance.clear();
             f.shotInfo[7] = 5;
             f.cameraWhiteBalance = slotBytes(58);
         }, 3, 1.5f, 0},
        {"shot white balance 18: slot 2", [&](RawKit::Cr2File& f) {
             f.colourBalance.clear();
             f.shotInfo[7] = 18;
             f.cameraWhiteBalance = slotBytes(2);
         }, 3, 1.5f, 0},
        {"no shot information: slot 10", [&](RawKit::Cr2File& f) {
             f.colourBalance.clear();
             f.shotInfo.clear();
             f.cameraWhiteBalance = slotBytes(10);
         }, 3, 1.5f, 0},
        {"a slot of zeros", [&](RawKit::Cr2File& f) {
             f.colourBalance.clear();
             f.shotInfo[7] = 5;
             f.cameraWhiteBalance = slotBytes(10);
         }, 1, 1, 0},
    };
    // Each case runs in both byte orders, and the expected numbers do not depend on the order.
    for (bool littleEndian : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (littleEndian ? ", II" : ", MM"));
            RawKit::Cr2File f = kitFile();
            f.littleEndian = littleEndian;
            c.set(f);
            // The slot table is made as little-endian bytes, so for a big-endian file each group
            // of four is turned round. This must follow the case's edit, which is what fills the
            // table.
            if (!littleEndian && !f.cameraWhiteBalance.isEmpty()) // the words in the file's order
                for (int i = 0; i < f.cameraWhiteBalance.size(); i += 4)
                    std::reverse(f.cameraWhiteBalance.begin() + i, f.cameraWhiteBalance.begin() + i + 4);
            Read r(f);
            ASSERT_TRUE(r.ok);
            EXPECT_FLOAT_EQ(r.cr2->whiteBalance[0], c.red);
            EXPECT_FLOAT_EQ(r.cr2->whiteBalance[2], c.blue);
            EXPECT_EQ(r.cr2->colorTempAsShot, c.temperature);
        }
}

// The remaining cases of the directories: aperture, a raw directory that is no lossless JPEG,
// the slice tag, sRAW, and the files the step refuses.
TEST(Cr2MetadataTest, DirectoryCases)
{
    {
        SCOPED_TRACE("ApertureValue over MaxApertureValue");
        RawKit::Cr2File f = kitFile();
        f.apertureValue = 4.0;
        f.maxApertureValue = 3.0;
        Read r(f);
        EXPECT_FLOAT_EQ(r.cr2->apertureValue, 4.0f);
        // With -1 set in place of the aperture, the maximum aperture's 3.0 is what the reader
        // reports; with both values present the 4.0 won.
        f.apertureValue = -1;
        Read only(f);
        EXPECT_FLOAT_EQ(only.cr2->apertureValue, 3.0f);
    }
    {
        SCOPED_TRACE("compression 1 in IFD3");
        RawKit::Cr2File f = kitFile();
        // The read still succeeds, but the fields that come from the lossless JPEG header stay at
        // zero or empty.
        f.compression = 1;
        Read r(f);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.cr2->CameraSensor::bitsPerSample, 0u);
        EXPECT_EQ(r.cr2->whiteLevel, 0u);
        EXPECT_TRUE(r.cr2->huffmanTables.empty());
    }
    {
        SCOPED_TRACE("slices 2, 864, 952");
        RawKit::Cr2File f = kitFile();
        // With no slice list, the whole raw width counts as a single slice.
        f.raw.slices.clear();
        f.extraMakerNote.clear();
        Read plain(f);
        EXPECT_EQ(plain.cr2->sliceWidths, std::vector<quint32>{quint32(f.raw.width)});
        // The slices add up to the image width: 864 + 864 + 952 = 2680. The sensor borders below
        // are moved to the last column and row of this larger image to match.
        f.raw = RawKit::Cr2Raw{2680, 2, 12, 2, {864, 864, 952}, std::vector<uint16_t>(2680 * 2, 5)};
        f.sensorBorders = {0, 0, 2679, 1};
        Read r(f);
        EXPECT_EQ(r.cr2->sliceWidths, (std::vector<quint32>{864, 864, 952}));
    }
    {
        SCOPED_TRACE("sRAW");
        RawKit::Cr2File f;
        f.modelId = 0x80000189; // a bottom constant of 0 would hide the rule: take one with 4
        f.modelId = 0x80000169;
        f.sraw = RawKit::Cr2Sraw{8, 4, 4, {4, 4}, 0, std::vector<uint16_t>(32, 3000), std::vector<uint16_t>(16, 16384),
                                 std::vector<uint16_t>(16, 16384)};
        // Word 46 of the camera settings is the sRAW quality, read back as srawQuality.
        f.cameraSettings[46] = 2;
        f.colourBalance = RawKit::cr2ColourBalance(582, {2000, 1000, 1000, 1250});
        Read r(f);
        ASSERT_TRUE(r.ok);
        const Cr2FileStruct& s = *r.cr2;
        EXPECT_EQ(s.srawQuality, 2u);
        EXPECT_EQ(s.bottomMargin, 0u);
        EXPECT_EQ(s.mosaicType, 0u);
        // For sRAW the white balance goes into the diagonal of the analog balance instead, 2000 /
        // 1000 = 2 and 1250 / 1000 = 1.25, and the neutral stays at 1 so that it is not applied
        // twice.
        EXPECT_EQ(s.asShotNeutral, (std::vector<double>{1, 1, 1}));
        EXPECT_DOUBLE_EQ(s.analogBalance(0, 0), 2.0);
        EXPECT_DOUBLE_EQ(s.analogBalance(1, 1), 1.0);
        EXPECT_DOUBLE_EQ(s.analogBalance(2, 2), 1.25);
        EXPECT_DOUBLE_EQ(s.analogBalance(0, 1), 0.0);
        EXPECT_EQ(s.jpegComponents, 4u);
        EXPECT_EQ(s.whiteLevel, 16383u);
    }
    // Each entry removes one part that the read depends on, so ReadMetaData has to return false
    // for it.
    const std::pair<const char*, std::function<void(RawKit::Cr2File&)>> refused[] = {
        {"no maker note", [](RawKit::Cr2File& f) { f.withMakerNote = false; }},
        {"a maker note of no entries", [](RawKit::Cr2File& f) { f.makerNoteEntries = false; }},
        {"no raw directory", [](RawKit::Cr2File& f) { f.withRawDirectory = false; }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first);
        RawKit::Cr2File f = kitFile();
        c.second(f);
        Read r(f);
        EXPECT_FALSE(r.ok);
        // Applies to the case without entries; there the tree must not offer a maker note
        // container with content either.
        if (!f.makerNoteEntries) {
            EXPECT_TRUE(r.root.FindContainer("/TMP/MakerNote").IsEmpty());
        }
    }
}

// The maker note's records: names, the record values, the word blocks and the camera
// orientation byte by model and firmware.
TEST(Cr2MetadataTest, MakerNoteRecords)
{
    {
        RawKit::Cr2File f = kitFile();
        f.extraMakerNote = {RawKit::cr2Short(0x0011, {5}), RawKit::cr2Short(0x0095, {1})};
        // Shorter than index 46, where the sRAW quality is kept, so the lookup of that value below
        // has to give 0 and not read past the record.
        f.cameraSettings = std::vector<uint16_t>(30, 0);
        f.cameraSettings[22] = 137;
        // Ten bytes hold two whole 32-bit words; the two bytes left over are dropped, which is why
        // the length below is 2.
        f.cameraWhiteBalance = QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00", 10);
        for (bool littleEndian : {true, false}) {
            SCOPED_TRACE(littleEndian ? "II" : "MM");
            f.littleEndian = littleEndian;
            f.colourBalance = {0x1234, 0x0102, 0, 0};
            f.colourBalanceAsBytes = true;
            Read r(f);
            const PContainerNode note = r.note();
            // A tag without a known name is listed under its decimal number: 0x0011 is 17.
            EXPECT_FALSE(note.GetDataNode("Unknown (17)").IsEmpty());
            EXPECT_FALSE(note.GetDataNode("LensModel").IsEmpty());
            // The settings record is expanded into a container of named values, so no data node of
            // that name remains.
            EXPECT_TRUE(note.GetDataNode("CameraSettings").IsEmpty());
            EXPECT_EQ(note.GetSubContainer("CameraSettings").GetDataNode("LensType").GetValue(0).toUInt(), 137u);
            EXPECT_EQ(note.GetSubContainer("CameraSettings").GetDataNode("SRAWQuality").GetValue(0).toUInt(), 0u);
            const PDataNode balance = note.GetDataNode("CameraWhiteBalance");
            EXPECT_EQ(balance.GetAttribute("Length").toUInt(), 2u);
            ASSERT_EQ(balance->values.size(), 2u);
            // These bytes are not reversed for the big-endian file, so 02 00 00 00 reads as 2 in
            // one order and as 0x02000000 in the other.
            EXPECT_EQ(balance.GetValue(1).toUInt(), littleEndian ? 2u : 0x02000000u);
            const PDataNode colour = note.GetDataNode("ColorBalance");
            EXPECT_EQ(colour.GetAttribute("Length").toUInt(), 4u);
            // The kit writes these words in the file's own order, so both runs expect the same
            // values although the record is stored as bytes.
            EXPECT_EQ(colour.GetValue(0).toUInt(), 0x1234u);
            EXPECT_EQ(colour.GetValue(1).toUInt(), 0x0102u);
        }
    }
    struct Orientation
    {
        const char* name;
        quint32 modelId;
        QString firmware;
        int at; // where the byte is written
        int size;
        // False where no offset can be chosen, either because the model has none or because it
        // needs a firmware version and the file gives none.
        bool expectNode;
        quint32 expected;
    };
    // In the 50-byte row, firmware 1.0.9 selects offset 53, beyond the end; the node exists and
    // holds 0. In the 0xFF row the byte is widened as a signed value, -1, which reads as
    // 4294967295 when unsigned.
    const Orientation cases[] = {
        {"0x80000250 with firmware 3.7.5 reads at 49", 0x80000250, "Firmware Version 3.7.5", 49, 60, true, 1},
        {"0x80000250 with firmware 1.0.9 reads at 53", 0x80000250, "Firmware Version 1.0.9", 53, 60, true, 2},
        {"0x80000250 at 53 past a record of 50 bytes", 0x80000250, "Firmware Version 1.0.9", 49, 50, true, 0},
        {"0x80000250 without firmware", 0x80000250, "", 49, 60, false, 0},
        {"0x80000302 reads at 131, 0xFF widened", 0x80000302, "1.0.0", 131, 140, true, 4294967295u},
        {"a model without an orientation byte", 0x80000281 + 1, "1.0.0", 53, 60, false, 0},
    };
    for (const Orientation& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File f = kitFile();
        f.modelId = c.modelId;
        f.firmware = c.firmware;
        f.cameraInfo = QByteArray(c.size, '\0');
        if (c.at < c.size)
            f.cameraInfo[c.at] = char(c.expected == 4294967295u ? 0xFF : c.expected);
        Read r(f);
        const PContainerNode info = r.note().GetSubContainer("CameraInfo");
        // Where a node is expected, its container must exist too; otherwise this line puts no
        // demand on it.
        EXPECT_FALSE(info.IsEmpty() && c.expectNode);
        const PDataNode n = info.GetDataNode("CameraOrientation");
        EXPECT_EQ(!n.IsEmpty(), c.expectNode);
        if (c.expectNode) {
            EXPECT_EQ(n.GetValue(0).toUInt(), c.expected);
            // The camera's orientation 1 and 2 turn the image a quarter; others leave it.
            EXPECT_EQ(r.cr2->CameraSensor::orientation, c.expected == 1 ? 6 : c.expected == 2 ? 8 : 1);
        }
    }
}

TEST(Cr2MetadataTest, LensTable)
{
    // Each list holds the shortest and longest focal length, then the aperture number at either
    // end. A fixed lens repeats its values, as in 50, 50, 1.8, 1.8. Types 0, 12 and 4149 give an
    // empty list.
    const std::vector<std::pair<unsigned, std::list<float>>> cases = {
        {0, {}}, {12, {}}, {7, {100, 300, 5.6f, 5.6f}}, {8, {100, 300, 5.6f, 5.6f}}, {166, {70, 200, 2.8f, 2.8f}},
        {4147, {11, 22, 4, 5.6f}}, {1, {50, 50, 1.8f, 1.8f}}, {4149, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cr2FileStruct::GetLensType(c.first), c.second) << c.first;
}

// Flattens a matrix row by row, so elements 0 to 2 are the first row. The doubling helper in the
// next test relies on this order.
std::vector<double> valuesOf(const Nurvo::MatrixDynamic<double>& m)
{
    std::vector<double> out;
    for (int r = 0; r < m.Height(); ++r)
        for (int c = 0; c < m.Width(); ++c)
            out.push_back(m(r, c));
    return out;
}

// The matrices by model: the known rows as written, the default matrix twice for any other
// model, each row times its analog balance factor, once however often it is called.
TEST(Cr2MetadataTest, MatricesByModel)
{
    const std::vector<double> defaults = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};
    const std::vector<double> warm218 = {0.5309, -0.0229, -0.0336, -0.6241, 1.3265, 0.3337, -0.0817, 0.1215, 0.6664};
    const std::vector<double> cool218 = {0.4716, 0.0603, -0.083, -0.7798, 1.5474, 0.248, -0.1496, 0.1937, 0.6651};
    const std::vector<double> warm408 = {0.7952, -0.1689, -0.0575, -0.3746, 1.0825, 0.3378, -0.0405, 0.1362, 0.612};
    const std::vector<double> cool408 = {0.7377, -0.0742, -0.0998, -0.4235, 1.1981, 0.2549, -0.0673, 0.1918, 0.5538};
    struct Case
    {
        const char* name;
        quint32 modelId;
        double balance;
        std::vector<double> warm, cool;
    };
    // Scales the first three elements only, because the test changes just entry (0, 0) of the
    // analog balance, and that factor belongs to the first row.
    const auto doubled = [](std::vector<double> v) {
        for (int i = 0; i < 3; ++i)
            v[std::size_t(i)] *= 2;
        return v;
    };
    // 0x80000416 lies between the listed 0x80000408 and 0x80000417 and still expects the defaults,
    // so the lookup has to match exactly and not take the nearest key.
    const Case cases[] = {
        {"0x80000218", 0x80000218, 1, warm218, cool218},
        {"no model", 0, 1, defaults, defaults},
        {"0x80000416, between two keys", 0x80000416, 1, defaults, defaults},
        {"0x80000417 shares 0x80000408", 0x80000417, 1, warm408, cool408},
        {"0x80000408", 0x80000408, 1, warm408, cool408},
        {"a key whose values are not known", 0x80000281, 1, defaults, defaults},
        {"analog balance diag(2, 1, 1)", 0x80000218, 2, doubled(warm218), doubled(cool218)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File f = kitFile();
        f.modelId = c.modelId;
        Read r(f);
        // Set after the read and before SetMatrix, which takes its row factors from this matrix.
        r.cr2->analogBalance(0, 0) = c.balance;
        // The second call catches scaling that builds up: with a factor of 2, 0.5309 must give
        // 1.0618 both times, not 2.1236 on the second.
        for (int call = 0; call < 2; ++call) {
            r.cr2->SetMatrix();
            const auto w = valuesOf(r.cr2->colorMatrix1), k = valuesOf(r.cr2->colorMatrix2);
            ASSERT_EQ(w.size(), 9u);
            for (std::size_t i = 0; i < 9; ++i) {
                EXPECT_DOUBLE_EQ(w[i], c.warm[i]) << "call " << call << " element " << i;
                EXPECT_DOUBLE_EQ(k[i], c.cool[i]) << "call " << call << " element " << i;
            }
        }
    }
}

}  // namespace Cr2MetadataTestFile
} // namespace
