// The restore brush in a real image window on the test X server, driven by synthetic mouse events
// over a layer that differs from the source photo (as after a covering): restores against a
// double-precision model of the mix, steps, a stroke off the layer, a cancelled path, and the
// refusal of strokes without a single active raster layer.
#include "app/tools/BrushTool.h"
#include "app/tools/ToolWindowTest.h"

#include "app/engine/CoverTestSupport.h"
#include "app/engine/DataUtils.h"
#include "document/WorkSpaceTestSupport.h"
#include "document/SceneGraphTestSupport.h"

#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/NurvoParam.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::WorkSpace;

constexpr int kW = 200;
constexpr int kH = 150;

// Counts what the job and the GUI did; can switch the job off inside a path, as a cancel does.
class ProbeBrush : public BrushTool
{
public:
  // Restores are the calls of Apply that found stamps to restore; updates are the signals that
  // found restored pixels to copy into the layer (the end of a stroke takes over a pending one).
  std::atomic<int> ones{0}, pairs{0}, restores{0}, updates{0};
  std::atomic<bool> cancelInPath{false};
  // Run on the GUI thread just after a stroke began, while the job waits to paint it.
  std::function<void()> duringStroke;
  QWidget* Popup() const { return contextUI; }

protected:
  void DrawOne(const NodeInfo& node) override
  {
    ++ones;
    BrushTool::DrawOne(node);
  }
  void DrawPair(const NodeInfo& previous, const NodeInfo& node) override
  {
    ++pairs;
    if (cancelInPath && previous.x != node.x)
      SetEnableJobContext(false);
    BrushTool::DrawPair(previous, node);
  }
  void Apply(int tag) override
  {
    restores += !Builder().region.isEmpty();
    BrushTool::Apply(tag);
  }
  void SignalFromWorkThread(int tag, const void* data) override
  {
    if ((tag == StrokeUpdate || tag == StrokeEnd) && UpdatePending())
      ++updates;
    BrushTool::SignalFromWorkThread(tag, data);
    if (tag == StrokeBegin && duringStroke)
      std::exchange(duringStroke, nullptr)();
  }
};

// 8-bit R, G, B, A of a plane, row-major.
struct Pixels
{
  Rgb rgb{kW, kH};
  std::vector<unsigned char> alpha;
};

Pixels pixelsOf(const PixelPlane& plane)
{
  Pixels p;
  p.rgb = rgbOf(plane);
  p.alpha.assign(std::size_t(plane.width()) * plane.height(), 255);
  if (const DataChannel* a = plane.channelReadOnly(DataStorage::Alpha))
    DataStorage::getData(*a, RectT<int>(plane.size()), p.alpha.data(), unsigned(plane.width()));
  return p;
}

// The restore of one 8-bit sample by the share t of an opaque source.
double mixed(double layer, double alpha, double source, double t)
{
  if (t >= 1.0 || alpha == 0)
    return source;
  return (source * 255.0 * t + layer * alpha * (1.0 - t)) / (255.0 * t + alpha * (1.0 - t));
}

class BrushToolGLTest : public ToolWindowTest
{
public:
  void TearDown() override
  {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w))
        box->close();
    ToolWindowTest::TearDown();
  }
  void RemoveTool() override
  {
    if (tool) {
      window->SetTool(nullptr);
      tool.reset();
    }
  }

  // Raster layers 1 and 2 of the image's size with patterned colours and alpha (transparent
  // margins), group 3 holding layer 2; `active` are the active layers. Layer 2 lies on the image;
  // layer 1 at `offset1`. The source is the sphere.
  void Open(const std::vector<unsigned>& active, PointT<int> offset1 = PointT<int>(0, 0))
  {
    const SizeT<int> size(kW, kH);
    ws = std::make_unique<WorkSpace>();
    shared_ptr<DocumentData> doc =
        documentWith(size, {groupOf(3, {rasterLayer(2, PointT<int>(0, 0), size)}), rasterLayer(1, offset1, size)});
    doc->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData));
    Document::ActiveLayers layers;
    layers.ids = active;
    doc->SetActiveLayers(layers);
    openIn(*ws, doc);
    ws->SetImageWindow(window.get());
    provider = std::make_unique<DataUtils>(ws.get());
    source = planeOf(spherePhoto(kW, kH, 50.0), srgbProfile());
    provider->sourcePyramid = DataStorage::DataPyramid(source);
    window->SetImagePivotZoom(PointT<double>(kW / 2.0, kH / 2.0), 1.0, false);
    QTest::qWait(60);
  }

  ProbeBrush& Install(int pen, int hard, int strength)
  {
    tool = std::make_unique<ProbeBrush>();
    tool->toolId = 7;
    tool->setName(7, "PluginUIClass", "Restore Brush");
    tool->setIconName(7, "tools/history_brush");
    tool->setDataProv(provider.get());
    tool->MakePropertyUI();
    tool->setMaxSize(1000);
    tool->setPenSizes(pen, hard);
    tool->setPenOpacity(strength);
    window->SetTool(tool.get());
    QTest::qWait(20);
    return *tool;
  }

  void Drag(const std::vector<QPoint>& path)
  {
    SendDrag(path);
    Settle();
  }
  void Settle()
  {
    for (int i = 0; i < 500 && (tool->JobInProcessing() || ws->InTransaction()); ++i)
      QTest::qWait(10);
    QTest::qWait(20);
  }
  Pixels Layer(unsigned id) const { return pixelsOf(*ws->RasterLayerPlane(id)); }

  PixelPlane source;
  std::unique_ptr<ProbeBrush> tool;
};

