// The reduced raw read of kit files, bit-exact against a model of the blocks: every layout and
// sample type in strips and tiles, the geometry of margins and odd tiles, the sample values,
// progress, and what cut, inconsistent and hostile files give.
#include "DngPlaneTestSupport.h"
#include "kit/DngWriter.h"
#include "kit/RawFuzzSeeds.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/TestDevices.h"
#include "fileformat/raw/dng/DngFileStruct.h"
#include "fileformat/raw/dng/FileFormatDng.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;
using DngPlaneTest::channelsOf;
using DngPlaneTest::CountingProgress;

namespace {

struct Reduced
{
    PixelPlane plane;
    QString error;
    // The reader's state after the tags, for the model.
    uint32_t top = 0, left = 0, rawWidth = 0;
    QByteArray pattern;
    bool tiled = false;
    unsigned layout = 1;
};

using Change = std::function<void(DngFileStruct&)>;

// Tags, codec and the reduced read the layout calls for; `change` may alter the state between
// the tags and the read.
Reduced readReduced(const QByteArray& bytes, ProgressData* progress = nullptr, const Change& change = {},
                    PixelPlane start = PixelPlane())
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    Reduced out;
    out.plane = std::move(start);
    out.error = Nurvo::Test::errorOf([&] {
        if (!dng.ReadMetaData(PContainerNode()))
            throw FileFormatError(QStringLiteral("tags not read"));
        if (change)
            change(dng);
        out.top = dng.topMargin;
        out.left = dng.leftMargin;
        out.rawWidth = dng.rawWidth;
        out.pattern = dng.cfaPattern;
        out.tiled = dng.tileWidth != 0 && dng.tileLength != 0;
        out.layout = dng.cfaLayout;
        dng.SetCodec();
        dng.ReadReducedImage(out.plane, progress);
    });
    return out;
}

// Which component a sample goes to.
using Lookup = std::function<int(unsigned x, unsigned y, unsigned k)>;

Lookup twoByEight(const QByteArray& p)
{
    return [p](unsigned x, unsigned y, unsigned) { return int(uchar(p[int((y & 7) * 2 + (x & 1))])); };
}
Lookup fourByFour(const QByteArray& p)
{
    return [p](unsigned x, unsigned y, unsigned) { return int(uchar(p[int((y & 3) * 4 + (x & 3))])); };
}
Lookup sixBySix(const QByteArray& p)
{
    return [p](unsigned x, unsigned y, unsigned) { return int(uchar(p[int((y % 6) * 6 + x % 6)])); };
}
int sampleIndex(unsigned, unsigned, unsigned k)
{
    return int(k);
}
int gmcy(unsigned, unsigned, unsigned k)
{
    return std::array<int, 4>{0, 2, 1, 3}[k & 3];
}

// The blocks as the reduced read takes them, from the kit's known samples: output pixel (X, Y)
// is cleared, then the stores of stored rows 2Y and 2Y + 1 (active), each row sample 0 of
// columns F X and F X + 1, then their samples 1 and up for three or more samples; in staggered
// strips row 2Y alone, every sample of the four columns F X to F X + 3 that lie in the stored
// row. Each store is the sample less its column and row deltas, at least 0 (and at most 65535
// for integers), and replaces what the component held. Only valid for margins and tiles that
// keep whole blocks in every tile.
std::vector<std::vector<double>> modelOf(const DngFile& f, const Reduced& r, int channels, int factor, int spp,
                                         const Lookup& lookup, const std::vector<double>& deltaH,
                                         const std::vector<double>& deltaV)
{
    const int w = r.plane.width(), h = r.plane.height();
    std::vector<std::vector<double>> out(std::size_t(channels), std::vector<double>(std::size_t(w * h), 0.0));
    const auto sample = [&](unsigned x, unsigned y, unsigned k) {
        const std::size_t at =
            ((y + r.top) * std::size_t(f.raw.width) + x + r.left) * std::size_t(f.raw.samplesPerPixel) + k;
        return f.raw.samples[at];
    };
    const auto delta = [](const std::vector<double>& d, unsigned i) { return i < d.size() ? d[i] : 0.0; };
    const bool staggered = !r.tiled && r.layout == 2;
    for (int Y = 0; Y < h; ++Y)
        for (int X = 0; X < w; ++X) {
            std::vector<double> pixel(std::size_t(channels), 0.0);
            const auto store = [&](unsigned x, unsigned y, unsigned k) {
                double v = sample(x, y, k) - (delta(deltaH, x) + delta(deltaV, y));
                v = std::max(v, 0.0);
                if (!f.raw.floating)
                    v = std::min(v, 65535.0);
                pixel[std::size_t(lookup(x, y, k))] = v;
            };
            const unsigned x0 = unsigned(factor * X), y0 = unsigned(2 * Y);
            if (staggered) {
                for (unsigned k = 0; k < unsigned(spp); ++k)
                    for (unsigned i = 0; i < 4; ++i)
                        if (r.left + x0 + i < unsigned(f.raw.width))
                            store(x0 + i, y0, k);
            } else {
                for (unsigned y : {y0, y0 + 1}) {
                    store(x0, y, 0);
                    store(x0 + 1, y, 0);
                    for (unsigned k = 1; spp >= 3 && k < unsigned(spp); ++k) {
                        store(x0, y, k);
                        store(x0 + 1, y, k);
                    }
                }
            }
            for (int c = 0; c < channels; ++c)
                out[std::size_t(c)][std::size_t(Y * w + X)] = pixel[std::size_t(c)];
        }
    return out;
}

