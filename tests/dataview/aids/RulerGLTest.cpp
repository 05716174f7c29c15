// The rulers and their corner in a shown window, driven by real events and read back: the
// room they take, ticks and labels at the unit steps against a model, the mouse marker, the
// unit menu, a guide dragged out of a ruler into the image, and the origin moved from the
// corner and put back by a double click.
#include "dataview/aids/Ruler.h"

#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/aids/Assistant.h"
#include "dataview/window/CornerWidget.h"
#include "dataview/tools/GuideTool.h"
#include "dataview/aids/RulerUnits.h"
#include "style/themes/StyleManager.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <set>

namespace Nurvo::DataView::Test {

namespace {
namespace RulerGLTestFile {

class RulerGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    assistant().SetRulersEnabled(true);
    Settle();
  }

  Assistant& assistant() { return *window->GetAssistantRW(); }
  Ruler* horz() { return assistant().HorizontalRuler(); }
  Ruler* vert() { return assistant().VerticalRuler(); }

  static void Deliver() { QCoreApplication::sendPostedEvents(); }

  // A left-button drag that starts on `from` (a ruler or the corner) and ends on the viewport
  // point `drop`; like a real one, every event after the press goes to the pressed widget.
  void DragFrom(QWidget* from, const QPoint& press, const QPoint& drop, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QTest::mousePress(from, Qt::LeftButton, m, press);
    Deliver();
    const QPoint start = from->mapToGlobal(press);
    const QPoint end = viewport->mapToGlobal(drop);
    const int steps = std::max(1, (end - start).manhattanLength() / 5);
    for (int i = 1; i <= steps; ++i) {
      const QPoint g = start + (end - start) * i / steps;
      QMouseEvent e(QEvent::MouseMove, QPointF(from->mapFromGlobal(g)), QPointF(g), Qt::NoButton, Qt::LeftButton, m);
      QApplication::sendEvent(from, &e);
      Deliver();
    }
    QTest::mouseRelease(from, Qt::LeftButton, m, from->mapFromGlobal(end));
    Deliver();
  }

