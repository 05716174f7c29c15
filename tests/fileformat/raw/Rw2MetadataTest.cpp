// The Panasonic reader's metadata: the sensor tags into the sensor record, the filter layouts,
// the codec choice, the per-model margins and matrices, and the image summary.
#include "Rw2TestSupport.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/codecs/PanasonicCodecs.h"
#include "fileformat/codecs/RawPackings.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;

namespace {
namespace Rw2MetadataTestFile {

// Each test describes a file as an Rw2File, changes a few fields, writes it with writeRw2, opens
// it through OpenedRw2 and compares the Rw2FileStruct the reader filled. The helpers here bring
// checksums, margins and matrices into a form that compares directly with the tables of expected
// values. Codec and matrices are not looked at until SetCodec or SetMatrix has been called on the
// read record. The last test also builds the record straight on unusable input and expects an
// exception.
uint32_t crcOf(const QByteArray& text)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
}

// The order is top, left, right, bottom, with right before bottom. The tables below fill it by
// position, so reordering the fields would silently change what they expect.
struct Margins
{
    uint32_t top, left, right, bottom;
    bool operator==(const Margins& o) const
    {
        return top == o.top && left == o.left && right == o.right && bottom == o.bottom;
    }
};

// Has to list the record's fields in the order in which Margins declares them, because the braces
// fill it by position.
Margins marginsOf(const Rw2FileStruct& r)
{
    return {r.topMargin, r.leftMargin, r.rightMargin, r.bottomMargin};
}

// Flattens the matrix row by row, so in a 3x3 matrix the value at row 1, column 2 lands at index
// 5. The expected lists are written in the same order.
std::vector<double> valuesOf(const CameraSensor::Matrix& m)
{
    std::vector<double> out;
    for (int r = 0; r < m.Height(); ++r)
        for (int c = 0; c < m.Width(); ++c)
            out.push_back(m(r, c));
    return out;
}

// One 3x3 matrix, row by row. PerModelData repeats it to cover both calibrations.
const std::vector<double> kFallback = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

TEST(Rw2MetadataTest, SensorTagsIntoTheRecord)
{
    struct Case
    {
        const char* name;
        std::function<void(Rw2File&)> change;
        // Gets the opened file besides the record, so that a check can also look up tags in the
        // node tree.
        std::function<void(const Rw2FileStruct&, const OpenedRw2&)> check;
    };
    const Case cases[] = {
        {"a kit file", [](Rw2File&) {},
         [](const Rw2FileStruct& r, const OpenedRw2& o) {
             EXPECT_EQ(r.rawWidth, 64u);
             EXPECT_EQ(r.rawHeight, 48u);
             EXPECT_TRUE(marginsOf(r) == (Margins{0, 0, 0, 0}));
             EXPECT_EQ(r.width, 64u);
             EXPECT_EQ(r.height, 48u);
             // The model is identified by the CRC-32 of its name, and the per-model tables are
             // looked up by that number.
             EXPECT_EQ(r.modelId, crcOf("KIT-G1"));
             EXPECT_EQ(r.make, "Panasonic");
             EXPECT_EQ(r.colorCount, 3u);
             EXPECT_EQ(r.mosaicType, 5u);
             EXPECT_EQ(r.bitsPerSample, 12u);
             // The largest 12-bit value, 2^12 - 1; the 14-bit case below expects 16383 in the same
             // way.
             EXPECT_EQ(r.whiteLevel, 4095u);
             EXPECT_EQ(r.iso, 200u);
             EXPECT_FLOAT_EQ(r.exposureTime, 0.01f);
             EXPECT_FLOAT_EQ(r.fNumber, 5.6f);
             EXPECT_FLOAT_EQ(r.focalLength, 25.0f);
             EXPECT_EQ(r.temperature1, 2850.0);
             EXPECT_EQ(r.temperature2, 6500.0);
             EXPECT_TRUE(r.blackLevels.empty());
             EXPECT_EQ(r.rowsPerStrip, 48u);
             // After reading, the strip state stands at the start: a whole strip of rows and strip
             // number 0.
             EXPECT_EQ(r.stripRow, 48u);
             EXPECT_EQ(r.nextStrip, 0u);
             // The compression value with the parameter as a further decimal digit: 34316 * 10 + 0
             // here, and 343164 with parameter 4. Without a compression tag the key is plain
             // 34316.
             EXPECT_EQ(r.compressionKey, 343160u);
             const PContainerNode ifd0 = o.root.FindContainer("/TMP/IFD0");
             for (const char* name : {"Version", "SensorWidth", "SensorHeight", "ImageHeight", "ImageWidth", "Filters",
                                      "BitsPerSample", "Compression", "ISO", "StripOffsets", "Orientation"})
                 EXPECT_TRUE(ifd0.GetDataNode(QByteArray(name)).GetValue(0).isValid()) << name;
         }},
        {"blanks around the model", [](Rw2File& f) { f.model = "  KIT-G1 \t"; },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             EXPECT_EQ(r.model, "KIT-G1");
             // The blanks and the tab are removed before the checksum is taken; otherwise a padded
             // name would miss its entries in the model tables.
             EXPECT_EQ(r.modelId, crcOf("KIT-G1"));
         }},
        {"no model", [](Rw2File& f) { f.model.clear(); },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_EQ(r.modelId, crcOf("")); }},
        {"left border beyond the sensor, no image size",
         [](Rw2File& f) {
             f.left = 100;
             f.imageSize = false;
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // The border of 100 is cut to the sensor width of 64, which leaves a width of 0
             // instead of an unsigned difference that wraps round.
             EXPECT_EQ(r.leftMargin, 64u);
             EXPECT_EQ(r.width, 0u);
         }},
        {"top border beyond the sensor", [](Rw2File& f) { f.top = 60; f.imageSize = false; },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // The same limit for rows: 60 is cut to the sensor height of 48.
             EXPECT_EQ(r.topMargin, 48u);
             EXPECT_EQ(r.height, 0u);
         }},
        {"image width beyond the sensor",
         [](Rw2File& f) {
             f.left = 4;
             f.top = 2;
             f.imageWidth = 100;
             f.imageHeight = 40;
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // Right would be 64 - 4 - 100, below zero, and becomes 0, so the width is 64 - 4 =
             // 60. Bottom is 48 - 2 - 40 = 6.
             EXPECT_TRUE(marginsOf(r) == (Margins{2, 4, 0, 6}));
             EXPECT_EQ(r.width, 60u);
             EXPECT_EQ(r.height, 40u);
         }},
        {"a negative image width", [](Rw2File& f) { f.imageWidth = -5; },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // The width is taken as signed: 64 - 0 - (-5) = 69. That margin is wider than the
             // sensor, so the active width has to end at 0 and not wrap.
             EXPECT_EQ(r.rightMargin, 69u);
             EXPECT_EQ(r.width, 0u);
         }},
        {"three black tags",
         [](Rw2File& f) {
             f.blackRed = 100;
             f.blackGreen = 101;
             f.blackBlue = 102;
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // Each level is the tag's value plus 15. All three tags are needed; the next case
             // leaves out green and expects no levels.
             EXPECT_EQ(r.blackLevels, (std::vector<uint16_t>{115, 116, 117}));
         }},
        {"two of three black tags",
         [](Rw2File& f) {
             f.blackRed = 100;
             f.blackBlue = 102;
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_TRUE(r.blackLevels.empty()); }},
        {"white-balance levels",
         [](Rw2File& f) {
             f.wbRed = 500;
             f.wbGreen = 256;
             f.wbBlue = 400;
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // Red and blue are scaled by green, so green is 1: 500 / 256 = 1.953125.
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 500.0f / 256.0f);
             EXPECT_FLOAT_EQ(r.whiteBalance[1], 1.0f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 400.0f / 256.0f);
             ASSERT_EQ(r.asShotNeutral.size(), 3u);
             // The neutral is the reciprocal of the balance factor, 1 / 1.953125 = 0.512 for red.
             EXPECT_DOUBLE_EQ(r.asShotNeutral[0], 1.0 / double(500.0f / 256.0f));
             EXPECT_DOUBLE_EQ(r.asShotNeutral[2], 1.0 / double(400.0f / 256.0f));
         }},
        {"green level 0",
         [](Rw2File& f) {
             f.wbRed = 500;
             f.wbGreen = 0;
             f.wbBlue = 400;
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             // A green level of 0 can't serve as divisor, so all three channels fall back to 1,
             // red and blue included.
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(r.whiteBalance[i], 1.0f);
                 EXPECT_EQ(r.asShotNeutral[std::size_t(i)], 1.0);
             }
         }},
        {"strip offset -1 gives way to the raw-data offset",
         [](Rw2File& f) { f.offsets = Rw2Offsets::StripsMinusOne; },
         [](const Rw2FileStruct& r, const OpenedRw2& o) {
             // The strip offset of -1 must not reach the strip list. Its only entry has to be the
             // raw-data offset, read here from the tag tree because its value depends on the
             // file's layout.
             const QVariant raw = o.root.FindContainer("/TMP/IFD0").GetDataNode("RawDataOffset").GetValue(0);
             ASSERT_TRUE(raw.isValid());
             EXPECT_EQ(r.stripOffsets, (std::vector<uint32_t>{raw.toUInt()}));
         }},
        {"rows per strip", [](Rw2File& f) { f.rowsPerStrip = 16; },
         [](const Rw2FileStruct& r, const OpenedRw2&) {
             EXPECT_EQ(r.rowsPerStrip, 16u);
             EXPECT_EQ(r.stripRow, 16u);
             // 48 rows in strips of 16 make three offsets.
             EXPECT_EQ(r.stripOffsets.size(), 3u);
         }},
        {"compression 34316 with parameter 4",
         [](Rw2File& f) {
             f.compressionParam = 4;
             f.width = 70;
             // The samples have to be made anew, since those from randomRw2 were sized for the old
             // width.
             f.samples = smoothSamples(70, f.height, 2);
         },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_EQ(r.compressionKey, 343164u); }},
        {"no compression tag", [](Rw2File& f) { f.compression.reset(); },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_EQ(r.compressionKey, 34316u); }},
        {"14 bits", [](Rw2File& f) { f.bitsPerSample = 14; },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_EQ(r.whiteLevel, 16383u); }},
        {"no bits per sample", [](Rw2File& f) { f.bitsPerSample.reset(); },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_EQ(r.whiteLevel, 0u); }},
        {"no EXIF", [](Rw2File& f) { f.exif = false; },
         [](const Rw2FileStruct& r, const OpenedRw2&) { EXPECT_EQ(r.exposureTime, 0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2();
        // The change has to come before writeRw2, which puts the fields into bytes.
        c.change(f);
        OpenedRw2 o(writeRw2(f));
        // Guards the checks below, which rely on a filled record. A failure here ends the whole
        // test, so later cases don't run.
        ASSERT_TRUE(o.read);
        c.check(*o.rw2, o);
    }
}

// Filters 1 to 4 give the four Bayer cells (0 red, 1 green, 2 blue); anything else the cell of
// 2. The pattern starts at the active area's first pixel.
TEST(Rw2MetadataTest, FilterLayouts)
{
    struct Case
    {
        std::optional<unsigned> filters;
        // An odd border shifts the pattern. With filters 1 the sensor starts red, green over
        // green, blue; a left border of 1 makes the active area start green, red over blue, green,
        // and borders of 1 and 1 make it start at blue.
        unsigned top, left;
        std::array<int, 4> cell; // (0,0) (1,0) (0,1) (1,1)
    };
    const Case cases[] = {
        {1, 0, 0, {0, 1, 1, 2}}, {2, 0, 0, {1, 0, 2, 1}}, {3, 0, 0, {1, 2, 0, 1}},
        {4, 0, 0, {2, 1, 1, 0}}, {0, 0, 0, {1, 0, 2, 1}}, {5, 0, 0, {1, 0, 2, 1}},
        {std::nullopt, 0, 0, {1, 0, 2, 1}}, {1, 1, 1, {2, 1, 1, 0}}, {1, 0, 1, {1, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        Rw2File f = randomRw2();
        f.filters = c.filters;
        f.top = c.top;
        f.left = c.left;
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        const QByteArray& p = o.rw2->cfaPattern;
        // Eight rows of two columns, stored row by row; the 2x2 cell therefore repeats four times
        // downwards.
        ASSERT_EQ(p.size(), 16);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(int(p[y * 2 + x]), c.cell[std::size_t((y % 2) * 2 + x)]) << x << "," << y;
    }
}

// The parameter counts only together with compression 34316: 4 and 3 choose the block codec and 2
// the packed one. Parameter 5, a missing parameter, or parameter 2 under compression 1 ends at the
// unpacked codec.
TEST(Rw2MetadataTest, CodecByCompressionKey)
{
    struct Case
    {
        std::optional<unsigned> compression, param;
        const char* codec;
    };
    const Case cases[] = {
        {34316, 4, "split 8200"}, {34316, 3, "split 0"}, {34316, 2, "packed"},
        {34316, std::nullopt, "unpacked"}, {34316, 5, "unpacked"}, {std::nullopt, std::nullopt, "unpacked"},
        {1, 2, "unpacked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        Rw2File f = randomRw2(70, 4);
        f.compression = c.compression;
        f.compressionParam = c.param;
        // Block-packed files get smooth samples in place of the random ones.
        if (blockPacked(f))
            f.samples = smoothSamples(70, 4, 1);
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        // Chooses the codec from the key that was read; it has to run before GetCodec.
        o.rw2->SetCodec();
        const auto codec = o.rw2->GetCodec();
        const std::string want = c.codec;
        if (want == "packed") {
            // The cast also gives null when there is no codec at all, so that case fails here too.
            EXPECT_NE(dynamic_cast<Codecs::PackedRaw*>(codec.get()), nullptr);
        } else if (want == "unpacked") {
            EXPECT_NE(dynamic_cast<Codecs::PanasonicUnpacked*>(codec.get()), nullptr);
        } else {
            // Reached by both split names, that is by parameters 4 and 3.
            EXPECT_NE(dynamic_cast<Codecs::PanasonicCodec*>(codec.get()), nullptr);
        }
    }
}

// The margin table overrides the border tags; the matrix table gives both calibrations, and a
// model it lacks the one fallback matrix for both.
TEST(Rw2MetadataTest, PerModelData)
{
    // In each list the first nine values are colorMatrix1 and the last nine colorMatrix2, both row
    // by row.
    const std::vector<double> m0608 = {0.9649, -0.4671, 0.0453, -0.4460, 1.1162, 0.3805, -0.0752, 0.1529, 0.6811,
                                       0.7906, -0.2709, -0.0594, -0.6231, 1.3351, 0.3220, -0.1922, 0.2631, 0.6537};
    const std::vector<double> m31a9 = {0.8239, -0.3692, 0.0251, -0.3913, 1.1077, 0.3267, -0.0631, 0.1486, 0.7468,
                                       0.7610, -0.2780, -0.0576, -0.4614, 1.2195, 0.2733, -0.1375, 0.2393, 0.6490};
    const std::vector<double> m67d7 = {0.9946, -0.4716, 0.0430, -0.4440, 1.1224, 0.3705, -0.0676, 0.1538, 0.6348,
                                       0.8128, -0.2668, -0.0655, -0.6134, 1.3307, 0.3161, -0.1782, 0.2568, 0.6083};
    // A model without matrices gets the same fallback twice, so the expected list is that matrix
    // followed by itself.
    std::vector<double> fallbackPair = kFallback;
    fallbackPair.insert(fallbackPair.end(), kFallback.begin(), kFallback.end());
    struct Case
    {
        const char* name;
        QByteArray model;
        // Part of the case because model 0x67D70032 takes its right margin from it: 78 at 4060, 42
        // at 3836 and 57 at 3724. At 4000 the other three margins still become 0, but the right
        // one stays at the 10 given by the tags.
        uint32_t sensorWidth;
        Margins margins;
        std::vector<double> matrices;
    };
    // Every file: borders top 5, left 6, an image of sensor width - 16 by 30 (right 10, bottom 13).
    const Case cases[] = {
        {"0x0608CA2D", modelWithKey(0x0608CA2D), 300, {0, 3, 15, 3}, m0608},
        {"0x67D70032 at 4060", modelWithKey(0x67D70032), 4060, {0, 0, 78, 0}, m67d7},
        {"0x67D70032 at 3836", modelWithKey(0x67D70032), 3836, {0, 0, 42, 0}, m67d7},
        {"0x67D70032 at 3724", modelWithKey(0x67D70032), 3724, {0, 0, 57, 0}, m67d7},
        {"0x67D70032 at 4000", modelWithKey(0x67D70032), 4000, {0, 0, 10, 0}, m67d7},
        {"0x31A97B11", modelWithKey(0x31A97B11), 300, {0, 0, 208, 0}, m31a9},
        {"0x9776D5CE shares its matrices", modelWithKey(0x9776D5CE), 300, {0, 0, 208, 0}, m31a9},
        {"0xB23968EB keeps its own margins", modelWithKey(0xB23968EB), 300, {5, 6, 10, 13}, fallbackPair},
        {"0x6CBFF4BE zeroes the top", modelWithKey(0x6CBFF4BE), 300, {0, 6, 10, 13}, fallbackPair},
        {"0x7E0A5B50 zeroes the top", modelWithKey(0x7E0A5B50), 300, {0, 6, 10, 13}, fallbackPair},
        {"0x8EB4A507 keeps the right", modelWithKey(0x8EB4A507), 300, {0, 0, 10, 0}, fallbackPair},
        {"an unlisted model", "KIT-G1", 300, {5, 6, 10, 13}, fallbackPair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2(c.sensorWidth, 48);
        f.model = c.model;
        f.top = 5;
        f.left = 6;
        // Tied to the sensor width so that the tags give a right margin of 10 in every case: width
        // - 6 - (width - 16).
        f.imageWidth = int(c.sensorWidth) - 16;
        f.imageHeight = 30;
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        EXPECT_TRUE(marginsOf(*o.rw2) == c.margins)
            << o.rw2->topMargin << " " << o.rw2->leftMargin << " " << o.rw2->rightMargin << " " << o.rw2->bottomMargin;
        // The size has to follow the margins after the model table has changed them. For
        // 0x0608CA2D that is 300 - 3 - 15 = 282 wide and 48 - 0 - 3 = 45 high, not the 284 by 30
        // of the tags.
        EXPECT_EQ(o.rw2->width, c.sensorWidth - c.margins.left - c.margins.right);
        EXPECT_EQ(o.rw2->height, 48 - c.margins.top - c.margins.bottom);
        // Fills both colour matrices for the model; they are compared only after this call.
        o.rw2->SetMatrix();
        ASSERT_EQ(o.rw2->colorMatrix1.Width(), 3);
        ASSERT_EQ(o.rw2->colorMatrix1.Height(), 3);
        std::vector<double> both = valuesOf(o.rw2->colorMatrix1);
        const std::vector<double> second = valuesOf(o.rw2->colorMatrix2);
        both.insert(both.end(), second.begin(), second.end());
        // Compared exactly, without a tolerance, so the expected values must be written with the
        // same decimals as the reader's table.
        EXPECT_EQ(both, c.matrices);
    }
}

TEST(Rw2MetadataTest, ImageSummaryAndRefusedStructures)
{
    struct Case
    {
        const char* name;
        std::function<void(Rw2File&)> change;
        // The result expected of GetImageInfo. When it is false, the size is left empty and not
        // compared.
        bool summarised;
        QSize size;
    };
    const Case cases[] = {
        {"orientation 1", [](Rw2File&) {}, true, {64, 48}},
        {"orientation 6", [](Rw2File& f) { f.orientation = 6; }, true, {48, 64}},
        {"orientation 8", [](Rw2File& f) { f.orientation = 8; }, true, {48, 64}},
        {"margins that leave no width", [](Rw2File& f) { f.left = 64; f.imageSize = false; }, false, {}},
        {"a model margin beyond the sensor", [](Rw2File& f) { f.model = modelWithKey(0x5647CD14); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2();
        c.change(f);
        OpenedRw2 o(writeRw2(f));
        ImageInfoStruct info;
        ASSERT_EQ(o.rw2->GetImageInfo(info), c.summarised);
        if (c.summarised) {
            // Orientations 6 and 8 are quarter turns, so the summary swaps the sides: 64 by 48 is
            // reported as 48 by 64.
            EXPECT_EQ(QSize(info.width, info.height), c.size);
            EXPECT_EQ(info.bitsPerSample, 12);
            EXPECT_EQ(info.channels, 1);
            EXPECT_EQ(info.colorSpace, int(Nurvo::DataStorage::ColorSpaceRGB));
        }
    }

    // An empty file, one whose byte-order mark is neither II nor MM, and one that ends inside the
    // mark. The length 4 is given because the text holds a zero byte that would otherwise end it.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("XX\0U", 4), QByteArray("I", 1)}) {
        // QBuffer needs an array it may write to, and the loop variable is const.
        QByteArray data = bytes;
        QBuffer device(&data);
        device.open(QIODevice::ReadOnly);
        try {
            Rw2FileStruct rw2(&device);
            // Reached only if the constructor returns, which means the bytes were accepted.
            ADD_FAILURE() << "built on " << bytes.toHex().constData();
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), "Can not create Rw2FileStruct!");
        }
    }
    // A null device has to be refused with the same exception type, not dereferenced.
    EXPECT_THROW(Rw2FileStruct(nullptr), FileFormatError);
}

}  // namespace Rw2MetadataTestFile
} // namespace
