// The Samsung reader's sensor rows: every coding, strips and the row table's interleaved pairs,
// the levels and the automatic white from the histograms, data that end early and a top margin
// the file cannot serve.
#include "SrwTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;

namespace {

// The plane's red, green and blue, row by row.
std::vector<uint16_t> rgbOf(const PixelPlane& plane)
{
    const int w = plane.size().width, h = plane.size().height;
    std::vector<uint16_t> out(std::size_t(w) * h * 3);
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 6),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16));
    return out;
}

// What the reader must deliver: the samples of the active area below the top margin of 2, each
// in the channel of its colour code, the rows past `rowsRead` black.
std::vector<uint16_t> expectedOf(const SrwFile& f, uint32_t rowsRead)
{
    const uint32_t top = 2, width = f.width, height = f.height - top;
    std::vector<uint16_t> out(std::size_t(width) * height * 3, 0);
    for (uint32_t y = 0; y < std::min(height, rowsRead); ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const int colour = f.cfa.isEmpty() ? "\x01\x00\x02\x01"[((top + y) % 2) * 2 + x % 2]
                                               : f.cfa[int(((top + y) % 2) * 2 + x % 2)];
            out[(std::size_t(y) * width + x) * 3 + std::size_t(colour)] = f.samples[std::size_t(top + y) * f.width + x];
        }
    return out;
}

// Reads the file the way the loads do.
void readSensor(SrwFileStruct& srw, PixelPlane& plane)
{
    srw.SetCodec();
    if (srw.compression == SrwFileStruct::RowTable)
        srw.ReadImage2(plane, nullptr);
    else
        srw.ReadImage(plane, nullptr);
}

// The first sample at which the running count of that colour reaches 1/256 of `total`.
uint16_t percentile(std::vector<uint16_t> values, uint32_t total)
{
    std::sort(values.begin(), values.end());
    const std::size_t k = (std::size_t(total) + 255) / 256;
    return k == 0 ? 0 : values[std::min(values.size(), k) - 1];
}

} // namespace

