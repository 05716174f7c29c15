// The Panasonic reader's sensor rows: every coding, one strip and several, the four filter
// layouts and the crop, the half-size read, the levels and the automatic white from the
// histograms, data that end early and files the rows cannot serve.
#include "Rw2TestSupport.h"

#include "fileformat/core/FileFormatError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;

namespace {

// The colour (0 red, 1 green, 2 blue) of raw site (x, y) under a Filters value, read from the
// cells the maker documents: 1 RGGB, 2 GRBG, 3 GBRG, 4 BGGR, anything else as 2.
int colourOf(std::optional<unsigned> filters, uint32_t x, uint32_t y)
{
    static const int cells[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};
    const unsigned f = filters && *filters >= 1 && *filters <= 4 ? *filters : 2;
    return cells[f - 1][(y % 2) * 2 + x % 2];
}

struct Crop
{
    uint32_t top = 0, left = 0, width = 0, height = 0;
};

Crop cropOf(const Rw2File& f)
{
    Crop c;
    c.top = f.top.value_or(0);
    c.left = f.left.value_or(0);
    c.width = f.imageWidth ? uint32_t(*f.imageWidth) : f.width - c.left;
    c.height = f.imageHeight ? uint32_t(*f.imageHeight) : f.height - c.top;
    return c;
}

uint16_t sampleAt(const Rw2File& f, uint32_t x, uint32_t y)
{
    return f.samples[std::size_t(y) * f.width + x];
}

// What the full-size read must deliver: the active area's samples, each in its colour's
// channel, for the first `rowsRead` rows.
std::vector<uint16_t> expectedOf(const Rw2File& f, uint32_t rowsRead)
{
    const Crop c = cropOf(f);
    std::vector<uint16_t> out(std::size_t(c.width) * c.height * 3, 0);
    for (uint32_t y = 0; y < std::min(c.height, rowsRead); ++y)
        for (uint32_t x = 0; x < c.width; ++x)
            out[(std::size_t(y) * c.width + x) * 3 + std::size_t(colourOf(f.filters, c.left + x, c.top + y))] =
                sampleAt(f, c.left + x, c.top + y);
    return out;
}

// The half-size read: per 2 x 2 cell red and blue as stored, green the rounded-down mean.
std::vector<uint16_t> expectedHalfOf(const Rw2File& f)
{
    const Crop c = cropOf(f);
    const uint32_t w = c.width / 2, h = c.height / 2;
    std::vector<uint16_t> out(std::size_t(w) * h * 3, 0);
    for (uint32_t k = 0; k < h; ++k)
        for (uint32_t j = 0; j < w; ++j) {
            unsigned greens = 0;
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    const uint32_t x = c.left + 2 * j + dx, y = c.top + 2 * k + dy;
                    const int colour = colourOf(f.filters, x, y);
                    if (colour == 1)
                        greens += sampleAt(f, x, y);
                    else
                        out[(std::size_t(k) * w + j) * 3 + std::size_t(colour)] = sampleAt(f, x, y);
                }
            out[(std::size_t(k) * w + j) * 3 + 1] = uint16_t(greens / 2);
        }
    return out;
}

// Per colour, of the delivered samples: the lowest value whose running count reaches 1/256 of
// the expected count (a quarter, half, a quarter of `pixels`), and the highest (from 2 up)
// whose count from the top reaches 1/256 of that colour's samples.
struct Levels
{
    std::vector<uint16_t> black;
    std::vector<double> neutral;
};

Levels levelsOf(const std::vector<std::vector<uint16_t>>& samples, uint32_t pixels,
                const std::vector<uint16_t>& fileBlack = {})
{
    Levels l;
    const uint32_t expected[3] = {pixels / 4, pixels / 2, pixels / 4};
    std::vector<unsigned> top(3, 0);
    for (int c = 0; c < 3; ++c) {
        std::vector<uint16_t> s = samples[std::size_t(c)];
        std::sort(s.begin(), s.end());
        uint16_t black = 0;
        for (std::size_t i = 0; i < s.size() && expected[c]; ++i)
            if ((i + 1) * 256 >= expected[c] && (i + 1 == s.size() || s[i + 1] != s[i])) {
                black = s[i];
                break;
            }
        l.black.push_back(fileBlack.empty() ? black : fileBlack[std::size_t(c)]);
        for (std::size_t i = s.size(); i-- > 0;)
            if ((s.size() - i) * 256 >= s.size() && (i == 0 || s[i - 1] != s[i]) && s[i] >= 2) {
                top[std::size_t(c)] = s[i];
                break;
            }
    }
    double strongest = 0;
    for (int c = 0; c < 3; ++c)
        strongest = std::max(strongest, double(top[std::size_t(c)]) - l.black[std::size_t(c)]);
    for (int c = 0; c < 3; ++c)
        l.neutral.push_back(std::max(0.0, double(top[std::size_t(c)]) - l.black[std::size_t(c)]) / strongest);
    return l;
}