  static bool Dark(QRgb c) { return qAlpha(c) > 0 && qGray(c) < 128; }
};

// Positions (in ruler columns) of ticks that a ruler at `zoom` and `origin` should show every
// `spacing` units, `ppu` viewport pixels per unit.
std::vector<double> ModelTicks(double left, double ppu, double spacing, int width)
{
  std::vector<double> out;
  const double first = std::floor(-left / (ppu * spacing)) * spacing;
  for (double u = first; left + u * ppu + 1 < width; u += spacing)
    if (left + u * ppu + 1 >= 0)
      out.push_back(left + u * ppu + 1);
  return out;
}

// Every modelled tick has a dark column within a pixel of it, and every dark column lies within
// a pixel of a modelled tick; columns near the ends are left out.
void ExpectTicks(const QImage& g, int row, const std::vector<double>& model, int width, const char* what)
{
  std::vector<int> dark;
  for (int x = 3; x < width - 3; ++x)
    if (qAlpha(g.pixel(x, row)) > 0 && qGray(g.pixel(x, row)) < 128)
      dark.push_back(x);
  // Labelled ticks sit on whole columns and the ticks between are laid from them, so a tick may
  // stray up to one and a half columns from its exact place.
  auto near = [](double a, double b) { return std::abs(a - b) <= 1.5; };
  for (double m : model) {
    if (m < 4 || m > width - 4)
      continue;
    EXPECT_TRUE(std::any_of(dark.begin(), dark.end(), [&](int x) { return near(x, m); }))
        << what << ": no tick at " << m;
  }
  for (int x : dark)
    EXPECT_TRUE(std::any_of(model.begin(), model.end(), [&](double m) { return near(x, m); }))
        << what << ": stray mark at column " << x;
}

TEST_F(RulerGLTest, RulersTakeTheirRoomAndGiveItBack)
{
  const int s = assistant().RulerSize();
  EXPECT_EQ(s, int(13 * Style::StyleManager::StyleScale()));
  ASSERT_TRUE(horz()->isVisible());
  ASSERT_TRUE(vert()->isVisible());
  ASSERT_TRUE(assistant().Corner()->isVisible());
  EXPECT_EQ(horz()->height(), s);
  EXPECT_EQ(vert()->width(), s);
  const QRect vp = viewport->geometry();
  EXPECT_EQ(vp.top(), horz()->geometry().bottom() + 1);
  EXPECT_EQ(vp.left(), vert()->geometry().right() + 1);
  Nurvo::Test::keepGrab(window->grab().toImage(), QStringLiteral("RulersWindow"));

  assistant().SetRulersEnabled(false);
  Settle();
  EXPECT_FALSE(horz()->isVisible());
  EXPECT_FALSE(vert()->isVisible());
  EXPECT_FALSE(assistant().Corner()->isVisible());
  EXPECT_EQ(viewport->geometry().top(), vp.top() - s);
  EXPECT_EQ(viewport->geometry().left(), vp.left() - s);
}

TEST_F(RulerGLTest, TicksSitAtTheUnitSteps)
{
  struct Case
  {
    const char* name;
    int unit;
    double zoom;
    PointT<int> origin;
    double dpi;
    double ppu;     // viewport pixels per unit
    double step;    // units between labelled ticks; 0: no ticks at all
    int mid, small;
    bool smallDrawn;
  };
  const Case cases[] = {
    {"pixels at 100 %", UnitPixels, 1, {0, 0}, 72, 1, 50, 5, 2, true},
    {"pixels from a moved origin", UnitPixels, 1, {37, 0}, 72, 1, 50, 5, 2, true},
    {"pixels at 10 %", UnitPixels, 0.1, {0, 0}, 72, 0.1, 500, 5, 2, true},
    {"inches at 72 DPI", UnitInches, 1, {0, 0}, 72, 72, 1, 4, 4, true},
    {"centimetres", UnitCentimetres, 1, {0, 0}, 72, 72 / 2.54, 2, 2, 1, false},
    {"points: 3-pixel intervals left out", UnitPoints, 1, {0, 0}, 72, 1, 36, 3, 4, false},
    {"percent of 1000 pixels", UnitPercent, 1, {0, 0}, 72, 10, 5, 5, 1, false},
    {"a resolution of 0", UnitInches, 1, {0, 0}, 0, 0, 0, 1, 1, false},
  };
  const double scale = Style::StyleManager::StyleScale();
  const int h = assistant().RulerSize();
  const int midRow = h - int(4 * scale);    // mid ticks reach it, small ones do not
  const int smallRow = h - int(3 * scale);  // every tick reaches it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulersScheme scheme;
    assistant().GetSchemeRulers(scheme);
    scheme.units = c.unit;
    assistant().SetSchemeRulers(scheme);
    assistant().SetRulersDPI({c.dpi, c.dpi});
    assistant().SetOrigin(c.origin);
    SetView({500, 500}, c.zoom);
    const QImage g = horz()->grab().toImage();
    Nurvo::Test::keepGrab(g, QStringLiteral("Ruler-%1").arg(QString::fromLatin1(c.name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_")));
    const int width = viewport->width();
    ASSERT_EQ(g.width(), width + 1);
    if (c.step == 0) {
      // The background alone: no endless walk, no unpainted pixmap.
      for (int y = 0; y < h - 1; ++y)
        for (int x = 1; x < width; ++x)
          ASSERT_EQ(g.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << ", " << y;
      continue;
    }
    const double left = window->Image2Viewport(PointT<double>(0, 0)).x + c.zoom * c.origin.x;
    const std::vector<double> labelled = ModelTicks(left, c.ppu, c.step, width);
    const std::vector<double> mids = ModelTicks(left, c.ppu, c.step / c.mid, width);
    const std::vector<double> all =
        c.smallDrawn ? ModelTicks(left, c.ppu, c.step / c.mid / c.small, width) : mids;
    ExpectTicks(g, smallRow, all, width, "all ticks");
    ExpectTicks(g, midRow, mids, width, "mid ticks");
    // Labelled ticks run the full height; the label starts just right of its tick.
    for (double m : labelled) {
      if (m < 4 || m > width - 20)
        continue;
      const int x = int(std::lround(m));
      EXPECT_TRUE(Dark(g.pixel(x, 0)) || Dark(g.pixel(x - 1, 0)) || Dark(g.pixel(x + 1, 0))) << "at " << m;
      bool text = false;
      for (int y = 1; y < midRow && !text; ++y)
        for (int dx = 2; dx < 10 && !text; ++dx)
          text = Dark(g.pixel(x + dx, y));
      EXPECT_TRUE(text) << "no label right of " << m;
    }
  }
}

TEST_F(RulerGLTest, SideBySideViewsGetTwoScalesThreePixelsApart)
{
  window->SetSplitMode(SplitSideBySide, SplitAlongX);
  Settle(300);
  SetView({500, 500}, 1);
  GPU::FastViewport* slave = window->SlaveViewport();
  ASSERT_NE(slave, nullptr);
  ASSERT_DOUBLE_EQ(viewport->ImageZoom(), 1.0);
  const QImage g = horz()->grab().toImage();
  Nurvo::Test::keepGrab(g, QStringLiteral("RulerSideBySide"));
  // Unswapped, the slave's scale comes first.
  GPU::FastViewport* first = window->SplitSwapped() ? viewport : slave;
  GPU::FastViewport* second = window->SplitSwapped() ? slave : viewport;
  const int offset = first->width() + 3;
  const int h = assistant().RulerSize();
  const int smallRow = h - int(3 * Style::StyleManager::StyleScale());
  for (int y = 0; y < h - 1; ++y)
    for (int x = offset - 2; x <= offset; ++x)
      ASSERT_EQ(g.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << "gap at " << x << ", " << y;
  struct Scale
  {
    GPU::FastViewport* view;
    int start;
  };
  for (const Scale& sc : {Scale{first, 0}, Scale{second, offset}}) {
    SCOPED_TRACE(sc.start);
    // A view without an image counts from its own left edge at 100 %.
    const bool image = sc.view->BaseImageSize().width > 0;
    const double left = image ? sc.view->Image2Viewport(PointT<double>(0, 0)).x : 0.0;
    const double zoom = image ? sc.view->ImageZoom() : 1.0;
    ASSERT_DOUBLE_EQ(zoom, 1.0);
    // Pixels at 100 %: a tick every 5 pixels.
    const int width = sc.view->width();
    ExpectTicks(g.copy(sc.start, 0, width + 1, h), smallRow, ModelTicks(left, 1, 5, width), width, "ticks");
  }
}

TEST_F(RulerGLTest, TheMouseMarkerFollowsThePointer)
{
  RulersScheme scheme;
  assistant().GetSchemeRulers(scheme);
  scheme.mouseMark = QColor(255, 0, 0);
  assistant().SetSchemeRulers(scheme);
  auto redAt = [](const QImage& g, bool columns) {
    std::set<int> at;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x)
        if ((g.pixel(x, y) & 0xFFFFFF) == 0xFF0000u)
          at.insert(columns ? x : y);
    return at;
  };
  // A real move over the viewport hands the position to the rulers.
  const QPoint p(211, 147);
  Move(p, Qt::NoButton);
  const QPoint global = viewport->mapToGlobal(p);
  EXPECT_EQ(assistant().Mouse(), global);
  EXPECT_EQ(redAt(horz()->grab().toImage(), true), std::set<int>{horz()->mapFromGlobal(global).x()});
  EXPECT_EQ(redAt(vert()->grab().toImage(), false), std::set<int>{vert()->mapFromGlobal(global).y()});

  // A zero coordinate hides the marker on the ruler that shows it.
  assistant().SetMouse(QPoint(0, global.y()));
  EXPECT_TRUE(redAt(horz()->grab().toImage(), true).empty());
  EXPECT_EQ(redAt(vert()->grab().toImage(), false).size(), 1u);
  assistant().SetMouse(QPoint(0, 0));
  EXPECT_TRUE(redAt(vert()->grab().toImage(), false).empty());
}

TEST_F(RulerGLTest, TheUnitMenuSetsAndChecksTheUnit)
{
  horz()->UnitAction(UnitCentimetres)->trigger();
  RulersScheme scheme;
  assistant().GetSchemeRulers(scheme);
  EXPECT_EQ(scheme.units, int(UnitCentimetres));

  std::vector<QString> texts;
  std::vector<bool> checked;
  QTimer::singleShot(50, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions()) {
        texts.push_back(a->text());
        checked.push_back(a->isChecked());
      }
      menu->close();
    }
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 5), vert()->mapToGlobal(QPoint(5, 20)));
  QApplication::sendEvent(vert(), &e);
  const std::vector<QString> names = {"Pixels", "Inches", "Centimeters", "Millimeters", "Points", "Picas", "Percent"};
  EXPECT_EQ(texts, names);
  const std::vector<bool> expect = {false, false, true, false, false, false, false};
  EXPECT_EQ(checked, expect);
}

TEST_F(RulerGLTest, AGuideIsDraggedOutOfARuler)
{
  GuideTool tool;
  assistant().SetGuideTool(&tool);
  struct Case
  {
    const char* name;
    bool fromTop;
    QPoint drop;   // viewport point
    size_t guides; // after the drop
  };
  const QPoint inside = ViewportPoint({250.5, 250.5});
  const Case cases[] = {
    {"top ruler: horizontal guide", true, inside, 1},
    {"left ruler: vertical guide", false, inside, 2},
    {"released back over the ruler", true, QPoint(inside.x(), -4), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ruler* ruler = c.fromTop ? horz() : vert();
    const QPoint press = c.fromTop ? QPoint(inside.x() + 1, 5) : QPoint(5, inside.y() + 1);
    DragFrom(ruler, press, c.drop);
    ASSERT_EQ(assistant().GetGuidelines().size(), c.guides);
    EXPECT_EQ(tool.GetImageWindow(), nullptr) << "the tool leaves at the release";
    EXPECT_EQ(ruler->cursor().shape(), Qt::ArrowCursor);
    if (c.drop != inside)
      continue;
    const Guideline g = assistant().GetGuidelines().back();
    const PointT<double> image = viewport->Viewport2Image(PointT<double>(inside.x(), inside.y()));
    EXPECT_EQ(g.orientation, int(c.fromTop ? Qt::Horizontal : Qt::Vertical));
    EXPECT_DOUBLE_EQ(g.position, c.fromTop ? image.y : image.x);
    EXPECT_TRUE(assistant().GuidelinesEnabled());
    const QImage f = Frame();
    Nurvo::Test::keepGrab(f, QStringLiteral("RulerGuide-%1").arg(c.fromTop ? "top" : "left"));
    const PointT<double> v = window->Image2Viewport(PointT<double>(g.position, g.position));
    const QRgb drawn = c.fromTop ? f.pixel(100, int(std::lround(v.y)) - 1) : f.pixel(int(std::lround(v.x)) - 1, 100);
    EXPECT_EQ(drawn & 0xFFFFFF, 0x00FFFFu);
  }

  // Without a guide tool a ruler press does nothing.
  assistant().SetGuideTool(nullptr);
  DragFrom(horz(), QPoint(inside.x() + 40, 5), inside + QPoint(40, 40));
  EXPECT_EQ(assistant().GetGuidelines().size(), 2u);
  EXPECT_EQ(horz()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RulerGLTest, TheCornerMovesTheOriginAndADoubleClickResetsIt)
{
  CornerWidget* corner = assistant().Corner();
  const QPoint drop = ViewportPoint({400.4, 450.3});
  ASSERT_TRUE(viewport->rect().contains(drop));
  const PointT<double> p = viewport->Viewport2Image(PointT<double>(drop.x(), drop.y()));
  DragFrom(corner, QPoint(3, 3), drop);
  EXPECT_EQ(assistant().GetOrigin(), PointT<int>(int(std::trunc(p.x + 0.5)), int(std::trunc(p.y + 0.5))));

  // The labelled tick 0 follows the origin (the marker, left at the drop, is taken away first).
  assistant().SetMouse(QPoint(0, 0));
  const double left = window->Image2Viewport(PointT<double>(0, 0)).x + assistant().GetOrigin().x;
  const QImage g = horz()->grab().toImage();
  const int x = int(std::trunc(left + 1));
  EXPECT_TRUE(Dark(g.pixel(x, 0))) << x;

  QTest::mouseDClick(corner, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  Deliver();
  EXPECT_EQ(assistant().GetOrigin(), PointT<int>(0, 0));
}

}  // namespace RulerGLTestFile
} // namespace
} // namespace Nurvo::DataView::Test
