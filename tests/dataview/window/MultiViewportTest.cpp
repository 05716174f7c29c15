// The multi-viewport's arithmetic on viewports that are not shown: the unit and each pane's
// place in it, the fits' rounding, the fallback of the active non-empty index and the mappings
// between the image and the unit.
#include "dataview/DataViewFixture.h"

#include "dataview/window/MultiViewport.h"
#include "gpu/viewport/FastViewport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo;
using namespace Nurvo::DataView;
using namespace Nurvo::DataView::Test;
using Nurvo::GPU::FastViewport;

namespace {

// Checks the split arithmetic of a MultiViewport on two panes that are given sizes but not shown.
// Each test that needs panes builds a Panes, sets mode, direction, swap or active index, and reads
// back either the computed geometry or the scale and pivot requested of the master's view. Images
// are connected by raw pointer, so a pane must be disconnected before its image is destroyed; the
// destructor does this for images declared before the Panes, and tests that declare theirs later
// disconnect by hand.
struct Panes
{
  MultiViewport mv;
  FastViewport* master = new FastViewport();
  FastViewport* slave = new FastViewport();
  Panes(ISize m, ISize s)
  {
    master->resize(m.width, m.height);
    slave->resize(s.width, s.height);
    mv.SetViewport(SplitMaster, master);
    mv.SetViewport(SplitSlave, slave);
  }
  ~Panes()
  {
    master->DisconnectAll();
    slave->DisconnectAll();
  }
};

void ExpectRect(const DRect& r, double x0, double y0, double x1, double y1, const char* what)
{
  EXPECT_DOUBLE_EQ(r.x0, x0) << what;
  EXPECT_DOUBLE_EQ(r.y0, y0) << what;
  EXPECT_DOUBLE_EQ(r.x1, x1) << what;
  EXPECT_DOUBLE_EQ(r.y1, y1) << what;
}

// The unit is the sum of the panes along the split and the larger one across it: 200 + 300 = 500
// by max(200, 250) = 250. vmrect gives that unit in a pane's own coordinates, as x0, y0, x1, y1,
// so the master behind a 200-pixel slave sees it start at -200.
TEST(MultiViewportTest, JoinedUnitAndPanePlacesFollowDirectionAndSwap)
{
  struct Case
  {
    const char* name;
    bool swapped;
    eSplitDirection direction;
    ISize unit;
    double m[4];
    double s[4];
  };
  // Master 300 x 200, slave 200 x 250: not swapped the slave comes first.
  const Case cases[] = {
    {"along x", false, SplitAlongX, {500, 250}, {-200, 0, 300, 250}, {0, 0, 500, 250}},
    {"along x swapped", true, SplitAlongX, {500, 250}, {0, 0, 500, 250}, {-300, 0, 200, 250}},
    {"along y", false, SplitAlongY, {300, 450}, {0, -250, 300, 200}, {0, 0, 300, 450}},
    {"along y swapped", true, SplitAlongY, {300, 450}, {0, 0, 300, 450}, {0, -200, 300, 250}},
  };
  for (const Case& c : cases) {
    Panes p({300, 200}, {200, 250});
    p.mv.SetSplitMode(SplitJoined);
    p.mv.SetSplitDirection(c.direction);
    p.mv.SetSplitSwapped(c.swapped);
    EXPECT_EQ(p.mv.size().width, c.unit.width) << c.name;
    EXPECT_EQ(p.mv.size().height, c.unit.height) << c.name;
    ExpectRect(p.mv.vmrect(SplitMaster), c.m[0], c.m[1], c.m[2], c.m[3], c.name);
    ExpectRect(p.mv.vmrect(SplitSlave), c.s[0], c.s[1], c.s[2], c.s[3], c.name);
  }
  // Outside mode 2 the size is the visible master's.
  Panes p({300, 200}, {200, 250});
  p.mv.SetSplitMode(SplitSideBySide);
  EXPECT_EQ(p.mv.size().width, 300);
  p.mv.SetSplitMode(SplitTabs);
  // In tabs the size follows the active pane: the slave's width of 200 replaces the master's 300.
  p.mv.SetActiveIndex(SplitSlave);
  EXPECT_EQ(p.mv.size().width, 200);
}

// UnitPivot2Local first limits the pivot asked for the whole unit, then moves it to the pane's own
// centre. The slave's centre is at x 100 and the unit's at 250, so the shift is 150 / scale image
// pixels: 600 gives 450, while 10 is first raised to 250 and gives 100.
TEST(MultiViewportTest, UnitPivotKeepsTheImageInsideAndCentresANarrowImage)
{
  Panes p({300, 200}, {200, 250});
  auto image = PyramidOf(1000, 100);
  p.master->Connect(image.get(), {0, 0}, MainPlane, 1.0f);
  p.mv.SetSplitMode(SplitJoined);
  const DRect unit = p.mv.vmrect(SplitSlave); // (0, 0, 500, 250): centre (250, 125)
  struct Case
  {
    DPoint asked;
    DPoint scale;
    DPoint local;
  };
  const Case cases[] = {
    // 500 screen pixels at scale 1 see 500 image pixels: x is kept within 250..750.
    {{600, 50}, {1, 1}, {600 - (250 - 100), 50}},
    {{10, 50}, {1, 1}, {250 - 150, 50}},
    {{990, 50}, {1, 1}, {750 - 150, 50}},
    // At scale 0.25 the unit is 2000 image pixels wide, wider than the image: always its centre.
    {{10, 50}, {0.25, 0.25}, {500 - 150 / 0.25, 50}},
    {{900, 50}, {0.25, 0.25}, {500 - 150 / 0.25, 50}},
  };
  for (const Case& c : cases) {
    const DPoint l = p.mv.UnitPivot2Local({200, 250}, unit, c.asked, c.scale);
    EXPECT_NEAR(l.x, c.local.x, 1e-9) << c.asked.x << " at " << c.scale.x;
    // y: 250 / scale image rows exceed the image's 100, so y is the image's centre.
    EXPECT_NEAR(l.y, c.local.y, 1e-9) << c.asked.x << " at " << c.scale.x;
  }
  // A scale cut to 0 by a fit without the zoom range still gives a finite place.
  const DPoint l = p.mv.UnitPivot2Local({200, 250}, unit, {600, 50}, {0, 0});
  // Dividing the 150-pixel shift by a scale of 0 would not be finite, so finiteness is asked for
  // here and no particular place.
  EXPECT_TRUE(std::isfinite(l.x) && std::isfinite(l.y));
  // The image was declared after p and is destroyed first, so waiting for the destructor of Panes
  // would be too late.
  p.master->DisconnectAll();
}

// With the range, the scale is held within 0.01 to 64 and rounded to thousandths; without it,
// digits after the sixth decimal are dropped. 1234567 / 10000000 = 0.1234567 therefore gives
// 0.123456, where rounding would give 0.123457.
TEST(MultiViewportTest, FitsRoundWithTheZoomRangeAndCutWithoutIt)
{
  struct Case
  {
    const char* name;
    ISize viewport;
    IRect rect;
    bool range;
    double scale;
  };
  const Case cases[] = {
    {"80 clamps to 64", {640, 480}, {0, 0, 8, 6}, true, 64},
    {"0.004 clamps to 0.01", {640, 480}, {0, 0, 160000, 120000}, true, 0.01},
    {"0.12345 rounds to 0.123", {2469, 2469}, {0, 0, 20000, 20000}, true, 0.123},
    {"0.1234567 cut to 0.123456", {1234567, 1234567}, {0, 0, 10000000, 10000000}, false, 0.123456},
    {"80 kept without the range", {640, 480}, {0, 0, 8, 6}, false, 80},
  };
  for (const Case& c : cases) {
    Panes p(c.viewport, {10, 10});
    p.mv.FitRect2Viewport(c.rect, c.range);
    EXPECT_NEAR(p.master->View().RequestedScale().x, c.scale, 1e-12) << c.name;
    EXPECT_NEAR(p.master->View().RequestedScale().y, c.scale, 1e-12) << c.name;
    EXPECT_NEAR(p.master->View().RequestedPivot().x, (c.rect.x0 + c.rect.x1) / 2.0, 1e-9) << c.name;
  }
  // Nothing to fit into, or nothing to fit: no change.
  Panes empty({0, 0}, {10, 10});
  empty.mv.FitRect2Viewport({0, 0, 8, 6}, true);
  EXPECT_EQ(empty.master->View().RequestedScale().x, 1);
  Panes p({640, 480}, {10, 10});
  // A rectangle without width or height would mean dividing by zero; the request stays at its
  // initial scale of 1.
  p.mv.FitRect2Viewport({5, 5, 5, 5}, true);
  EXPECT_EQ(p.master->View().RequestedScale().x, 1);
}

// The larger of the two ratios is taken so that no part of the view stays uncovered: 1000 / 3
// beats 1000 / 7, and 1000 / 300 beats 300 / 700. The range flag must make no difference, hence
// the loop over both values.
TEST(MultiViewportTest, FilledFitCoversTheViewAndIsNeverRounded)
{
  struct Case
  {
    ISize viewport;
    ISize image;
    double scale;
  };
  const Case cases[] = {
    {{1000, 1000}, {3, 7}, 333.333333}, // width decides: 1000 / 3, cut to millionths, not 64
    {{1000, 300}, {700, 300}, 1.428571}, // wider than the view proportionally: width decides
    {{300, 1000}, {700, 300}, 3.333333}, // height decides
  };
  for (const Case& c : cases) {
    for (bool range : {false, true}) {
      Panes p(c.viewport, {10, 10});
      auto image = PyramidOf(c.image.width, c.image.height);
      p.master->Connect(image.get(), {0, 0}, MainPlane, 1.0f);
      p.mv.FitFilled2Viewport(range);
      EXPECT_NEAR(p.master->View().RequestedScale().x, c.scale, 1e-12) << c.image.width << " range " << range;
      p.master->DisconnectAll();
    }
  }
}

// Tabs do not fall back: an empty active tab gives SplitNone even if the other pane has an image.
// Side by side takes the other pane instead, and with nothing active the master comes before the
// slave.
TEST(MultiViewportTest, ActiveNotEmptyIndexFallsBackByMode)
{
  struct Case
  {
    eSplitMode mode;
    eSplitIndex active;
    bool masterImage;
    bool slaveImage;
    eSplitIndex expected;
  };
  const Case cases[] = {
    {SplitTabs, SplitSlave, true, false, SplitNone}, // an empty tab is empty
    {SplitTabs, SplitMaster, false, true, SplitNone},
    {SplitTabs, SplitSlave, false, true, SplitSlave},
    {SplitSideBySide, SplitSlave, true, false, SplitMaster},
    {SplitSideBySide, SplitMaster, false, true, SplitSlave},
    {SplitSideBySide, SplitNone, false, true, SplitSlave},
    {SplitSideBySide, SplitNone, true, true, SplitMaster},
    {SplitSideBySide, SplitSlave, false, false, SplitNone},
    {SplitSingle, SplitMaster, false, false, SplitNone},
  };
  for (const Case& c : cases) {
    // Both images are declared before the Panes, so they outlive it and its destructor can still
    // disconnect them.
    auto a = PyramidOf(20, 20);
    auto b = PyramidOf(30, 30);
    Panes p({100, 100}, {100, 100});
    if (c.masterImage)
      p.master->Connect(a.get(), {0, 0}, MainPlane, 1.0f);
    if (c.slaveImage)
      p.slave->Connect(b.get(), {0, 0}, MainPlane, 1.0f);
    p.mv.SetSplitMode(c.mode);
    p.mv.SetActiveIndex(c.active);
    EXPECT_EQ(p.mv.ActiveNotEmptyIndex(), c.expected)
      << "mode " << c.mode << " active " << c.active << " images " << c.masterImage << c.slaveImage;
    EXPECT_EQ(p.mv.BaseImageExist(), c.expected != SplitNone);
  }
}

TEST(MultiViewportTest, NeutralValuesWithoutViewports)
{
  MultiViewport mv;
  EXPECT_EQ(mv.ImageZoom(), 1);
  EXPECT_EQ(mv.ImageScale().x, 1);
  EXPECT_EQ(mv.ImagePivot().x, 0);
  EXPECT_TRUE(mv.BaseImageRect().isEmpty());
  EXPECT_TRUE(mv.ImageViewRect(true).isEmpty());
  EXPECT_EQ(mv.Viewport2Image(DPoint(5, 5), true).x, 0);
  // With no viewport set, a null object must not be taken for an empty slot.
  EXPECT_EQ(mv.FindIndexByObject(nullptr), SplitNone);
  mv.SetImagePivotScale(DPoint(1, 1), DPoint(2, 2)); // no visible master: nothing
  mv.Reset();
  EXPECT_EQ(mv.ActiveNotEmptyIndex(), SplitNone);
}

TEST(MultiViewportTest, DivideFactorIsKeptPerDirection)
{
  MultiViewport mv;
  mv.SetDivideFactor(0.3);
  mv.SetSplitDirection(SplitAlongY);
  // The 0.3 set along x must not carry over: the other direction still has its initial half, and
  // going back finds 0.3 untouched by the 0.7.
  EXPECT_EQ(mv.DivideFactor(), 0.5);
  mv.SetDivideFactor(0.7);
  mv.SetSplitDirection(SplitAlongX);
  EXPECT_EQ(mv.DivideFactor(), 0.3);
}

} // namespace
