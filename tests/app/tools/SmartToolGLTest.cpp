// The quick selection brush and the selection eraser in a real image window on the test X
// server, driven by synthetic mouse events over a work space's document whose Lab copy is made
// from a test photo: growing over the sphere photo, the modes, direct painting against a dense
// model of the soft disc, pen marks against a model of the merge, steps and the twin controls;
// growing over a 12-megapixel photo at the zooms the brush is used at.
#include "app/tools/SmartTool.h"
#include "app/tools/DenseRaster.h"
#include "app/tools/ToolWindowTest.h"

#include "app/engine/CoverTestSupport.h"
#include "app/engine/DataUtils.h"
#include "app/engine/SourcePreparation.h"
#include "document/WorkSpaceTestSupport.h"
#include "document/SceneGraphTestSupport.h"

#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/NurvoParam.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::WorkSpace;

constexpr int kW = 300;
constexpr int kH = 200;
// Waits have no time limit of their own: a hang is a fault of the code, and the test's run
// time limit reports it.
constexpr int kUntilDone = std::numeric_limits<int>::max();

using Map = ToolsTest::Dense;
using ToolsTest::firstDifference;

// The soft disc of direct painting: full inside r - 0.5, a one-pixel ramp to r + 0.5.
void paintRamp(Map& m, double cx, double cy, double r, bool subtract)
{
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double d = std::hypot(x - (cx - 0.5), y - (cy - 0.5));
      if (d >= r + 0.5)
        continue;
      unsigned char& v = m.at(x, y);
      if (d <= r - 0.5) {
        v = subtract ? 0 : 255;
        continue;
      }
      const double a = r + 0.5 - d;
      if (!subtract)
        v = std::max<int>(v, int(a * 255.0 + 0.5));
      else
        v = std::min<int>(v, int((1.0 - a) * 255.0 + 0.5));
    }
}

// The merge of 0/255 marks into a selection: the rounded 3 x 3 mean, counted inside the image.
Map mergeModel(const Map& marks, const Map& base, bool subtract)
{
  Map out = base;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int sum = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && y + dy >= 0 && x + dx < kW && y + dy < kH) {
            sum += marks.at(x + dx, y + dy);
            ++n;
          }
      const int f = (sum + n / 2) / n;
      unsigned char& v = out.at(x, y);
      v = subtract ? std::min<int>(v, 255 - f) : std::max<int>(v, f);
    }
  return out;
}

enum class Photo { Sphere, Uniform, Checker };

Rgb photoOf(Photo kind)
{
  static const unsigned char grey[3] = {128, 128, 128};
  static const unsigned char black[3] = {0, 0, 0};
  static const unsigned char white[3] = {255, 255, 255};
  switch (kind) {
  case Photo::Sphere:
    return spherePhoto(kW, kH, 70.0);
  case Photo::Uniform:
    return checker(kW, kH, 1000, grey, grey);
  case Photo::Checker:
    return checker(kW, kH, 1, black, white);
  }
  return Rgb(kW, kH);
}

class SmartToolGLTest : public ToolWindowTest
{
public:
  void RemoveTool() override
  {
    if (tool) {
      window->SetTool(nullptr);
      tool.reset();
    }
  }

