// The raw image read of kit files, bit-exact: tiles and strips with crops, black-level deltas,
// every sample type and layout, and what cut, cancelled or inconsistent files give.
#include "DngPlaneTestSupport.h"
#include "kit/DngWriter.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/TestDevices.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;
using DngPlaneTest::channelsOf;
using DngPlaneTest::CountingProgress;

namespace {

// Raw files are written with the kit, read back through DngFileStruct and compared, value by
// value, with results computed straight from the samples they were built from. readRaw runs the
// sequence of ReadMetaData, an optional change to the parsed state, SetCodec and ReadImage, and
// gathers the plane, the error text and the tag result in Loaded. expectedOf computes the
// comparison values through a slot function and an offset function, so a new layout only has to
// say where a sample goes and what is subtracted. Damaged input is made either in the file or
// through the change hook.
struct Loaded
{
    PixelPlane plane;
    QString error;
    bool tagsRead = false;
};

// Tags, codec and read; `change` may alter the state between the tags and the read.
Loaded readRaw(const QByteArray& bytes, ProgressData* progress = nullptr,
               const std::function<void(DngFileStruct&)>& change = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    Loaded out;
    // An exception from any step ends the sequence and comes back as its message; a run without
    // one gives "no error".
    out.error = Nurvo::Test::errorOf([&] {
        out.tagsRead = dng.ReadMetaData(PContainerNode());
        // Refused tags do not throw, so the error still reads "no error"; callers have to look at
        // tagsRead as well.
        if (!out.tagsRead)
            return;
        // The hook runs before SetCodec, so both the codec choice and the read see the altered
        // state.
        if (change)
            change(dng);
        dng.SetCodec();
        dng.ReadImage(out.plane, progress);
    });
    return out;
}

// What a plane of the active area must hold: for each active pixel, each stored sample added
// into the slot `slotOf` names, less the offset, at least 0.
std::vector<std::vector<double>> expectedOf(const DngFile& f, int channels, std::array<int, 4> area,
                                            const std::function<int(int x, int y, int k)>& slotOf,
                                            const std::function<double(int x, int y)>& offset)
{
    // The area is top, left, bottom, right, with the last two exclusive.
    const int w = area[3] - area[1], h = area[2] - area[0];
    std::vector<std::vector<double>> out(std::size_t(channels), std::vector<double>(std::size_t(w * h), 0.0));
    const int spp = f.raw.samplesPerPixel;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < spp; ++k) {
                // Samples are indexed over the full stored raster, whereas slotOf and offset get
                // coordinates counted from the active area's corner.
                const double v = f.raw.samples[(std::size_t(y + area[0]) * std::size_t(f.raw.width) +
                                                std::size_t(x + area[1])) * std::size_t(spp) + std::size_t(k)];
                // The lower limit applies to each sample before it is added. The upper limit of
                // 65535 is left to the caller. In a mosaic, the slots a pixel has no sample for
                // stay 0.
                out[std::size_t(slotOf(x, y, k))][std::size_t(y * w + x)] += std::max(v - offset(x, y), 0.0);
            }
    return out;
}

// The multiplier is odd, so values do not repeat within a run of 2^bits samples and a misplaced
// pixel is noticed. With 16 bits and seed 1, samples 0 and 1 are 1 and 31154. The shift needs bits
// below 32.
DngFile mosaicFile(int width, int height, int bits, int seed)
{
    DngFile f;
    f.raw.width = width;
    f.raw.height = height;
    f.raw.bits = bits;
    for (int i = 0; i < width * height; ++i)
        f.raw.samples.push_back(double((quint64(i) * 2654435761u + quint64(seed)) % (1u << bits)));
    f.raw.tags = cfaTagsOf(Layout::BayerGBRG);
    f.tags = {sRationalsTag(50721, {1.18, -0.21, -0.13, -0.42, 1.35, 0.07, 0.02, -0.16, 0.98})};
    return f;
}

// The pattern starts at the active area's corner, since x and y are relative to it; the sample
// index is ignored because a mosaic pixel has one sample.
int bayerSlot(int x, int y, int)
{
    const QByteArray p = patternOf(Layout::BayerGBRG);
    return colourAt(Layout::BayerGBRG, p, unsigned(x), unsigned(y));
}

