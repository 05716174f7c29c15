/*
 * Runs the RAF readers on files with known samples and checks where the samples land. A spec
 * becomes a file in memory, which is parsed, given its codec and read into a plane by the reader
 * under test; the plane is then copied out as 16-bit RGB. A layout is stated as a function from
 * output pixel to raw column, raw row and colour, and one shared loop compares the picture with
 * it. Other checks cover black levels and neutral values derived from the samples, cut or
 * unreachable data, and a header that must be refused.
 */
#include "fileformat/raw/raf/RafFileStruct.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/RGBstruct.h"
#include "kit/RafWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {
namespace RafReadersTestFile {

using Pixel = RGBstruct<unsigned short>;
using Reader = void (RafFileStruct::*)(PixelPlane&, ProgressData*);

// A smooth sample (so that the compressed coding stays short) that moves with every column
// and row, within 12 bits.
uint16_t sampleAt(uint32_t x, uint32_t y)
{
    // The largest frame here, 52 x 36, cannot exceed 300 + 51 * 3 + 35 * 2 + 2 = 525. A step of
    // one column changes the value by 1 to 5, so a sideways shift shows.
    return uint16_t(300 + x * 3 + y * 2 + (x * y) % 3);
}

RafFrame frameOf(uint32_t w, uint32_t h, RafCoding coding, unsigned bits)
{
    RafFrame f;
    f.rawWidth = w;
    f.rawHeight = h;
    f.coding = coding;
    f.bits = bits;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            f.samples.push_back(sampleAt(x, y));
    return f;
}

// Takes a spec through writing, parsing and reading, and keeps the results. The member order
// matters: buffer points at bytes and raf at buffer, so they are built in that order and destroyed
// in reverse.
struct Loaded
{
    explicit Loaded(const RafSpec& spec, Reader reader = &RafFileStruct::ReadImage, int cut = 0,
                    const std::function<void(RafFileStruct&)>& tweak = {})
        : bytes(rafFile(spec)), buffer(&bytes)
    {
        if (cut)
            bytes.chop(cut);
        buffer.open(QIODevice::ReadOnly);
        raf = std::make_unique<RafFileStruct>(&buffer);
        // gtest's ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed parse is noted and the steps go on.
        EXPECT_TRUE(raf->ReadHeader());
        EXPECT_TRUE(raf->ReadMetaData(PContainerNode()));
        // Runs between parsing and decoding, so a test can override a parsed field, such as the
        // width or a data offset, before the reader uses it.
        if (tweak)
            tweak(*raf);
        raf->SetCodec();
        (raf.get()->*reader)(plane, nullptr);
        const int w = plane.width(), h = plane.height();
        // The stride given to getData is exactly w pixels with no padding, which the index in at()
        // counts on.
        pixels.assign(std::size_t(w) * std::size_t(h), Pixel());
        const Channel rgb[] = {Red, Green, Blue, ChannelListEnd};
        getData(plane, RectT<int>(0, 0, w, h), pixels.data(), unsigned(w * int(sizeof(Pixel))), PixelFormat(rgb, TypeU16));
    }
    Pixel at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(plane.width()) + std::size_t(x)]; }

    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<RafFileStruct> raf;
    PixelPlane plane;
    std::vector<Pixel> pixels;
};

// A raw site holds one colour, so the expected pixel has its sample in that channel and 0 in the
// other two. 0 is red, 1 green and anything else blue.
Pixel coloured(int c, uint16_t s)
{
    Pixel p{0, 0, 0};
    (c == 0 ? p.r : c == 1 ? p.g : p.b) = s;
    return p;
}

