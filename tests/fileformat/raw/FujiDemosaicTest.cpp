#include "FujiDemosaicTestSupport.h"
#include "RawPlaneTestSupport.h"
#include "kit/RawMosaic.h"

#include "cmm/profile/cProfile.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/SensorColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using FujiTest::Triple;
namespace FF = Nurvo::Document::FileFormat;

namespace {
namespace FujiDemosaicTestFile {

using Routine = std::function<void(PixelPlane&, const QByteArray&, ProgressData*)>;

// One layout of a 45-degree sensor: its routine, pattern bytes and the colour they give a site.
struct Layout
{
    std::string name;
    Routine routine;
    QByteArray pattern;
    std::function<int(int, int)> colour;
};

std::vector<Layout> layouts()
{
    const QByteArray oddGreen = RawKit::patternOf(RawKit::Layout::Staggered);
    // Green at the even columns: rows G R G B and G B G R.
    const QByteArray evenGreen = RawKit::bytesOf({1, 0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0});
    const QByteArray exrKit = RawKit::patternOf(RawKit::Layout::ExrPairs);
    // Plane rows B B G G and G G R R.
    const QByteArray exrOther = RawKit::bytesOf({2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0});
    const auto staggered = [](const QByteArray& p) {
        return [p](int x, int y) { return int(FF::SensorColor2(p)(unsigned(x), unsigned(y), 0)); };
    };
    const auto exr = [](const QByteArray& p) {
        return [p](int x, int y) { return int(FF::SensorColorEXR(p)(unsigned(x), unsigned(y), 0)); };
    };
    return {{"staggered odd green", FF::FujiDeMosaic, oddGreen, staggered(oddGreen)},
            {"staggered even green", FF::FujiDeMosaic, evenGreen, staggered(evenGreen)},
            {"EXR", FF::FujiDeMosaicEXR, exrKit, exr(exrKit)},
            {"EXR other phase", FF::FujiDeMosaicEXR, exrOther, exr(exrOther)}};
}

// The sensor position of plane site (x, y): two sensor rows per plane row.
double sensorY(int x, int y)
{
    return 2.0 * y + x % 2;
}

// A flat field of any colour has every colour difference equal to its channels' differences and
// no gradient, so every site comes out as the field's colour, borders and rows beyond the image
// included; a neutral field linear in the sensor's coordinates is estimated exactly wherever the
// passes see no border.
TEST(FujiDemosaic, FlatFieldsExactEverywhereAndNeutralPlanesInside)
{
    const std::vector<Triple> flats = {{0.3f, 0.3f, 0.3f}, {0.25f, 0.5f, 0.125f}, {0.9f, 0.1f, 0.6f}};
    // The staggered layout's guard columns keep the pattern's phase only on even widths (the
    // sensors have them); the EXR guards copy from four columns inward and keep it on any.
    for (const Layout& l : layouts())
        for (const auto size : {std::array<int, 2>{6, 6}, {4, 7}, {12, 9}, {20, 13}, {11, 9}})
            for (const Triple& flat : flats) {
                if (size[0] % 2 && l.name.rfind("EXR", 0) != 0)
                    continue;
                PixelPlane plane = FujiTest::mosaicOf(size[0], size[1], l.colour,
                                                      [&](int x, int y) { return flat[std::size_t(l.colour(x, y))]; });
                l.routine(plane, l.pattern, nullptr);
                const std::vector<Triple> out = FujiTest::pixelsOf(plane);
                for (std::size_t i = 0; i < out.size(); ++i)
                    for (std::size_t k = 0; k < 3; ++k)
                        ASSERT_NEAR(out[i][k], flat[k], 1e-6f * flat[k])
                            << l.name << " " << size[0] << "x" << size[1] << " site " << i % std::size_t(size[0])
                            << "," << i / std::size_t(size[0]) << " channel " << k;
            }

    for (const Layout& l : layouts()) {
        const int w = 30, h = 24;
        // Dyadic steps keep every mean exact in float.
        const auto field = [](int x, int y) { return float(0.0625 + x / 64.0 + sensorY(x, y) / 128.0); };
        PixelPlane plane = FujiTest::mosaicOf(w, h, l.colour, field);
        l.routine(plane, l.pattern, nullptr);
        const std::vector<Triple> out = FujiTest::pixelsOf(plane);
        for (int y = 6; y < h - 6; ++y)
            for (int x = 8; x < w - 8; ++x)
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_EQ(out[std::size_t(y * w + x)][k], field(x, y)) << l.name << " at " << x << "," << y;
    }
}

// A neutral step edge that runs along one of a layout's two estimating directions is seen exactly
// by that direction's set (its neighbours never straddle the edge) and the other set's
// gradients are larger near the edge, so every site away from the border comes out as its own
// side's grey: the choice picks the right set on both sides of each edge.
TEST(FujiDemosaic, StepEdgesTakeTheSetThatRunsAlongThem)
{
    const auto step = [](double s) { return s > 0 ? 0.7f : 0.2f; };
    struct Case
    {
        std::string layout;
        std::string edge;
        std::function<float(int, int)> field;
    };
    // Staggered: diagonal A keeps sensor x - y, diagonal B keeps x + y. EXR: the row set keeps
    // sensor y, the column set keeps x.
    const std::vector<Case> cases = {
        {"staggered", "along A", [&](int x, int y) { return step(x - sensorY(x, y) + 9.5); }},
        {"staggered", "along A, other side", [&](int x, int y) { return step(sensorY(x, y) - x - 14.5); }},
        {"staggered", "along B", [&](int x, int y) { return step(x + sensorY(x, y) - 40.5); }},
        {"EXR", "horizontal", [&](int x, int y) { return step(sensorY(x, y) - 20.5); }},
        {"EXR", "vertical", [&](int x, int) { return step(x - 15.5); }},
        {"EXR", "vertical, even column", [&](int x, int) { return step(x - 12.0); }},
    };
    for (const Layout& l : layouts())
        for (const Case& c : cases) {
            if (l.name.rfind(c.layout, 0) != 0)
                continue;
            const int w = 32, h = 22;
            PixelPlane plane = FujiTest::mosaicOf(w, h, l.colour, c.field);
            l.routine(plane, l.pattern, nullptr);
            const std::vector<Triple> out = FujiTest::pixelsOf(plane);
            for (int y = 6; y < h - 6; ++y)
                for (int x = 8; x < w - 8; ++x)
                    for (std::size_t k = 0; k < 3; ++k)
                        ASSERT_EQ(out[std::size_t(y * w + x)][k], c.field(x, y))
                            << l.name << " " << c.edge << " at " << x << "," << y;
        }
}

// Every site keeps its raw value in its own channel, nothing comes out negative, and alpha is left
// alone, also on a busy mosaic whose estimates swing below zero.
TEST(FujiDemosaic, RawValuesKeptNothingNegativeAlphaUntouched)
{
    std::mt19937 random(95);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    for (const Layout& l : layouts()) {
        const int w = 17, h = 15;
        std::vector<float> values;
        for (int i = 0; i < w * h; ++i)
            values.push_back(i % 5 == 0 ? 1.0f : level(random) * 0.05f);
        const auto value = [&](int x, int y) { return values[std::size_t(y * w + x)]; };
        PixelPlane plane = FujiTest::mosaicOf(w, h, l.colour, value, true);
        std::vector<float> alpha(std::size_t(w * h));
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = float(i) / 7.0f;
        setData(*plane.channelReadWrite(Alpha), {0, 0, w, h}, alpha.data(), unsigned(w * int(sizeof(float))));
        l.routine(plane, l.pattern, nullptr);
        const std::vector<Triple> out = FujiTest::pixelsOf(plane);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Triple& t = out[std::size_t(y * w + x)];
                ASSERT_EQ(t[std::size_t(l.colour(x, y))], value(x, y)) << l.name << " at " << x << "," << y;
                for (float v : t)
                    ASSERT_GE(v, 0.0f) << l.name << " at " << x << "," << y;
            }
        EXPECT_EQ(FujiTest::channelOf(plane, Alpha), alpha) << l.name;
    }
}

// Five rows, or fewer than four columns, are left as they are; six rows are processed.
TEST(FujiDemosaic, SmallPlanes)
{
    struct Case
    {
        int w, h;
        bool processed;
    };
    const std::vector<Case> cases = {{12, 5, false}, {12, 6, true}, {3, 10, false}, {4, 10, true}, {1, 1, false}};
    for (const Layout& l : layouts())
        for (const Case& c : cases) {
            PixelPlane plane = FujiTest::mosaicOf(c.w, c.h, l.colour, [](int, int) { return 0.5f; });
            const std::vector<Triple> before = FujiTest::pixelsOf(plane);
            l.routine(plane, l.pattern, nullptr);
            const std::vector<Triple> out = FujiTest::pixelsOf(plane);
            if (!c.processed) {
                EXPECT_EQ(out, before) << l.name << " " << c.w << "x" << c.h;
                continue;
            }
            for (const Triple& t : out)
                EXPECT_EQ(t, (Triple{0.5f, 0.5f, 0.5f})) << l.name << " " << c.w << "x" << c.h;
        }
}

// A cancel ends the routine with the format error; the rows written by then are the finished
// rows, the rest still raw.
TEST(FujiDemosaic, CancelKeepsTheRowsWritten)
{
    for (const Layout& l : layouts()) {
        const int w = 16, h = 12;
        const auto value = [](int x, int y) { return 0.1f + 0.02f * float((x * 7 + y * 3) % 11); };
        PixelPlane whole = FujiTest::mosaicOf(w, h, l.colour, value);
        const std::vector<Triple> raw = FujiTest::pixelsOf(whole);
        l.routine(whole, l.pattern, nullptr);
        const std::vector<Triple> done = FujiTest::pixelsOf(whole);
        for (int rows : {0, 1, 7}) {
            PixelPlane plane = FujiTest::mosaicOf(w, h, l.colour, value);
            FujiTest::CancelAfter progress(rows);
            EXPECT_EQ(RawPlaneTest::failureOf([&] { l.routine(plane, l.pattern, &progress); }), "Canceled by user")
                << l.name << " " << rows;
            EXPECT_EQ(progress.isolationDepth(), 0);
            const std::vector<Triple> out = FujiTest::pixelsOf(plane);
            // The step after row r is the cancel point, so rows up to `rows` are written.
            const int written = rows + 1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y * w + x);
                    ASSERT_EQ(out[i], y < written ? done[i] : raw[i]) << l.name << " " << rows << " at " << x << "," << y;
                }
        }
    }
}

}  // namespace FujiDemosaicTestFile
} // namespace