struct Member
{
    std::string name;
    int samplesPerPixel;
    int channels;
    int factor;
    std::vector<DngTag> rawTags;
    std::vector<DngTag> tags;
    // The lookup from the reader's pattern bytes.
    std::function<Lookup(const QByteArray&)> lookup;
};

const std::vector<double> kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const std::vector<double> kFourColours = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0};

std::vector<Member> members()
{
    const QByteArray staggered = patternOf(Layout::Staggered);
    const std::vector<DngTag> staggeredTags = {shortsTag(33421, {4, 4}), bytesTag(33422, staggered),
                                               shortsTag(50711, {2})};
    std::vector<DngTag> pairTags = cfaTagsOf(Layout::BayerRGGB);
    pairTags.back() = shortsTag(50711, {3}); // two samples a site in a layout other than 1 or 2
    const auto fixed = [](Lookup l) { return [l](const QByteArray&) { return l; }; };
    return {
        {"two samples, staggered", 2, 3, 4, staggeredTags, {sRationalsTag(50721, kIdentity3)}, fourByFour},
        {"two samples, layout 3", 2, 3, 2, pairTags, {sRationalsTag(50721, kIdentity3)}, twoByEight},
        {"two samples unfolded", 2, 3, 2, cfaTagsOf(Layout::BayerRGGB), {sRationalsTag(50721, kIdentity3)},
         twoByEight},
        {"three samples", 3, 3, 2, {}, {sRationalsTag(50721, kIdentity3)}, fixed(sampleIndex)},
        {"four samples", 4, 4, 2, {}, {sRationalsTag(50721, kFourColours)}, fixed(gmcy)},
        {"four-colour mosaic", 1, 4, 2, cfaTagsOf(Layout::FourColour), {sRationalsTag(50721, kFourColours)},
         twoByEight},
        {"6 x 6 mosaic", 1, 3, 2, cfaTagsOf(Layout::SixBySix), {sRationalsTag(50721, kIdentity3)}, sixBySix},
        {"monochrome", 1, 1, 2, {}, {}, fixed(sampleIndex)},
        {"staggered mosaic", 1, 3, 4, staggeredTags, {sRationalsTag(50721, kIdentity3)}, fourByFour},
        {"Bayer mosaic", 1, 3, 2, cfaTagsOf(Layout::BayerGBRG), {sRationalsTag(50721, kIdentity3)}, twoByEight},
    };
}

// Samples exact in every stored type: multiples of 1/512 below 2 for floats, the full range
// for integers.
DngFile memberFile(const Member& m, int bits, bool floating, bool tiled)
{
    DngFile f;
    f.raw.width = 40;
    f.raw.height = 22;
    f.raw.samplesPerPixel = m.samplesPerPixel;
    f.raw.bits = bits;
    f.raw.floating = floating;
    f.raw.photometric = m.samplesPerPixel >= 3 ? 34892 : 32803;
    const quint64 range = floating ? 1000 : 1ull << bits;
    for (int i = 0; i < f.raw.width * f.raw.height * m.samplesPerPixel; ++i) {
        const quint64 v = (quint64(i) * 2654435761u + 12345) % range;
        f.raw.samples.push_back(floating ? double(v) / 512.0 : double(v));
    }
    f.raw.tags = m.rawTags;
    f.tags = m.tags;
    if (tiled) {
        f.raw.tileWidth = 16;
        f.raw.tileLength = 8;
    } else {
        f.raw.rowsPerStrip = 3;
    }
    return f;
}