  // A document over `photo`'s Lab copy, with `selected` at 255 when not empty.
  void Open(Photo photo, const RectT<int>& selected = RectT<int>())
  {
    const SizeT<int> size(kW, kH);
    ws = std::make_unique<WorkSpace>();
    shared_ptr<DocumentData> doc = documentWith(size, {rasterLayer(1, PointT<int>(0, 0), size)});
    doc->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData));
    if (!selected.isEmpty()) {
      const unsigned char full = 255;
      shared_ptr<Selection> sel(new Selection());
      SharedPtr<DataChannel> raster(new DataChannel(size, DataStorage::TypeU8));
      raster->fillRect(selected, &full);
      sel->SetRaster(raster);
      doc->SetActiveSelection(doc->AddSelection(sel, 0, Document::InsertAtReference));
    }
    openIn(*ws, doc);
    ws->SetImageWindow(window.get());
    provider = std::make_unique<DataUtils>(ws.get());
    ASSERT_TRUE(provider->makeSrcLab(planeOf(photoOf(photo), srgbProfile()), nullptr));
    window->SetImagePivotZoom(PointT<double>(kW / 2.0, kH / 2.0), 1.0, false);
    QTest::qWait(60);
  }

  // `photo` opened as a load opens it, with `lab` as its Lab copy, shown at `zoom` about `pivot`.
  void OpenPhoto(const PixelPlane& photo, const PixelPlane& lab, const PointT<double>& pivot, double zoom)
  {
    ws = std::make_unique<WorkSpace>();
    openAsLoaded(*ws, photo);
    ws->SetImageWindow(window.get());
    provider = std::make_unique<DataUtils>(ws.get());
    provider->labPlane = lab;
    window->SetImagePivotZoom(pivot, zoom, false);
    WaitShown();
  }

  SmartTool& Install(int id, int penSize, int lambda, SmartTool::eToolMode mode)
  {
    tool = std::make_unique<SmartTool>();
    tool->toolId = id;
    tool->setName(1, "PluginUIClass", "Quick Selection");
    tool->setName(2, "PluginUIClass", "Select Eraser");
    tool->setIconName(1, "tools/smart_brush");
    tool->setIconName(2, "tools/erase");
    tool->setDataProv(provider.get());
    tool->MakePropertyUI();
    tool->setPenSize(penSize);
    tool->setLambda(lambda);
    tool->setMode(mode);
    window->SetTool(tool.get());
    QTest::qWait(20);
    return *tool;
  }

  void Drag(const std::vector<QPoint>& path)
  {
    SendDrag(path);
    Settle();
  }
  void Click(const QPoint& p) { Drag({p}); }
  void Settle()
  {
    waitUntil([&] { return !tool->JobInProcessing() && !ws->InTransaction(); }, kUntilDone);
    WaitShown();
    QTest::qWait(20);
  }
  // Until the work space has composed what the view shows, the selection's outline included.
  void WaitShown()
  {
    waitUntil([&] { return ws->SceneGraph().State() == 4 && ws->SceneGraph().PassCount() == -1; }, kUntilDone);
  }
  // The viewport once two frames in a row agree: textures may arrive over several frames.
  QImage Frame()
  {
    QImage last = viewport->grabFramebuffer();
    for (int i = 0; i < 20; ++i) {
      const QImage next = viewport->grabFramebuffer();
      if (next == last)
        break;
      last = next;
    }
    return last.convertToFormat(QImage::Format_ARGB32);
  }


  // The active selection in document coordinates.
  Map Selected() const
  {
    const SizeT<int> size = ws->Document()->GetSize();
    Map m(size.width, size.height);
    const shared_ptr<Selection>& sel = ws->Document()->GetSelection(ws->ActiveSelectionId(), true);
    if (!sel || !sel->Raster())
      return m;
    const DataChannel& raster = *sel->Raster();
    std::vector<unsigned char> data(size_t(raster.width()) * raster.height());
    DataStorage::getData(raster, RectT<int>(raster.size()), data.data(), unsigned(raster.width()));
    for (int y = 0; y < raster.height(); ++y)
      for (int x = 0; x < raster.width(); ++x) {
        const int dx = x + sel->Offset().x, dy = y + sel->Offset().y;
        if (m.contains(dx, dy))
          m.at(dx, dy) = data[size_t(y) * raster.width() + x];
      }
    return m;
  }

  std::unique_ptr<SmartTool> tool;
};

