// The snapping engine against a brute-force nearest-target model, and the cases where its
// order, precision and highlight rules decide: ties, the capture limit, rectangles, point sets,
// blocked axes, grid lines and grids that cannot be walked.
#include "dataview/aids/SnapEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Nurvo::DataView;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using DPoint = PointT<double>;
using DRect = RectT<double>;

namespace {

// A large image so that its edges stay out of reach unless a case wants them.
SnapTargets Scene(double zoom, double w = 10000, double h = 10000)
{
  SnapTargets t;
  t.zoom = zoom;
  t.width = w;
  t.height = h;
  return t;
}

// The segments as unordered pairs of end points, so the direction a mark is drawn in is free.
struct Seg
{
  double x0, y0, x1, y1;
};

Seg Normal(const SnapSegment& s)
{
  return {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)};
}

// The model: every target value on one axis in the engine's documented order, the first one at
// the smallest single-precision distance wins when that distance is below 5 screen pixels.
struct Candidate
{
  double value;
};

double ModelPick(const std::vector<double>& values, double p, double capture, int& snapped)
{
  double best = capture;
  double pick = p;
  snapped = 0;
  for (double v : values) {
    const double d = static_cast<float>(std::fabs(v - p));
    if (d < best) {
      best = d;
      pick = v;
      snapped = 1;
    }
  }
  return pick - p;
}

double Uniform(std::mt19937& rng, double lo, double hi)
{
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

} // namespace

TEST(SnapEngineTest, PointMatchesBruteForceNearestTarget)
{
  std::mt19937 rng(20261218);
  const double zooms[] = {0.05, 0.25, 1.0, 3.0, 12.0};
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const double zoom = zooms[round % 5];
    const double w = Uniform(rng, 50, 400), h = Uniform(rng, 50, 400);
    SnapTargets t = Scene(zoom, w, h);
    std::vector<Guideline> guides;
    std::vector<DRect> layers;
    std::vector<DPoint> points;
    for (int i = 0; i < 6; ++i)
      guides.push_back({Uniform(rng, -50, 450), i % 2 ? int(Qt::Vertical) : int(Qt::Horizontal)});
    for (int i = 0; i < 3; ++i) {
      const double x = Uniform(rng, -50, 400), y = Uniform(rng, -50, 400);
      layers.push_back({x, y, x + Uniform(rng, 1, 100), y + Uniform(rng, 1, 100)});
      points.push_back({Uniform(rng, -50, 450), Uniform(rng, -50, 450)});
    }
    t.guides = &guides;
    t.guidesShown = true;
    t.layers = &layers;
    t.points = &points;
    t.selection = {Uniform(rng, 0, 100), Uniform(rng, 0, 100), Uniform(rng, 100, 300), Uniform(rng, 100, 300)};
    t.gridShown = round % 3 == 0;
    t.gridSpacing = Uniform(rng, 5, 60);
    t.gridSubdivisions = 1 + round % 4;
    t.origin = {int(Uniform(rng, -20, 20)), int(Uniform(rng, -20, 20))};
    const SnapModes mode = SnapModes(int(rng() & 0x3FF) & ~0x010);
    const DPoint p(Uniform(rng, -60, 460), Uniform(rng, -60, 460));

    // Target values per axis, in the order the engine tests them.
    const bool cx = mode & SnapCenters;
    std::vector<double> xs, ys;
    auto addRect = [&](const DRect& r) {
      xs.insert(xs.end(), {r.x0, r.x1});
      ys.insert(ys.end(), {r.y0, r.y1});
      if (cx) {
        xs.push_back((r.x0 + r.x1) / 2);
        ys.push_back((r.y0 + r.y1) / 2);
      }
    };
    if (mode & SnapImage)
      addRect({0, 0, w, h});
    if (mode & SnapGuides)
      for (const Guideline& g : guides)
        (g.orientation == Qt::Vertical ? xs : ys).push_back(g.position);
    if ((mode & SnapGrid) && t.gridShown) {
      // Every grid line within reach, major and minor, found by walking from the origin.
      const double step = t.gridSpacing / t.gridSubdivisions;
      for (int k = -200; k <= 200; ++k) {
        ys.push_back(t.origin.y + k * step);
        xs.push_back(t.origin.x + k * step);
      }
    }
    if (mode & SnapSelection)
      addRect(t.selection);
    if (mode & SnapLayers)
      for (const DRect& r : layers)
        addRect(r);
    if (mode & SnapPoints)
      for (const DPoint& q : points) {
        xs.push_back(q.x);
        ys.push_back(q.y);
      }
    PointT<int> expectSnapped;
    DPoint expect(0, 0);
    const double capture = 5 / zoom;
    if (!(mode & SnapNoX))
      expect.x = ModelPick(xs, p.x, capture, expectSnapped.x);
    if (!(mode & SnapNoY))
      expect.y = ModelPick(ys, p.y, capture, expectSnapped.y);

    const SnapOutcome got = SnapEngine(t).Snap(p, mode);
    EXPECT_EQ(got.snapped, expectSnapped);
    // The grid walk adds k * step where the engine adds (k + 1) * step to the origin: the
    // same line up to rounding.
    EXPECT_NEAR(got.shift.x, expect.x, 1e-9);
    EXPECT_NEAR(got.shift.y, expect.y, 1e-9);
  }
}