double noOffset(int, int)
{
    return 0;
}

} // namespace

// Each case pairs a file with the active area it should yield and with the slot and offset
// functions that predict its channels. The file is copied into the list, so f can be altered and
// pushed again as the next case.
TEST(DngReadImage, KitFilesReadBitExact)
{
    struct Case
    {
        std::string name;
        DngFile file;
        int channels;
        std::array<int, 4> area; // top, left, bottom, right
        std::function<int(int, int, int)> slot;
        std::function<double(int, int)> offset;
    };
    std::vector<Case> cases;
    {
        DngFile f = mosaicFile(512, 512, 16, 1);
        f.raw.tileWidth = f.raw.tileLength = 256;
        cases.push_back({"512 x 512 in 256 tiles", f, 3, {0, 0, 512, 512}, bayerSlot, noOffset});
        // The area ends at 300, inside the second row and column of 256-pixel tiles, so only 44 of
        // their rows or columns are kept.
        f.raw.tags.push_back(longsTag(50829, {0, 0, 300, 300}));
        cases.push_back({"tiles crossing and beyond the active area", f, 3, {0, 0, 300, 300}, bayerSlot, noOffset});
    }
    {
        DngFile f = mosaicFile(600, 640, 16, 2);
        f.raw.tileWidth = f.raw.tileLength = 256;
        // Neither the left nor the top edge falls on a tile boundary: the area starts 10 columns
        // into the first tile and 44 rows into the second row of tiles.
        f.raw.tags.push_back(longsTag(50829, {300, 10, 640, 600}));
        cases.push_back({"crop left 10, top 300 in tiles", f, 3, {300, 10, 640, 600},
                         [](int x, int y, int k) { return bayerSlot(x, y, k); }, noOffset});
        // Clearing the tile size turns the same raster into strips. With 7 rows each, row 300 is
        // the last row of its strip (42 x 7 + 6), and the final strip holds only 3 rows.
        f.raw.tileWidth = f.raw.tileLength = 0;
        f.raw.rowsPerStrip = 7;
        f.littleEndian = false;
        f.raw.coding = DngCoding::Deflate;
        f.raw.predictor = 2;
        cases.push_back({"crop in Deflate strips", f, 3, {300, 10, 640, 600}, bayerSlot, noOffset});
    }
    {
        DngFile f = mosaicFile(40, 24, 12, 3);
        // Tiles of 32 x 16 over 40 x 24 leave the right ones with 8 real columns and the bottom
        // ones with 8 real rows; the padding must not reach the plane.
        f.raw.tileWidth = 32;
        f.raw.tileLength = 16;
        f.raw.coding = DngCoding::LosslessJpeg;
        cases.push_back({"12-bit lossless JPEG tiles", f, 3, {0, 0, 24, 40}, bayerSlot, noOffset});
        f.raw.tileWidth = f.raw.tileLength = 0;
        f.raw.coding = DngCoding::Plain;
        // The 24 rows do not divide by 5, so the last strip has 4.
        f.raw.rowsPerStrip = 5;
        cases.push_back({"12-bit packed strips", f, 3, {0, 0, 24, 40}, bayerSlot, noOffset});
    }
    {
        // 100 with column delta -2 gives 102; 5 with deltas of 7 gives 0; lists shorter than the
        // area count 0 past their end; 65535 with -2 saturates.
        DngFile f = mosaicFile(8, 6, 16, 4);
        f.raw.samples[0] = 100;
        f.raw.samples[8 + 1] = 5;
        f.raw.samples[2] = 65535;
        f.raw.tags.push_back(sRationalsTag(50715, {-2, 3, -2}));
        f.raw.tags.push_back(sRationalsTag(50716, {0, 4}));
        // Repeats the two tags' lists independently of the reader: at (1, 1) the offset is 3 + 4 =
        // 7, and at (5, 3), past both lists, it is 0.
        const auto offset = [](int x, int y) {
            const double h[] = {-2, 3, -2};
            const double v[] = {0, 4};
            return (x < 3 ? h[x] : 0) + (y < 2 ? v[y] : 0);
        };
        cases.push_back({"black deltas in strips", f, 3, {0, 0, 6, 8}, bayerSlot, offset});
        // A single 16 x 16 tile now covers the whole 8 x 6 raster and extends past it on both
        // sides.
        f.raw.tileWidth = f.raw.tileLength = 16;
        cases.push_back({"black deltas in tiles", f, 3, {0, 0, 6, 8}, bayerSlot, offset});
    }
    {
        DngFile f;
        f.raw.width = 10;
        f.raw.height = 6;
        f.raw.bits = 8;
        f.raw.samplesPerPixel = 3;
        f.raw.photometric = 34892;
        for (int i = 0; i < 10 * 6 * 3; ++i)
            f.raw.samples.push_back(double(i % 256));
        f.tags = {sRationalsTag(50721, {1, 0, 0, 0, 1, 0, 0, 0, 1})};
        cases.push_back({"three 8-bit samples unscaled", f, 3, {0, 0, 6, 10}, [](int, int, int k) { return k; },
                         noOffset});
        f.raw.bits = 16;
        f.raw.samplesPerPixel = 4;
        f.raw.samples.clear();
        for (int i = 0; i < 10 * 6 * 4; ++i)
            f.raw.samples.push_back(double(i * 97 % 65536));
        // Twelve matrix values, three for each of four colours, make this a four-colour camera to
        // match the four samples.
        f.tags = {sRationalsTag(50721, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0})};
        // Green, magenta, cyan, yellow into the channels Green, Cyan, Magenta, Yellow.
        cases.push_back({"four samples", f, 4, {0, 0, 6, 10},
                         [](int, int, int k) { return std::array<int, 4>{0, 2, 1, 3}[std::size_t(k)]; }, noOffset});
    }
    for (int bits : {16, 24, 32}) {
        DngFile f;
        f.raw.width = 12;
        f.raw.height = 8;
        f.raw.bits = bits;
        f.raw.floating = true;
        // The multiples of 1/64 are exact in a 16-bit float. The added 1/65536 needs more mantissa
        // bits than that format has, so it is used only for 24 and 32 bits, where it shows any
        // loss of precision. Sample 0 is kept at a true zero.
        for (int i = 0; i < 12 * 8; ++i)
            f.raw.samples.push_back(i == 0 ? 0.0 : (i % 37) / 64.0 + (bits == 16 ? 0 : 1.0 / 65536));
        f.raw.tags = cfaTagsOf(Layout::BayerGBRG);
        f.tags = {sRationalsTag(50721, {1, 0, 0, 0, 1, 0, 0, 0, 1})};
        cases.push_back({"float" + std::to_string(bits) + " mosaic", f, 3, {0, 0, 8, 12}, bayerSlot, noOffset});
        // Only the colour matrix goes; the mosaic tags stay in raw.tags, and the read must still
        // give a single channel.
        f.tags.clear();
        f.raw.tileWidth = f.raw.tileLength = 16;
        f.raw.coding = DngCoding::Deflate;
        f.raw.predictor = 3;
        cases.push_back({"float" + std::to_string(bits) + " monochrome Deflate tiles", f, 1, {0, 0, 8, 12},
                         [](int, int, int) { return 0; }, noOffset});
    }
    {
        // Staggered: the four-by-four lookup over the active area.
        DngFile f = mosaicFile(16, 8, 16, 5);
        const QByteArray p = patternOf(Layout::Staggered);
        // Replaces the Bayer tags set by mosaicFile with a 4 x 4 pattern and the staggered layout.
        f.raw.tags = {shortsTag(33421, {4, 4}), bytesTag(33422, p), shortsTag(50711, {2})};
        cases.push_back({"staggered", f, 3, {0, 0, 8, 16},
                         [p](int x, int y, int) { return int(p[(y % 4) * 4 + x % 4]); }, noOffset});
    }
    {
        // EXR pairs: two samples per pixel become two columns; a 1 x 1 black repeat exchanges them.
        DngFile f = mosaicFile(8, 6, 16, 6);
        f.raw.samplesPerPixel = 2;
        f.raw.samples.clear();
        for (int i = 0; i < 8 * 6 * 2; ++i)
            f.raw.samples.push_back(double(i * 311 % 4096));
        f.raw.tags.push_back(shortsTag(50713, {1, 1}));
        // Both columns of a pair share a slot because x is halved first: columns 4 and 5 are pair
        // 2 and use pattern column 0.
        const QByteArray p = patternOf(Layout::BayerGBRG);
        cases.push_back({"EXR halves exchanged", f, 3, {0, 0, 6, 16},
                         [p](int x, int y, int) { return int(p[(y % 8) * 2 + (x >> 1) % 2]); }, noOffset});
    }
    for (const Case& c : cases) {
        const Loaded l = readRaw(c.file.write());
        ASSERT_EQ(l.error, QStringLiteral("no error")) << c.name;
        ASSERT_TRUE(l.tagsRead) << c.name;
        EXPECT_EQ(l.plane.width(), c.area[3] - c.area[1]) << c.name;
        EXPECT_EQ(l.plane.height(), c.area[2] - c.area[0]) << c.name;
        const auto got = channelsOf(l.plane);
        ASSERT_EQ(int(got.size()), c.channels) << c.name;
        // The EXR case reads the file's pairs as columns: compare against that view.
        DngFile view = c.file;
        // Doubling the width and halving the samples per pixel leaves the sample order unchanged:
        // pixel 3's two samples become columns 6 and 7.
        if (c.file.raw.samplesPerPixel == 2) {
            view.raw.width *= 2;
            view.raw.samplesPerPixel = 1;
        }
        auto expected = expectedOf(view, c.channels, c.area, c.slot, c.offset);
        if (c.name == "EXR halves exchanged") {
            // Every stored sample lands at the other column of its pair, in that column's slot.
            const int w = c.area[3] - c.area[1];
            // The values from expectedOf are in unexchanged order, so they are cleared before the
            // pairs are filled in again.
            for (auto& ch : expected)
                std::fill(ch.begin(), ch.end(), 0.0);
            // x ^ 1 swaps the columns within a pair, 0 with 1 and 2 with 3, so each target is
            // written once. The plain index y * w + x works because this area starts at the origin
            // and spans the full width.
            for (int y = 0; y < c.area[2]; ++y)
                for (int x = 0; x < w; ++x)
                    expected[std::size_t(c.slot(x ^ 1, y, 0))][std::size_t(y * w + (x ^ 1))] =
                        view.raw.samples[std::size_t(y * w + x)];
        }
        for (int ch = 0; ch < c.channels; ++ch)
            for (std::size_t i = 0; i < got[std::size_t(ch)].size(); ++i) {
                // Integer results saturate at 65535, as with 65535 less a delta of -2, which would
                // be 65537. Floats get a bound too large to matter.
                const double e = std::min(expected[std::size_t(ch)][i], c.file.raw.floating ? 1e30 : 65535.0);
                ASSERT_EQ(got[std::size_t(ch)][i], e) << c.name << " channel " << ch << " pixel " << i;
            }
    }
}