TEST_F(SmartToolGLTest, StrokesAcrossTheSphereSelectItsDisc)
{
  Open(Photo::Sphere);
  Install(1, 50, 25, SmartTool::Replace);
  const double cx = (kW - 1) / 2.0, cy = (kH - 1) / 2.0, r = 70.0;
  // The pen stays inside the disc: one stroke across it, then one around it near the rim.
  std::vector<QPoint> around;
  for (int i = 0; i <= 24; ++i)
    around.push_back(At(cx + 45.5 * std::cos(i * M_PI / 12), cy + 45.5 * std::sin(i * M_PI / 12)));
  const std::vector<std::vector<QPoint>> strokes = {{At(cx - 40, cy), At(cx + 40, cy)}, around};
  size_t steps = Steps();
  for (const auto& stroke : strokes) {
    Drag(stroke);
    EXPECT_EQ(Steps(), ++steps);
    EXPECT_EQ(LastStep(), QStringLiteral("Quick Selection{TC}PluginUIClass"));
    EXPECT_EQ(tool->Mode(), SmartTool::Add) << "Replace turns to Add after its stroke";
  }
  const Map got = Selected();
  int both = 0, either = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool disc = std::hypot(x - cx, y - cy) <= r;
      const bool sel = got.at(x, y) >= 128;
      both += disc && sel;
      either += disc || sel;
    }
  EXPECT_GE(double(both) / either, 0.95);

  // The viewport's outline of the selection lies on the rim.
  Send(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
  QTest::qWait(100);
  const QImage withOutline = viewport->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
  const double dpr = withOutline.devicePixelRatio();
  int drawn = 0, far = 0;
  const QImage clean = [&] {
    const unsigned char none = 0;
    ws->BeginTransaction(QStringLiteral("clear"), QString(), 10);
    Selection* out = nullptr;
    DataChannel* raster = ws->CreateSelectionRaster(out, true, true);
    raster->fillRect(RectT<int>(raster->size()), &none);
    ws->InvalidateSelection(out->Id(), true);
    ws->Commit();
    QTest::qWait(100);
    return viewport->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
  }();
  for (int y = 0; y < withOutline.height(); ++y)
    for (int x = 0; x < withOutline.width(); ++x) {
      if (withOutline.pixel(x, y) == clean.pixel(x, y))
        continue;
      ++drawn;
      const PointT<double> p = viewport->Viewport2Image(PointT<double>((x + 0.5) / dpr, (y + 0.5) / dpr));
      if (std::hypot(p.x - cx, p.y - cy) > r + 20)
        continue; // the pen outline and anything else away from the sphere
      if (std::abs(std::hypot(p.x - (cx + 0.5), p.y - (cy + 0.5)) - r) > 2.0)
        ++far;
    }
  EXPECT_GT(drawn, 100) << "an outline is drawn";
  EXPECT_EQ(far, 0) << "outline pixels further than 2 pixels from the rim";
}

TEST_F(SmartToolGLTest, ModesAndPenShapesAgainstModels)
{
  struct Case
  {
    const char* what;
    Photo photo;
    RectT<int> selected; // at 255 before the stroke
    int id;
    SmartTool::eToolMode mode;
    int lambda;
    int pen;
    std::vector<PointT<double>> path; // image points; one point is a click
    // The expected selection from the selection before and the points the tool saw.
    std::function<Map(const Map& before, const std::vector<PointT<double>>& seen)> expect;
    int newSteps;
    SmartTool::eToolMode modeAfter;
  };
  const auto all = [](unsigned char v) {
    return Map(kW, kH, v);
  };
  const auto marksOfDisc = [](const PointT<double>& c, double r) {
    Map marks(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double dx = x - (c.x - 0.5), dy = y - (c.y - 0.5);
        if (dx * dx + dy * dy <= r * r)
          marks.at(x, y) = 255;
      }
    const int sx = std::clamp(int(c.x), 0, kW - 1), sy = std::clamp(int(c.y), 0, kH - 1);
    marks.at(sx, sy) = 255; // the seed itself is always in
    return marks;
  };
  const Case cases[] = {
      {"Replace clears the old selection; a uniform photo grows whole", Photo::Uniform,
       RectT<int>(10, 10, 40, 40), 1, SmartTool::Replace, 25, 20, {{200, 100}},
       [&](const Map&, const std::vector<PointT<double>>&) { return all(255); }, 1, SmartTool::Add},
      {"Subtract without a selection acts as Replace", Photo::Uniform, RectT<int>(), 1, SmartTool::Subtract, 25, 20,
       {{200, 100}}, [&](const Map&, const std::vector<PointT<double>>&) { return all(255); }, 1, SmartTool::Add},
      {"Add over a fully selected band does not grow through it", Photo::Uniform, RectT<int>(100, 0, 140, kH), 1,
       SmartTool::Add, 25, 20, {{120, 100}},
       [&](const Map& before, const std::vector<PointT<double>>&) {
         // Only the tile of the (walled) seed is merged: the band's edge softens there alone.
         const Map merged = mergeModel(before, before, false);
         Map m = before;
         for (int y = 64; y < 128; ++y)
           for (int x = 64; x < 128; ++x)
             m.at(x, y) = merged.at(x, y);
         return m;
       },
       1, SmartTool::Add},
      {"Tolerance 0 paints a soft disc and grows nothing", Photo::Uniform, RectT<int>(), 1, SmartTool::Add, 0, 21,
       {{150, 100}},
       [&](const Map& before, const std::vector<PointT<double>>& seen) {
         Map m = before;
         paintRamp(m, seen[0].x, seen[0].y, 10.5, false);
         return m;
       },
       1, SmartTool::Add},
      {"the eraser takes a soft disc away", Photo::Uniform, RectT<int>(50, 50, 250, 150), 2, SmartTool::Subtract, 0,
       30, {{150, 100}},
       [&](const Map& before, const std::vector<PointT<double>>& seen) {
         Map m = before;
         paintRamp(m, seen[0].x, seen[0].y, 15.0, true);
         return m;
       },
       1, SmartTool::Subtract},
      {"the eraser where nothing is selected leaves no step", Photo::Uniform, RectT<int>(), 2, SmartTool::Subtract, 0,
       30, {{100, 100}, {200, 100}}, [&](const Map& before, const std::vector<PointT<double>>&) { return before; },
       0, SmartTool::Subtract},
      {"pen size 1 marks the pixel under the pen once", Photo::Checker, RectT<int>(), 1, SmartTool::Add, 1, 1,
       {{150, 100}},
       [&](const Map& before, const std::vector<PointT<double>>& seen) {
         return mergeModel(marksOfDisc(seen[0], 0.5), before, false);
       },
       1, SmartTool::Add},
      {"a disc of marks where nothing is alike", Photo::Checker, RectT<int>(), 1, SmartTool::Add, 1, 9, {{150, 100}},
       [&](const Map& before, const std::vector<PointT<double>>& seen) {
         return mergeModel(marksOfDisc(seen[0], 4.5), before, false);
       },
       1, SmartTool::Add},
      {"marks ending on a tile's last column soften the next tile's first", Photo::Checker, RectT<int>(), 1,
       SmartTool::Add, 1, 10, {{123, 100}},
       [&](const Map& before, const std::vector<PointT<double>>& seen) {
         return mergeModel(marksOfDisc(seen[0], 5.0), before, false);
       },
       1, SmartTool::Add},
      {"off the image the box is clipped and the seed clamped", Photo::Uniform, RectT<int>(), 1, SmartTool::Add, 25, 50,
       {{-10, -10}}, [&](const Map&, const std::vector<PointT<double>>&) { return all(255); }, 1, SmartTool::Add},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Open(c.photo, c.selected);
    Install(c.id, c.pen, c.lambda, c.mode);
    const Map before = Selected();
    const size_t steps = Steps();
    std::vector<QPoint> path;
    std::vector<PointT<double>> seen;
    for (const PointT<double>& p : c.path) {
      path.push_back(At(p.x, p.y));
      seen.push_back(Seen(path.back()));
    }
    Drag(path);
    EXPECT_EQ(Steps(), steps + c.newSteps);
    if (c.newSteps) {
      EXPECT_EQ(LastStep(), QString::fromLatin1(c.id == 1 ? "Quick Selection" : "Select Eraser") +
                                QStringLiteral("{TC}PluginUIClass"));
    }
    EXPECT_EQ(tool->Mode(), c.modeAfter);
    EXPECT_EQ(firstDifference(Selected(), c.expect(before, seen)), "");
  }
}