TEST(SnapEngineTest, PointCases)
{
  const std::vector<Guideline> guides = {{100, Qt::Vertical}, {200, Qt::Horizontal}};
  // Distances that differ only beyond single precision: the later, truly closer guide ties.
  const std::vector<Guideline> nearTie = {{1001.0000000001, Qt::Vertical}, {999, Qt::Vertical}};
  struct Case
  {
    const char* name;
    double zoom;
    const std::vector<Guideline>* guides;
    bool gridShown;
    double gridSpacing;
    int subdivisions;
    int units;
    DPoint dpi;
    DPoint p;
    int mode;
    DPoint shift;
    PointT<int> snapped;
  };
  const DPoint d72(72, 72);
  const Case cases[] = {
    {"4 screen pixels from a guide snaps", 2, &guides, false, 100, 1, 0, d72, {98, 500}, 15, {2, 0}, {1, 0}},
    {"5 screen pixels does not", 2, &guides, false, 100, 1, 0, d72, {97.5, 500}, 15, {0, 0}, {0, 0}},
    {"both axes", 1, &guides, false, 100, 1, 0, d72, {103, 197}, 15, {-3, 3}, {1, 1}},
    {"SnapNoX leaves x", 1, &guides, false, 100, 1, 0, d72, {103, 197}, 15 | SnapNoX, {0, 3}, {0, 1}},
    {"SnapNoY leaves y", 1, &guides, false, 100, 1, 0, d72, {103, 197}, 15 | SnapNoY, {-3, 0}, {1, 0}},
    {"mode 0 never snaps", 1, &guides, true, 100, 1, 0, d72, {100, 200}, 0, {0, 0}, {0, 0}},
    {"single precision tie keeps the first", 1, &nearTie, false, 100, 1, 0, d72, {1000, 500}, SnapGuides,
     {1.0000000001, 0}, {1, 0}},
    {"minor grid line", 1, nullptr, true, 100, 4, 0, d72, {26, 748}, SnapGrid, {-1, 2}, {1, 1}},
    {"grid in inches at 72 dpi", 1, nullptr, true, 1, 1, 1, d72, {146, 500}, SnapGrid, {-2, 4}, {1, 1}},
    {"halfway between grid lines takes the lower", 2, nullptr, true, 4, 1, 0, d72, {1001, 14}, SnapGrid | SnapNoX,
     {0, -2}, {0, 1}},
    {"below the origin", 1, nullptr, true, 10, 1, 0, d72, {-13, -18}, SnapGrid, {3, -2}, {1, 1}},
    // A step that cannot be walked offers no grid lines at all.
    {"zero resolution", 1, nullptr, true, 1, 1, 1, {0, 0}, {1, 1}, SnapGrid, {0, 0}, {0, 0}},
    {"zero subdivisions", 1, nullptr, true, 10, 0, 0, d72, {11, 11}, SnapGrid, {0, 0}, {0, 0}},
    {"NaN spacing", 1, nullptr, true, std::nan(""), 1, 0, d72, {11, 11}, SnapGrid, {0, 0}, {0, 0}},
    {"infinite resolution", 1, nullptr, true, 1, 1, 1, {HUGE_VAL, HUGE_VAL}, {11, 11}, SnapGrid, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapTargets t = Scene(c.zoom);
    t.guides = c.guides;
    t.guidesShown = c.guides != nullptr;
    t.gridShown = c.gridShown;
    t.gridSpacing = c.gridSpacing;
    t.gridSubdivisions = c.subdivisions;
    t.gridUnits = c.units;
    t.dpi = c.dpi;
    t.origin = {0, 0};
    const SnapOutcome out = SnapEngine(t).Snap(c.p, SnapModes(c.mode));
    EXPECT_NEAR(out.shift.x, c.shift.x, 1e-9);
    EXPECT_NEAR(out.shift.y, c.shift.y, 1e-9);
    EXPECT_EQ(out.snapped, c.snapped);
  }
}

TEST(SnapEngineTest, HighlightMarksTheCatchingTarget)
{
  const std::vector<Guideline> guides = {{100, Qt::Vertical}};
  struct Case
  {
    const char* name;
    double zoom;
    DPoint p;
    int mode;
    bool gridShown;
    std::vector<Seg> expect;
  };
  const Case cases[] = {
    // 50 / z image pixels each way: 100 screen pixels centred on the point's height.
    {"guide mark", 2, {99, 300}, SnapGuides, false, {{100, 275, 100, 325}}},
    // The image's left edge, stretched down to the point beside the image.
    {"image edge beside the image", 1, {2, 130}, SnapImage, false, {{0, 0, 0, 130}}},
    {"image edge inside", 1, {-3, 50}, SnapImage, false, {{0, 0, 0, 80}}},
    // The tie widens the edge over both lines, so that axis draws nothing.
    {"halfway between grid lines", 2, {1001, 14}, SnapGrid | SnapNoX, true, {}},
    {"nothing caught", 1, {50, 40}, SnapGuides, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapTargets t = Scene(c.zoom, 100, 80);
    t.guides = &guides;
    t.guidesShown = true;
    t.gridShown = c.gridShown;
    t.gridSpacing = 4;
    const SnapOutcome out = SnapEngine(t).Snap(c.p, SnapModes(c.mode));
    ASSERT_EQ(out.highlight.size(), c.expect.size());
    for (size_t i = 0; i < c.expect.size(); ++i) {
      const Seg s = Normal(out.highlight[i]);
      EXPECT_DOUBLE_EQ(s.x0, c.expect[i].x0);
      EXPECT_DOUBLE_EQ(s.y0, c.expect[i].y0);
      EXPECT_DOUBLE_EQ(s.x1, c.expect[i].x1);
      EXPECT_DOUBLE_EQ(s.y1, c.expect[i].y1);
    }
  }
}

TEST(SnapEngineTest, RectanglesAndPointSets)
{
  // Guides 3 screen pixels outside every side of the rectangle (10, 20)-(50, 60) at zoom 1.
  const std::vector<Guideline> ring = {
    {7, Qt::Vertical}, {53, Qt::Vertical}, {17, Qt::Horizontal}, {63, Qt::Horizontal}};
  // Right and bottom sides closer than left and top.
  const std::vector<Guideline> farSide = {
    {7, Qt::Vertical}, {51, Qt::Vertical}, {17, Qt::Horizontal}, {62, Qt::Horizontal}};
  SnapTargets t = Scene(1);
  t.guidesShown = true;

  t.guides = &ring;
  SnapOutcome out = SnapEngine(t).Snap(DRect(10, 20, 50, 60), SnapModes(SnapGuides));
  EXPECT_EQ(out.shift, DPoint(-3, -3)) << "left beats right and top beats bottom on ties";
  EXPECT_EQ(out.snapped, PointT<int>(1, 1));

  t.guides = &farSide;
  out = SnapEngine(t).Snap(DRect(10, 20, 50, 60), SnapModes(SnapGuides));
  EXPECT_EQ(out.shift, DPoint(1, 2));
  // The winning sides are marked along the moved rectangle's sides.
  ASSERT_EQ(out.highlight.size(), 2u);
  const Seg right = Normal(out.highlight[0]);
  const Seg bottom = Normal(out.highlight[1]);
  EXPECT_EQ(right.x0, 51);
  EXPECT_EQ(right.x1, 51);
  EXPECT_LE(right.y0, 22);
  EXPECT_GE(right.y1, 62);
  EXPECT_EQ(bottom.y0, 62);
  EXPECT_LE(bottom.x0, 11);
  EXPECT_GE(bottom.x1, 51);

  out = SnapEngine(t).Snap(DRect(10, 20, 50, 60), SnapModes(SnapGuides | SnapNoY));
  EXPECT_EQ(out.shift, DPoint(1, 0));
  EXPECT_EQ(out.snapped, PointT<int>(1, 0));

  // Centres: a rectangle centred 2 pixels off a guide snaps by its centre line.
  const std::vector<Guideline> centre = {{32, Qt::Vertical}};
  t.guides = &centre;
  const std::vector<DRect> layer = {{0, 0, 60, 40}};
  t.layers = &layer;
  out = SnapEngine(t).Snap(DPoint(28, 500), SnapModes(SnapLayers | SnapCenters));
  EXPECT_EQ(out.shift, DPoint(2, 0)) << "the layer's centre line at 30";

  // Point sets: per axis the point with the strictly smallest distance wins.
  t.guides = &ring;
  out = SnapEngine(t).Snap(std::vector<DPoint>{{9, 100}, {54, 18}, {51, 100}}, SnapModes(SnapGuides));
  EXPECT_EQ(out.shift, DPoint(-1, -1));
  EXPECT_EQ(out.snapped, PointT<int>(1, 1));
  out = SnapEngine(t).Snap(std::vector<DPoint>{{30, 40}}, SnapModes(SnapGuides));
  EXPECT_EQ(out.snapped, PointT<int>(0, 0));
  EXPECT_TRUE(out.highlight.empty());

  // Selection bounds.
  t.selection = {5, 5, 40, 40};
  out = SnapEngine(t).Snap(DPoint(42, 3), SnapModes(SnapSelection));
  EXPECT_EQ(out.shift, DPoint(-2, 2));
}

TEST(SnapEngineTest, CanSnapNeedsSomethingToSnapTo)
{
  const std::vector<Guideline> none, one = {{5, Qt::Vertical}};
  const std::vector<DRect> layers = {{0, 0, 1, 1}};
  const std::vector<DPoint> points = {{1, 1}};
  struct Case
  {
    const char* name;
    int mode;
    double w;
    bool guidesShown;
    const std::vector<Guideline>* guides;
    bool grid;
    double dpi;
    bool layers, points;
    DRect selection;
    bool expect;
  };
  const Case cases[] = {
    {"mode 0", 0, 10, true, &one, true, 72, true, true, {0, 0, 5, 5}, false},
    {"empty image only", SnapImage, 0, false, nullptr, false, 72, false, false, {}, false},
    {"image", SnapImage, 10, false, nullptr, false, 72, false, false, {}, true},
    {"hidden guides", SnapGuides, 10, false, &one, false, 72, false, false, {}, false},
    {"shown but no guides", SnapGuides, 10, true, &none, false, 72, false, false, {}, false},
    {"guides", SnapGuides, 10, true, &one, false, 72, false, false, {}, true},
    {"grid", SnapGrid, 0, false, nullptr, true, 72, false, false, {}, true},
    {"grid at zero resolution in inches", SnapGrid, 0, false, nullptr, true, 0, false, false, {}, false},
    {"layers", SnapLayers, 0, false, nullptr, false, 72, true, false, {}, true},
    {"points", SnapPoints, 0, false, nullptr, false, 72, false, true, {}, true},
    {"empty selection", SnapSelection, 0, false, nullptr, false, 72, false, false, {5, 5, 5, 9}, false},
    {"selection", SnapSelection, 0, false, nullptr, false, 72, false, false, {5, 5, 6, 9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapTargets t = Scene(1, c.w, c.w);
    t.guidesShown = c.guidesShown;
    t.guides = c.guides;
    t.gridShown = c.grid;
    t.gridUnits = 1;
    t.gridSpacing = 1;
    t.dpi = {c.dpi, c.dpi};
    t.layers = c.layers ? &layers : nullptr;
    t.points = c.points ? &points : nullptr;
    t.selection = c.selection;
    EXPECT_EQ(SnapEngine(t).CanSnap(SnapModes(c.mode)), c.expect);
  }
}
