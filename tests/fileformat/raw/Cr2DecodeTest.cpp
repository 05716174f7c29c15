/*
 * Builds synthetic CR2 files with the kit, decodes them with Cr2FileStruct and compares the
 * results with values worked out from the samples put into the file. Opened prepares a reader: it
 * sets the geometry, reads the JPEG header at the raw offset and sets the codec, after which a
 * test calls ReadImage for full-size or ReadImage15 for reduced-size data. Decoding sets the black
 * levels and, for full-size data, lowers the white level, so each decode gets a new reader.
 * Impossible geometry must end in a FileFormatError, while data cut short must still give a plane.
 */
#include "kit/Cr2Writer.h"

#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/raw/LabStruct.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <QBuffer>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::Cr2FileStruct;
using Nurvo::Document::FileFormat::FileFormatError;
using Nurvo::Document::FileFormat::RGBstruct;

namespace {
namespace Cr2DecodeTestFile {

const Nurvo::MatrixDynamic<double> kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};

// The 16 pattern bytes of a pattern word: two bits an entry, lowest first.
QByteArray patternOfWord(quint32 word)
{
    // 0x94 is 10 01 01 00 in binary, so its entries are 0, 1, 1, 2; 0x49 gives 1, 2, 0, 1. The
    // words used here repeat one byte, hence four equal groups.
    QByteArray out;
    for (int i = 0; i < 16; ++i)
        out.append(char((word >> (2 * i)) & 3));
    return out;
}

quint32 le32(const QByteArray& b, int at)
{
    // Starts at the highest byte, so the byte at `at` ends up lowest: 01 02 00 00 gives 0x0201.
    // The quint8 cast keeps bytes of 0x80 and above from being sign-extended where char is signed.
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// StripOffsets of the raw directory, whose offset the header keeps at byte 12.
quint32 rawOffset(const QByteArray& file)
{
    // A TIFF directory is a two-byte entry count followed by 12-byte entries, each with its tag at
    // byte 0 and its value at byte 8. The result is 0 when the tag is not found.
    const int ifd = int(le32(file, 12));
    const int n = int(quint8(file[ifd])) | int(quint8(file[ifd + 1])) << 8;
    for (int i = 0; i < n; ++i) {
        const int e = ifd + 2 + 12 * i;
        if ((int(quint8(file[e])) | int(quint8(file[e + 1])) << 8) == 0x0111)
            return le32(file, e + 8);
    }
    return 0;
}

// The member order matters: the buffer points to bytes and the reader to the buffer, so bytes is
// built first and destroyed last.
struct Opened
{
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<Cr2FileStruct> cr2;

    // The reader's state as the metadata step leaves it for the kit file `f`.
    // `rawBytes` >= 0 cuts the file that many bytes into the raw image.
    explicit Opened(const RawKit::Cr2File& f, quint32 patternWord = 0x94949494, int rawBytes = -1)
        : bytes(RawKit::cr2File(f)), buffer(&bytes)
    {
        // Cut before the buffer is opened. The offset is taken from the still complete file, and
        // rawBytes counts from there, so everything ahead of the raw image stays.
        if (rawBytes >= 0)
            bytes.truncate(int(rawOffset(bytes)) + rawBytes);
        buffer.open(QIODevice::ReadOnly);
        cr2 = std::make_unique<Cr2FileStruct>(&buffer);
        Cr2FileStruct& s = *cr2;
        s.modelId = f.modelId;
        s.srawQuality = f.isSraw() ? 1 : 0;
        s.rawWidth = quint32(f.isSraw() ? f.sraw.width : f.raw.width);
        // The kit's reduced height leaves out the top rows, so they are added here and come off
        // again below: 8 + 2 rows raw give a height of 8.
        s.rawHeight = quint32(f.isSraw() ? f.sraw.height + f.top : f.raw.height);
        s.leftMargin = quint32(f.left);
        s.topMargin = quint32(f.top);
        s.rightMargin = quint32(f.right);
        s.bottomMargin = f.isSraw() ? 0 : quint32(f.bottom);
        // These are unsigned subtractions, so the margins together must not exceed the raw size.
        s.width = s.rawWidth - s.leftMargin - s.rightMargin;
        s.height = s.rawHeight - s.topMargin - s.bottomMargin;
        s.blackMaskLeft = quint32(f.blackMask[0]);
        s.blackMaskTop = quint32(f.blackMask[1]);
        s.blackMaskRight = quint32(f.blackMask[2]);
        s.blackMaskBottom = quint32(f.blackMask[3]);
        const std::vector<int> slices = f.isSraw() ? f.sraw.slices : f.raw.slices;
        // The kit gives reduced slices in pixels, the reader takes them in samples. A group spans
        // two columns, so one column holds group / 2 samples: with groups of 4, slices of 8 and 12
        // become 16 and 24.
        const int unit = f.isSraw() ? f.sraw.group / 2 : 1;
        for (int w : slices)
            s.sliceWidths.push_back(quint32(w * unit));
        if (s.sliceWidths.empty())
            s.sliceWidths = {s.rawWidth};
        s.cfaPattern = patternOfWord(patternWord);
        s.MovingMosaic();
        // ReadHeader works from the current position, and the precision it finds is used below, so
        // the seek comes first. The offset is taken from a freshly built file because `bytes` may
        // have been cut.
        s.Seek(rawOffset(RawKit::cr2File(f)));
        EXPECT_TRUE(s.ReadHeader());
        s.CameraSensor::bitsPerSample = s.jpegPrecision;
        // Clearing the lowest bit rounds an odd precision down: 14 gives 16383, 12 gives 4095, and
        // the 15 of reduced files also gives 16383.
        s.whiteLevel = (1u << (s.jpegPrecision & ~1u)) - 1;
        s.SetCodec();
    }
};

std::vector<std::array<uint16_t, 4>> pixelsOf(const PixelPlane& plane)
{
    // Four 16-bit values a pixel, hence rows of width * 8 bytes. The RGB format is asked for with
    // its extra channel, which fills the fourth value.
    std::vector<std::array<uint16_t, 4>> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(plane, {0, 0, plane.width(), plane.height()}, out.data(), unsigned(plane.width() * 8),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16));
    return out;
}

// Makes a mosaic of six patches and surrounds it with margins of 6, 4, 4 and 2. The callers' black
// levels go into both the mosaic and the margins, so the masked columns carry known values.
RawKit::Cr2File fullSizeFile(RawKit::Layout layout, int bits, int slices, std::array<uint16_t, 3> black)
{
    const RawKit::Quantisation q{{black[0], black[1], black[2]}, bits == 14 ? 12000u : 1800u, bits};
    const RawKit::Scene scene =
        RawKit::patchScene({RawKit::greyXYZ(0.1), RawKit::greyXYZ(0.5), {0.3, 0.2, 0.1}, {0.1, 0.3, 0.5},
                            RawKit::greyXYZ(0.8), {0.2, 0.1, 0.4}},
                           3, 8);
    RawKit::Cr2File f;
    f.left = 6;
    f.top = 4;
    f.right = 4;
    f.bottom = 2;
    f.raw = RawKit::cr2RawOf(RawKit::mosaicOf(scene, kXyzToCamera, layout, q), f.left, f.top, f.right, f.bottom,
                             q.black, bits);
    f.raw.slices = RawKit::cr2Slices(f.raw.width, slices, 2);
    // The masked columns the reader samples: raw columns 2 to 5 of the image rows.
    f.blackMask = {2, 4, 6, f.raw.height - 2};
    return f;
}

// Full-size data comes out cropped by the margins, each sample in the channel of its colour,
// for one to three slices and both pattern phases; a black of 2048 everywhere stays neutral.
TEST(Cr2DecodeTest, FullSizeSamplesLandInTheirColour)
{
    struct Case
    {
        const char* name;
        quint32 word;
        RawKit::Layout layout;
        int bits, slices;
    };
    const Case cases[] = {
        {"one slice, 14 bits", 0x94949494, RawKit::Layout::BayerRGGB, 14, 1},
        {"two slices, 12 bits", 0x94949494, RawKit::Layout::BayerRGGB, 12, 2},
        {"three slices, 14 bits", 0x94949494, RawKit::Layout::BayerRGGB, 14, 3},
        {"three slices, other phase", 0x49494949, RawKit::Layout::BayerGBRG, 14, 3},
        {"two slices, other phase, 12 bits", 0x49494949, RawKit::Layout::BayerGBRG, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RawKit::Cr2File f = fullSizeFile(c.layout, c.bits, c.slices, {2048, 2048, 2048});
        Opened o(f, c.word);
        // Read before decoding, because ReadImage takes the smallest black level off the white
        // level.
        const quint32 white = o.cr2->whiteLevel;
        PixelPlane plane;
        try {
            o.cr2->ReadImage(plane, nullptr);
        } catch (const FileFormatError& e) {
            FAIL() << e.Text().toStdString();
        }
        ASSERT_EQ(plane.width(), f.raw.width - f.left - f.right);
        ASSERT_EQ(plane.height(), f.raw.height - f.top - f.bottom);
        const auto pixels = pixelsOf(plane);
        const QByteArray pattern = RawKit::patternOf(c.layout);
        int wrong = 0;
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x) {
                // The plane starts inside the margins: its pixel 0, 0 is raw row 4, column 6.
                const uint16_t v = f.raw.samples[std::size_t(y + f.top) * std::size_t(f.raw.width) + std::size_t(x + f.left)];
                const int colour = RawKit::colourAt(c.layout, pattern, unsigned(x), unsigned(y));
                // The other two channels must stay zero, since ReadImage stores the mosaic without
                // filling in missing colours.
                std::array<uint16_t, 4> expected{0, 0, 0, 0};
                expected[std::size_t(colour)] = v;
                const auto& got = pixels[std::size_t(y) * std::size_t(plane.width()) + std::size_t(x)];
                if (got[0] != expected[0] || got[1] != expected[1] || got[2] != expected[2])
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        ASSERT_EQ(o.cr2->blackLevels.size(), 3u);
        // The way through Lab and back to integers may come out one lower.
        for (uint16_t b : o.cr2->blackLevels)
            EXPECT_TRUE(b == 2048 || b == 2047) << b;
        // With 14 bits and black levels of 2048 this is 16383 - 2048 = 14335.
        EXPECT_EQ(o.cr2->whiteLevel, white - *std::min_element(o.cr2->blackLevels.begin(), o.cr2->blackLevels.end()));
        EXPECT_EQ(o.cr2->autoNeutral.size(), 3u);
        const auto& h = o.cr2->histograms;
        ASSERT_EQ(h.size(), 3u);
        // Two of the four pixels in a Bayer cell are green, so the middle histogram counts half
        // the image.
        EXPECT_EQ(std::accumulate(h[1].begin(), h[1].end(), 0u), unsigned(plane.width() * plane.height() / 2));
    }
}

// The lowest bin whose count from below reaches total / 256.
uint16_t pointOf(const std::vector<uint16_t>& samples, unsigned total)
{
    // One bin for each 16-bit value, so a sample indexes without a range check. With a total of
    // 1024 the result is the fourth smallest sample, as 4 * 256 = 1024; totals up to 256 give the
    // smallest. The product is 64 bits wide because 32 bits would wrap from 2^24 samples on. A
    // total of 0 gives 0.
    std::vector<unsigned> bins(65536, 0);
    for (uint16_t s : samples)
        ++bins[s];
    unsigned sum = 0;
    for (unsigned v = 0; v < 65536; ++v) {
        sum += bins[v];
        if (total != 0 && quint64(sum) * 256 >= total)
            return uint16_t(v);
    }
    return 0;
}

// Black levels: the masked columns' means, else the histograms' 1/256 points; either triple
// is then made neutral through Lab.
TEST(Cr2DecodeTest, BlackLevelsFromTheMaskOrTheHistograms)
{
    // Three different levels, so swapped channels or a wrong source show in the result.
    const std::array<uint16_t, 3> black = {1900, 2048, 2200};
    struct Case
    {
        const char* name;
        std::array<int, 4> mask;
        bool fromMask;
    };
    // The left margin is 6 columns wide. Columns 2 to 5 lie within it, 8 and 9 lie in the image,
    // and 6 to 6 is no column at all, so the last two cases fall back to the histograms. A bottom
    // of 0 does not rule a mask out: the first case has it too.
    const Case cases[] = {
        {"masked columns", {2, 4, 6, 0}, true},
        {"mask right of the left margin", {8, 4, 10, 0}, false},
        {"empty mask", {6, 4, 6, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File f = fullSizeFile(RawKit::Layout::BayerRGGB, 14, 2, black);
        f.blackMask = c.mask;
        Opened o(f);
        PixelPlane plane;
        o.cr2->ReadImage(plane, nullptr);
        RGBstruct<unsigned short> triple;
        if (c.fromMask) {
            triple = {black[0], black[1], black[2]};
        } else {
            const int w = plane.width(), h = plane.height();
            // In an RGGB cell, row parity plus column parity is the colour: 0 red, 1 for both
            // greens, 2 blue. The totals below follow the same shares: a quarter, a half and a
            // quarter.
            std::array<std::vector<uint16_t>, 3> byColour;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    byColour[std::size_t((y % 2) + (x % 2))].push_back(
                        f.raw.samples[std::size_t(y + f.top) * std::size_t(f.raw.width) + std::size_t(x + f.left)]);
            const unsigned n = unsigned(w * h);
            triple = {pointOf(byColour[0], n / 4), pointOf(byColour[1], n / 2), pointOf(byColour[2], n / 4)};
        }
        // Repeats the step with the reader's own conversions, so rounding matches and the levels
        // can be compared exactly. Zeroing a and b drops the colour and keeps the lightness.
        Nurvo::Document::FileFormat::LabStruct<float> lab;
        Cr2FileStruct::RGBtoLAB(lab, triple);
        lab.a = lab.b = 0;
        Cr2FileStruct::LABtoRGB(triple, lab);
        EXPECT_EQ(o.cr2->blackLevels, (std::vector<uint16_t>{triple.r, triple.g, triple.b}));
    }
}

// A reduced-size file: luma and chroma that reach the formulas' clipping on both sides.
RawKit::Cr2File srawFile(int group, quint32 modelId)
{
    RawKit::Cr2File f;
    f.modelId = modelId;
    RawKit::Cr2Sraw& s = f.sraw;
    s.group = group;
    s.width = 20;
    s.height = 8;
    s.slices = {8, 12};
    s.topRows = 2;
    // A group of 4 covers one row and a group of 6 two, so 8 rows make 8 or 4 rows of chroma.
    const int groupRows = s.height / (group / 2 - 1);
    // Mixes low, high and rising luma. The 65000 is later read as a signed 16-bit value, -536,
    // which takes the formulas below zero; the rising values stay at or below 2000 + 97 * 159 =
    // 17423.
    for (int i = 0; i < s.width * s.height; ++i)
        s.y.push_back(uint16_t(i % 7 == 0 ? 300 + i : i % 11 == 0 ? 65000 : 2000 + 97 * i));
    // Each chroma plane has one value a group. Cb starts below 16384 and rises past it, Cr starts
    // above and falls below it, so both signs of the difference occur. With 80 groups they end at
    // 28551 and 5655, within 16 bits.
    for (int i = 0; i < s.width / 2 * groupRows; ++i) {
        s.cb.push_back(uint16_t(16384 - 1500 + 173 * i));
        s.cr.push_back(uint16_t(16384 + 1200 - 151 * i));
    }
    // Opened adds this margin to the height, so it must equal the top rows the kit writes.
    f.top = s.topRows;
    f.cameraSettings[46] = 1;
    return f;
}

// Every reduced-size pixel is the formula of its camera family on its own luma and its group's
// chroma, for 2 x 1 and 2 x 2 groups; the black levels are the largest 1/256 point.
TEST(Cr2DecodeTest, ReducedSizeFollowsTheFormulas)
{
    struct Case
    {
        const char* name;
        int group;
        quint32 modelId;
        bool older;
    };
    const Case cases[] = {
        {"2 x 1, 0x80000217", 4, 0x80000217, true},
        {"2 x 1, 0x80000218", 4, 0x80000218, false},
        {"2 x 2, 0x80000217", 6, 0x80000217, true},
        {"2 x 2, 0x80000218", 6, 0x80000218, false},
        {"2 x 2, an identifier of the 0x0NNN0000 form", 6, 0x03640000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RawKit::Cr2File f = srawFile(c.group, c.modelId);
        Opened o(f);
        EXPECT_EQ(o.cr2->jpegComponents, quint32(c.group));
        // A group holds two chroma samples and the rest luma, so the luma beyond the first is
        // group - 3: one for 2 x 1, three for 2 x 2.
        EXPECT_EQ(o.cr2->lumaExtra, quint32(c.group - 3));
        EXPECT_EQ(o.cr2->jpegPrecision, 15u);
        PixelPlane plane;
        o.cr2->ReadImage15(plane, nullptr);
        ASSERT_EQ(plane.width(), f.sraw.width);
        ASSERT_EQ(plane.height(), f.sraw.height);
        const auto pixels = pixelsOf(plane);
        const int rowsPerGroup = c.group / 2 - 1;
        int wrong = 0;
        std::array<std::vector<uint16_t>, 3> byChannel;
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x) {
                // Pixels of a group share one chroma index. With 2 x 2 groups and a width of 20,
                // pixel x = 5, y = 3 uses 1 * 10 + 2 = 12.
                const std::size_t chroma = std::size_t(y / rowsPerGroup) * std::size_t(f.sraw.width / 2) + std::size_t(x / 2);
                const auto e = RawKit::cr2SrawPixel(c.older, int16_t(f.sraw.y[std::size_t(y * f.sraw.width + x)]), f.sraw.cb[chroma],
                                         f.sraw.cr[chroma], c.group - 3);
                const auto& got = pixels[std::size_t(y * plane.width() + x)];
                for (int k = 0; k < 3; ++k) {
                    wrong += got[std::size_t(k)] != e[std::size_t(k)];
                    byChannel[std::size_t(k)].push_back(uint16_t(e[std::size_t(k)]));
                }
            }
        EXPECT_EQ(wrong, 0);
        const unsigned n = unsigned(plane.width() * plane.height());
        // Every pixel has all three channels here, so each point is taken over the full pixel
        // count, and the largest serves all three levels.
        const uint16_t black = std::max({pointOf(byChannel[0], n), pointOf(byChannel[1], n), pointOf(byChannel[2], n)});
        EXPECT_EQ(o.cr2->blackLevels, (std::vector<uint16_t>{black, black, black}));
    }
}

// Geometries the data cannot have are refused before a plane is made; the plane given stays.
TEST(Cr2DecodeTest, ImpossibleGeometriesAreDamaged)
{
    struct Case
    {
        const char* name;
        std::function<void(Cr2FileStruct&)> spoil;
        bool reduced;
    };
    // Each spoiler breaks one relation after the header was read. Some slice lists have the right
    // sum and still fail: slices of 4 and the rest leave the left margin of 6 wider than the first
    // slice, and a last slice of 2 is narrower than the right margin of 4. The reduced slices add
    // up to 84 samples where the image has 40 a row.
    const Case cases[] = {
        {"left and right margins as wide as the raw image",
         [](Cr2FileStruct& s) { s.leftMargin = s.rawWidth - s.rightMargin; }, false},
        {"top margin as high as the raw image", [](Cr2FileStruct& s) { s.topMargin = s.rawHeight; }, false},
        {"beyond the pixel limit",
         [](Cr2FileStruct& s) {
             // The image size is 4,225,000,000 pixels, which still fits in 32 unsigned bits, so
             // the refusal cannot come from a wrapped product.
             s.rawWidth = s.rawHeight = 65535;
             s.width = s.height = 65000;
         },
         false},
        {"slices wider than the raw image", [](Cr2FileStruct& s) { s.sliceWidths = {s.rawWidth, 2}; }, false},
        {"left margin wider than the first slice", [](Cr2FileStruct& s) { s.sliceWidths = {4, s.rawWidth - 4}; }, false},
        {"right margin wider than the last slice",
         [](Cr2FileStruct& s) { s.sliceWidths = {s.rawWidth - 2, 2}; }, false},
        {"seven samples a group", [](Cr2FileStruct& s) { s.jpegComponents = 7; }, true},
        {"three samples a group", [](Cr2FileStruct& s) { s.jpegComponents = 3; }, true},
        {"reduced slices wider than the image", [](Cr2FileStruct& s) { s.sliceWidths = {24, 60}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(c.reduced ? srawFile(4, 0x80000218) : fullSizeFile(RawKit::Layout::BayerRGGB, 14, 2, {2048, 2048, 2048}));
        c.spoil(*o.cr2);
        // A plane of another size and type is passed in, so its width of 3 afterwards shows that
        // the refusal came before it was replaced.
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, {3, 2}, {});
        try {
            c.reduced ? o.cr2->ReadImage15(plane, nullptr) : o.cr2->ReadImage(plane, nullptr);
            ADD_FAILURE() << "decoded";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), "Damaged file!");
        }
        EXPECT_EQ(plane.width(), 3);
        EXPECT_TRUE(o.cr2->blackLevels.empty());
    }
}

// Rows are decoded on one thread and stored on another: the plane, the histograms and every
// level come out as on one thread, for data whole or cut, with the black mask in the top margin
// or in the image rows, over more rows than one batch of the hand-over.
TEST(Cr2DecodeTest, TwoThreadsDecodeAsOne)
{
    struct Case
    {
        const char* name;
        int slices;
        std::array<int, 4> blackMask;
        double kept; // share of the raw image's bytes kept
    };
    // Columns 2 to 5 lie in the left margin of 8. The third mask begins at row 1, inside the top
    // margin of 5, and spans columns that also belong to the image. The kept shares place the cut
    // in the first or second slice.
    const Case cases[] = {
        {"one slice, masked columns", 1, {2, 4, 6, 0}, 1.0},
        {"three slices, masked columns", 3, {2, 4, 6, 0}, 1.0},
        {"two slices, masked top rows", 2, {8, 1, 150, 0}, 1.0},
        {"two slices, cut in the first", 2, {2, 4, 6, 0}, 0.37},
        {"two slices, cut in the second", 2, {2, 4, 6, 0}, 0.81},
    };
    RawKit::Cr2File f;
    f.left = 8;
    f.top = 5;
    f.right = 2;
    f.bottom = 3;
    f.raw.width = 170;
    f.raw.height = 230;
    f.raw.precision = 14;
    f.raw.samples.resize(std::size_t(f.raw.width) * std::size_t(f.raw.height));
    // 7919 and 9000 have no common factor, so 9000 samples pass before a value repeats, and
    // misplaced rows or columns change the result. The range 2000 to 10999 fits in 14 bits.
    for (std::size_t i = 0; i < f.raw.samples.size(); ++i)
        f.raw.samples[i] = uint16_t(2000 + (i * 7919) % 9000);
    struct Result
    {
        std::vector<std::array<uint16_t, 4>> pixels;
        std::vector<std::vector<uint32_t>> histograms;
        std::vector<uint16_t> blackLevels;
        uint32_t whiteLevel;
        std::vector<double> autoNeutral;
    };
    // The thread count is set before the reader is made and put back to 0 after the decode, so it
    // does not carry over.
    const auto read = [&](const RawKit::Cr2File& file, int rawBytes, int threads) {
        setWorkerThreads(threads);
        Opened o(file, 0x94949494, rawBytes);
        PixelPlane plane;
        o.cr2->ReadImage(plane, nullptr);
        setWorkerThreads(0);
        return Result{pixelsOf(plane), o.cr2->histograms, o.cr2->blackLevels, o.cr2->whiteLevel,
                      o.cr2->autoNeutral};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File file = f;
        file.raw.slices = RawKit::cr2Slices(file.raw.width, c.slices, 2);
        file.blackMask = c.blackMask;
        // The slices are set first because the encoded size is measured with them; -1 keeps the
        // file whole.
        const int rawBytes = c.kept < 1.0 ? int(RawKit::cr2JpegOf(file.raw).size() * c.kept) : -1;
        // The single-threaded result is the reference for both larger thread counts.
        const Result one = read(file, rawBytes, 1);
        for (int threads : {2, 3}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            const Result many = read(file, rawBytes, threads);
            EXPECT_TRUE(many.pixels == one.pixels);
            EXPECT_TRUE(many.histograms == one.histograms);
            EXPECT_EQ(many.blackLevels, one.blackLevels);
            EXPECT_EQ(many.whiteLevel, one.whiteLevel);
            EXPECT_EQ(many.autoNeutral, one.autoNeutral);
        }
    }
}

// A raw image that ends early keeps its decoded rows with zeros below them and takes its
// levels from what was decoded.
TEST(Cr2DecodeTest, ShortDataKeepsTheDecodedRows)
{
    struct Case
    {
        const char* name;
        bool reduced;
        double kept; // share of the raw image's bytes kept
    };
    const Case cases[] = {
        {"full size cut in the first slice", false, 0.3},
        {"full size cut in the second slice", false, 0.8},
        {"reduced size cut in the first slice", true, 0.3},
        {"reduced size cut in the second slice", true, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RawKit::Cr2File f =
            c.reduced ? srawFile(4, 0x80000218) : fullSizeFile(RawKit::Layout::BayerRGGB, 14, 2, {2048, 2048, 2048});
        const int rawSize = (c.reduced ? RawKit::cr2JpegOf(f.sraw) : RawKit::cr2JpegOf(f.raw)).size();
        // Both readers get the same file, one whole and one cut, so differences come from the
        // missing bytes alone.
        Opened whole(f), cut(f, 0x94949494, int(rawSize * c.kept));
        PixelPlane a, b;
        c.reduced ? whole.cr2->ReadImage15(a, nullptr) : whole.cr2->ReadImage(a, nullptr);
        c.reduced ? cut.cr2->ReadImage15(b, nullptr) : cut.cr2->ReadImage(b, nullptr);
        ASSERT_EQ(b.width(), a.width());
        ASSERT_EQ(b.height(), a.height());
        const auto pa = pixelsOf(a), pb = pixelsOf(b);
        // Each slice's rows are whole or zero: decoded ones equal the whole file's.
        int decoded = 0, blank = 0, mixed = 0;
        const std::vector<int> widths = c.reduced ? f.sraw.slices : f.raw.slices;
        for (int y = 0; y < a.height(); ++y) {
            int x0 = 0;
            for (std::size_t k = 0; k < widths.size(); ++k) {
                // Widths in plane columns: reduced slices are already in pixels, while full-size
                // ones lose the left margin from the first slice and the right margin from the
                // last.
                const int w = c.reduced ? widths[k] : widths[k] - (k == 0 ? f.left : 0) - (k + 1 == widths.size() ? f.right : 0);
                bool same = true, zero = true;
                for (int x = x0; x < x0 + w; ++x) {
                    const std::size_t i = std::size_t(y * a.width() + x);
                    same = same && pa[i] == pb[i];
                    zero = zero && pb[i][0] == 0 && pb[i][1] == 0 && pb[i][2] == 0;
                }
                // Equality is tested first, so a row that is zero in the whole file too counts as
                // decoded, not blank. A slice row that is neither equal nor zero was stored half
                // decoded, and none may occur.
                decoded += same;
                blank += zero && !same;
                mixed += !same && !zero;
                x0 += w;
            }
        }
        EXPECT_EQ(mixed, 0);
        EXPECT_GT(decoded, 0);
        EXPECT_GT(blank, 0);
        ASSERT_EQ(cut.cr2->blackLevels.size(), 3u);
        EXPECT_EQ(cut.cr2->autoNeutral.size(), 3u);
        // The masked columns all hold 2048. Averaging in the zeros of rows that were not decoded
        // would pull the levels down.
        if (!c.reduced) { // the masked columns of the rows decoded
            for (uint16_t v : cut.cr2->blackLevels)
                EXPECT_TRUE(v == 2048 || v == 2047) << v;
        }
    }
}

}  // namespace Cr2DecodeTestFile
} // namespace