// A monochrome 16-bit file whose sample at stored (x, y) is 1 + x + 64 y, so that an output
// value names the stored site it came from.
DngFile positionFile(int width, int height)
{
    DngFile f;
    f.raw.width = width;
    f.raw.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.raw.samples.push_back(double(1 + x + 64 * y));
    return f;
}

// The same with a staggered 4 x 4 pattern of red only, read four columns a pixel.
DngFile positionFileByFour(int width, int height)
{
    DngFile f = positionFile(width, height);
    f.raw.tags = {shortsTag(33421, {4, 4}), bytesTag(33422, QByteArray(16, '\0')), shortsTag(50711, {2})};
    f.tags = {sRationalsTag(50721, kIdentity3)};
    return f;
}

// Where a tag's entry lies in the kit's little-endian files: its 12 bytes in the directory.
int entryOf(const QByteArray& bytes, quint16 tag, quint16 type)
{
    const QByteArray key = QByteArray(1, char(tag & 0xFF)) + char(tag >> 8) + char(type & 0xFF) + char(type >> 8);
    return bytes.indexOf(key);
}

} // namespace

// Every member of the selection in strips and tiles, with the sample types each takes, against
// the model; black deltas short of the active area, with values that clamp at 0 and 65535.
TEST(DngReducedRead, EveryMemberBitExactAgainstTheModel)
{
    const std::vector<double> deltaH = {3, -2, 0, 250, -300, 7, 1, 0, 2, -1, 4, 5};
    const std::vector<double> deltaV = {1, 0, -3, 2, 0, 1};
    struct Kind
    {
        int bits;
        bool floating;
    };
    const std::vector<Kind> kinds = {{16, true}, {24, true}, {32, true}, {16, false}, {12, false}, {8, false}};
    // The files, without previews, seed the thumbnail fuzz target.
    std::vector<std::pair<QString, QByteArray>> seeds;
    for (const Member& m : members())
        for (const Kind& kind : kinds)
            for (bool tiled : {false, true}) {
                DngFile f = memberFile(m, kind.bits, kind.floating, tiled);
                // Active area from row 2 and column 4: whole blocks in every tile.
                f.raw.tags.push_back(longsTag(50829, {2, 4, 22, 40}));
                std::vector<double> h = deltaH;
                if (kind.floating)
                    for (double& d : h)
                        d = std::clamp(d, -1.0, 1.0);
                f.raw.tags.push_back(sRationalsTag(50715, h));
                f.raw.tags.push_back(sRationalsTag(50716, deltaV));
                const std::string name = m.name + (kind.floating ? " float" : " int") + std::to_string(kind.bits) +
                                         (tiled ? " tiles" : " strips");
                const Reduced r = readReduced(f.write());
                ASSERT_EQ(r.error, QStringLiteral("no error")) << name;
                seeds.emplace_back(QString::fromStdString(name).replace(' ', '-') + ".dng", f.write());
                EXPECT_EQ(r.plane.width(), 36 / m.factor) << name;
                EXPECT_EQ(r.plane.height(), 10) << name;
                const auto got = channelsOf(r.plane);
                ASSERT_EQ(int(got.size()), m.channels) << name;
                EXPECT_EQ(r.plane.colorChannelType(), kind.floating ? TypeF32 : TypeU16) << name;
                // The margin in stored sites (the two-sample layout holds it doubled).
                Reduced view = r;
                view.left = 4;
                const auto expected =
                    modelOf(f, view, m.channels, m.factor, m.samplesPerPixel, m.lookup(r.pattern), h, deltaV);
                for (int c = 0; c < m.channels; ++c)
                    for (std::size_t i = 0; i < got[std::size_t(c)].size(); ++i)
                        ASSERT_EQ(got[std::size_t(c)][i], expected[std::size_t(c)][i])
                            << name << " channel " << c << " pixel " << i;
                // Alpha is never written.
                const auto all = channelsOf(r.plane, FilterAll);
                ASSERT_EQ(int(all.size()), m.channels + 1) << name;
                for (double a : all.back())
                    ASSERT_EQ(a, 0.0) << name;
            }
    EXPECT_TRUE(writeSeeds(QStringLiteral(DNG_THUMBNAIL_CORPUS_DIR), seeds));
}

