// The white-level search over linearised planes built in the test: the level of each colour
// (the brightest 1/256 of its samples), the neutral from the levels, the bins of a white level
// and samples outside the range.
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;

namespace {

// A float plane of the channels given, each sample from `value(channel index, x, y)`.
PixelPlane planeOf(const ChannelSet& set, int width, int height, const std::function<float(int, int, int)>& value)
{
    PixelPlane plane(set, TypeF32, {width, height}, {});
    int k = 0;
    for (Channel id : plane.channelSet(FilterColor)) {
        std::vector<float> v;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                v.push_back(value(k, x, y));
        if (width > 0 && height > 0)
            setData(*plane.channelWriteOnly(id), {0, 0, width, height}, v.data(), unsigned(width * 4));
        ++k;
    }
    return plane;
}

struct Search
{
    Search() : buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        dng = std::make_unique<DngFileStruct>(&buffer);
        dng->cfaPattern = QByteArray::fromHex("00010102000101020001010200010102"); // RGGB
    }
    QByteArray bytes{"II*\0", 4};
    QBuffer buffer;
    std::unique_ptr<DngFileStruct> dng;
};

// RGGB, 64 x 64: a quarter of the sites red, half green, a quarter blue. Exactly 1/256 of the
// red samples at bin 3000, of the blue at 2000, of the green at the top bin; the rest at 100.
float bayerSample(int k, int x, int y, float white)
{
    const int colour = (y % 2) * 2 + x % 2; // 0 red, 1 and 2 green, 3 blue
    const int channel = colour == 0 ? 0 : colour == 3 ? 2 : 1;
    if (channel != k)
        return 0;
    const int index = (y / 2) * 32 + x / 2; // the site's number within its colour
    const int top[] = {3000, 4095, 2000};
    const bool bright = channel == 1 ? (index < 8 && colour == 1) : index < 4;
    return float((bright ? top[channel] : 100) / double(white));
}

} // namespace

TEST(DngWhiteLevel, LevelsAndNeutral)
{
    struct Case
    {
        const char* name;
        uint32_t white;
        std::function<float(int, int, int)> value;
        std::vector<double> neutral;
        std::size_t bins;
    };
    const std::vector<Case> cases = {
        {"Bayer, white 4095", 4095, [](int k, int x, int y) { return bayerSample(k, x, y, 4095); },
         {3000 / 4095.0, 1.0, 2000 / 4095.0}, 4096},
        {"Bayer, white 4096", 4096, [](int k, int x, int y) { return bayerSample(k, x, y, 4096); },
         {3000 / 4095.0, 1.0, 2000 / 4095.0}, 8192},
        {"all zero", 1000, [](int, int, int) { return 0.0f; }, {1.0, 1.0, 1.0}, 1024},
    };
    for (const Case& c : cases) {
        Search s;
        s.dng->whiteLevel = c.white;
        s.dng->autoWhiteBalance = true;
        s.dng->FindWhiteLevel(planeOf({Red, Green, Blue, Alpha}, 64, 64, c.value));
        ASSERT_EQ(s.dng->autoNeutral.size(), 3u) << c.name;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(s.dng->autoNeutral[i], c.neutral[i], 1e-12) << c.name << " " << i;
        EXPECT_EQ(s.dng->asShotNeutral, s.dng->autoNeutral) << c.name;
        ASSERT_EQ(s.dng->histograms.size(), 3u);
        EXPECT_EQ(s.dng->histograms[0].size(), c.bins) << c.name;
    }
}