// The samples each colour of a delivered mosaic holds, by the filter layout.
std::vector<std::vector<uint16_t>> samplesByColour(const Rw2File& f)
{
    const Crop c = cropOf(f);
    std::vector<std::vector<uint16_t>> out(3);
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x)
            out[std::size_t(colourOf(f.filters, c.left + x, c.top + y))].push_back(sampleAt(f, c.left + x, c.top + y));
    return out;
}

} // namespace

TEST(Rw2ReadImageTest, SamplesOfEveryCodingStripLayoutAndFilter)
{
    struct Case
    {
        const char* name;
        std::optional<unsigned> param;
        unsigned rowsPerStrip;
        Rw2Offsets offsets;
        bool littleEndian;
        std::optional<unsigned> filters;
        std::optional<unsigned> top, left;
        std::optional<int> imageWidth, imageHeight;
    };
    const Case cases[] = {
        {"split 8200, raw-data offset only", 4, 0, Rw2Offsets::RawDataOffset, true, 1, {}, {}, {}, {}},
        {"split 0, cropped", 3, 0, Rw2Offsets::Strips, false, 2, 2, 4, 60, 40},
        {"pairs, several strips", 2, 16, Rw2Offsets::Strips, true, 3, {}, {}, {}, {}},
        {"pairs, raw-data offset only", 2, 0, Rw2Offsets::RawDataOffset, false, 4, 1, 1, 66, 45},
        {"words, several strips, cropped", {}, 10, Rw2Offsets::Strips, false, 4, 3, 2, 63, 41},
        {"words, strips of 7, no filters tag", {}, 7, Rw2Offsets::Strips, true, {}, {}, {}, {}, {}},
        {"words, filters 0", {}, 0, Rw2Offsets::StripsMinusOne, true, 0, {}, {}, {}, {}},
        {"words, filters 5", {}, 0, Rw2Offsets::Strips, false, 5, {}, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2(70, 48);
        f.samples = smoothSamples(70, 48, unsigned(&c - cases));
        f.compressionParam = c.param;
        f.rowsPerStrip = c.rowsPerStrip;
        f.offsets = c.offsets;
        f.littleEndian = c.littleEndian;
        f.filters = c.filters;
        f.top = c.top;
        f.left = c.left;
        f.imageWidth = c.imageWidth;
        f.imageHeight = c.imageHeight;
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        const Crop crop = cropOf(f);
        o.rw2->SetCodec();
        PixelPlane plane;
        o.rw2->ReadImage(plane, nullptr);
        ASSERT_EQ(plane.size().width, int(crop.width));
        ASSERT_EQ(plane.size().height, int(crop.height));
        EXPECT_EQ(plane.colorChannelType(), TypeU16);
        EXPECT_TRUE(plane.channelSet(FilterAll).contains(Alpha));
        const std::vector<uint16_t> rgb = rgb16Of(plane);
        EXPECT_TRUE(rgb == expectedOf(f, crop.height));

        const Levels want = levelsOf(samplesByColour(f), crop.width * crop.height);
        EXPECT_EQ(o.rw2->blackLevels, want.black);
        ASSERT_EQ(o.rw2->autoNeutral.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(o.rw2->autoNeutral[std::size_t(k)], want.neutral[std::size_t(k)], 1e-12) << k;
    }
}

// Levels from the file are 15 more than the tags and are never replaced by an estimate.
TEST(Rw2ReadImageTest, LevelsFromTheFileStay)
{
    Rw2File f = randomRw2();
    f.blackRed = 1;
    f.blackGreen = 2;
    f.blackBlue = 3;
    OpenedRw2 o(writeRw2(f));
    o.rw2->SetCodec();
    PixelPlane plane;
    o.rw2->ReadImage(plane, nullptr);
    EXPECT_EQ(o.rw2->blackLevels, (std::vector<uint16_t>{16, 17, 18}));
    const Levels want = levelsOf(samplesByColour(f), 64 * 48, {16, 17, 18});
    ASSERT_EQ(o.rw2->autoNeutral.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(o.rw2->autoNeutral[std::size_t(k)], want.neutral[std::size_t(k)], 1e-12) << k;
}

TEST(Rw2ReadImageTest, HalfSizeRead)
{
    struct Case
    {
        const char* name;
        std::optional<unsigned> filters;
        uint32_t width, height;
        std::optional<unsigned> top, left;
        unsigned rowsPerStrip;
    };
    const Case cases[] = {
        {"filters 2", 2, 64, 48, {}, {}, 0},
        {"filters 1, strips of 5", 1, 64, 48, {}, {}, 5},
        {"filters 3, cropped", 3, 64, 48, 1, 3, 0},
        {"filters 4", 4, 64, 48, {}, {}, 0},
        {"odd width and height", 2, 65, 47, {}, {}, 0},
        {"odd after the crop", 1, 64, 48, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2(c.width, c.height, unsigned(&c - cases));
        f.filters = c.filters;
        f.top = c.top;
        f.left = c.left;
        f.rowsPerStrip = c.rowsPerStrip;
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        const Crop crop = cropOf(f);
        o.rw2->SetCodec();
        PixelPlane plane;
        o.rw2->ReadScaledImage(plane, nullptr);
        ASSERT_EQ(plane.size().width, int(crop.width / 2));
        ASSERT_EQ(plane.size().height, int(crop.height / 2));
        EXPECT_FALSE(plane.channelSet(FilterAll).contains(Alpha));
        EXPECT_TRUE(rgb16Of(plane) == expectedHalfOf(f));
        EXPECT_EQ(o.rw2->blackLevels.size(), 3u);
    }
}

// A preview step of n keeps every n-th cell of every n-th cell row of the half-size read, the
// last ones included when the cells do not divide evenly.
TEST(Rw2ReadImageTest, HalfSizeReadInSteps)
{
    for (uint32_t step : {2u, 3u, 8u}) {
        SCOPED_TRACE(step);
        Rw2File f = randomRw2(70, 50, step);
        f.top = 1;
        f.rowsPerStrip = 7;
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        const Crop crop = cropOf(f);
        const uint32_t cellsAcross = crop.width / 2, cellsDown = crop.height / 2;
        const uint32_t w = (cellsAcross + step - 1) / step, h = (cellsDown + step - 1) / step;
        o.rw2->SetCodec();
        PixelPlane plane;
        o.rw2->ReadScaledImage(plane, nullptr, step);
        ASSERT_EQ(plane.size().width, int(w));
        ASSERT_EQ(plane.size().height, int(h));
        const std::vector<uint16_t> half = expectedHalfOf(f);
        std::vector<uint16_t> want;
        for (uint32_t k = 0; k < h; ++k)
            for (uint32_t j = 0; j < w; ++j)
                for (std::size_t c = 0; c < 3; ++c)
                    want.push_back(half[(std::size_t(k * step) * cellsAcross + j * step) * 3 + c]);
        EXPECT_TRUE(rgb16Of(plane) == want);
        EXPECT_TRUE(o.rw2->dataComplete);
    }
}

// Rows that cannot be read end the read: the rows so far stay, the rest is zero, and the read
// is marked incomplete; data that hold no row of the image are a damaged file, not a black
// picture.
TEST(Rw2ReadImageTest, DataThatEndEarly)
{
    struct Case
    {
        const char* name;
        std::optional<unsigned> param;
        unsigned rowsPerStrip;
        int listedStrips;
        int cutRows;       // rows of data left in the file; -1: all
        uint32_t rowsRead; // rows the plane gets
        bool levels;
    };
    const Case cases[] = {
        {"words cut after 20 rows", {}, 0, -1, 20, 20, true},
        {"pairs cut after 11 rows", 2, 0, -1, 11, 11, true},
        {"block-packed cut inside its first buffer", 4, 0, -1, 0, 0, true},
        // More strips than the offsets list end like a failed seek.
        {"two offsets for six strips", {}, 8, 2, -1, 16, true},
        {"one offset for six strips", 2, 8, 1, -1, 8, true},
        {"cut inside the top margin", {}, 0, -1, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2(70, 48, unsigned(&c - cases));
        f.samples = smoothSamples(70, 48, 3);
        f.compressionParam = c.param;
        f.rowsPerStrip = c.rowsPerStrip;
        f.listedStrips = c.listedStrips;
        if (!c.levels)
            f.top = 6;
        QByteArray bytes = writeRw2(f);
        if (c.cutRows >= 0) {
            // Half a row more than the rows kept; the pairs carry a filler after every 15 bytes.
            const int dataAt = bytes.size() - rw2Data(f).bytes.size();
            int n = c.param == 2u ? c.cutRows * 105 + 52 : c.cutRows * 140 + 70;
            if (c.param == 2u)
                n += (n - 1) / 15;
            bytes.truncate(c.param == 4u ? dataAt + 100 : dataAt + n);
        }
        OpenedRw2 o(bytes);
        ASSERT_TRUE(o.read);
        o.rw2->SetCodec();
        PixelPlane plane;
        if (c.rowsRead == 0) {
            try {
                o.rw2->ReadImage(plane, nullptr);
                ADD_FAILURE() << "read";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.Text(), "Damaged file!");
            }
            continue;
        }
        o.rw2->ReadImage(plane, nullptr);
        const Crop crop = cropOf(f);
        ASSERT_EQ(plane.size().width, int(crop.width));
        ASSERT_EQ(plane.size().height, int(crop.height));
        EXPECT_TRUE(rgb16Of(plane) == expectedOf(f, c.rowsRead));
        EXPECT_EQ(o.rw2->blackLevels.size(), c.levels ? 3u : 0u);
        EXPECT_EQ(o.rw2->autoNeutral.size(), c.levels ? 3u : 0u);
        EXPECT_FALSE(o.rw2->dataComplete);
    }
}

TEST(Rw2ReadImageTest, FilesTheRowsCannotServe)
{
    struct Case
    {
        const char* name;
        std::function<void(Rw2File&)> change;
    };
    const Case cases[] = {
        // The model's right margin of 210 is wider than the sensor.
        {"model margins beyond the sensor", [](Rw2File& f) { f.model = modelWithKey(0x5647CD14); }},
        {"borders that leave no width", [](Rw2File& f) { f.left = 64; f.imageSize = false; }},
        {"borders that leave no height", [](Rw2File& f) { f.top = 48; f.imageSize = false; }},
        {"a raw row longer than the file", [](Rw2File& f) { f.claimedWidth = 1u << 24; f.imageWidth = 64; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2();
        c.change(f);
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        o.rw2->SetCodec();
        for (bool half : {false, true}) {
            PixelPlane plane;
            try {
                half ? o.rw2->ReadScaledImage(plane, nullptr) : o.rw2->ReadImage(plane, nullptr);
                ADD_FAILURE() << "read " << half;
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.Text(), "Damaged file!");
            }
            EXPECT_EQ(plane.size().width, 0);
        }
    }
}

// Under four pixels an expected count is 0 and its level 0 (one or three pixels: red and blue;
// one pixel: green too), and nothing divides.
TEST(Rw2ReadImageTest, TinyImagesGetLevelsWithoutDividing)
{
    for (const auto& [w, h] : {std::pair<int, int>{1, 1}, {1, 3}, {3, 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Rw2File f = randomRw2(4, 4);
        f.top = 1;
        f.left = 1;
        f.imageWidth = w;
        f.imageHeight = h;
        OpenedRw2 o(writeRw2(f));
        o.rw2->SetCodec();
        PixelPlane plane;
        o.rw2->ReadImage(plane, nullptr);
        EXPECT_EQ(plane.size().width, w);
        const std::vector<uint16_t> want = levelsOf(samplesByColour(f), uint32_t(w * h)).black;
        EXPECT_EQ(want[0], 0);
        EXPECT_EQ(want[2], 0);
        EXPECT_EQ(o.rw2->blackLevels, want);
        EXPECT_EQ(o.rw2->autoNeutral.size(), 3u);
    }
}