// Sizes, and the stored site each output pixel holds, for margins, odd tiles and strip
// boundaries.
TEST(DngReducedRead, Geometry)
{
    struct Case
    {
        std::string name;
        DngFile file;
        int width, height;
        // Stored (x, y) of output pixels: {X, Y, x, y}; x -1 for a pixel left 0.
        std::vector<std::array<int, 4>> sites;
        Change change;
    };
    std::vector<Case> cases;
    const auto tiled = [](DngFile f, int tw, int tl) {
        f.raw.tileWidth = tw;
        f.raw.tileLength = tl;
        return f;
    };
    const auto area = [](DngFile f, std::array<double, 4> a) {
        f.raw.tags.push_back(longsTag(50829, {a[0], a[1], a[2], a[3]}));
        return f;
    };
    cases.push_back({"active 1001 high, 256-row tiles", tiled(positionFile(8, 1001), 8, 256), 4, 500,
                     {{0, 0, 1, 1}, {0, 127, 1, 255}, {0, 128, 1, 257}, {3, 499, 7, 999}}, {}});
    cases.push_back({"999 wide, 256-column tiles", tiled(positionFile(999, 4), 256, 4), 499, 2,
                     {{127, 0, 255, 1}, {128, 0, 257, 1}, {498, 1, 997, 3}}, {}});
    cases.push_back({"999 wide by four, 256-column tiles", tiled(positionFileByFour(999, 4), 256, 4), 249, 2,
                     {{63, 0, 253, 1}, {64, 0, 257, 1}, {248, 1, 225 + 768, 3}}, {}});
    cases.push_back({"999 wide by four, 250-column tiles", tiled(positionFileByFour(999, 4), 250, 4), 248, 2,
                     {{61, 0, 245, 1}, {62, 0, 251, 1}, {247, 0, 995, 1}}, {}});
    cases.push_back({"999 wide by four in strips", positionFileByFour(999, 4), 249, 2,
                     {{0, 0, 3, 0}, {248, 1, 995, 2}}, {}});
    cases.push_back({"tiles of 5 rows drop their last row", tiled(positionFile(8, 20), 8, 5), 4, 8,
                     {{0, 0, 1, 1}, {0, 1, 1, 3}, {0, 2, 1, 6}, {0, 3, 1, 8}, {0, 7, 1, 18}}, {}});
    cases.push_back({"top margin 1 in 8-row tiles", tiled(area(positionFile(8, 24), {1, 0, 24, 8}), 8, 8), 4, 11,
                     {{0, 0, 1, 2}, {0, 2, 1, 6}, {0, 3, 1, 9}, {0, 10, 1, 23}}, {}});
    // Left margins below the step start in the margin; an odd one of the step or more leaves
    // the first tile's last output pixel unformed rather than reading past the tile.
    const std::vector<std::array<int, 6>> margins = {
        // margin, step, first x, pixels from the first tile, unformed pixel (-1 none), second tile's first pixel
        {1, 2, 1, 8, -1, 8}, {2, 2, 3, 7, -1, 7}, {3, 2, 4, 6, 6, 7}, {4, 2, 5, 6, -1, 6}, {5, 2, 6, 5, 5, 6},
        {6, 2, 7, 5, -1, 5}, {1, 4, 1, 4, -1, 4}, {2, 4, 1, 4, -1, 4}, {3, 4, 1, 4, -1, 4}, {4, 4, 5, 3, -1, 3},
        {5, 4, 6, 3, -1, 3}, {6, 4, 7, 3, -1, 3}, {7, 4, 8, 2, 2, 3}};
    for (const auto& m : margins) {
        const int lm = m[0], step = m[1];
        DngFile f = step == 2 ? positionFile(48, 4) : positionFileByFour(48, 4);
        f = tiled(area(f, {0, double(lm), 4, 48}), 16, 4);
        std::vector<std::array<int, 4>> sites = {{0, 0, m[2], 1}, {m[5], 0, 17, 1}};
        if (m[3] > 1)
            sites.push_back({m[3] - 1, 0, m[2] + step * (m[3] - 1), 1});
        if (m[4] >= 0)
            sites.push_back({m[4], 0, -1, 1});
        const int w = (48 - lm) / 16 * (16 / step) + (48 - lm) % 16 / step;
        cases.push_back({"left margin " + std::to_string(lm) + " by " + std::to_string(step), f, w, 2, sites, {}});
    }
    {
        // Monochrome with the staggered layout reads four sites a pixel, two apart: the last
        // pixel's window ends at the stored row.
        DngFile f = positionFile(8, 4);
        f.raw.tags = {shortsTag(50711, {2})};
        cases.push_back({"staggered strips by two stop at the row's end", f, 4, 2,
                         {{0, 0, 3, 0}, {1, 1, 5, 2}, {3, 0, 7, 0}, {3, 1, 7, 2}}, {}});
    }
    cases.push_back({"output height 0 in strips", positionFile(8, 1), 4, 0, {}, {}});
    cases.push_back({"output width 0 in strips", positionFile(1, 4), 0, 2, {}, {}});
    cases.push_back({"odd active height in strips", area(positionFile(8, 8), {0, 0, 7, 8}), 4, 3,
                     {{0, 2, 1, 5}, {3, 2, 7, 5}}, {}});
    {
        DngFile f = area(positionFile(8, 12), {3, 0, 12, 8});
        f.raw.rowsPerStrip = 2;
        f.raw.coding = DngCoding::Deflate; // a missing codec reset between strips would break the pair
        cases.push_back({"top margin 3, two rows a strip", f, 4, 4, {{0, 0, 1, 4}, {2, 1, 5, 6}, {3, 3, 7, 10}}, {}});
    }
    {
        DngFile f = positionFile(8, 6);
        f.raw.rowsPerStrip = 0; // one strip; the tag's value patched below
        cases.push_back({"RowsPerStrip 0", f, 4, 3, {{0, 0, 1, 1}, {3, 2, 7, 5}}, {}});
        cases.push_back({"RowsPerStrip absent", f, 4, 3, {{0, 0, 1, 1}, {3, 2, 7, 5}}, {}});
    }
    for (const Case& c : cases) {
        QByteArray bytes = c.file.write();
        if (c.name == "RowsPerStrip 0" || c.name == "RowsPerStrip absent") {
            const int at = entryOf(bytes, 278, tLong);
            ASSERT_GE(at, 0);
            if (c.name == "RowsPerStrip 0")
                bytes.replace(at + 8, 4, QByteArray(4, '\0'));
            else
                bytes[at + 1] = char(0xC3); // an unknown private tag
        }
        const Reduced r = readReduced(bytes, nullptr, c.change);
        ASSERT_EQ(r.error, QStringLiteral("no error")) << c.name;
        EXPECT_EQ(r.plane.width(), c.width) << c.name;
        EXPECT_EQ(r.plane.height(), c.height) << c.name;
        const auto got = channelsOf(r.plane);
        for (const auto& s : c.sites) {
            const double v = got[0][std::size_t(s[1] * r.plane.width() + s[0])];
            EXPECT_EQ(v, s[2] < 0 ? 0.0 : double(1 + s[2] + 64 * s[3]))
                << c.name << " output (" << s[0] << ", " << s[1] << ")";
        }
    }
}

