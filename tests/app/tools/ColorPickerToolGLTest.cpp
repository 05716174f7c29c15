// The colour picker in a real image window on the test X server, driven by synthetic clicks and
// drags. The data provider's source holds known pixels while the viewports show a different,
// uniform picture, so every colour reported must come from the source, never from the screen.
// Expected colours come from a plain model of the source.
#include "dataview/ToolWindowFixture.h"

#include "app/engine/DataUtils.h"
#include "app/tools/EyeDropperTool.h"

#include <QColor>
#include <QSignalSpy>

#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

constexpr int kSide = 64;
constexpr int kZoom = 4;
// Fully transparent source pixels.
const QRect kClear(40, 40, 8, 8);

// Red and green tell columns and rows apart, blue their product; the 2 x 2 corner holds the reds
// 10 and 11 whose mean truncates.
QRgb SourcePixel(int x, int y)
{
  if (kClear.contains(x, y))
    return qRgba(0, 0, 0, 0);
  if (x < 2 && y < 2)
    return qRgba(10 + x, 30, 50, 255);
  // Both factors are odd, so wrapping at 256 keeps the 64 columns and the 64 rows distinct: column
  // 20 gives 260 & 255 = 4, a red that no other column shares outside the special areas.
  return qRgba((x * 13) & 255, (y * 37) & 255, (x * y) & 255, 255);
}

// Takes a plain function pointer, so only functions and lambdas without captures can describe a
// picture.
std::unique_ptr<DataStorage::DataPyramid> PyramidOf(QRgb (*pixel)(int, int))
{
  std::vector<QRgb> pixels(size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      pixels[size_t(y) * kSide + x] = pixel(x, y);
  auto p = std::make_unique<DataStorage::DataPyramid>(DataStorage::PixelFormat::qrgbaFormat(),
                                                      SizeT<int>(kSide, kSide), SmartPtr<CMM::cProfile>());
  DataStorage::setData(*p, RectT<int>(0, 0, kSide, kSide), reinterpret_cast<const unsigned char*>(pixels.data()),
                       kSide * 4, DataStorage::PixelFormat::qrgbaFormat());
  p->NotifyChanges();
  return p;
}

// The mean of the opaque source pixels of a window clipped to the image; white without any.
QColor ModelMean(int x, int y, int r)
{
  // Works in whole numbers so that the division truncates per channel. The window runs from x - r
  // to x + r inclusive: at (63, 63) with r = 2 clipping leaves 61 to 63, nine pixels.
  int sums[3] = {0, 0, 0};
  int n = 0;
  for (int yy = std::max(0, y - r); yy < std::min(kSide, y + r + 1); ++yy)
    for (int xx = std::max(0, x - r); xx < std::min(kSide, x + r + 1); ++xx) {
      const QRgb c = SourcePixel(xx, yy);
      // A transparent pixel drops out of the divisor as well as the sums. Around (40, 40) with r =
      // 1 four of the nine pixels are transparent and the mean is taken over five.
      if (qAlpha(c) == 0)
        continue;
      sums[0] += qRed(c);
      sums[1] += qGreen(c);
      sums[2] += qBlue(c);
      ++n;
    }
  // The corner reds add up to 10 + 11 + 10 + 11 = 42, and 42 / 4 gives 10. The test on n also
  // keeps a fully transparent window from dividing by zero.
  return n ? QColor(sums[0] / n, sums[1] / n, sums[2] / n) : QColor(Qt::white);
}

// The mean of the samples of a drag, each the mean of its window.
QColor ModelDrag(const std::vector<QPoint>& samples, int r)
{
  // Every sample weighs the same, however many opaque pixels its window held. A window without any
  // enters as white, unlike a transparent pixel inside a partly opaque window, which is skipped.
  // The list must not be empty, since its size is the divisor.
  double sums[3] = {0, 0, 0};
  for (const QPoint& p : samples) {
    const QColor c = ModelMean(p.x(), p.y(), r);
    sums[0] += c.redF();
    sums[1] += c.greenF();
    sums[2] += c.blueF();
  }
  // Starting from white leaves alpha opaque, as only the three colour channels are replaced.
  QColor c(Qt::white);
  c.setRedF(sums[0] / samples.size());
  c.setGreenF(sums[1] / samples.size());
  c.setBlueF(sums[2] / samples.size());
  return c;
}

// Connects the viewport to a uniform blue picture and gives the tool a provider whose source holds
// the pattern of SourcePixel. A tool that read the screen would report blue and fail the
// comparisons with the model.
class ColorPickerToolGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    viewport->DisconnectAll();
    shown = PyramidOf([](int, int) { return qRgba(0, 0, 255, 255); });
    viewport->Connect(shown.get(), {}, DataView::MainPlane, 1.0f);
    // The temporary pyramid ends with this statement; the provider keeps its own object, assigned
    // from it.
    provider.sourcePyramid = *PyramidOf(SourcePixel);
    tool.setData(&provider);
    Install(tool);
    SetView({kSide / 2.0, kSide / 2.0}, kZoom);
  }
  void TearDown() override
  {
    // Only the split test has a second viewport. It was connected to the raw pointer of shown, so
    // it is disconnected while that pyramid still exists, and shown is released last.
    if (window && window->SlaveViewport())
      window->SlaveViewport()->DisconnectAll();
    ToolWindowFixture::TearDown();
    shown.reset();
  }

  // The viewport point inside image point p (pixel centres are at .5).
  static QPoint At(const GPU::FastViewport* v, double x, double y)
  {
    // Rounds down rather than towards zero, so a point left of or above the viewport's origin
    // stays outside: -1.6 becomes -2, where a plain cast would give -1.
    const PointT<double> p = v->Image2Viewport(PointT<double>(x, y));
    return QPoint(int(std::floor(p.x)), int(std::floor(p.y)));
  }
  static QPoint Centre(const GPU::FastViewport* v, int x, int y) { return At(v, x + 0.5, y + 0.5); }

  // Takes the viewport as an argument so that the split test can click in either one.
  void ClickAt(GPU::FastViewport* v, const QPoint& p, Qt::KeyboardModifiers m)
  {
    QTest::mousePress(v, Qt::LeftButton, m, p);
    QTest::mouseRelease(v, Qt::LeftButton, m, p);
  }

  static std::vector<QColor> Colors(const QSignalSpy& spy)
  {
    std::vector<QColor> out;
    for (const QList<QVariant>& args : spy)
      out.push_back(args.at(0).value<QColor>());
    return out;
  }

  std::unique_ptr<DataStorage::DataPyramid> shown;
  // Declared before the tool, which is given its address, so it is destroyed after the tool.
  DataUtils provider{nullptr};
  EyeDropperTool tool;
};