TEST(DngReadImage, TiledProgress)
{
    DngFile f = mosaicFile(512, 512, 16, 1);
    f.raw.tileWidth = f.raw.tileLength = 256;
    CountingProgress progress;
    const Loaded l = readRaw(f.write(), &progress);
    ASSERT_EQ(l.error, QStringLiteral("no error"));
    // One step for each of the four 256 x 256 tiles; the estimate of 9 is larger than the steps
    // the read itself takes.
    EXPECT_EQ(progress.steps, 4);
    EXPECT_EQ(progress.estimateSeen, 9);

    CountingProgress cancelled;
    // Cancelled before the read starts, so the message has to come from the read noticing it and
    // not from a late check by the caller.
    cancelled.cancel();
    EXPECT_EQ(readRaw(f.write(), &cancelled).error, QStringLiteral("Canceled by user"));
}

// Cut, hostile and inconsistent files: a clear error before anything large is allocated.
TEST(DngReadImage, DamagedFiles)
{
    struct Case
    {
        const char* name;
        DngFile file;
        std::function<void(DngFileStruct&)> change;
        QString error;
    };
    DngFile tiled = mosaicFile(64, 64, 16, 1);
    tiled.raw.tileWidth = tiled.raw.tileLength = 32;
    DngFile fourSamples = mosaicFile(8, 8, 16, 1);
    fourSamples.raw.samplesPerPixel = 4;
    fourSamples.raw.samples.assign(8 * 8 * 4, 1);
    DngFile wide = mosaicFile(8, 8, 16, 1);
    // 2^31 does not fit a signed 32-bit int, while the raster itself stays 8 x 8. Only the
    // presence of an error is checked for this file, not its text.
    wide.raw.claimWidth = 1u << 31;
    std::vector<Case> cases = {
        {"a tile beyond the file", tiled, [](DngFileStruct& d) { d.chunkOffsets.back() = 0x7FFFFF00; },
         QStringLiteral("Read error!")},
        {"fewer offsets than tiles", tiled, [](DngFileStruct& d) { d.chunkOffsets.resize(3); },
         QStringLiteral("Damaged file!")},
        {"tiles of 65535 x 65535", tiled,
         [](DngFileStruct& d) { d.tileWidth = d.tileLength = 65535; }, QStringLiteral("Damaged file!")},
        {"tiles of 8192 x 8192 for a 64 x 64 area", tiled,
         [](DngFileStruct& d) { d.tileWidth = d.tileLength = 8192; }, QStringLiteral("Damaged file!")},
        {"stored rows of 2^24 samples for 64 active ones", mosaicFile(64, 8, 16, 1),
         [](DngFileStruct& d) { d.rawWidth = 1u << 24; }, QStringLiteral("Damaged file!")},
        {"64-bit floats", tiled,
         [](DngFileStruct& d) {
             // Format 3 is IEEE floating point in TIFF, which makes the 64 bits set next a double.
             d.sampleFormat = 3;
             static_cast<CameraSensor&>(d).bitsPerSample = 64;
         },
         QStringLiteral("Unsupported bit depth!")},
        {"four samples from a three-colour camera", fourSamples, {}, QStringLiteral("Damaged file!")},
        {"monochrome 6 x 6", mosaicFile(12, 12, 16, 1),
         [](DngFileStruct& d) {
             d.monochrome = true;
             d.cfa6x6 = true;
         },
         QStringLiteral("Damaged file!")},
    };
    // Without rowsPerStrip set, the last offset is also the only one, so no row can be read and
    // the result is an error instead of a partial image.
    DngFile oneStrip = mosaicFile(16, 12, 16, 2);
    cases.push_back({"the only strip beyond the file", oneStrip,
                     [](DngFileStruct& d) { d.chunkOffsets.back() = 0x7FFFFF00; }, QStringLiteral("Read error!")});
    DngFile marginStrip = mosaicFile(16, 12, 16, 2);
    // Two rows per strip and an area starting at row 2 put the first strip wholly in the margin.
    // Losing it is still an error, although it holds no visible pixel.
    marginStrip.raw.rowsPerStrip = 2;
    marginStrip.raw.tags.push_back(longsTag(50829, {2, 0, 12, 16}));
    cases.push_back({"a strip image cut inside its top margin", marginStrip,
                     [](DngFileStruct& d) { d.chunkOffsets.front() = 0x7FFFFF00; }, QStringLiteral("Read error!")});
    for (const Case& c : cases)
        EXPECT_EQ(readRaw(c.file.write(), nullptr, c.change).error, c.error) << c.name;
    EXPECT_NE(readRaw(wide.write()).error, QStringLiteral("no error")) << "ImageWidth 2^31";

    // A strip image cut short keeps the rows read; the rest stays zero.
    DngFile strips = mosaicFile(16, 12, 16, 2);
    // Three strips of 4 rows; moving the last offset beyond the file loses rows 8 to 11. Once
    // earlier rows are in the plane, the failed strip no longer raises an error.
    strips.raw.rowsPerStrip = 4;
    const Loaded l = readRaw(strips.write(), nullptr, [](DngFileStruct& d) { d.chunkOffsets.back() = 0x7FFFFF00; });
    ASSERT_EQ(l.error, QStringLiteral("no error"));
    const auto got = channelsOf(l.plane);
    const auto expected = expectedOf(strips, 3, {0, 0, 12, 16}, bayerSlot, noOffset);
    // The first 16 x 8 = 128 values of each channel must match the file, and the 64 after them
    // must be 0.
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 16 * 12; ++i)
            ASSERT_EQ(got[std::size_t(ch)][std::size_t(i)], i < 16 * 8 ? expected[std::size_t(ch)][std::size_t(i)] : 0.0)
                << ch << " " << i;
}