// What one stored value becomes, less a delta sum of 10 (and of -10), in the plane of its type.
TEST(DngReducedRead, SampleValues)
{
    struct Case
    {
        const char* name;
        int bits;
        bool floating;
        double stored;
        double delta;
        double expected;
    };
    const std::vector<Case> cases = {
        {"8-bit 200 less 10", 8, false, 200, 10, 190},
        {"8-bit 200 less 210", 8, false, 200, 210, 0},
        {"16-bit 65535 less 10", 16, false, 65535, 10, 65525},
        {"16-bit 5 less 10", 16, false, 5, 10, 0},
        {"16-bit 65535 less -10 saturates", 16, false, 65535, -10, 65535},
        {"float16 0x3C00", 16, true, 1.0, 0, 1.0},
        {"float16 0x3E00", 16, true, 1.5, 0, 1.5},
        {"float16 negative one", 16, true, -1.0, 0, 0.0},
        {"float16 zero is 0", 16, true, 0.0, 0, 0.0},
        {"float16 above 1 less -1", 16, true, 1.5, -1, 2.5},
        {"float24 00 00 3F", 24, true, 1.0, 0, 1.0},
        {"float24 00 80 3F", 24, true, 1.5, 0, 1.5},
        {"float24 00 00 BF", 24, true, -1.0, 0, 0.0},
        {"float24 zero is 0", 24, true, 0.0, 0, 0.0},
        {"float 0.25 less 1", 32, true, 0.25, 1, 0.0},
    };
    for (const Case& c : cases) {
        // Three samples a site, 2 x 2: the bottom-right site's samples are the stored value,
        // and only its column carries the delta.
        DngFile f;
        f.raw.width = f.raw.height = 2;
        f.raw.samplesPerPixel = 3;
        f.raw.bits = c.bits;
        f.raw.floating = c.floating;
        f.raw.photometric = 34892;
        f.raw.samples.assign(12, c.floating ? 0.5 : 7.0);
        for (int k = 0; k < 3; ++k)
            f.raw.samples[std::size_t(9 + k)] = c.stored;
        f.raw.tags = {sRationalsTag(50715, {0, c.delta})};
        f.tags = {sRationalsTag(50721, kIdentity3)};
        const Reduced r = readReduced(f.write());
        ASSERT_EQ(r.error, QStringLiteral("no error")) << c.name;
        const auto got = channelsOf(r.plane);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(got[std::size_t(k)][0], c.expected) << c.name << " sample " << k;
    }
    // The stored bytes the kit writes for the float cases are those named.
    EXPECT_EQ(halfOf(1.0f), 0x3C00);
    EXPECT_EQ(halfOf(1.5f), 0x3E00);
    EXPECT_EQ(float24Of(1.5f), 0x3F8000u);
    EXPECT_EQ(float24Of(-1.0f), 0xBF0000u);
}