bool same(const Pixel& a, const Pixel& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Checks every output pixel against (raw column, raw row, colour) of the layout's mapping;
// a raw row past `rowsRead` must be black.
void expectMapping(const Loaded& l, const std::function<std::array<int, 3>(int x, int y)>& source,
                   const RafFrame& frame, int rowsRead = 1 << 30)
{
    // The first five differences are printed; later ones are passed over to keep the log short, as
    // the test has failed by then.
    int bad = 0;
    for (int y = 0; y < l.plane.height(); ++y)
        for (int x = 0; x < l.plane.width(); ++x) {
            const auto s = source(x, y);
            // The row is tested before the lookup, so a row number far out of range is harmless.
            // Where a second frame's samples are appended, its rows go on from the first's: with
            // frames of 20 x 24, column 4 of row 26 is sample 26 * 20 + 4 = 524, in the second
            // frame's row 2.
            const Pixel want = s[1] < rowsRead ? coloured(s[2], frame.samples[std::size_t(s[1]) * frame.rawWidth + std::size_t(s[0])])
                                               : Pixel{0, 0, 0};
            if (!same(l.at(x, y), want) && bad++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << l.at(x, y).r << " " << l.at(x, y).g << " "
                              << l.at(x, y).b << " instead of raw " << s[0] << ", " << s[1] << " colour " << s[2];
        }
}

// Even rows run red, green and odd rows green, blue. Column 3 of row 2 gives index 0 * 2 + 1,
// which is green.
int bayerColour(int x, int y)
{
    static const int cells[4] = {0, 1, 1, 2};
    return cells[(y & 1) * 2 + (x & 1)];
}

TEST(RafReadersTest, StripedReadersPutEverySampleInItsColour)
{
    struct Case
    {
        const char* name;
        RafCoding coding;
        unsigned bits;
        bool tiff;
        bool bigEndian;
        bool packed;
        int blockSize;
    };
    const Case cases[] = {
        {"plain 16-bit in a TIFF block", RafCoding::Plain16, 14, true, false, true, 0},
        {"plain 16-bit big-endian samples", RafCoding::Plain16, 14, false, true, true, 0},
        {"12 bits from the top", RafCoding::Packed12R, 12, true, false, true, 0},
        {"12 bits from the bottom", RafCoding::Packed12, 12, true, false, false, 0},
        {"14 bits from the top, big-endian words", RafCoding::Packed14R, 14, false, true, true, 0},
        {"14 bits from the top", RafCoding::Packed14R, 14, false, false, true, 0},
        {"compressed stripes, the last narrower", RafCoding::Compressed, 14, true, false, true, 20},
        {"compressed 12-bit stripes", RafCoding::Compressed, 12, true, false, true, 24},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec;
        spec.preview.bigEndian = tc.bigEndian;
        spec.frame = frameOf(52, 36, tc.coding, tc.bits);
        spec.frame.tiff = tc.tiff;
        spec.frame.packed = tc.packed;
        spec.frame.blockSize = tc.blockSize;
        spec.frame.blackLevels = {300, 301, 302};
        // Crop 3 columns left and right, 2 rows top and bottom: the right stripe loses columns.
        spec.records = {fullSizeRecord(36, 52), activeSizeRecord(32, 46), layoutRecord(QByteArray(1, '\x08'))};
        Loaded l(spec);
        ASSERT_EQ(l.plane.width(), 46);
        ASSERT_EQ(l.plane.height(), 32);
        EXPECT_EQ(l.raf->compressed, tc.coding == RafCoding::Compressed);
        if (tc.coding == RafCoding::Compressed) {
            // Rounds up: 52 columns in blocks of 20 make (52 + 19) / 20 = 3 stripes, of 20, 20 and
            // 12; blocks of 24 make 24, 24 and 4.
            EXPECT_EQ(l.raf->stripeWidths.size(), std::size_t((52 + tc.blockSize - 1) / tc.blockSize));
            // Within a stripe the colour is that of the column inside the stripe.
            const int w0 = tc.blockSize;
            expectMapping(l, [&](int x, int y) {
                // The crop takes 3 columns from the first stripe, so with blocks of 20 it shows x
                // = 0 to 16. At x = 17, raw column 20, the count starts from 0 again. The crop's 3
                // is then added for the colour lookup, while the sample itself still comes from
                // raw column x + 3.
                const int inStripe = x < w0 - 3 ? x : (x - (w0 - 3)) % w0;
                return std::array<int, 3>{x + 3, y + 2, bayerColour(inStripe + 3, y + 2)};
            }, spec.frame);
        } else {
            expectMapping(l, [](int x, int y) { return std::array<int, 3>{x + 3, y + 2, bayerColour(x + 3, y + 2)}; },
                          spec.frame);
        }
        if (tc.tiff) {
            EXPECT_EQ(l.raf->blackLevels, (std::vector<uint16_t>{300, 301, 302}));
        } else {
            EXPECT_EQ(l.raf->blackLevels.size(), 3u);
        }
    }
}

TEST(RafReadersTest, XTransReadsTheReversedPattern)
{
    QByteArray cells;
    // Modulo 3 this equals column + row: row 0 reads 0 1 2 0 1 2 and row 1 starts at 1. Each
    // colour thus has 12 of the 36 cells.
    for (int i = 0; i < 36; ++i)
        cells.append(char((i * 7 + i / 6) % 3));
    RafSpec spec;
    spec.frame = frameOf(36, 24, RafCoding::Plain16, 14);
    spec.records = {fullSizeRecord(24, 36), layoutRecord(QByteArray(1, '\x0C')), patternRecord(cells)};
    Loaded l(spec, &RafFileStruct::ReadFujiImage6x6);
    expectMapping(l, [&](int x, int y) { return std::array<int, 3>{x, y, cells[(y % 6) * 6 + x % 6]}; }, spec.frame);
    // Without black levels in the file: the darkest 256th of each colour, over N / 4.5 and N / 1.8.
    ASSERT_EQ(l.raf->blackLevels.size(), 3u);
    const uint32_t n = 36 * 24;
    for (int c = 0; c < 3; ++c) {
        std::vector<uint16_t> mine;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 36; ++x)
                if (int(cells[(y % 6) * 6 + x % 6]) == c)
                    mine.push_back(spec.frame.samples[std::size_t(y) * 36 + std::size_t(x)]);
        std::sort(mine.begin(), mine.end());
        // For 864 samples green's total is 864 / 1.8 = 480 and that of the others 864 / 4.5 = 192.
        // These are fixed shares of the frame, not the counts in this pattern, which are 288 each.
        const uint32_t total = c == 1 ? uint32_t(n / 1.8) : uint32_t(n / 4.5);
        // The first bin where the count reaches total / 256.
        const std::size_t k = std::size_t((total + 255) / 256);
        // k comes to 2 for green and 1 for red and blue, so green takes its second darkest sample
        // and the others their darkest. The lower bound of 1 keeps the index from wrapping if
        // total is 0.
        EXPECT_EQ(l.raf->blackLevels[std::size_t(c)], mine[std::max<std::size_t>(k, 1) - 1]) << c;
    }
}

TEST(RafReadersTest, BlackLevelsAndNeutralWithoutMetadata)
{
    struct Case
    {
        const char* name;
        uint32_t w, h;
        int cut; // bytes cut off the file's end
        std::vector<uint16_t> black;
    };
    // Uniform colours: red 1000, greens 2000, blue 500 over a black of 100.
    const Case cases[] = {
        {"a whole file", 8, 8, 0, {100, 100, 100}},
        {"an output of one pixel per colour pair", 2, 1, 0, {100, 100, 0}},
        {"a file cut in the raw block still gets levels", 8, 8, 16, {100, 100, 100}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec;
        spec.frame = frameOf(tc.w, tc.h, RafCoding::Plain16, 14);
        for (uint32_t y = 0; y < tc.h; ++y)
            for (uint32_t x = 0; x < tc.w; ++x) {
                const int c = bayerColour(int(x), int(y));
                spec.frame.samples[y * tc.w + x] = uint16_t(c == 0 ? 1100 : c == 1 ? 2100 : 600);
            }
        // One dark site of each colour.
        spec.frame.samples[0] = 100;
        // In an 8 x 8 frame a 256th of a colour rounds up to one sample, so a single dark site
        // sets its black level.
        spec.frame.samples[1] = 100;
        // The blue site is column 1 of row 1, which a frame of one row lacks; its blue level is
        // then expected to be 0.
        if (tc.h > 1)
            spec.frame.samples[tc.w + 1] = 100;
        spec.frame.tiff = false;
        spec.records = {fullSizeRecord(tc.h, tc.w), layoutRecord(QByteArray(1, '\x08'))};
        // The cut of 16 bytes is 8 samples of 2 bytes, exactly the last row.
        Loaded l(spec, &RafFileStruct::ReadImage, tc.cut);
        ASSERT_EQ(l.raf->blackLevels.size(), 3u);
        EXPECT_EQ(l.raf->blackLevels, tc.black);
        if (tc.cut == 0 && tc.w * tc.h > 2) {
            // The brightest 256th of each colour over its black, over the strongest.
            ASSERT_EQ(l.raf->autoNeutral.size(), 3u);
            // Red is (1100 - 100) / (2100 - 100) = 0.5 and blue 500 / 2000 = 0.25; green is the
            // strongest and gives 1.
            EXPECT_NEAR(l.raf->autoNeutral[0], 0.5, 1e-9);
            EXPECT_NEAR(l.raf->autoNeutral[1], 1.0, 1e-9);
            EXPECT_NEAR(l.raf->autoNeutral[2], 0.25, 1e-9);
        }
        if (tc.cut) {
            // The last row is lost: black.
            EXPECT_TRUE(same(l.at(3, 7), Pixel{0, 0, 0}));
            EXPECT_FALSE(same(l.at(3, 6), Pixel{0, 0, 0}));
        }
    }
}

// The layouts of 45-degree sensors and of two frames: where each output pixel comes from.
TEST(RafReadersTest, SuperCcdAndTwoFrameReadersMapTheirSites)
{
    using Source = std::function<std::array<int, 3>(const QByteArray& pattern, int x, int y)>;
    struct Case
    {
        const char* name;
        Reader reader;
        std::vector<RafRecord> records;
        RafCoding coding;
        bool secondFrame;
        bool packed;
        int width, height;
        Source source; // raw column, raw row (frame 1's rows counted after frame 0's), colour
        int cut = 0;
        int rowsRead = 1 << 30;
        std::function<void(RafFileStruct&)> tweak = {};
    };
    const auto staggered = [](const QByteArray& p, int x, int y) { return int(p[(y & 3) * 4 + (x & 3)]); };
    const auto pairs = [](const QByteArray& p, int x, int y) { return int(p[(y & 7) * 2 + ((x >> 1) & 1)]); };
    // 20 x 24 raw sites; the active area leaves 2 rows above and below.
    const RafRecord fujiSize = activeSizeRecord(10, 40);
    // In the first mapping neighbouring output columns come from two raw rows: x = 5, y = 3 is raw
    // column 2, row 2 + 6 + 1 = 9. So 20 raw columns fill 40 output columns, and the 20 rows
    // between the margins fill 10.
    const Case cases[] = {
        {"two raw rows an output row", &RafFileStruct::ReadFujiImage,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x80')), fujiSize}, RafCoding::Plain16, false, true, 40, 10,
         [&](const QByteArray& p, int x, int y) { return std::array<int, 3>{x / 2, 2 + 2 * y + x % 2, staggered(p, x, y)}; }},
        {"two raw rows an output row, coded as two runs", &RafFileStruct::ReadFujiImage,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x80')), fujiSize}, RafCoding::TwoRuns, false, true, 40, 10,
         [&](const QByteArray& p, int x, int y) { return std::array<int, 3>{x / 2, 2 + 2 * y + x % 2, staggered(p, x, y)}; }},
        {"an output width of 1", &RafFileStruct::ReadFujiImage,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x80')), fujiSize}, RafCoding::Plain16, false, true, 1, 10,
         [&](const QByteArray& p, int x, int y) { return std::array<int, 3>{0, 2 + 2 * y, staggered(p, x, y)}; }, 0,
         1 << 30, [](RafFileStruct& r) { r.width = 1; }},
        {"one raw row an output row", &RafFileStruct::ReadFujiImage2,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\0')), activeSizeRecord(20, 16)}, RafCoding::Plain16, false,
         true, 16, 20,
         [&](const QByteArray& p, int x, int y) { return std::array<int, 3>{x + 2, y + 2, staggered(p, x, y)}; }},
        {"two frames, packed: the first in the odd columns", &RafFileStruct::ReadFujiImageEXR,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x08')), activeSizeRecord(20, 16)}, RafCoding::Plain16, true,
         true, 32, 20,
         [&](const QByteArray& p, int x, int y) {
             // x = 5, y = 0 is column 4, row 2 of the first frame; x = 4 is the same site of the
             // second, row 24 + 2 = 26.
             return std::array<int, 3>{2 + x / 2, x % 2 ? y + 2 : 24 + y + 2, pairs(p, x, y)};
         }},
        {"two frames, not packed: the first in the even columns", &RafFileStruct::ReadFujiImageEXR,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x08')), activeSizeRecord(20, 16)}, RafCoding::Plain16, true,
         false, 32, 20,
         [&](const QByteArray& p, int x, int y) {
             return std::array<int, 3>{2 + x / 2, x % 2 ? 24 + y + 2 : y + 2, pairs(p, x, y)};
         }},
        {"a second frame cut short: its columns black from the cut", &RafFileStruct::ReadFujiImageEXR,
         {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x08')), activeSizeRecord(20, 16)}, RafCoding::Plain16, true,
         true, 32, 20,
         [&](const QByteArray& p, int x, int y) {
             // The second frame's data ends the file, so the 280 bytes cut are all its own. Even
             // columns ask for row y + 26, which reaches the limit of 41 at y = 15; odd columns go
             // no further than row 21 and stay whole.
             return std::array<int, 3>{2 + x / 2, x % 2 ? y + 2 : 24 + y + 2, pairs(p, x, y)};
         },
         // Seven rows of the second frame lost: its rows 17 to 23, output rows 15 on.
         7 * 20 * 2, 24 + 17},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec;
        spec.frame = frameOf(20, 24, tc.coding, 14);
        spec.frame.packed = tc.packed;
        spec.secondDirectory = tc.coding == RafCoding::TwoRuns;
        RafFrame both = spec.frame;
        if (tc.secondFrame) {
            spec.secondFrame = frameOf(20, 24, tc.coding, 14);
            // The second frame's samples start at 2300 while the first's stay at or under 405, so
            // a pixel from the wrong frame cannot match.
            for (auto& s : spec.secondFrame->samples)
                s = uint16_t(s + 2000);
            both.samples.insert(both.samples.end(), spec.secondFrame->samples.begin(), spec.secondFrame->samples.end());
        }
        spec.records = tc.records;
        Loaded l(spec, tc.reader, tc.cut, tc.tweak);
        ASSERT_EQ(l.plane.width(), tc.width);
        ASSERT_EQ(l.plane.height(), tc.height);
        // Fetched after loading, because the expected colours follow the pattern the reader
        // settled on; the comparison is about which sample goes to which pixel.
        const QByteArray pattern = l.raf->cfaPattern;
        expectMapping(l, [&](int x, int y) { return tc.source(pattern, x, y); }, both, tc.rowsRead);
        EXPECT_EQ(l.raf->blackLevels.size(), 3u);
    }
}

// Each frame of a two-frame file has its own data: a first frame whose data cannot be read
// leaves its columns black and the second frame whole, and the read says it is incomplete.
TEST(RafReadersTest, AFirstFrameThatCannotBeReadKeepsTheSecond)
{
    RafSpec spec;
    spec.frame = frameOf(20, 24, RafCoding::Plain16, 14);
    spec.secondFrame = frameOf(20, 24, RafCoding::Plain16, 14);
    for (auto& s : spec.secondFrame->samples)
        s = uint16_t(s + 2000);
    RafFrame both = spec.frame;
    both.samples.insert(both.samples.end(), spec.secondFrame->samples.begin(), spec.secondFrame->samples.end());
    spec.records = {fullSizeRecord(24, 20), layoutRecord(QByteArray(1, '\x08')), activeSizeRecord(20, 16)};
    Loaded l(spec, &RafFileStruct::ReadFujiImageEXR, 0, [](RafFileStruct& r) {
        ASSERT_EQ(r.dataOffsets.size(), 2u);
        // This offset lies far past the end of the buffer. Setting it after parsing keeps the
        // headers good, so the failure comes while the first frame is being read.
        r.dataOffsets[0] = 0x7FFFFFF0u;
    });
    ASSERT_EQ(l.plane.width(), 32);
    ASSERT_EQ(l.plane.height(), 20);
    const QByteArray pattern = l.raf->cfaPattern;
    // Packed: the first frame in the odd columns, black; raw rows of the second counted from 24.
    expectMapping(l, [&](int x, int y) {
        const int c = int(pattern[(y & 7) * 2 + ((x >> 1) & 1)]);
        // 1 << 30 equals the default rowsRead, so expectMapping wants black in the odd columns and
        // looks up no sample for them.
        return std::array<int, 3>{2 + x / 2, x % 2 ? 1 << 30 : 24 + y + 2, c};
    }, both);
    EXPECT_FALSE(l.raf->dataComplete);
}

TEST(RafReadersTest, RefusesStripesWiderThanTheRawRow)
{
    RafSpec spec;
    spec.frame = frameOf(60, 12, RafCoding::Compressed, 14);
    // Blocks of 32 over 60 columns make stripes of 32 and 28, together 8 columns more than the
    // records allow.
    spec.frame.blockSize = 32;
    spec.frame.claimedLength = 100;
    spec.frame.tiff = false;
    // The records say 52 columns; the compressed header's blocks cover 60.
    spec.records = {fullSizeRecord(12, 52), layoutRecord(QByteArray(1, '\x08'))};
    QByteArray bytes = rafFile(spec);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    RafFileStruct raf(&buffer);
    ASSERT_TRUE(raf.ReadHeader());
    ASSERT_TRUE(raf.ReadMetaData(PContainerNode()));
    ASSERT_TRUE(raf.compressed);
    // The steps are written out instead of using Loaded so that SetCodec alone stands in the try
    // block, and an exception from parsing is not taken for the refusal.
    try {
        raf.SetCodec();
        ADD_FAILURE() << "accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Text(), "Damaged file!");
    }
}

}  // namespace RafReadersTestFile
} // namespace
