// Grid and pixel-grid lines of one viewport: the spacing rules (doubling, subdivision), the
// origin, walks that cannot be made, and the pixel grid's drift-free placement across blocks.
#include "dataview/aids/GridLines.h"

#include "dataview/aids/RulerUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nurvo::DataView;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using DPoint = PointT<double>;

namespace {

// Positions of the lines across y (horizontal segments) and across x (vertical ones).
void Split(const std::vector<DPoint>& pairs, std::vector<double>& ys, std::vector<double>& xs)
{
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i].y == pairs[i + 1].y && pairs[i].x != pairs[i + 1].x)
      ys.push_back(pairs[i].y);
    else
      xs.push_back(pairs[i].x);
  }
}

GridLayout Layout(double zoom, double extentPx, double spacing, int subdivisions)
{
  GridLayout g;
  g.image = {0, 0, extentPx, extentPx};
  g.visible = g.image;
  g.zoom = zoom;
  g.spacing = spacing;
  g.subdivisions = subdivisions;
  return g;
}

} // namespace

TEST(GridLinesTest, SpacingAndSubdivision)
{
  struct Case
  {
    const char* name;
    GridLayout layout;
    double firstMajor;   // first major line across y
    double majorStep;
    int minorPerMajor;   // minor lines between two majors
  };
  GridLayout origin = Layout(1, 500, 100, 1);
  origin.origin = {30, 70};
  GridLayout inches = Layout(1, 500, 1, 2);
  inches.units = UnitInches;
  const Case cases[] = {
    // 100 pixels at 2 % are 2 viewport pixels: doubled to 8, no minor lines.
    {"doubled", Layout(0.02, 200, 100, 4), 5, 8, 0},
    // 40 / 10 = 4 is too dense; 10's largest divisor with 40 / d > 5 is 5.
    {"subdivisions reduced", Layout(0.4, 400, 100, 10), 39, 40, 4},
    {"subdivisions kept", Layout(1, 400, 100, 4), 99, 100, 3},
    {"too dense, no divisor", Layout(1, 400, 12, 3), 11, 12, 0},
    // One pixel before the exact position, from the origin.
    {"origin", origin, 69, 100, 0},
    {"inches at 72 dpi", inches, 71, 72, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DPoint> major, minor;
    CollectGridLines(c.layout, major, minor);
    std::vector<double> majorY, majorX, minorY, minorX;
    Split(major, majorY, majorX);
    Split(minor, minorY, minorX);
    ASSERT_GE(majorY.size(), 2u);
    EXPECT_DOUBLE_EQ(majorY.front(), c.firstMajor);
    for (size_t i = 1; i < majorY.size(); ++i)
      EXPECT_NEAR(majorY[i] - majorY[i - 1], c.majorStep, 1e-9);
    EXPECT_FALSE(majorX.empty());
    // Minor lines fall evenly between two majors, never closer than 5 pixels.
    int between = 0;
    for (double y : minorY)
      between += y > majorY[0] && y < majorY[1];
    EXPECT_EQ(between, c.minorPerMajor);
    for (double y : minorY)
      EXPECT_GT(std::fabs(std::remainder(y - majorY[0], c.majorStep)), 5.0 - 1e-9);
    for (double y : majorY) {
      EXPECT_GT(y, c.layout.image.y0);
      EXPECT_LT(y, c.layout.image.y1);
    }
  }
}

TEST(GridLinesTest, NoLinesWithoutAWalkableStep)
{
  struct Case
  {
    const char* name;
    GridLayout layout;
  };
  GridLayout zeroDpi = Layout(1, 500, 1, 1);
  zeroDpi.units = UnitInches;
  zeroDpi.dpi = {0, 0};
  GridLayout infDpi = zeroDpi;
  infDpi.dpi = {HUGE_VAL, HUGE_VAL};
  GridLayout empty = Layout(1, 500, 10, 1);
  empty.image = {10, 10, 10, 300};
  const Case cases[] = {
    {"zero resolution", zeroDpi},
    {"infinite resolution", infDpi},
    {"zero spacing", Layout(1, 500, 0, 1)},
    {"negative spacing", Layout(1, 500, -10, 1)},
    {"NaN spacing", Layout(1, 500, std::nan(""), 1)},
    {"empty image", empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DPoint> major = {{1, 1}}, minor = {{2, 2}};
    CollectGridLines(c.layout, major, minor);
    EXPECT_TRUE(major.empty());
    EXPECT_TRUE(minor.empty());
  }
}

TEST(GridLinesTest, PixelGridOnEveryBoundaryWithoutDrift)
{
  struct Case
  {
    double scale, ox, oy;
    int w, h;
  };
  const Case cases[] = {
    {12, 0, 0, 300, 200}, {12, -0.4, 3.5, 300, 200}, {6, -700.25, 0, 1000, 90},
    {6.5, 13.3, -250.7, 400, 400}, {12.37, -1000.5, -10, 1000, 1000},
  };
  const SizeT<int> vp(1600, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.ox << " " << c.oy);
    PixelGridLayout g;
    g.scale = {c.scale, c.scale};
    g.offset = {c.ox, c.oy};
    g.imageSize = {c.w, c.h};
    g.viewportSize = vp;
    g.visibleImage = {std::max(0.0, -c.ox / c.scale), std::max(0.0, -c.oy / c.scale),
                      std::min(double(c.w), (vp.width - c.ox) / c.scale),
                      std::min(double(c.h), (vp.height - c.oy) / c.scale)};
    g.visible = {g.visibleImage.x0 * c.scale + c.ox, g.visibleImage.y0 * c.scale + c.oy,
                 g.visibleImage.x1 * c.scale + c.ox, g.visibleImage.y1 * c.scale + c.oy};
    std::vector<DPoint> lines;
    CollectPixelGridLines(g, lines);
    std::vector<double> ys, xs;
    Split(lines, ys, xs);
    // Model: every pixel boundary inside the viewport, within one pixel of its exact place,
    // in order and never two on one screen row.
    auto check = [&](const std::vector<double>& got, double s, double o, double first, double last, int limit) {
      std::vector<double> expect;
      for (int b = int(std::floor(first)); b < int(std::ceil(last)); ++b) {
        const double exact = b * s + o;
        if (std::round(exact) >= 0 && std::round(exact) < limit)
          expect.push_back(exact);
      }
      ASSERT_EQ(got.size(), expect.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_LE(std::fabs(got[i] - expect[i]), 1.0) << i;
        EXPECT_EQ(got[i], std::round(got[i]));
        if (i > 0) {
          EXPECT_GT(got[i], got[i - 1]);
        }
      }
    };
    check(ys, c.scale, c.oy, g.visibleImage.y0, g.visibleImage.y1, vp.height);
    check(xs, c.scale, c.ox, g.visibleImage.x0, g.visibleImage.x1, vp.width);
  }
}

TEST(GridLinesTest, PixelGridOpacity)
{
  EXPECT_DOUBLE_EQ(PixelGridOpacity(6, 6, 0.25), 0.125);
  EXPECT_DOUBLE_EQ(PixelGridOpacity(9, 6, 0.25), 0.1875);
  EXPECT_DOUBLE_EQ(PixelGridOpacity(12, 6, 0.25), 0.25);
  EXPECT_DOUBLE_EQ(PixelGridOpacity(40, 6, 0.25), 0.25);
}