// Tiles and 6 x 6 blocks keep the last store per colour; a staggered read by four in tiles never
// looks at pattern columns 2 and 3, the same file in strips does.
TEST(DngReducedRead, PatternColumnsTheReadsReach)
{
    // Columns 0 and 1 red and green, 2 and 3 blue.
    const QByteArray pattern = bytesOf({0, 1, 2, 2, 1, 0, 2, 2, 0, 1, 2, 2, 1, 0, 2, 2});
    DngFile f = positionFile(32, 8);
    f.raw.tags = {shortsTag(33421, {4, 4}), bytesTag(33422, pattern), shortsTag(50711, {2})};
    f.tags = {sRationalsTag(50721, kIdentity3)};
    for (bool tiles : {true, false}) {
        DngFile g = f;
        if (tiles)
            g.raw.tileWidth = g.raw.tileLength = 16;
        const Reduced r = readReduced(g.write());
        ASSERT_EQ(r.error, QStringLiteral("no error"));
        const auto got = channelsOf(r.plane);
        double blue = 0;
        for (double v : got[2])
            blue += v;
        if (tiles)
            EXPECT_EQ(blue, 0.0) << "tiles";
        else
            EXPECT_GT(blue, 0.0) << "strips";
    }
}

// A step per tile (estimate (rows / TL + 1) x (columns / TW + 1)) and per output row; a cancel
// ends the read with its text.
TEST(DngReducedRead, Progress)
{
    struct Case
    {
        const char* name;
        DngFile file;
        int steps;
        int estimate;
    };
    DngFile tiles = positionFile(40, 20);
    tiles.raw.tileWidth = 16;
    tiles.raw.tileLength = 8;
    DngFile strips = positionFile(40, 20);
    strips.raw.rowsPerStrip = 3;
    const std::vector<Case> cases = {{"tiles", tiles, 9, 9}, {"strips", strips, 10, 10}};
    for (const Case& c : cases) {
        CountingProgress progress;
        ASSERT_EQ(readReduced(c.file.write(), &progress).error, QStringLiteral("no error")) << c.name;
        EXPECT_EQ(progress.steps, c.steps) << c.name;
        EXPECT_EQ(progress.estimateSeen, c.estimate) << c.name;
        CountingProgress cancelled;
        cancelled.cancel();
        EXPECT_EQ(readReduced(c.file.write(), &cancelled).error, QStringLiteral("Canceled by user")) << c.name;
    }
}

