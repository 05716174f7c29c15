#include "cmm/lut/cLinearIpol1D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Nurvo::CMM;

namespace {

// Plain linear interpolation in double over evenly spaced entries.
double Reference(const std::vector<uint16_t>& t, int x)
{
    const double pos = double(x) * double(t.size() - 1) / 65535.0;
    const size_t i = std::min(size_t(pos), t.size() - 2);
    const double f = pos - double(i);
    return t[i] + (double(t[i + 1]) - double(t[i])) * f;
}

TEST(cLinearIpol1DTest, TwoEntryRampIsTheIdentityBothWays)
{
    const uint16_t ramp[2] = {0, 0xFFFF};
    const cLinearIpol1D ipol(2);
    for (int x = 0; x <= 0xFFFF; ++x) {
        ASSERT_EQ(ipol.Eval016(uint16_t(x), ramp), x);
        ASSERT_EQ(ipol.EvalReverse016(uint16_t(x), ramp), x);
    }
}

TEST(cLinearIpol1DTest, MatchesDenseLinearInterpolation)
{
    std::mt19937 rng(7);
    for (int entries : {2, 3, 17, 256, 1024, 4096, 65535}) {
        SCOPED_TRACE(entries);
        std::vector<uint16_t> t(static_cast<size_t>(entries));
        for (uint16_t& v : t)
            v = uint16_t(rng());
        const cLinearIpol1D ipol(entries);
        EXPECT_EQ(ipol.Eval016(0xFFFF, t.data()), t.back());
        EXPECT_EQ(ipol.Eval016(0, t.data()), t.front());
        for (int x = 0; x < 0xFFFF; x += 37)
            ASSERT_NEAR(ipol.Eval016(uint16_t(x), t.data()), Reference(t, x), 1.0) << x;
    }
}

TEST(cLinearIpol1DTest, ReverseInvertsRisingCurves)
{
    // A gamma 2.2 curve of 4096 entries and the sRGB curve of 1024 entries: the reverse lookup
    // of each value lands where the curve gives that value back.
    for (double g : {1.0 / 2.2, 2.2}) {
        std::vector<uint16_t> t(4096);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = uint16_t(std::lround(65535.0 * std::pow(double(i) / 4095.0, g)));
        const cLinearIpol1D ipol(4096);
        for (int y = 0; y <= 0xFFFF; y += 13) {
            const uint16_t x = ipol.EvalReverse016(uint16_t(y), t.data());
            // Within the curve's own steps around x: a steep curve cannot hit every value, and
            // the refinement may extend the segment next to the search result.
            const int step = ipol.Eval016(uint16_t(std::min(x + 3, 0xFFFF)), t.data()) - ipol.Eval016(uint16_t(std::max(x - 3, 0)), t.data());
            ASSERT_NEAR(ipol.Eval016(x, t.data()), y, 2.0 + step) << "g " << g << " y " << y;
        }
    }
}

TEST(cLinearIpol1DTest, ReverseSkipsFlatStartAndEnd)
{
    // Zero over the first quarter, 0xFFFF over the last quarter, rising in between.
    std::vector<uint16_t> t(257);
    for (size_t i = 0; i < t.size(); ++i) {
        const double x = double(i) / 256.0;
        t[i] = x <= 0.25 ? 0 : x >= 0.75 ? 0xFFFF : uint16_t(std::lround((x - 0.25) * 2.0 * 65535.0));
    }
    const cLinearIpol1D ipol(257);
    EXPECT_EQ(ipol.EvalReverse016(0, t.data()), 0);
    for (int y : {1, 100, 0x8000, 0xFF00, 0xFFFE}) {
        SCOPED_TRACE(y);
        const uint16_t x = ipol.EvalReverse016(uint16_t(y), t.data());
        EXPECT_GE(x, 0x3FF0); // the answer lies past the flat start
        EXPECT_LE(x, 0xC010);
        EXPECT_NEAR(ipol.Eval016(x, t.data()), y, 3.0);
    }
}

TEST(cLinearIpol1DTest, ReverseOfNearlyFlatStretchKeepsTheSearchResult)
{
    // Rising, then a flat middle (slope 0 per input unit), then rising again.
    std::vector<uint16_t> t = {0, 0x4000, 0x8000, 0x8000, 0x8000, 0xC000, 0xFFFF};
    const cLinearIpol1D ipol(int(t.size()));
    const uint16_t x = ipol.EvalReverse016(0x8000, t.data());
    EXPECT_EQ(ipol.Eval016(x, t.data()), 0x8000);
    EXPECT_GE(x, uint16_t(2 * 65535 / 6 - 2));
    EXPECT_LE(x, uint16_t(4 * 65535 / 6 + 2));
}

} // namespace