// Strokes of a hard pen: pixels well inside every stamp have the full mask, so they must equal
// the model of `strokes` restores by the strength; pixels far from every stamp keep their values;
// the alpha never changes.
TEST_F(BrushToolGLTest, RestoresByStrengthAgainstTheModel)
{
  struct Case
  {
    const char* what;
    int strength;
    // Each stroke is a path of image points; one point is a click.
    std::vector<std::vector<PointT<double>>> strokes;
    int restores; // how often the core was restored at the strength, stroke after stroke
  };
  const std::vector<PointT<double>> scrub = {{70, 75}, {130, 75}, {70, 75}, {130, 75}, {70, 75}};
  const Case cases[] = {
      {"strength 100 under a full mask gives the source", 100, {{{100, 75}}}, 1},
      {"strength 50 painted again and again in one stroke stays at the 50 % mix", 50, {scrub}, 1},
      {"two strokes compound to 75 %", 50, {{{70, 75}, {130, 75}}, {{70, 75}, {130, 75}}}, 2},
      {"the transparent margin takes the source", 50, {{{2, 1}, {2, 120}}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({1});
    Install(40, 100, c.strength);
    const Pixels before = Layer(1);
    const Pixels src = pixelsOf(source);
    std::vector<std::vector<PointT<double>>> seen;
    size_t steps = Steps();
    for (const auto& stroke : c.strokes) {
      std::vector<QPoint> path;
      seen.emplace_back();
      for (const PointT<double>& p : stroke) {
        path.push_back(At(p.x, p.y));
        seen.back().push_back(Seen(path.back()));
      }
      Drag(path);
      EXPECT_EQ(Steps(), ++steps);
      EXPECT_EQ(LastStep(), QStringLiteral("Restore Brush{TC}PluginUIClass"));
    }
    const Pixels after = Layer(1);
    // Distance of a pixel centre to the nearest point of every stroke's path.
    const auto nearest = [&](double x, double y) {
      double best = 1e9;
      for (const auto& s : seen)
        for (size_t i = 0; i < s.size(); ++i) {
          const PointT<double> a = s[i], b = s[std::min(i + 1, s.size() - 1)];
          const double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
          const double t = len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
          best = std::min(best, std::hypot(x - (a.x + t * vx), y - (a.y + t * vy)));
        }
      return best;
    };
    const double share = c.strength / 100.0;
    int core = 0, bad = 0, outsideChanged = 0, alphaChanged = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::size_t i = std::size_t(y) * kW + x;
        alphaChanged += after.alpha[i] != before.alpha[i];
        const double d = nearest(x + 0.5, y + 0.5);
        for (int k = 0; k < 3; ++k) {
          const int got = after.rgb.at(x, y)[k];
          if (d > 24) {
            // Fully transparent pixels may take any colour: they are not seen.
            outsideChanged += before.alpha[i] != 0 && got != before.rgb.at(x, y)[k];
          } else if (d < 12) {
            double want = before.rgb.at(x, y)[k];
            for (int r = 0; r < c.restores; ++r)
              want = mixed(want, before.alpha[i], src.rgb.at(x, y)[k], share);
            ++core;
            // Full strength takes the source exactly; a mix may round either way.
            bad += std::abs(got - want) > (c.strength == 100 ? 0.0 : 1.0);
          }
        }
      }
    EXPECT_GT(core, 300);
    EXPECT_EQ(bad, 0) << "core samples off the model";
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(alphaChanged, 0);
    TearDown();
    SetUp();
  }
}

// A layer whose pixels begin above or left of the image (its raster then starts at a multiple
// of 64 before the image's corner) is painted where the pen was, with the source pixels under
// the pen: layer pixel (x, y) shows image pixel (x, y) + offset.
TEST_F(BrushToolGLTest, RestoresALayerAtItsOffset)
{
  struct Case
  {
    const char* what;
    PointT<int> offset;
  };
  const Case cases[] = {
      {"a layer reaching over the top left corner", {-30, -20}},
      {"a layer reaching over the left edge only", {-100, 0}},
  };
  const PointT<double> click(100, 75);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({1}, c.offset);
    Install(20, 100, 100);
    const Pixels before = Layer(1);
    const Pixels src = pixelsOf(source);
    const PointT<double> seen = Seen(At(click.x, click.y));
    Drag({At(click.x, click.y)});
    const Pixels after = Layer(1);
    // The document may have trimmed the layer to its content when it opened; a stroke keeps it.
    const PointT<int> offset = ws->Document()->GetLayer(1)->Offset();
    const int width = after.rgb.width, height = after.rgb.height;
    ASSERT_EQ(before.rgb.width, width);
    ASSERT_EQ(before.rgb.height, height);
    EXPECT_NE(offset, PointT<int>(0, 0));
    int core = 0, bad = 0, outsideChanged = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int ix = x + offset.x, iy = y + offset.y;
        const double d = std::hypot(ix + 0.5 - seen.x, iy + 0.5 - seen.y);
        const std::size_t i = std::size_t(y) * width + x;
        for (int k = 0; k < 3; ++k) {
          const int got = after.rgb.at(x, y)[k];
          if (d < 6) {
            ++core;
            bad += got != src.rgb.at(ix, iy)[k];
          } else if (d > 14) {
            outsideChanged += before.alpha[i] != 0 && got != before.rgb.at(x, y)[k];
          }
        }
      }
    EXPECT_GT(core, 250);
    EXPECT_EQ(bad, 0) << "samples under the pen that are not the source's there";
    EXPECT_EQ(outsideChanged, 0);
    TearDown();
    SetUp();
  }
}