// Damaged and inconsistent files: refused before anything is read (the caller's plane kept), a
// clear error, or the rows read before a cut strip.
TEST(DngReducedRead, DamagedAndInconsistentFiles)
{
    struct Case
    {
        const char* name;
        DngFile file;
        Change change;
        QString error;
        bool planeKept;
    };
    DngFile tiles = positionFile(32, 16);
    tiles.raw.tileWidth = tiles.raw.tileLength = 16;
    tiles.tags = {sRationalsTag(50721, kIdentity3)};
    tiles.raw.tags = cfaTagsOf(Layout::BayerRGGB);
    DngFile bayer = positionFile(16, 8);
    bayer.tags = tiles.tags;
    bayer.raw.tags = tiles.raw.tags;
    DngFile fourPairs = bayer;
    fourPairs.tags = {sRationalsTag(50721, kFourColours)};
    fourPairs.raw.tags = cfaTagsOf(Layout::FourColour);
    fourPairs.raw.tags.back() = shortsTag(50711, {3});
    fourPairs.raw.samplesPerPixel = 2;
    fourPairs.raw.samples.assign(16 * 8 * 2, 100);
    DngFile mono6x6 = positionFile(12, 12);
    mono6x6.raw.tags = cfaTagsOf(Layout::SixBySix);
    const QString damaged = QStringLiteral("Damaged file!");
    const std::vector<Case> cases = {
        {"floats of 8 bits", bayer,
         [](DngFileStruct& d) {
             d.sampleFormat = 3;
             static_cast<CameraSensor&>(d).bitsPerSample = 8;
         },
         QStringLiteral("Unsupported bit depth!"), true},
        {"floats of 64 bits", tiles,
         [](DngFileStruct& d) {
             d.sampleFormat = 3;
             static_cast<CameraSensor&>(d).bitsPerSample = 64;
         },
         QStringLiteral("Unsupported bit depth!"), true},
        {"four colours, two samples a site", fourPairs, {}, damaged, true},
        {"monochrome 6 x 6", mono6x6, {}, damaged, true},
        {"a pattern naming colour 3 of three", bayer, [](DngFileStruct& d) { d.cfaPattern[5] = 3; }, damaged, true},
        {"SamplesPerPixel 0", bayer, [](DngFileStruct& d) { d.samplesPerPixel = 0; }, damaged, true},
        {"five samples a site", bayer, [](DngFileStruct& d) { d.samplesPerPixel = 5; }, damaged, true},
        {"tiles of 65535 x 65535", tiles, [](DngFileStruct& d) { d.tileWidth = d.tileLength = 65535; }, damaged,
         true},
        {"stored rows of 2^24 sites", bayer, [](DngFileStruct& d) { d.rawWidth = 1u << 24; }, damaged, true},
        {"a tile beyond the file", tiles, [](DngFileStruct& d) { d.chunkOffsets.back() = 0x7FFFFF00; },
         QStringLiteral("Read error!"), false},
        {"fewer tile offsets than tiles", tiles, [](DngFileStruct& d) { d.chunkOffsets.resize(1); },
         QStringLiteral("Read error!"), false},
        {"a short 6 x 6 pattern reads colour 0 past it", mono6x6,
         [](DngFileStruct& d) {
             d.monochrome = false;
             d.cfaPattern = QByteArray(16, '\1');
         },
         QStringLiteral("no error"), false},
    };
    for (const Case& c : cases) {
        const Reduced r = readReduced(c.file.write(), nullptr, c.change, PixelPlane({Gray}, TypeU8, {3, 5}, {}));
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.planeKept) {
            EXPECT_EQ(r.plane.width(), 3) << c.name;
        }
    }

    // A cut tiled read keeps the first tile it wrote; cut strips keep their rows, also when the
    // offsets run out.
    const Reduced cut = readReduced(tiles.write(), nullptr, [](DngFileStruct& d) { d.chunkOffsets.resize(1); });
    EXPECT_EQ(channelsOf(cut.plane)[1][0], 1 + 0 + 64.0); // green of RGGB at (0, 1)
    EXPECT_EQ(channelsOf(cut.plane)[1][8], 0.0);
    for (const char* how : {"cut", "short offsets"}) {
        DngFile strips = bayer;
        strips.raw.rowsPerStrip = 4;
        const Reduced r = readReduced(strips.write(), nullptr, [how](DngFileStruct& d) {
            if (std::string(how) == "cut")
                d.chunkOffsets.back() = 0x7FFFFF00;
            else
                d.chunkOffsets.resize(1);
        });
        ASSERT_EQ(r.error, QStringLiteral("no error")) << how;
        const auto got = channelsOf(r.plane);
        // Rows 0 to 3 in the first strip: output rows 0 and 1; the rest stays 0.
        EXPECT_EQ(got[1][0], 1 + 0 + 64.0 * 1) << how; // green of RGGB at (0, 1)
        EXPECT_EQ(got[1][8 + 7], 1 + 14 + 64.0 * 3) << how;
        for (int i = 16; i < 32; ++i)
            EXPECT_EQ(got[1][std::size_t(i)], 0.0) << how << " " << i;
    }
}

