// The navigator beside a real image window on the test X server: a 4000 x 3000 window image and
// a tenfold smaller navigator image, so that the frame and shade read back from the navigator's
// viewport stand where the window's visible part lies; real presses and drags pan the window;
// the zoom field, slider and buttons set the window's zoom.
#include "dataview/DataViewFixture.h"
#include "style/Grabs.h"

#include "dataview/window/ImageWindow.h"
#include "dataview/window/MultiViewport.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/decorations/Decoration.h"
#include "gui/params/NurvoSlider.h"
#include "services/ImageScale.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

// Checks the navigator by comparing what it draws and reports with values worked out from the
// window's own state. The fixture binds one window to one navigator and gives each its own image.
// SetView brings the window to a known view, ExpectedFrame turns that view into navigator pixels,
// and Grab with Runs finds the drawn outline. Input goes the other way: events sent to the
// navigator's viewport or zoom controls must show up as the window's pivot or zoom. Several cases
// count DefferedUpdate signals, so each step has to settle before the next is measured.
constexpr int kW = 4000, kH = 3000, kScale = 10;
const QRgb kFrame = qRgb(190, 60, 60);
const QRgb kDrag = qRgb(0, 255, 0);

// The raw bits are handed over as qrgba pixels with the image's own stride, so the caller must
// pass a QImage with 32 bits per pixel in that layout.
std::unique_ptr<DataStorage::DataPyramid> Pyramid(const QImage& image, const CMM::cProfile::ptr_t& profile)
{
  auto p = std::make_unique<DataStorage::DataPyramid>(DataStorage::PixelFormat::qrgbaFormat(),
                                                      SizeT<int>(image.width(), image.height()), profile);
  DataStorage::setData(*p, RectT<int>(0, 0, image.width(), image.height()), image.constBits(),
                       unsigned(image.bytesPerLine()), DataStorage::PixelFormat::qrgbaFormat());
  p->NotifyChanges();
  return p;
}

