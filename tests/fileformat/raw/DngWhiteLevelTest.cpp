// The white-level search over linearised planes built in the test: the level of each colour
// (the brightest 1/256 of its samples), the neutral from the levels, the bins of a white level
// and samples outside the range.
#include "cmm/cProfile.h"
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