// A colour no site carries gets level 0 and ratio 0; a monochrome plane gives 1; a file's own
// white is kept.
TEST(DngWhiteLevel, ChannelsWithoutSamplesAndMonochrome)
{
    Search four;
    four.dng->fourColors = true;
    four.dng->whiteLevel = 255;
    four.dng->cfaPattern = QByteArray::fromHex("00010201000102010001020100010201"); // no yellow
    four.dng->asShotNeutral = {0.5, 1, 0.7, 0.9};
    four.dng->FindWhiteLevel(planeOf({Green, Cyan, Magenta, Yellow, Alpha}, 8, 8, [](int, int x, int) {
        return float(x) / 255.0f;
    }));
    ASSERT_EQ(four.dng->autoNeutral.size(), 4u);
    EXPECT_EQ(four.dng->autoNeutral[3], 0.0);
    EXPECT_GT(four.dng->autoNeutral[0], 0.0);
    EXPECT_EQ(four.dng->asShotNeutral, (std::vector<double>{0.5, 1, 0.7, 0.9}));

    Search mono;
    mono.dng->monochrome = true;
    mono.dng->whiteLevel = 65535;
    mono.dng->FindWhiteLevel(planeOf({Gray, Alpha}, 16, 16, [](int, int x, int y) { return (x + y) / 40.0f; }));
    EXPECT_EQ(mono.dng->autoNeutral, std::vector<double>{1.0});
}

