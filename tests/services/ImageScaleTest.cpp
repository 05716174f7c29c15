/*
 * Checks a zoom factor against a ladder of 24 steps from 0.01 to 64 and against the slider
 * positions that belong to them. The ladder and its position formula are written out here
 * independently of the class, and the cases compare stepping, limits and both directions of the
 * conversion with them. Between two steps the conversion is linear, and outside the range it
 * clamps.
 */
#include "services/ImageScale.h"

#include <gtest/gtest.h>

#include <iterator>

using Nurvo::ImageScale;

namespace {
// The zoom ladder as the navigator shows it: the ten steps from 0.01 to 1 sit at k/18, the
// fifteen from 1 to 64 at 0.5 + k/28.
constexpr double kLadder[] = {0.01, 0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1, 1.25, 1.5,
                              1.75, 2, 3, 4, 5, 6, 8, 10, 12, 16, 32, 64};

// The two halves meet at k = 9, where 9/18 is 0.5, and the top step k = 23 gives 0.5 + 14/28 = 1.
double ladderPosition(int k) { return k <= 9 ? k / 18.0 : 0.5 + (k - 9) / 28.0; }
} // namespace

TEST(ImageScale, ZoomInAndOutWalkTheLadder)
{
    struct Case
    {
        double from;
        double in;
        double out;
    };
    // A factor very near a step counts as that step: 0.999 zooms in to 1.25 and not to 1, while
    // 0.9 still goes to 1. One between steps goes to its neighbours, as 0.06 to 0.1 or 0.05, and
    // one outside the ladder comes back to its nearest end.
    const Case cases[] = {
        {1, 1.25, 0.66},    {0.999, 1.25, 0.66}, {0.9, 1, 0.66},  {1.0005, 1.25, 0.66}, {31.999, 64, 16},
        {32, 64, 16},       {64, 64, 32},        {100, 64, 64},   {0.05, 0.1, 0.01},    {0.01, 0.05, 0.01},
        {0.005, 0.01, 0.01}, {0.06, 0.1, 0.05},  {2.5, 3, 2},     {0.33, 0.5, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_DOUBLE_EQ(double(ImageScale(c.from).ZoomIn()), c.in);
        EXPECT_DOUBLE_EQ(double(ImageScale(c.from).ZoomOut()), c.out);
    }
}

TEST(ImageScale, ZoomDoesNotChangeTheObject)
{
    const ImageScale s(2);
    EXPECT_DOUBLE_EQ(double(s.ZoomIn()), 3);
    EXPECT_DOUBLE_EQ(double(s), 2);
}

TEST(ImageScale, EveryStepFromTheBottomIsReachedInOrder)
{
    ImageScale s;
    s.MaxZoomOut();
    for (size_t k = 1; k < std::size(kLadder); ++k) {
        s = s.ZoomIn();
        EXPECT_DOUBLE_EQ(double(s), kLadder[k]);
    }
    // The upward walk ended on the last step, so the first zoom out has to land on the one before
    // it, 32.
    for (int k = int(std::size(kLadder)) - 2; k >= 0; --k) {
        s = s.ZoomOut();
        EXPECT_DOUBLE_EQ(double(s), kLadder[k]);
    }
}

TEST(ImageScale, LimitsSetTheFactor)
{
    ImageScale s(3);
    EXPECT_DOUBLE_EQ(double(s.MaxZoomIn()), 64);
    EXPECT_DOUBLE_EQ(double(s.MaxZoomOut()), 0.01);
}

TEST(ImageScale, StepsSitAtTheirSliderPositions)
{
    for (size_t k = 0; k < std::size(kLadder); ++k) {
        SCOPED_TRACE(kLadder[k]);
        EXPECT_NEAR(ImageScale(kLadder[k]).AsPos(), ladderPosition(int(k)), 1e-12);
        ImageScale s;
        s.SetByPos(ladderPosition(int(k)));
        EXPECT_NEAR(double(s), kLadder[k], 1e-9);
    }
}

TEST(ImageScale, PositionsBetweenStepsAreLinear)
{
    struct Case
    {
        double factor;
        double pos;
    };
    // 0.225 lies halfway between steps 4 (0.2) and 5 (0.25), which gives 4.5/18 = 0.25; 48 lies
    // halfway between steps 22 and 23, which gives 0.5 + 13.5/28.
    const Case cases[] = {
        {0.005, 0},           {80, 1},                      {0.225, 0.25},
        {5, 0.75},            {2.5, 0.5 + 4.5 / 28},        {0.58, (8 - 0.5) / 18},
        {48, 0.5 + 13.5 / 28}, {63.9104, 0.9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_NEAR(ImageScale(c.factor).AsPos(), c.pos, 1e-4);
    }
    ImageScale s;
    s.SetByPos(0.9999);
    // 0.9999 lies 0.0028 of the last interval (32..64) below its top.
    EXPECT_NEAR(double(s), 64 - 0.0028 * 32, 1e-6);
}

TEST(ImageScale, SliderPositionsOutsideTheRangeClamp)
{
    const double positions[] = {-1, 0, 1, 2};
    const double factors[] = {0.01, 0.01, 64, 64};
    for (int i = 0; i < 4; ++i) {
        ImageScale s(5);
        s.SetByPos(positions[i]);
        EXPECT_DOUBLE_EQ(double(s), factors[i]);
    }
}

TEST(ImageScale, PositionAndFactorRoundTripOverTheWholeRange)
{
    double previous = -1;
    // Growing by a factor spreads about 680 samples evenly over the ladder's small and large
    // steps; the tolerance below scales with the factor for the same reason.
    for (double f = 0.01; f <= 64; f *= 1.013) {
        SCOPED_TRACE(f);
        const double pos = ImageScale(f).AsPos();
        EXPECT_GT(pos, previous); // strictly increasing
        previous = pos;
        ImageScale back;
        back.SetByPos(pos);
        EXPECT_NEAR(double(back), f, f * 1e-9);
    }
}