// Compares 8-bit channels instead of whole QColor objects, whose equality would also see the finer
// 16-bit values left by setRedF and its siblings.
void ExpectSameColor(const QColor& got, const QColor& want)
{
  EXPECT_EQ(got.red(), want.red());
  EXPECT_EQ(got.green(), want.green());
  EXPECT_EQ(got.blue(), want.blue());
  EXPECT_EQ(got.alpha(), 255);
}

TEST_F(ColorPickerToolGLTest, ClickAveragesTheWindowTheModifiersChoose)
{
  struct Case
  {
    const char* what;
    int x, y;
    Qt::KeyboardModifiers modifiers;
    int r;
  } cases[] = {
      {"Alt at the corner: the 2 x 2 clipped window, reds 10 and 11 give 10", 0, 0, Qt::AltModifier, 1},
      {"Shift and Alt: Alt wins", 20, 20, Qt::ShiftModifier | Qt::AltModifier, 1},
      {"Shift alone: 5 x 5", 20, 20, Qt::ShiftModifier, 2},
      {"no modifier: the pixel", 21, 17, Qt::NoModifier, 0},
      {"Shift at the far corner: clipped to 3 x 3", 63, 63, Qt::ShiftModifier, 2},
      {"transparent pixels are left out", 40, 40, Qt::AltModifier, 1},
      {"only transparent pixels: white", 44, 44, Qt::ShiftModifier, 2},
  };
  // The spy is created anew for each case, so the count of one belongs to this click alone. For
  // the last case the window spans 42 to 46 on both axes, entirely inside the transparent square.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QSignalSpy spy(&tool, &EyeDropperTool::colorSelected);
    ClickAt(viewport, Centre(viewport, c.x, c.y), c.modifiers);
    ASSERT_EQ(spy.count(), 1);
    ExpectSameColor(Colors(spy)[0], ModelMean(c.x, c.y, c.r));
  }
  // Pins the model itself to a value worked out by hand, so that model and tool cannot agree on
  // the wrong rounding.
  ExpectSameColor(ModelMean(0, 0, 1), QColor(10, 30, 50));
}

