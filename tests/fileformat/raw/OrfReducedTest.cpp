// The ORF half-size reads: 2 x 2 blocks folded into one pixel, in rows or two fields, with the
// levels and the automatic white computed from what was read.
#include "OrfTestSupport.h"

#include "datastorage/plane/PixelPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace OrfTest;
using namespace RawKit;
using Nurvo::DataStorage::PixelPlane;

namespace {

using Rgb = RGBstruct<unsigned short>;

uint16_t at(const OrfKitFile& s, int x, int y)
{
    return s.samples[std::size_t(y) * std::size_t(s.width) + std::size_t(x)];
}

// RGGB: red from the top left, green from the bottom left, blue from the bottom right.
std::vector<Rgb> foldedOf(const OrfKitFile& s, int rows, bool evenRowsOnly = false)
{
    std::vector<Rgb> out;
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < s.width / 2; ++j) {
            Rgb p;
            p.r = at(s, 2 * j, 2 * r);
            p.g = evenRowsOnly ? at(s, 2 * j + 1, 2 * r) : at(s, 2 * j, 2 * r + 1);
            p.b = evenRowsOnly ? 0 : at(s, 2 * j + 1, 2 * r + 1);
            out.push_back(p);
        }
    return out;
}

void readReduced(Opened& o, PixelPlane& plane)
{
    o.orf->SetCodec();
    if (o.orf->photometric == 2)
        o.orf->ReadReducedImage2(plane, nullptr);
    else
        o.orf->ReadReducedImage(plane, nullptr);
}

TEST(OrfReducedTest, BlocksFoldIntoPixels)
{
    struct Case
    {
        const char* what;
        OrfCoding coding;
        bool twoField;
        int width;
        int height;
        int rowsPerStrip;
    };
    const Case cases[] = {
        {"rows", OrfCoding::Raw12Bit, false, 16, 12, 0},
        {"rows, Huffman strips", OrfCoding::OlympusHuffman, false, 16, 12, 4},
        {"two fields with a gap", OrfCoding::Packed12BitR, true, 16, 14, 3},
        {"two fields, packed strip", OrfCoding::PackedRaw, true, 60, 12, 0},
        // The last column and the rows beyond the even height are not used.
        {"odd width", OrfCoding::Plain16, false, 15, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfKitFile s = randomKitFile(c.coding, c.width, c.height, 7);
        s.twoField = c.twoField;
        s.rowsPerStrip = c.rowsPerStrip;
        Opened o(orfFile(s));
        ASSERT_TRUE(o.read);
        PixelPlane plane;
        readReduced(o, plane);
        const int w = int(o.orf->width / 2), h = int(o.orf->height / 2);
        ASSERT_EQ(plane.size().width, w);
        ASSERT_EQ(plane.size().height, h);
        EXPECT_TRUE(plane.hasChannel(Nurvo::DataStorage::Alpha));
        OrfKitFile cropped = s;
        cropped.width = int(o.orf->width);
        cropped.samples.clear();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < cropped.width; ++x)
                cropped.samples.push_back(at(s, x, y));
        EXPECT_TRUE(same(rgbOf(plane), foldedOf(cropped, h)));
        // Every sample read counted once; the file gave black levels, which stay.
        uint64_t counted = 0;
        for (const auto& histogram : o.orf->histograms)
            for (uint32_t n : histogram)
                counted += n;
        EXPECT_EQ(counted, uint64_t(4) * uint64_t(w) * uint64_t(h));
        EXPECT_EQ(o.orf->blackLevels, (std::vector<uint16_t>{64, 64, 64}));
        EXPECT_EQ(o.orf->autoNeutral.size(), 3u);
    }
}

// A step of n keeps every n-th block of every n-th block row, the last ones included when the
// blocks do not divide evenly, in rows and in two fields; the histograms count what was kept.
TEST(OrfReducedTest, StepsKeepEveryNthBlock)
{
    for (const bool twoField : {false, true}) {
        for (const unsigned step : {2u, 3u}) {
            SCOPED_TRACE(std::string(twoField ? "two fields, step " : "rows, step ") + std::to_string(step));
            OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 22, 18, 5);
            s.twoField = twoField;
            s.rowsPerStrip = 4;
            Opened o(orfFile(s));
            ASSERT_TRUE(o.read);
            o.orf->SetCodec();
            PixelPlane plane;
            if (twoField)
                o.orf->ReadReducedImage2(plane, nullptr, step);
            else
                o.orf->ReadReducedImage(plane, nullptr, step);
            const int cellsAcross = int(o.orf->width / 2), cellsDown = int(o.orf->height / 2);
            const int w = (cellsAcross + int(step) - 1) / int(step), h = (cellsDown + int(step) - 1) / int(step);
            ASSERT_EQ(plane.size().width, w);
            ASSERT_EQ(plane.size().height, h);
            const std::vector<Rgb> half = foldedOf(s, cellsDown);
            std::vector<Rgb> want;
            for (int k = 0; k < h; ++k)
                for (int j = 0; j < w; ++j)
                    want.push_back(half[std::size_t(k * int(step) * cellsAcross + j * int(step))]);
            EXPECT_TRUE(same(rgbOf(plane), want));
            uint64_t counted = 0;
            for (const auto& histogram : o.orf->histograms)
                for (uint32_t n : histogram)
                    counted += n;
            EXPECT_EQ(counted, uint64_t(4) * uint64_t(w) * uint64_t(h));
        }
    }
}

