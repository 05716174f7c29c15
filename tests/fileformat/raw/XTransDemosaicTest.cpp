#include "FujiDemosaicTestSupport.h"
#include "RawPlaneTestSupport.h"
#include "kit/RawMosaic.h"

#include "cmm/profile/cProfile.h"
#include "fileformat/raw/FujiDemosaic.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using FujiTest::Triple;
using Nurvo::Document::FileFormat::FujiDeMosaic6x6;

namespace {
namespace XTransDemosaicTestFile {

const QByteArray kPattern = RawKit::patternOf(RawKit::Layout::SixBySix);

int colourAt(int x, int y)
{
    return RawKit::colourAt(RawKit::Layout::SixBySix, kPattern, unsigned(x), unsigned(y));
}

PixelPlane developed(int w, int h, const std::function<float(int, int)>& value)
{
    PixelPlane plane = FujiTest::mosaicOf(w, h, colourAt, value);
    FujiDeMosaic6x6(plane, kPattern, nullptr);
    return plane;
}

// A flat field of any colour (grey among them) has every colour difference equal to its
// channels' differences: every site, the top and bottom rows and edge columns included, comes out
// as the field's colour.
TEST(XTransDemosaic, FlatFieldsComeOutExactEverywhere)
{
    const std::vector<Triple> flats = {{0.3f, 0.3f, 0.3f}, {0.7f, 0.7f, 0.7f}, {0.25f, 0.5f, 0.125f}, {0.9f, 0.1f, 0.6f}};
    for (const auto size : {std::array<int, 2>{6, 8}, {13, 11}, {24, 20}, {7, 9}})
        for (const Triple& flat : flats) {
            const std::vector<Triple> out = FujiTest::pixelsOf(
                developed(size[0], size[1], [&](int x, int y) { return flat[std::size_t(colourAt(x, y))]; }));
            for (std::size_t i = 0; i < out.size(); ++i)
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_NEAR(out[i][k], flat[k], 1e-6f * flat[k])
                        << size[0] << "x" << size[1] << " site " << i % std::size_t(size[0]) << ","
                        << i / std::size_t(size[0]) << " channel " << k;
        }
}

// Neutral scenes that the weights reproduce: a plane linear in x and y is estimated exactly away
// from the border, and a step edge across or along the rows is seen exactly by the set that runs
// along it, which the gradients choose on both sides of the edge.
TEST(XTransDemosaic, NeutralRampsAndStepEdgesInside)
{
    const auto step = [](bool high) { return high ? 0.7f : 0.2f; };
    const std::vector<std::pair<std::string, std::function<float(int, int)>>> scenes = {
        {"ramp", [](int x, int y) { return 0.05f + float(x) / 64.0f + float(y) / 128.0f; }},
        {"vertical edge", [&](int x, int) { return step(x >= 17); }},
        {"vertical edge, other phase", [&](int x, int) { return step(x < 14); }},
        {"horizontal edge", [&](int, int y) { return step(y >= 15); }},
        {"horizontal edge, other phase", [&](int, int y) { return step(y < 12); }},
    };
    const int w = 36, h = 30;
    for (const auto& [name, field] : scenes) {
        const std::vector<Triple> out = FujiTest::pixelsOf(developed(w, h, field));
        for (int y = 8; y < h - 8; ++y)
            for (int x = 8; x < w - 8; ++x)
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_NEAR(out[std::size_t(y * w + x)][k], field(x, y), 1e-6f * field(x, y))
                        << name << " at " << x << "," << y << " channel " << k;
    }
}

// Every site keeps its raw value in its own channel; the red and blue of green sites are never
// negative in any row, while the estimates at red and blue sites may be; alpha is left alone.
TEST(XTransDemosaic, RawValuesKeptAndGreenSitesNeverNegative)
{
    std::mt19937 random(66);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    const int w = 19, h = 17;
    std::vector<float> values;
    for (int i = 0; i < w * h; ++i)
        values.push_back(i % 4 == 0 ? 1.0f : level(random) * 0.05f);
    const auto value = [&](int x, int y) { return values[std::size_t(y * w + x)]; };
    PixelPlane plane = FujiTest::mosaicOf(w, h, colourAt, value, true);
    std::vector<float> alpha(std::size_t(w * h));
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = float(i) / 9.0f;
    setData(*plane.channelReadWrite(Alpha), {0, 0, w, h}, alpha.data(), unsigned(w * int(sizeof(float))));
    FujiDeMosaic6x6(plane, kPattern, nullptr);
    const std::vector<Triple> out = FujiTest::pixelsOf(plane);
    bool someNegative = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Triple& t = out[std::size_t(y * w + x)];
            const int c = colourAt(x, y);
            ASSERT_EQ(t[std::size_t(c)], value(x, y)) << x << "," << y;
            if (c == 1) {
                ASSERT_GE(t[0], 0.0f) << x << "," << y;
                ASSERT_GE(t[2], 0.0f) << x << "," << y;
            } else {
                someNegative = someNegative || t[0] < 0 || t[1] < 0 || t[2] < 0;
            }
        }
    EXPECT_TRUE(someNegative) << "a busy mosaic should swing some estimate at a red or blue site below 0";
    EXPECT_EQ(FujiTest::channelOf(plane, Alpha), alpha);
}

// Seven rows, or five columns, are left as they are; eight rows and six columns are processed.
TEST(XTransDemosaic, SmallPlanes)
{
    struct Case
    {
        int w, h;
        bool processed;
    };
    for (const Case& c : std::vector<Case>{{12, 7, false}, {12, 8, true}, {5, 12, false}, {6, 12, true}, {1, 1, false}}) {
        PixelPlane plane = FujiTest::mosaicOf(c.w, c.h, colourAt, [](int, int) { return 0.5f; });
        const std::vector<Triple> before = FujiTest::pixelsOf(plane);
        FujiDeMosaic6x6(plane, kPattern, nullptr);
        const std::vector<Triple> out = FujiTest::pixelsOf(plane);
        if (!c.processed) {
            EXPECT_EQ(out, before) << c.w << "x" << c.h;
            continue;
        }
        for (const Triple& t : out)
            for (float v : t)
                EXPECT_NEAR(v, 0.5f, 1e-6f) << c.w << "x" << c.h;
    }
}

TEST(XTransDemosaic, CancelKeepsTheRowsWritten)
{
    const int w = 18, h = 14;
    const auto value = [](int x, int y) { return 0.1f + 0.02f * float((x * 7 + y * 3) % 11); };
    PixelPlane whole = FujiTest::mosaicOf(w, h, colourAt, value);
    const std::vector<Triple> raw = FujiTest::pixelsOf(whole);
    FujiDeMosaic6x6(whole, kPattern, nullptr);
    const std::vector<Triple> done = FujiTest::pixelsOf(whole);
    for (int steps : {0, 1, 9}) {
        PixelPlane plane = FujiTest::mosaicOf(w, h, colourAt, value);
        FujiTest::CancelAfter progress(steps);
        EXPECT_EQ(RawPlaneTest::failureOf([&] { FujiDeMosaic6x6(plane, kPattern, &progress); }), "Canceled by user");
        EXPECT_EQ(progress.isolationDepth(), 0);
        const std::vector<Triple> out = FujiTest::pixelsOf(plane);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y * w + x);
                ASSERT_EQ(out[i], y <= steps ? done[i] : raw[i]) << steps << " at " << x << "," << y;
            }
    }
}

}  // namespace XTransDemosaicTestFile
} // namespace