TEST_F(BrushToolGLTest, ClickIsOneStampOneRestoreOneUpdateOneStep)
{
  Open({1});
  ProbeBrush& brush = Install(20, 50, 100);
  const size_t steps = Steps();
  Drag({At(100, 75)});
  EXPECT_EQ(brush.ones, 1);
  EXPECT_EQ(brush.restores, 1);
  EXPECT_EQ(brush.updates, 1);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastStep(), QStringLiteral("Restore Brush{TC}PluginUIClass"));
}

// Strokes that end without a change leave no step and the layer as it was: all stamps off the
// layer, a path cancelled while it is stamped, and every case without a single active raster
// layer, which is refused with a message before any transaction.
TEST_F(BrushToolGLTest, StrokesWithoutChangeLeaveNoStep)
{
  struct Case
  {
    const char* what;
    std::vector<unsigned> active;
    std::vector<PointT<double>> path;
    bool cancel;
    bool refused;
  };
  const Case cases[] = {
      {"stamps all off the layer", {1}, {{-60, -60}, {-60, 200}}, false, false},
      {"cancelled during the path", {1}, {{60, 75}, {140, 75}}, true, false},
      {"no active layer", {}, {{60, 75}, {140, 75}}, false, true},
      {"two active layers", {1, 2}, {{60, 75}, {140, 75}}, false, true},
      {"the active layer is a group", {3}, {{60, 75}, {140, 75}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.active);
    ProbeBrush& brush = Install(30, 50, 100);
    brush.cancelInPath = c.cancel;
    const Pixels before1 = Layer(1), before2 = Layer(2);
    const size_t steps = Steps();
    int begun = 0;
    QObject::connect(ws.get(), &WorkSpace::WorkSpaceBusyChanged, [&] { begun += ws->InTransaction(); });
    std::vector<QPoint> path;
    for (const PointT<double>& p : c.path)
      path.push_back(At(p.x, p.y));
    Drag(path);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_EQ(Layer(1).rgb.bytes, before1.rgb.bytes);
    EXPECT_EQ(Layer(2).rgb.bytes, before2.rgb.bytes);
    EXPECT_EQ(!brush.RefusalText().isEmpty(), c.refused);
    if (c.refused) {
      EXPECT_EQ(begun, 0) << "no transaction was opened";
    }
    if (c.cancel) {
      EXPECT_GE(brush.pairs, 1);
    }
    TearDown();
    SetUp();
  }
}

NurvoParam* strengthIn(QWidget* w)
{
  for (NurvoParam* p : w->findChildren<NurvoParam*>())
    if (p->getText() == QStringLiteral("Strength, %"))
      return p;
  return nullptr;
}

// Panel and popup move together; a cancelled popup brings back the Strength it opened with
// (and the base the pen), an accepted one keeps the new value.
TEST_F(BrushToolGLTest, PopupStrengthInStepAndRestoredOnCancel)
{
  Open({1});
  ProbeBrush& brush = Install(30, 40, 60);
  QWidget* panel = brush.MakePropertyUI();
  NurvoParam* panelStrength = strengthIn(panel);
  ASSERT_NE(panelStrength, nullptr);
  struct Case
  {
    const char* name;
    Qt::Key key;
    bool keeps;
  };
  const Case cases[] = {{"Return", Qt::Key_Return, true}, {"Escape", Qt::Key_Escape, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brush.setPenSizes(30, 40);
    brush.setPenOpacity(60);
    QCursor::setPos(viewport->mapToGlobal(At(100, 75)));
    QTest::qWait(20);
    QKeyEvent menu(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(viewport, &menu);
    for (int i = 0; i < 400 && !(brush.Popup() && brush.Popup()->isVisible()); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    QWidget* popup = brush.Popup();
    ASSERT_TRUE(popup && popup->isVisible());
    NurvoParam* strength = strengthIn(popup);
    ASSERT_NE(strength, nullptr);
    EXPECT_EQ(strength->intValue(), 60);
    strength->spinBox()->selectAll();
    QTest::keyClicks(strength->spinBox(), "25");
    QMetaObject::invokeMethod(strength, "ParamBoxEndEditing");
    brush.setPenSize(77);
    EXPECT_EQ(brush.PenOpacity(), 25);
    EXPECT_EQ(panelStrength->intValue(), 25);
    QTest::keyClick(popup, c.key);
    QTest::qWait(20);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(brush.PenOpacity(), c.keeps ? 25 : 60);
    EXPECT_EQ(panelStrength->intValue(), c.keeps ? 25 : 60);
    EXPECT_EQ(brush.PenSize(), c.keeps ? 77 : 30);
  }
}

// Strength and pen size changed while a stroke runs: the stroke keeps the strength it began
// with; undo brings the layer back; the next stroke uses the new strength.
TEST_F(BrushToolGLTest, ChangesDuringAStrokeApplyToTheNextAndUndoRestores)
{
  Open({1});
  ProbeBrush& brush = Install(40, 100, 100);
  const Pixels before = Layer(1);
  const Pixels src = pixelsOf(source);
  // The band the pen passed over in full, away from the stroke's ends.
  const auto offCore = [&](const Pixels& got, double share) {
    int bad = 0;
    for (int y = 68; y < 82; ++y)
      for (int x = 80; x < 120; ++x)
        for (int k = 0; k < 3; ++k) {
          const std::size_t i = std::size_t(y) * kW + x;
          const double want = mixed(before.rgb.at(x, y)[k], before.alpha[i], src.rgb.at(x, y)[k], share);
          bad += std::abs(got.rgb.at(x, y)[k] - want) > (share == 1.0 ? 0.0 : 1.0);
        }
    return bad;
  };
  const QPoint a = At(60, 75), b = At(140, 75);
  bool changed = false;
  brush.duringStroke = [&] {
    brush.setPenOpacity(50);
    brush.setPenSize(60);
    changed = true;
  };
  Drag({a, b});
  ASSERT_TRUE(changed);
  EXPECT_EQ(offCore(Layer(1), 1.0), 0) << "the stroke keeps its starting strength";

  ws->Undo();
  QTest::qWait(20);
  EXPECT_EQ(Layer(1).rgb.bytes, before.rgb.bytes);
  EXPECT_EQ(Layer(1).alpha, before.alpha);

  brush.setPenSize(40);
  Drag({a, b});
  EXPECT_EQ(offCore(Layer(1), 0.5), 0) << "the next stroke takes the new strength";
}

} // namespace
} // namespace Nurvo::Test