// Samples outside 0 to 1 count in the end bins; NaN counts nowhere. A plane without pixels
// leaves every level 0 and the neutral at 1.
TEST(DngWhiteLevel, SamplesOutsideTheRange)
{
    Search s;
    s.dng->samplesPerPixel = 3;
    s.dng->whiteLevel = 4095;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    s.dng->FindWhiteLevel(planeOf({Red, Green, Blue, Alpha}, 4, 1, [nan](int k, int x, int) {
        const float values[] = {2.0f, -1.0f, nan, 0.5f};
        return k == 0 ? values[x] : 0.25f;
    }));
    const auto& red = s.dng->histograms[0];
    EXPECT_EQ(red[4095], 1u);
    EXPECT_EQ(red[0], 1u);
    EXPECT_EQ(red[2048], 1u);
    uint32_t total = 0;
    for (uint32_t n : red)
        total += n;
    EXPECT_EQ(total, 3u) << "NaN is left out";

    Search empty;
    empty.dng->whiteLevel = 4095;
    empty.dng->autoWhiteBalance = true;
    empty.dng->FindWhiteLevel(PixelPlane({Red, Green, Blue, Alpha}, TypeF32, {0, 0}, {}));
    EXPECT_EQ(empty.dng->autoNeutral, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(empty.dng->asShotNeutral, empty.dng->autoNeutral);
}

// The search on reduced planes of four-colour and 6 x 6 files: every pixel counts K times in
// the colour its site names; a white level of 2^31 or more keeps to 65536 bins.
TEST(DngWhiteLevel, ReducedFourColourAndSixBySix)
{
    // Colour (x & 1) + 2 (y & 1) in the 2 x 8 layout; the 6 x 6 one names x % 3.
    const QByteArray four = QByteArray::fromHex("00010203000102030001020300010203");
    QByteArray six;
    for (int i = 0; i < 36; ++i)
        six.append(char(i % 6 % 3));
    const QByteArray noYellow = QByteArray::fromHex("00010200000102000001020000010200");
    struct Case
    {
        const char* name;
        bool fourColours;
        QByteArray pattern;
        uint32_t white;
        int width;
        std::function<float(int, int, int)> value;
        std::vector<double> before; // the neutral held before
        bool autoWhite;
        std::vector<double> neutral;
        std::size_t bins;
        std::vector<std::array<uint32_t, 3>> counts; // channel, bin, count
    };
    const auto byChannel = [](std::vector<float> v) { return [v](int k, int, int) { return v[std::size_t(k)]; }; };
    const double half = 32768 / 65535.0;
    const std::vector<Case> cases = {
        {"white 65535: 1.0 and 0.5 in bins 65535 and 32768", true, four, 65535, 16, byChannel({1, 0.5f, 0.5f, 0.5f}),
         {}, true, {1, half, half, half}, 65536, {{0, 65535, 256}, {1, 32768, 256}, {3, 32768, 256}}},
        {"white 4095: 4096 bins", false, six, 4095, 12, byChannel({1, 1, 1}), {}, false, {1, 1, 1}, 4096,
         {{0, 4095, 192}}},
        {"white 4096: 8192 bins", false, six, 4096, 12, byChannel({1, 0.5f, 1}), {}, false, {1, 2048 / 4096.0, 1}, 8192,
         {{1, 2048, 192}}},
        {"white 0: no ratio, the neutral resized", true, four, 0, 8, byChannel({1, 1, 1, 1}), {0.3}, true,
         {0.3, 1, 1, 1}, 1, {{0, 0, 128}}},
        {"white 1: no ratio", false, six, 1, 6, byChannel({1, 1, 1}), {0.2, 0.4, 0.6, 0.8, 0.9}, true, {0.2, 0.4, 0.6},
         2, {{0, 1, 96}}},
        {"a plane of width 0", true, four, 4095, 0, byChannel({1, 1, 1, 1}), {0.5, 0.5, 0.5, 0.5}, false,
         {0.5, 0.5, 0.5, 0.5}, 4096, {}},
        {"a colour no site names gives 0", true, noYellow, 255, 8, byChannel({1, 1, 1, 1}), {}, false, {1, 1, 1, 0},
         256, {{3, 255, 0}}},
        {"an almost black colour gives 1.0", true, four, 65535, 16, byChannel({0, 0.5f, 0.5f, 0.5f}), {}, false,
         {1, half, half, half}, 65536, {{0, 0, 256}}},
        {"equal levels give 1.0", false, six, 16383, 12, byChannel({0.25f, 0.25f, 0.25f}), {}, false, {1, 1, 1}, 16384,
         {}},
        {"white 2^31 keeps to 65536 bins, the top in the last", true, four, 0x80000000u, 8,
         byChannel({1, 0.25f, 0.25f, 0.25f}), {}, false, {1, 1, 1, 1}, 65536, {{0, 65535, 128}, {1, 65535, 128}}},
        {"white 2^32 - 1 likewise", false, six, 0xFFFFFFFFu, 6, byChannel({1, 1e-9f, 1}), {}, false,
         {1, 4 / 65535.0, 1}, 65536, {{0, 65535, 96}, {1, 4, 96}}},
    };
    for (const Case& c : cases) {
        Search s;
        s.dng->fourColors = c.fourColours;
        s.dng->cfa6x6 = !c.fourColours;
        s.dng->cfaPattern = c.pattern;
        s.dng->whiteLevel = c.white;
        s.dng->autoNeutral = c.before;
        s.dng->autoWhiteBalance = c.autoWhite;
        s.dng->asShotNeutral = {0.7, 0.7};
        const ChannelSet set = c.fourColours ? ChannelSet({Green, Cyan, Magenta, Yellow, Alpha})
                                             : ChannelSet({Red, Green, Blue, Alpha});
        s.dng->FindReducedWhiteLevel(planeOf(set, c.width, 16, c.value));
        const std::size_t n = c.fourColours ? 4 : 3;
        ASSERT_EQ(s.dng->autoNeutral.size(), n) << c.name;
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(s.dng->autoNeutral[i], c.neutral[i], 1e-12) << c.name << " " << i;
        EXPECT_EQ(s.dng->asShotNeutral, c.autoWhite ? s.dng->autoNeutral : std::vector<double>({0.7, 0.7})) << c.name;
        ASSERT_EQ(s.dng->histograms.size(), n) << c.name;
        for (const auto& h : s.dng->histograms) {
            ASSERT_EQ(h.size(), c.bins) << c.name;
            for (uint32_t count : h)
                ASSERT_EQ(count % n, 0u) << c.name << ": every pixel counts K times";
        }
        for (const auto& [channel, bin, count] : c.counts)
            EXPECT_EQ(s.dng->histograms[channel][bin], count) << c.name << " channel " << channel << " bin " << bin;
    }
}