TEST(SrwReadImageTest, EveryCodingDecodesBitExact)
{
    struct Case
    {
        const char* name;
        unsigned compression;
        bool rowTable;
        bool littleEndian;
        unsigned rowsPerStrip;
        uint32_t height;
    };
    const Case cases[] = {
        {"plain, one strip", 32769, false, true, 0, 48},
        {"plain in a big-endian file, strips of 10", 32769, false, false, 10, 48},
        {"12-bit high first, strips of 16", 32770, false, false, 16, 48},
        {"12-bit low first", 32771, false, true, 0, 48},
        {"Huffman", 32772, false, true, 0, 48},
        {"Huffman, big-endian", 32772, false, false, 0, 48},
        {"strip coding", 32773, false, true, 0, 48},
        {"row table", 32769, true, true, 0, 48},
        {"row table, big-endian, odd height", 32770, true, false, 0, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw(c.compression, 64, c.height, unsigned(&c - cases));
        f.rowTable = c.rowTable;
        f.littleEndian = c.littleEndian;
        f.rowsPerStrip = c.rowsPerStrip;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        EXPECT_EQ(o.srw->compression, c.rowTable ? SrwFileStruct::RowTable : c.compression);
        PixelPlane plane;
        readSensor(*o.srw, plane);
        ASSERT_EQ(plane.size().width, 64);
        ASSERT_EQ(plane.size().height, int(c.height) - 2);
        EXPECT_EQ(rgbOf(plane), expectedOf(f, c.height));
        // The file's byte order is back once the rows are read.
        EXPECT_EQ(o.srw->ByteOrder(), c.littleEndian ? BaseReadWrite::OrderII : BaseReadWrite::OrderMM);
    }
}

// Without levels in the file each colour's black is its 1/256 point; a level the file gives is
// kept. The automatic white is each colour's top 1/256 point above its black, over the largest.
TEST(SrwReadImageTest, LevelsAndAutomaticWhiteFromTheHistograms)
{
    SrwFile f = randomSrw(32769, 64, 50, 7);
    OpenedSrw o(writeSrw(f));
    PixelPlane plane;
    readSensor(*o.srw, plane);
    std::vector<uint16_t> byColour[3];
    for (uint32_t y = 2; y < f.height; ++y)
        for (uint32_t x = 0; x < f.width; ++x)
            byColour[int(f.cfa[int((y % 2) * 2 + x % 2)])].push_back(f.samples[y * f.width + x]);
    const uint32_t n = 64 * 48;
    EXPECT_EQ(o.srw->blackLevels, (std::vector<uint16_t>{percentile(byColour[0], n / 4),
                                                         percentile(byColour[1], n / 2),
                                                         percentile(byColour[2], n / 4)}));

    // Half of each colour at 100, half at its own top: the white is the tops less 100.
    SrwFile two = randomSrw(32769, 32, 34, 1);
    const uint16_t tops[3] = {1100, 2100, 600};
    for (uint32_t y = 0; y < two.height; ++y)
        for (uint32_t x = 0; x < two.width; ++x)
            two.samples[y * two.width + x] = x < 16 ? 100 : tops[int(two.cfa[int((y % 2) * 2 + x % 2)])];
    OpenedSrw t(writeSrw(two));
    readSensor(*t.srw, plane);
    EXPECT_EQ(t.srw->blackLevels, (std::vector<uint16_t>{100, 100, 100}));
    ASSERT_EQ(t.srw->autoNeutral.size(), 3u);
    EXPECT_DOUBLE_EQ(t.srw->autoNeutral[0], 0.5);
    EXPECT_DOUBLE_EQ(t.srw->autoNeutral[1], 1.0);
    EXPECT_DOUBLE_EQ(t.srw->autoNeutral[2], 0.25);

    OpenedSrw kept(writeSrw(two));
    kept.srw->blackLevels = {7, 8, 9};
    readSensor(*kept.srw, plane);
    EXPECT_EQ(kept.srw->blackLevels, (std::vector<uint16_t>{7, 8, 9}));
}

// Data that end early leave the rows read and black below them; a top margin the data cannot
// give is damage. Strips the offsets do not list end the data like a failed seek.
TEST(SrwReadImageTest, DataThatEndEarly)
{
    struct Case
    {
        const char* name;
        unsigned compression;
        bool rowTable;
        unsigned rowsPerStrip;
        int listedStrips;
        int cutRows; // stored rows cut off the end; -1: all data and one byte
        uint32_t rowsRead;
        bool damaged;
    };
    const Case cases[] = {
        {"plain, last 10 rows cut", 32769, false, 0, -1, 10, 38 - 2, false},
        {"packed strips, last 20 rows cut", 32770, false, 8, -1, 20, 28 - 2, false},
        {"row table, last 4 stored rows cut", 32769, true, 0, -1, 4, 44 - 2, false},
        {"two offsets for six strips", 32769, false, 8, 2, 0, 16 - 2, false},
        {"no data at all", 32769, false, 0, -1, 48, 0, true},
        {"one row of the top margin", 32769, false, 0, -1, 47, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw(c.compression, 64, 48, 3);
        f.rowTable = c.rowTable;
        f.rowsPerStrip = c.rowsPerStrip;
        f.listedStrips = c.listedStrips;
        QByteArray bytes = writeSrw(f);
        // The kit puts the rows last.
        const int rowBytes = c.compression == 32770 ? 96 : 128;
        if (c.rowTable) {
            std::vector<int> starts;
            const QByteArray block = srwStrips(f, &starts).front();
            bytes.chop(block.size() - starts[std::size_t(48 - c.cutRows)]);
        } else {
            bytes.chop(c.cutRows * rowBytes);
        }
        OpenedSrw o(bytes);
        ASSERT_TRUE(o.read);
        PixelPlane plane;
        if (c.damaged) {
            try {
                readSensor(*o.srw, plane);
                ADD_FAILURE() << "no error";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.Text(), "Damaged file!");
            }
            continue;
        }
        readSensor(*o.srw, plane);
        ASSERT_EQ(plane.size().height, 46);
        EXPECT_EQ(rgbOf(plane), expectedOf(f, c.rowsRead));
    }
}