// A thumbnail of a file without a usable preview is developed from the blocks the size asked
// for needs, never from the whole half-size frame: a file dialog asks for many.
TEST(OrfReducedTest, AThumbnailWithoutAPreviewDevelopsOnlyTheBlocksItNeeds)
{
    struct Case
    {
        unsigned size;
        int width;  // of the developed plane
        int height;
    } const cases[] = {{16, 16, 12}, {20, 32, 24}, {40, 64, 48}, {0, 64, 48}};
    for (const bool twoField : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(twoField ? "two fields, size " : "rows, size ") + std::to_string(c.size));
            OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 128, 96, 3);
            s.twoField = twoField;
            Opened o(orfFile(s));
            ASSERT_TRUE(o.read);
            PixelPlane plane;
            ASSERT_TRUE(o.orf->LoadThumbnail(o.root, plane, c.size, nullptr));
            EXPECT_EQ(plane.size().width, c.width);
            EXPECT_EQ(plane.size().height, c.height);
            EXPECT_GE(std::max(plane.size().width, plane.size().height), int(c.size));
        }
    }
}

TEST(OrfReducedTest, ShortFilesAndSmallImages)
{
    struct Case
    {
        const char* what;
        bool twoField;
        int cutAt; // bytes kept of the sensor data, -1 all
        int height; // set after the metadata, -1 as read
        int rowsRead;  // plane rows holding all their samples
        int evenRows;  // plane rows, after those, holding only their even raw row's
        bool levels; // black levels and automatic white computed
    };
    const Case cases[] = {
        // Raw12Bit rows of 16 samples take 24 bytes: 5 raw rows give 2 plane rows.
        {"cut mid-image", false, 24 * 5, -1, 2, 0, true},
        // 14 rows in strips of 3: 7 even rows, the third strip's one followed by a gap of 2
        // rows, then the odd rows: 3 of them read.
        {"cut in the odd field", true, 24 * 12, -1, 3, 4, true},
        {"cut in the field gap", true, 24 * 8, -1, 0, 7, false},
        {"height below 2", false, -1, 1, 0, 0, true},
        {"height below 2, two fields", true, -1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 16, 14, 9);
        s.twoField = c.twoField;
        s.rowsPerStrip = 3;
        s.blackLevels.clear();
        QByteArray file = orfFile(s);
        Opened probe(file);
        if (c.cutAt >= 0)
            file.truncate(int(probe.orf->stripOffsets[0]) + c.cutAt);
        Opened o(file);
        ASSERT_TRUE(o.read);
        if (c.height >= 0)
            o.orf->height = unsigned(c.height);
        const std::vector<double> before = {0.25, 0.5, 0.75};
        o.orf->autoNeutral = before;
        PixelPlane plane;
        readReduced(o, plane);
        const int w = int(o.orf->width / 2), h = int(o.orf->height / 2);
        ASSERT_EQ(plane.size().height, h);
        if (h == 0) {
            // Nothing folded; a two-field read still passed over the gap.
            EXPECT_EQ(o.orf->stripRow, c.twoField ? o.orf->fieldGap : o.orf->rowsPerStrip);
        } else {
            std::vector<Rgb> expected = foldedOf(s, c.rowsRead);
            const std::vector<Rgb> even = foldedOf(s, c.rowsRead + c.evenRows, true);
            expected.insert(expected.end(), even.begin() + long(expected.size()), even.end());
            expected.resize(std::size_t(w) * std::size_t(h));
            EXPECT_TRUE(same(rgbOf(plane), expected));
        }
        if (c.levels) {
            EXPECT_EQ(o.orf->blackLevels.size(), 3u);
            EXPECT_NE(o.orf->autoNeutral, before);
        } else {
            EXPECT_TRUE(o.orf->blackLevels.empty());
            EXPECT_EQ(o.orf->autoNeutral, before);
        }
    }
}

} // namespace