// The expected path has one pixel per step along the longer axis: from (10, 10) to (13, 11) the
// row at column 11 is 10.33, giving 10, and at column 12 it is 10.67, giving 11. A release where
// the last move ended adds no sample, and pixels off the image are left out of the mean.
TEST_F(ColorPickerToolGLTest, DragAveragesThePixelsAlongItsPath)
{
  struct Case
  {
    const char* what;
    std::vector<QPointF> path; // image points: press, moves, release
    Qt::KeyboardModifiers modifiers;
    std::vector<QPoint> samples; // empty: nothing is reported
    int r;
  } cases[] = {
      {"one step of a line", {{10.5, 10.5}, {13.5, 11.5}, {13.5, 11.5}}, Qt::NoModifier,
       {{10, 10}, {11, 10}, {12, 11}, {13, 11}}, 0},
      {"release on a pixel the moves did not reach", {{10.5, 10.5}, {11.5, 10.5}, {11.5, 13.5}}, Qt::NoModifier,
       {{10, 10}, {11, 10}, {11, 11}, {11, 12}, {11, 13}}, 0},
      {"transparent pixels sample as white", {{38.5, 44.5}, {42.5, 44.5}, {42.5, 44.5}}, Qt::NoModifier,
       {{38, 44}, {39, 44}, {40, 44}, {41, 44}, {42, 44}}, 0},
      {"windows of the modifiers", {{20.5, 20.5}, {22.5, 20.5}, {22.5, 20.5}}, Qt::ShiftModifier,
       {{20, 20}, {21, 20}, {22, 20}}, 2},
      {"entering the image from outside", {{-2.5, 5.5}, {2.5, 5.5}, {2.5, 5.5}}, Qt::NoModifier,
       {{0, 5}, {1, 5}, {2, 5}}, 0},
      {"entirely off the image", {{-5.5, -5.5}, {-2.5, -8.5}, {-1.5, -8.5}}, Qt::NoModifier, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QSignalSpy spy(&tool, &EyeDropperTool::colorSelected);
    const auto at = [&](const QPointF& p) { return At(viewport, p.x(), p.y()); };
    Press(at(c.path.front()), c.modifiers);
    // Stops before the last point, which belongs to the release; that release may still extend the
    // path, as the second case expects.
    for (size_t i = 1; i + 1 < c.path.size(); ++i)
      Move(at(c.path[i]), Qt::LeftButton, c.modifiers);
    Release(at(c.path.back()), c.modifiers);
    if (c.samples.empty()) {
      EXPECT_EQ(spy.count(), 0);
      continue;
    }
    ASSERT_EQ(spy.count(), 1);
    ExpectSameColor(Colors(spy)[0], ModelDrag(c.samples, c.r));
  }
}

// The point at -0.4 catches a conversion that truncates towards zero, which would take it for
// pixel 0. On the other side 64.2 lies just past the last pixel, which ends at 64.
TEST_F(ColorPickerToolGLTest, NothingIsReportedOffTheImage)
{
  // Within a pixel left of or above the image is off it as much as further out.
  const QPointF points[] = {{-0.4, 10.5}, {10.5, -0.4}, {-30.5, 10.5}, {64.2, 10.5}};
  for (const QPointF& p : points) {
    SCOPED_TRACE(QString("%1,%2").arg(p.x()).arg(p.y()).toStdString());
    QSignalSpy spy(&tool, &EyeDropperTool::colorSelected);
    ClickAt(viewport, At(viewport, p.x(), p.y()), Qt::NoModifier);
    EXPECT_EQ(spy.count(), 0);
  }
}

TEST_F(ColorPickerToolGLTest, PicksInEitherViewportOfASplitWindow)
{
  window->SetSplitMode(SplitSideBySide, SplitAlongX);
  GPU::FastViewport* slave = window->SlaveViewport();
  ASSERT_NE(slave, nullptr);
  // SetUp connected only the first viewport, so the second needs the picture before it can be
  // clicked.
  slave->Connect(shown.get(), {}, DataView::MainPlane, 1.0f);
  Settle(150);
  EXPECT_EQ(int(tool.ServedViewports()), 3);
  // Visiting slave, master and slave again makes the tool change viewport in both directions.
  for (GPU::FastViewport* v : {slave, viewport, slave}) {
    SCOPED_TRACE(v == slave ? "slave" : "master");
    QSignalSpy spy(&tool, &EyeDropperTool::colorSelected);
    ClickAt(v, Centre(v, 30, 6), Qt::NoModifier);
    ASSERT_EQ(spy.count(), 1);
    ExpectSameColor(Colors(spy)[0], ModelMean(30, 6, 0));

    // Drops the click's signal so that the count below covers the drag alone.
    spy.clear();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, Centre(v, 30, 6));
    // A move is caused by no button, while the held left button appears in the button state.
    // Sending the event directly delivers it to v before the release follows.
    QMouseEvent move(QEvent::MouseMove, QPointF(Centre(v, 31, 6)), QPointF(v->mapToGlobal(Centre(v, 31, 6))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, Centre(v, 31, 6));
    ASSERT_EQ(spy.count(), 1);
    ExpectSameColor(Colors(spy)[0], ModelDrag({{30, 6}, {31, 6}}, 0));
  }
}

// Any start point or sample surviving the switch would make the second release report a colour,
// although no press came after the tool was set again.
TEST_F(ColorPickerToolGLTest, ASwitchAwayMidDragDropsTheDrag)
{
  EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(viewport->cursor().hotSpot(), QPoint(2, 15));
  QSignalSpy spy(&tool, &EyeDropperTool::colorSelected);
  Press(Centre(viewport, 10, 10));
  Move(Centre(viewport, 12, 10));
  window->SetTool(nullptr);
  Release(Centre(viewport, 12, 10));
  window->SetTool(&tool);
  Move(Centre(viewport, 14, 10), Qt::NoButton);
  Release(Centre(viewport, 14, 10));
  EXPECT_EQ(spy.count(), 0);
  // qt_metacast returns a void pointer, so the tool is first cast to the base class: the address
  // of that subobject is what must match.
  EXPECT_EQ(tool.qt_metacast("DataView::AbstractTool"), static_cast<AbstractTool*>(&tool));
}

TEST_F(ColorPickerToolGLTest, WithoutSourcePixelsAClickGivesWhite)
{
  struct Case
  {
    const char* what;
    bool provider;
    int sourceSide; // 0: nothing loaded
  } cases[] = {
      {"no data provider", false, 0},
      {"nothing loaded", true, 0},
      {"a source smaller than the picture shown", true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataUtils other(nullptr);
    if (c.sourceSide > 0)
      other.sourcePyramid = DataStorage::DataPyramid(DataStorage::PixelFormat::qrgbaFormat(),
                                                     SizeT<int>(c.sourceSide, c.sourceSide),
                                                     SmartPtr<CMM::cProfile>());
    tool.setData(c.provider ? &other : nullptr);
    QSignalSpy spy(&tool, &EyeDropperTool::colorSelected);
    // Pixel (20, 20) is inside the picture shown but outside an 8 x 8 source, as is its whole
    // window from 18 to 22. The click therefore counts as on the image and is answered with white.
    ClickAt(viewport, Centre(viewport, 20, 20), Qt::ShiftModifier);
    ASSERT_EQ(spy.count(), 1);
    ExpectSameColor(Colors(spy)[0], QColor(Qt::white));
  }
  // The tool was last given the address of a provider local to the loop, which no longer exists
  // here.
  tool.setData(&provider);
}

} // namespace