// A stroke inside a soft-edged disc on a 4000 x 3000 photo with sensor noise selects the disc up to
// its rim all the way round, at each zoom the brush is used at. The wave crosses hundreds of tiles
// worked pixel by pixel: a growth limit counted per tile stops it at a staircase of tile borders
// that follows no edge of the photo.
TEST_F(SmartToolGLTest, AStrokeOnALargePhotoSelectsUpToTheRimAtEveryZoom)
{
  const int w = 4000, h = 3000;
  const double cx = 2000.4, cy = 1499.7, r = 1250.0;
  const std::vector<unsigned char> cover = discMask(w, h, cx, cy, r, false, 3.0);
  const double disc[3] = {205, 120, 62}, ground[3] = {64, 92, 128};
  Rgb rgb(w, h);
  std::mt19937 rng(11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double c = cover[size_t(y) * w + x] / 255.0;
      for (int k = 0; k < 3; ++k) {
        const double v = c * disc[k] + (1.0 - c) * ground[k] + int(rng() % 9) - 4;
        rgb.at(x, y)[k] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
      }
    }
  const PixelPlane photo = planeOf(rgb, srgbProfile());
  PixelPlane lab;
  ASSERT_TRUE(makeSrcLab(photo, lab, nullptr));

  struct Case
  {
    const char* name;
    double zoom;
  };
  const Case cases[] = {{"25", 0.25}, {"50", 0.5}, {"100", 1.0}};
  QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("zoom ") + c.name + " %");
    TearDown();
    SetUp();
    OpenPhoto(photo, lab, PointT<double>(cx, cy), c.zoom);
    ASSERT_DOUBLE_EQ(window->ImageZoom(), c.zoom);
    Install(1, 50, 25, SmartTool::Replace);
    const size_t steps = Steps();
    // Within the view at 100 %, far inside the rim.
    Drag({At(cx - 250, cy - 80), At(cx + 40, cy + 120), At(cx + 250, cy - 60)});
    EXPECT_EQ(Steps(), steps + 1);

    const Map got = Selected();
    long holes = 0, spills = 0;
    double worst = 0, worstAngle = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        const bool selected = got.at(x, y) >= 128;
        const bool hole = d <= r - 2 && !selected, spill = d >= r + 2 && selected;
        holes += hole;
        spills += spill;
        if ((hole || spill) && std::abs(d - r) > worst) {
          worst = std::abs(d - r);
          worstAngle = std::atan2(y - cy, x - cx) * 180.0 / M_PI;
        }
      }
    EXPECT_EQ(holes, 0) << "unselected pixels more than 2 pixels inside the rim; the worst " << worst
                        << " pixels from it at " << worstAngle << " degrees";
    EXPECT_EQ(spills, 0) << "selected pixels more than 2 pixels outside the rim; the worst " << worst
                         << " pixels from it at " << worstAngle << " degrees";

    // The picture kept shows the outline along the rim where it runs diagonally.
    Send(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
    window->SetImagePivot(PointT<double>(cx + r * M_SQRT1_2, cy - r * M_SQRT1_2), false);
    WaitShown();
    EXPECT_TRUE(Frame().save(QStringLiteral(NURVO_ARTEFACT_DIR "/SmartTool-large-photo-zoom-%1.png").arg(c.name)));
  }
}