// Damaged files without embedded previews through the format's preview entries: a clear
// error, or for cut strips the rows read before the cut; never a crash or an allocation the
// file and the pixel limit do not allow.
TEST(DngReducedRead, HostileFilesThroughThePreviewEntries)
{
    struct Case
    {
        const char* name;
        DngFile file;
        std::function<void(QByteArray&)> damage;
        bool loads;
        QString error;
    };
    DngFile strips = positionFile(32, 16);
    strips.raw.rowsPerStrip = 2;
    strips.raw.tags = cfaTagsOf(Layout::BayerRGGB);
    strips.tags = {sRationalsTag(50721, kIdentity3)};
    DngFile tiles = strips;
    tiles.raw.tileWidth = tiles.raw.tileLength = 16;
    DngFile sixBySix = strips;
    sixBySix.raw.tags = {shortsTag(33421, {6, 6}), bytesTag(33422, QByteArray("\0\1", 2))};
    const auto patch = [](quint16 tag, quint16 type, int field, quint32 value) {
        return [=](QByteArray& b) {
            const int at = entryOf(b, tag, type);
            ASSERT_GE(at, 0) << tag;
            for (int i = 0; i < 4; ++i)
                b[at + field + i] = char((value >> (8 * i)) & 0xFF);
        };
    };
    // The last strip or tile starts 4 bytes before the end of the file.
    const auto cutLast = [](quint16 tag) {
        return [tag](QByteArray& b) {
            const int at = entryOf(b, tag, tLong);
            ASSERT_GE(at, 0) << tag;
            const auto le = [&b](int i) {
                return quint32(uchar(b[i])) | quint32(uchar(b[i + 1])) << 8 | quint32(uchar(b[i + 2])) << 16 |
                       quint32(uchar(b[i + 3])) << 24;
            };
            const int last = int(le(at + 8) + 4 * (le(at + 4) - 1));
            const quint32 end = quint32(b.size() - 4);
            for (int i = 0; i < 4; ++i)
                b[last + i] = char((end >> (8 * i)) & 0xFF);
        };
    };
    const QString damaged = QStringLiteral("Damaged file!");
    const std::vector<Case> cases = {
        {"the last strip cut", strips, cutLast(273), true, {}},
        {"the last tile cut", tiles, cutLast(324), false, QStringLiteral("Read error!")},
        {"one strip offset of eight", strips, patch(273, tLong, 4, 1), true, {}},
        {"one tile offset of two", tiles, patch(324, tLong, 4, 1), false, QStringLiteral("Read error!")},
        {"tiles of 65535 x 65535", tiles,
         [patch](QByteArray& b) {
             patch(322, tLong, 8, 65535)(b);
             patch(323, tLong, 8, 65535)(b);
         },
         false, damaged},
        {"five samples a site", strips, patch(277, tShort, 8, 5), false, damaged},
        {"SamplesPerPixel 0", strips, patch(277, tShort, 8, 0), false, damaged},
        {"a 6 x 6 pattern of two values", sixBySix, {}, true, {}},
        {"an image of 2^31 columns claimed", strips, patch(256, tLong, 8, 0x80000000u), false, {}},
    };
    const FileFormatDng format;
    for (const Case& c : cases) {
        QByteArray bytes = c.file.write();
        if (c.damage)
            c.damage(bytes);
        QBuffer device(&bytes);
        QImage image;
        format.lastError.clear();
        const bool loaded = format.LoadThumbnail(&device, image, 256, nullptr);
        EXPECT_EQ(loaded, c.loads) << c.name << ": " << format.lastError.toStdString();
        if (!c.error.isEmpty()) {
            EXPECT_EQ(format.lastError, c.error) << c.name;
        }
        if (loaded) {
            EXPECT_FALSE(image.isNull()) << c.name;
        }
        QBuffer again(&bytes);
        const QList<QSize> sizes = format.GetThumbnailSizes(&again);
        EXPECT_LE(sizes.size(), 1) << c.name;
    }
}
