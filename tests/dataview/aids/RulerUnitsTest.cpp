// Units and the rulers' tick rule: the unit table and the tick steps of the seven units,
// including spacings that a zero or absurd resolution produces.
#include "dataview/aids/RulerUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nurvo::DataView;

TEST(RulerUnitsTest, UnitScale)
{
  struct Case
  {
    int unit;
    double dpi, zoom, extent, expect;
  };
  const Case cases[] = {
    {UnitPixels, 300, 2, 0, 2},          {UnitInches, 300, 2, 0, 600},
    {UnitCentimetres, 254, 1, 0, 100},   {UnitMillimetres, 254, 1, 0, 10},
    {UnitPoints, 144, 0.5, 0, 1},        {UnitPicas, 72, 1, 0, 12},
    {UnitPercent, 72, 1, 1000, 10},      {UnitPercent, 72, 1, 1e-7, 1},
    {99, 72, 3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_DOUBLE_EQ(UnitScale(c.unit, c.dpi, c.zoom, c.extent), c.expect);
  }
}

TEST(RulerUnitsTest, GetStepsPerUnit)
{
  struct Case
  {
    const char* name;
    int unit;
    double ppu;
    int step, mid, small;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
    {"pixels at zoom 1", UnitPixels, 1, 50, 5, 2},
    {"pixels at zoom 0.1", UnitPixels, 0.1, 500, 5, 2},
    {"pixels at zoom 8", UnitPixels, 8, 5, 5, 1},
    {"pixels at zoom 100", UnitPixels, 100, 1, 1, 1},
    {"inches at 72 dpi", UnitInches, 72, 1, 4, 4},
    {"centimetres at 72 dpi", UnitCentimetres, 72 / 2.54, 2, 2, 1},
    {"millimetres at 72 dpi", UnitMillimetres, 72 / 25.4, 20, 2, 5},
    {"millimetres at 720 dpi", UnitMillimetres, 720 / 25.4, 2, 2, 1},
    {"millimetres very wide", UnitMillimetres, 100, 1, 2, 5},
    {"points at 72 dpi", UnitPoints, 1, 36, 3, 4},
    {"points at zoom 0.01", UnitPoints, 0.01, 3600, 5, 2},
    {"picas at 72 dpi", UnitPicas, 12, 3, 3, 4},
    {"picas very wide", UnitPicas, 100, 1, 4, 3},
    {"percent of 1000 pixels", UnitPercent, 10, 5, 5, 1},
    // Spacings that no ruler can walk: step 1 undivided, and the reduction ends.
    {"zero", UnitInches, 0, 1, 1, 1},
    {"negative", UnitPixels, -3, 1, 1, 1},
    {"NaN", UnitPixels, std::nan(""), 1, 1, 1},
    {"infinite", UnitPixels, inf, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int step = -7, mid = -7, small = -7;
    GetSteps(c.unit, c.ppu, step, mid, small);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(mid, c.mid);
    EXPECT_EQ(small, c.small);
  }
  // A tiny spacing stays in range instead of overflowing the multiplier.
  int step = 0, mid = 0, small = 0;
  GetSteps(UnitPixels, 1e-300, step, mid, small);
  EXPECT_GT(step, 0);
}