// The popup's mode buttons and Tolerance move the panel's; accepting keeps what the popup set,
// cancelling brings back Tolerance, mode and pen size as the popup opened.
TEST_F(SmartToolGLTest, PopupAndPanelStayInStepAndCancelRestores)
{
  Open(Photo::Uniform);
  SmartTool& t = Install(1, 50, 25, SmartTool::Add);
  QWidget* panel = t.MakePropertyUI();
  const auto modeButtons = [](QWidget* w) {
    std::vector<QToolButton*> out;
    for (QToolButton* b : w->findChildren<QToolButton*>())
      if (b->isCheckable())
        out.push_back(b);
    return out;
  };
  const auto tolerance = [](QWidget* w) {
    for (NurvoParam* p : w->findChildren<NurvoParam*>())
      if (p->getText() == QStringLiteral("Tolerance"))
        return p;
    return static_cast<NurvoParam*>(nullptr);
  };
  struct Case
  {
    const char* name;
    bool keeps;
  };
  const Case cases[] = {
      {"accepted", true},
      {"cancelled", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.setMode(SmartTool::Add);
    t.setLambda(25);
    t.setPenSize(50);
    QCursor::setPos(viewport->mapToGlobal(At(150, 100)));
    QMetaObject::invokeMethod(&t, "ExecContextUI");
    QWidget* popup = nullptr;
    for (int i = 0; i < 200 && !popup; ++i) {
      QTest::qWait(10);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != panel && w->isVisible() && (w->windowFlags() & Qt::Popup) && tolerance(w))
          popup = w;
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(modeButtons(popup).size(), 3u);
    modeButtons(popup)[2]->click();
    tolerance(popup)->spinBox()->setValue(60);
    tolerance(popup)->ParamBoxEndEditing();
    t.setPenSize(80);
    EXPECT_EQ(t.Mode(), SmartTool::Subtract);
    EXPECT_EQ(t.Lambda(), 60);
    EXPECT_TRUE(modeButtons(panel)[2]->isChecked());
    EXPECT_EQ(tolerance(panel)->intValue(), 60);
    // The keys themselves belong to the popup's filter, tested with the stroke tool base.
    QMetaObject::invokeMethod(&t, "AcceptContextUI", Q_ARG(bool, c.keeps));
    QTest::qWait(20);
    const SmartTool::eToolMode mode = c.keeps ? SmartTool::Subtract : SmartTool::Add;
    const int lambda = c.keeps ? 60 : 25;
    EXPECT_EQ(t.Mode(), mode);
    EXPECT_EQ(t.Lambda(), lambda);
    EXPECT_EQ(t.PenSize(), c.keeps ? 80 : 50);
    EXPECT_TRUE(modeButtons(panel)[size_t(mode)]->isChecked());
    EXPECT_TRUE(modeButtons(popup)[size_t(mode)]->isChecked());
    EXPECT_EQ(tolerance(panel)->intValue(), lambda);
    EXPECT_EQ(tolerance(popup)->intValue(), lambda);
  }
}

} // namespace
} // namespace Nurvo::Test
