/*
 * Drives the three Fuji demosaicing routines, and then Turn45, with 400 generated planes. One
 * fixed-seed generator supplies shape, pattern and samples in that order, so the inputs repeat
 * from run to run and an added draw changes the rounds after it. Each round hands the same plane
 * and pattern to every routine, checks the result and passes it on to the turn.
 */
#include "FujiDemosaicTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "fileformat/raw/FujiDemosaic.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using FujiTest::Triple;
namespace FF = Nurvo::Document::FileFormat;

// Planes of 1 to 20 rows and columns with random patterns (short, long, colour bytes out of
// range) and hostile samples in every channel: each routine returns, keeps the plane's size (the
// turn its own), leaves alpha alone, and the routines that clamp give nothing negative. Run under
// AddressSanitizer and UndefinedBehaviorSanitizer this shows no read or write outside a row.
TEST(FujiDemosaicHostile, RandomShapesPatternsAndSamples)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 1e-40f is subnormal in float, and 65535 lies far above the 0 to 1 of the ordinary samples.
    const std::vector<float> hostile = {nan, inf, -inf, -1e30f, 1e30f, -1.0f, 0.0f, 1e-40f, 65535.0f};
    std::mt19937 random(9520);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    struct Routine
    {
        std::string name;
        std::function<void(PixelPlane&, const QByteArray&)> run;
        bool clamps;
    };
    const std::vector<Routine> routines = {
        {"staggered", [](PixelPlane& p, const QByteArray& b) { FF::FujiDeMosaic(p, b, nullptr); }, true},
        {"EXR", [](PixelPlane& p, const QByteArray& b) { FF::FujiDeMosaicEXR(p, b, nullptr); }, true},
        {"6x6", [](PixelPlane& p, const QByteArray& b) { FF::FujiDeMosaic6x6(p, b, nullptr); }, false},
    };
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + below(20), h = 1 + below(20);
        QByteArray pattern;
        // A quarter of the rounds take 0 to 39 bytes, the empty pattern included; the rest split
        // between 16 and 36.
        const int length = below(4) == 0 ? below(40) : (below(2) ? 16 : 36);
        for (int i = 0; i < length; ++i)
            pattern.append(char(below(8) == 0 ? below(256) : below(3)));
        std::vector<float> alpha;
        PixelPlane plane = FujiTest::planeOf(
            w, h,
            [&](int, int) {
                Triple t;
                for (float& v : t)
                    v = below(3) == 0 ? hostile[std::size_t(below(int(hostile.size())))] : float(random() % 1000) / 999.0f;
                return t;
            },
            true);
        // Numbering the sites makes a moved alpha value show up in the comparison.
        for (int i = 0; i < w * h; ++i)
            alpha.push_back(float(i));
        setData(*plane.channelReadWrite(Alpha), {0, 0, w, h}, alpha.data(), unsigned(w * int(sizeof(float))));

        for (const Routine& r : routines) {
            PixelPlane p = plane;
            r.run(p, pattern);
            ASSERT_EQ(p.width(), w) << r.name;
            ASSERT_EQ(p.height(), h) << r.name;
            EXPECT_EQ(FujiTest::channelOf(p, Alpha), alpha) << r.name << " " << w << "x" << h;
            // Smaller planes come back unprocessed, with their negative samples still in place.
            // The check is that v < 0 is false because NaN passes it, while v >= 0 would fail on
            // NaN.
            if (r.clamps && h >= 6 && w >= 4) {
                for (const Triple& t : FujiTest::pixelsOf(p))
                    for (float v : t)
                        ASSERT_FALSE(v < 0) << r.name << " " << w << "x" << h;
            }
            FF::Turn45(p, nullptr);
            // The turn needs only three columns, so its limit differs from the one above. Sizes
            // round to nearest: 10x10 gives 7.57 and 14.64, hence 7x14. The sign check here covers
            // the 6x6 routine too.
            if (h >= 6 && w >= 3) {
                ASSERT_EQ(p.width(), int(float(w) * 0.70710677f + 0.5f)) << r.name;
                ASSERT_EQ(p.height(), int(float(h) * 1.4142135f + 0.5f)) << r.name;
                for (const Triple& t : FujiTest::pixelsOf(p))
                    for (float v : t)
                        ASSERT_FALSE(v < 0) << r.name << " turned " << w << "x" << h;
            } else {
                ASSERT_EQ(p.width(), w);
                ASSERT_EQ(p.height(), h);
            }
        }
    }
}