// Compares channel by channel and ignores alpha; a difference equal to the tolerance still counts
// as near.
bool Near(QRgb a, QRgb b, int tolerance = 2)
{
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
         && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class NavigatorGLTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    window = std::make_unique<ImageWindow>(nullptr);
    window->resize(800, 600);
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    navigator = std::make_unique<Navigator>(nullptr);
    navigator->resize(300, 300);
    // Placed to the right of the 800 pixel wide window, so that neither widget covers the other.
    navigator->move(820, 0);
    navigator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    window->SetNavigator(navigator.get());
    nav = navigator->Viewport();
    ASSERT_TRUE(nav->IsValidGPU());
    ASSERT_TRUE(window->MasterViewport()->IsValidGPU());

    QImage big(kW, kH, QImage::Format_ARGB32);
    big.fill(qRgb(200, 200, 200));
    // Each pyramid carries the monitor profile of the viewport that shows it, which is why the
    // viewports must be up and valid before the images are built.
    image = Pyramid(big, window->MasterViewport()->MonitorProfile());
    window->MasterViewport()->Connect(image.get(), {}, DataView::MainPlane, 1.0f);
    small = Pyramid(DataView::Test::ColumnImage(kW / kScale, kH / kScale), nav->MonitorProfile());
    nav->Connect(small.get(), {}, DataView::MainPlane, 1.0f);
    ASSERT_TRUE(window->BaseImageExist());
    // Cases start from here: the image's centre in the middle of the window at 100%, with no
    // update pending.
    SetView({2000, 1500}, 1);
  }

  // Runs even when an assertion in SetUp stopped it half way, hence the null checks. The navigator
  // is unbound and both viewports let go of their pyramids while all of them still exist; the
  // widgets go next, and the pyramids die last with the fixture's members.
  void TearDown() override
  {
    if (window)
      window->SetNavigator(nullptr);
    if (nav)
      nav->DisconnectAll();
    if (window)
      window->MasterViewport()->DisconnectAll();
    navigator.reset();
    window.reset();
  }

  void SetView(const PointT<double>& pivot, double zoom)
  {
    window->SetImagePivotZoom(pivot, zoom, false);
    // Lets the event loop run so that the new view reaches the navigator before the pending update
    // is waited for.
    QTest::qWait(80);
    // The update this asked for must not fall into what the case measures next.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->DeferredUpdatePending(); }, 10000));
  }

  // Grabs until two frames in a row are identical, so that a repaint still under way is not
  // measured. The first pass compares with a null image and so cannot match; after 60 grabs
  // without a match the last one is returned as it is.
  QImage Grab()
  {
    QImage last;
    for (int i = 0; i < 60; ++i) {
      QImage f = nav->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
      if (f == last)
        return f;
      last = f;
    }
    return last;
  }

  // The window's visible part in navigator viewport pixels.
  RectT<double> ExpectedFrame() const
  {
    // The window's rectangle is in its own image's pixels, so it is divided by kScale before the
    // navigator's viewport maps it: x = 1600 in the window is x = 160 in the navigator image.
    const RectT<double> r = window->ImageViewRect(true);
    return nav->Image2Viewport(RectT<double>(r.x0 / kScale, r.y0 / kScale, r.x1 / kScale, r.y1 / kScale));
  }

  // Positions along a row (or column) whose pixels have colour c.
  static std::vector<int> Runs(const QImage& f, int fixed, bool row, QRgb c)
  {
    // A one pixel wide outline crossed once on each side gives exactly two entries; a thicker or
    // broken line changes the count, which is what the callers check.
    std::vector<int> at;
    const int n = row ? f.width() : f.height();
    for (int i = 0; i < n; ++i)
      if (Near(row ? f.pixel(i, fixed) : f.pixel(fixed, i), c, 1))
        at.push_back(i);
    return at;
  }

  // Delivers the event synchronously and states the held buttons explicitly, so that a move
  // arrives as part of a drag.
  void Send(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton b, Qt::MouseButtons bs)
  {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  // The reverse of ExpectedFrame's mapping: navigator pixel to navigator image, then times kScale
  // to window image coordinates.
  PointT<double> WindowPointUnder(const QPoint& p) const
  {
    const PointT<double> q = nav->Viewport2Image(PointT<double>(p.x(), p.y()));
    return {q.x * kScale, q.y * kScale};
  }

  template <class T>
  T* Child(const char* name) const
  {
    // Gives null when no child has both this name and this type; the callers use the result
    // unchecked.
    return navigator->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<ImageWindow> window;
  std::unique_ptr<Navigator> navigator;
  // Borrowed from the navigator and dangling once that is reset; it stays null if SetUp stops
  // before fetching it.
  GPU::FastViewport* nav = nullptr;
  std::unique_ptr<DataStorage::DataPyramid> image;
  std::unique_ptr<DataStorage::DataPyramid> small;
};

TEST(NavigatorUnboundTest, ControlsShowOneHundredPercentAndAreDisabled)
{
  Navigator navigator;
  auto* edit = navigator.findChild<QComboBox*>(QStringLiteral("ZoomEdit"));
  auto* slider = navigator.findChild<NurvoSlider*>(QStringLiteral("ZoomSlider"));
  ASSERT_TRUE(edit && slider);
  EXPECT_EQ(edit->currentText(), QStringLiteral("100%"));
  // The middle of the slider, the same place that 100% has when a window is bound.
  EXPECT_EQ(slider->value(), 80000);
  for (const char* name : {"ZoomEdit", "ZoomSlider", "ZoomButtonOut", "ZoomButtonIn"})
    EXPECT_FALSE(navigator.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_EQ(navigator.Viewport()->objectName(), QStringLiteral("NavigatorViewport"));
  EXPECT_EQ(edit->itemText(0), QStringLiteral("Fit Image"));
  EXPECT_FALSE(navigator.Frame().IsVisible());
}

TEST_F(NavigatorGLTest, FrameAndShadeStandWhereTheWindowLooks)
{
  // The scale is the ratio of the two image sizes, 4000 / 400 and 3000 / 300.
  EXPECT_EQ(navigator->SyncScale(), PointT<double>(kScale, kScale));
  const QImage shaded = Grab();
  Nurvo::Test::keepGrab(shaded, QStringLiteral("navigator-frame-shade"));
  const RectT<double> v = ExpectedFrame();
  // The middle row and column of the frame cross its sides away from the corners, so each scan
  // meets only two outline pixels.
  const int midX = int(std::lround((v.x0 + v.x1) / 2)), midY = int(std::lround((v.y0 + v.y1) / 2));

  // The outline one pixel outside the visible part, on all four sides.
  const std::vector<int> across = Runs(shaded, midY, true, kFrame);
  const std::vector<int> down = Runs(shaded, midX, false, kFrame);
  ASSERT_EQ(across.size(), 2u);
  ASSERT_EQ(down.size(), 2u);
  EXPECT_NEAR(across[0], v.x0 - 1, 1.0);
  EXPECT_NEAR(across[1], v.x1, 1.0);
  EXPECT_NEAR(down[0], v.y0 - 1, 1.0);
  EXPECT_NEAR(down[1], v.y1, 1.0);

  // The shade darkens what lies outside the frame and only that, for alphas 10 to 240.
  const RectT<int> img = nav->Image2Viewport(RectT<int>(0, 0, kW / kScale, kH / kScale));
  // One sample lies half way between the image's left edge and the frame's left side, where shade
  // is due; the other lies in the frame's centre, where it is not.
  const QPoint outside((img.x0 + across[0]) / 2, midY), inside(midX, midY);
  struct Case
  {
    int alpha;
    bool drawn;
  };
  // With alpha 0 no shade is drawn, which gives the baseline that the blended colours are computed
  // from.
  navigator->SetShadeColor(QColor(128, 128, 128, 0));
  navigator->UpdateDecoration();
  const QImage plain = Grab();
  // The cases sit on both sides of each limit: 9 and 241 must leave the picture as it was, 10 and
  // 240 must blend.
  for (const Case c : {Case{9, false}, Case{10, true}, Case{90, true}, Case{240, true}, Case{241, false}}) {
    SCOPED_TRACE(c.alpha);
    navigator->SetShadeColor(QColor(128, 128, 128, c.alpha));
    navigator->UpdateDecoration();
    const QImage f = Grab();
    EXPECT_EQ(f.pixel(inside), plain.pixel(inside));
    const double a = c.drawn ? c.alpha / 255.0 : 0;
    const QRgb u = plain.pixel(outside);
    // Ordinary alpha blending towards grey 128. At alpha 90 a channel of 200 becomes 200 * 0.647 +
    // 128 * 0.353, about 175.
    const QRgb expected = qRgb(int(std::lround(qRed(u) * (1 - a) + 128 * a)),
                               int(std::lround(qGreen(u) * (1 - a) + 128 * a)),
                               int(std::lround(qBlue(u) * (1 - a) + 128 * a)));
    EXPECT_TRUE(Near(f.pixel(outside), expected, 3)) << std::hex << f.pixel(outside) << " vs " << expected;
  }

  // When the window shows the whole image, nothing is shaded.
  navigator->SetShadeColor(QColor(128, 128, 128, 90));
  // At zoom 0.1 the image takes 400 x 300 pixels and fits in the window, so no part of it lies
  // outside the view. The grabs with alpha 0 and alpha 90 must then be identical.
  SetView({2000, 1500}, 0.1);
  navigator->SetShadeColor(QColor(128, 128, 128, 0));
  navigator->UpdateDecoration();
  const QImage whole = Grab();
  navigator->SetShadeColor(QColor(128, 128, 128, 90));
  navigator->UpdateDecoration();
  EXPECT_EQ(Grab(), whole);
}

TEST_F(NavigatorGLTest, UnbindingOrLosingTheImageDisablesAndHides)
{
  const auto controlsEnabled = [this] {
    return Child<QWidget>("ZoomEdit")->isEnabled() && Child<QWidget>("ZoomSlider")->isEnabled()
           && Child<QWidget>("ZoomButtonOut")->isEnabled() && Child<QWidget>("ZoomButtonIn")->isEnabled();
  };
  ASSERT_TRUE(controlsEnabled());
  ASSERT_TRUE(navigator->Frame().IsVisible());
  // Leaves a drag open on purpose, so that unbinding has to end it; no release is ever sent.
  QTest::mousePress(nav, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(navigator->IsDragging());

  window->SetNavigator(nullptr);
  EXPECT_EQ(navigator->SyncViewport(), nullptr);
  EXPECT_FALSE(navigator->IsDragging());
  EXPECT_FALSE(controlsEnabled());
  EXPECT_FALSE(navigator->Frame().IsVisible());
  EXPECT_FALSE(navigator->Shade().IsVisible());
  EXPECT_EQ(Child<QComboBox>("ZoomEdit")->currentText(), QStringLiteral("100%"));
  // A press while unbound pans nothing.
  const PointT<double> pivot = window->ImagePivot();
  QTest::mouseClick(nav, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(window->ImagePivot(), pivot);

  window->SetNavigator(navigator.get());
  EXPECT_TRUE(controlsEnabled());
  EXPECT_TRUE(navigator->Frame().IsVisible());
  // The navigator stays bound here and only the window's image goes away, which must disable the
  // controls just as unbinding does.
  window->MasterViewport()->Disconnect(image.get());
  QTest::qWait(80);
  EXPECT_FALSE(controlsEnabled());
  EXPECT_FALSE(navigator->Frame().IsVisible());
}

TEST_F(NavigatorGLTest, PressOutsideCentresAndDragInsideKeepsTheGrabPoint)
{
  QSignalSpy updates(window.get(), &ImageWindow::DefferedUpdate);
  const RectT<double> v = ExpectedFrame();
  const QPoint centre(int(std::lround((v.x0 + v.x1) / 2)), int(std::lround((v.y0 + v.y1) / 2)));

  // A press outside the frame centres the window on the pressed point.
  const QPoint away = centre + QPoint(-60, 40);
  // Taken before the press, because it is the position the pivot is compared with afterwards.
  const PointT<double> target = WindowPointUnder(away);
  QTest::mousePress(nav, Qt::LeftButton, Qt::NoModifier, away);
  EXPECT_NEAR(window->ImagePivot().x, target.x, 0.5);
  EXPECT_NEAR(window->ImagePivot().y, target.y, 0.5);
  QTest::mouseRelease(nav, Qt::LeftButton, Qt::NoModifier, away);
  QTest::qWait(80);
  // Drops the update that the centring press may have caused, so the counts below belong to the
  // drag alone.
  updates.clear();

  // A drag that grabs the frame off its centre moves the window by the pointer's way.
  const RectT<double> w = ExpectedFrame();
  // Grabbing 5 and 3 pixels off the centre tells the two behaviours apart: if a press inside the
  // frame also centred the window, the pivot would be off by that offset.
  const QPoint from(int(std::lround((w.x0 + w.x1) / 2)) + 5, int(std::lround((w.y0 + w.y1) / 2)) + 3);
  const QPoint to = from + QPoint(30, -20);
  const PointT<double> pivot = window->ImagePivot();
  const PointT<double> way = WindowPointUnder(to) - WindowPointUnder(from);
  QTest::mousePress(nav, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_TRUE(navigator->IsDragging());
  // The way divides evenly, 3 and -2 pixels a step, so the tenth move ends exactly on the target.
  for (int i = 1; i <= 10; ++i)
    Send(nav, QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(window->ImagePivot().x, pivot.x + way.x, 0.5);
  EXPECT_NEAR(window->ImagePivot().y, pivot.y + way.y, 0.5);
  const QImage dragging = Grab();
  Nurvo::Test::keepGrab(dragging, QStringLiteral("navigator-dragging"));
  const RectT<double> moved = ExpectedFrame();
  // While the button is held the outline has the drag colour, and the pan has asked for no update
  // yet.
  EXPECT_EQ(Runs(dragging, int(std::lround((moved.y0 + moved.y1) / 2)), true, kDrag).size(), 2u);
  EXPECT_EQ(updates.count(), 0);

  QTest::mouseRelease(nav, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_FALSE(navigator->IsDragging());
  // Long enough for the release's update to arrive, and for a second one to show up if there were
  // any.
  QTest::qWait(200);
  EXPECT_EQ(updates.count(), 1);
  const QImage released = Grab();
  // The release happens where the last move ended, so the row computed during the drag still
  // crosses the frame.
  EXPECT_EQ(Runs(released, int(std::lround((moved.y0 + moved.y1) / 2)), true, kFrame).size(), 2u);
}

TEST_F(NavigatorGLTest, ZoomFieldAndSliderShowTheWindowsZoom)
{
  auto* edit = Child<QComboBox>("ZoomEdit");
  auto* slider = Child<NurvoSlider>("ZoomSlider");
  struct Case
  {
    double zoom;
    const char* text;
    // A negative share means the slider is not checked for that zoom.
    double pos; // share of the slider's range
  };
  const Case cases[] = {
      {1, "100%", 0.5},           {1.0 / 3, "33.3%", -1},        {0.3333333, "33.3%", -1},
      {16, "1600%", -1},          {0.25, "25%", 5.0 / 18},       {0.5, "50%", 7.0 / 18},
      {2, "200%", 0.5 + 4.0 / 28}, {4, "400%", 0.5 + 6.0 / 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    SetView({2000, 1500}, c.zoom);
    EXPECT_EQ(edit->currentText(), QString::fromLatin1(c.text));
    if (c.pos >= 0) {
      // The product is truncated, not rounded: 400% gives 0.714286 * 160000 = 114285.7, so 114285
      // is expected.
      EXPECT_EQ(slider->value(), int(c.pos * 160000));
    }
  }
  // A zoom set after a fit with the range test lands on 0.333.
  window->SetImageZoom(1.0 / 3, true);
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 0.333);
  EXPECT_EQ(edit->currentText(), QStringLiteral("33.3%"));
}

TEST_F(NavigatorGLTest, TypedZoomsSetTheWindowOrChangeNothing)
{
  auto* edit = Child<QComboBox>("ZoomEdit");
  QSignalSpy updates(window.get(), &ImageWindow::DefferedUpdate);
  struct Case
  {
    const char* typed;
    double zoom; // NaN: unchanged
  };
  const double same = std::numeric_limits<double>::quiet_NaN();
  // A number counts as per cent with or without the sign. 33.33% is rounded to thousandths, 0.333;
  // 1e300 is held at 64 and 0.004% at 0.01. Text that is no finite number, and the zoom already
  // set, change nothing.
  const Case cases[] = {
      {"150", 1.5},  {"150%", 1.5}, {"33.33%", 0.333}, {"100%", same}, {"100", same}, {"abc", same},
      {"", same},    {"nan", same}, {"inf", same},     {"-inf", same}, {"1e300", 64}, {"0.004%", 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetView({2000, 1500}, 1);
    updates.clear();
    edit->setFocus();
    edit->lineEdit()->selectAll();
    // Empties the field first, so that the case with no typed text really submits an empty one.
    QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(edit->lineEdit(), QString::fromLatin1(c.typed));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // A zoom that changes asks for one deferred update; one that does not asks for none.
    if (std::isnan(c.zoom)) {
      EXPECT_DOUBLE_EQ(window->ImageZoom(), 1);
      EXPECT_FALSE(window->DeferredUpdatePending());
      EXPECT_EQ(updates.count(), 0);
    } else {
      EXPECT_DOUBLE_EQ(window->ImageZoom(), c.zoom);
      // The signal may already have come while events were processed. Waiting alone would then
      // look for a second one and time out, so the count is asked first.
      EXPECT_TRUE(updates.count() > 0 || updates.wait(10000));
      EXPECT_FALSE(window->DeferredUpdatePending());
      EXPECT_EQ(updates.count(), 1);
    }
  }
}

TEST_F(NavigatorGLTest, FitItemFitsWithoutRounding)
{
  auto* edit = Child<QComboBox>("ZoomEdit");
  // A wide, tall view whose width limits the fit to 1257 / 4000.
  window->resize(1257 + window->width() - window->MasterViewport()->width(), 1050);
  QTest::qWait(100);
  SetView({2000, 1500}, 1);
  edit->setFocus();
  edit->setCurrentIndex(0);
  QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
  QTest::qWait(150);
  const double zoom = window->ImageZoom();
  EXPECT_NEAR(zoom, window->MasterViewport()->width() / double(kW), 1e-9);
  // The fit is 0.31425, which rounding to thousandths would turn into 0.314. The window must keep
  // the exact value, while the field shows 31.4%.
  EXPECT_NE(zoom, std::round(zoom * 1000) / 1000);
  EXPECT_EQ(edit->currentText(), QStringLiteral("%1%").arg(std::round(zoom * 1000) / 10));
  EXPECT_EQ(edit->currentText(), QStringLiteral("31.4%"));
}

TEST_F(NavigatorGLTest, SliderDragUpdatesOnceOnReleaseAndButtonsStep)
{
  auto* slider = Child<NurvoSlider>("ZoomSlider");
  QSignalSpy updates(window.get(), &ImageWindow::DefferedUpdate);
  // The option is filled by hand from the slider's public getters, because the style needs it to
  // tell where the handle is; a press elsewhere on the slider might not grab it.
  QStyleOptionSlider opt;
  opt.initFrom(slider);
  opt.orientation = slider->orientation();
  opt.minimum = slider->minimum();
  opt.maximum = slider->maximum();
  opt.sliderPosition = opt.sliderValue = slider->value();
  opt.tickPosition = slider->tickPosition();
  opt.tickInterval = slider->tickInterval();
  const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
  const QPoint from = handle.center();
  Send(slider, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  double last = window->ImageZoom();
  int changes = 0;
  // Six moves of 4 pixels to the right. Each change of zoom is counted, and at least three are
  // required, which shows that the zoom follows during the drag and not just at its end.
  for (int i = 1; i <= 6; ++i) {
    Send(slider, QEvent::MouseMove, from + QPoint(4 * i, 0), Qt::NoButton, Qt::LeftButton);
    changes += window->ImageZoom() != last;
    last = window->ImageZoom();
  }
  EXPECT_GE(changes, 3);
  EXPECT_GT(last, 1);
  // No move has asked for an update, so none can come however long the drag lasts.
  EXPECT_FALSE(window->DeferredUpdatePending());
  EXPECT_EQ(updates.count(), 0);
  Send(slider, QEvent::MouseButtonRelease, from + QPoint(24, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(window->DeferredUpdatePending());
  // Waits for an emission after the release; the count of one then covers the whole drag.
  ASSERT_TRUE(updates.wait(10000));
  EXPECT_FALSE(window->DeferredUpdatePending());
  EXPECT_EQ(updates.count(), 1);

  struct Case
  {
    const char* button;
    double start, expected;
  };
  for (const Case c : {Case{"ZoomButtonIn", 1, 1.25}, Case{"ZoomButtonOut", 1, 0.66}}) {
    SCOPED_TRACE(c.button);
    SetView({2000, 1500}, c.start);
    updates.clear();
    QElapsedTimer clock;
    // Started before the click, so the measured time cannot be shorter than the delay between the
    // click and its update.
    clock.start();
    QTest::mouseClick(Child<QToolButton>(c.button), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->ImageZoom(), c.expected);
    ASSERT_TRUE(updates.wait(1000));
    EXPECT_GE(clock.elapsed(), 90); // the click delay, not the drag's 30 ms
    EXPECT_EQ(updates.count(), 1);
  }
}

} // namespace
