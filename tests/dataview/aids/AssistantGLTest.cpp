// The assistant's drawing aids in a shown window, read back from the viewport: guides one pixel
// before their position, the magenta snap mark, the pixel grid from 600 % and a grid whose step
// cannot be walked; and snapping reached through the tool base class.
#include "dataview/aids/Assistant.h"

#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "gpu/decorations/Decoration.h"

namespace Nurvo::DataView::Test {

namespace {
namespace AssistantGLTestFile {

class AssistantGLTest : public ToolWindowFixture
{
protected:
  Assistant& assistant() { return *window->GetAssistantRW(); }

  static bool IsColour(QRgb c, int r, int g, int b, int tolerance = 8)
  {
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance
           && std::abs(qBlue(c) - b) <= tolerance;
  }

  static int Sum(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

  struct SnappingTool : AbstractTool
  {
    void UpdateCursor(eCursorUpdateMode) override {}
  } tool;
};

TEST_F(AssistantGLTest, GuidesAreDrawnOnePixelBeforeTheirPosition)
{
  assistant().SetGuidelines({{300, Qt::Horizontal}, {400, Qt::Vertical}, {350, 7}});
  QImage before = Frame();
  assistant().SetGuidelinesEnabled(true);
  const QImage f = Frame();
  Nurvo::Test::keepGrab(f, QStringLiteral("AssistantGuides"));
  const QPoint h = ViewportPoint({0, 300});
  const QPoint v = ViewportPoint({400, 0});
  const int row = h.y() - 1, col = v.x() - 1;
  for (int x : {10, 200, 700})
    EXPECT_TRUE(IsColour(f.pixel(x, row), 0, 255, 255)) << x;
  for (int y : {10, 300, 550})
    EXPECT_TRUE(IsColour(f.pixel(col, y), 0, 255, 255)) << y;
  // The row at the exact position keeps the image; guides of no orientation draw nothing.
  EXPECT_EQ(f.pixel(200, row + 1), before.pixel(200, row + 1));
  const int other = ViewportPoint({0, 350}).y() - 1;
  EXPECT_EQ(f.pixel(200, other), before.pixel(200, other));
}

TEST_F(AssistantGLTest, SnappingThroughTheToolShowsTheMagentaMark)
{
  assistant().SetGuidelines({{400, Qt::Vertical}});
  assistant().SetGuidelinesEnabled(true);
  window->SetTool(&tool);
  ASSERT_TRUE(tool.CanSnap());
  // 3 image pixels (3 screen pixels at 100 %) from the guide: caught on x only.
  EXPECT_EQ(tool.SnapToGuides(PointT<double>(403, 500)), PointT<double>(-3, 0));
  EXPECT_EQ(tool.SnapIndicator(), PointT<int>(1, 0));
  ASSERT_TRUE(assistant().SnapHighlightDecoration()->IsVisible());
  const QImage f = Frame();
  Nurvo::Test::keepGrab(f, QStringLiteral("AssistantSnapMark"));
  const QPoint p = ViewportPoint({400, 500});
  auto magentaNear = [&](int y) {
    for (int x = p.x() - 2; x <= p.x() + 1; ++x)
      if (IsColour(f.pixel(x, y), 255, 0, 255))
        return true;
    return false;
  };
  // 100 screen pixels long, centred on the point's height.
  EXPECT_TRUE(magentaNear(p.y()));
  EXPECT_TRUE(magentaNear(p.y() - 45));
  EXPECT_TRUE(magentaNear(p.y() + 45));
  EXPECT_FALSE(magentaNear(p.y() - 56));
  EXPECT_FALSE(magentaNear(p.y() + 56));

  // A point beside the image snapped to its left edge marks the whole edge down to the point.
  SetView({500, 500}, 0.5);
  EXPECT_EQ(tool.SnapToGuides(PointT<double>(4, 1060)), PointT<double>(-4, 0));
  const QImage g = Frame();
  Nurvo::Test::keepGrab(g, QStringLiteral("AssistantSnapEdge"));
  const QPoint top = ViewportPoint({0, 0});
  const QPoint below = ViewportPoint({0, 1050});
  int found = 0;
  for (int y : {top.y() + 20, top.y() + 250, below.y() - 2})
    for (int x = top.x() - 2; x <= top.x() + 1; ++x)
      if (IsColour(g.pixel(x, y), 255, 0, 255)) {
        ++found;
        break;
      }
  EXPECT_EQ(found, 3);

  tool.EndSnapping();
  EXPECT_FALSE(assistant().SnapHighlightDecoration()->IsVisible());
  window->SetTool(nullptr);
}

// The selection's outline, as the master viewport shows it, catches a point near its edge.
TEST_F(AssistantGLTest, SnappingCatchesTheSelectionOutline)
{
  const RectT<int> block(300, 200, 600, 450);
  std::vector<unsigned char> values(size_t(kImageSize) * kImageSize, 0);
  for (int y = block.y0; y < block.y1; ++y)
    std::fill_n(values.begin() + std::ptrdiff_t(y) * kImageSize + block.x0, block.width(), 255);
  const DataStorage::PixelFormat format(DataStorage::ChannelSet{DataStorage::Selection}, DataStorage::TypeU8);
  DataStorage::DataPyramid selection(format, SizeT<int>(kImageSize, kImageSize), SmartPtr<CMM::cProfile>());
  DataStorage::setData(selection, RectT<int>(0, 0, kImageSize, kImageSize), values.data(), kImageSize, format);
  selection.NotifyChanges();
  viewport->Connect(&selection, {}, DataView::Ants, 1.0f);
  // The outline is traced by the frame that first shows it.
  Frame();
  ASSERT_EQ(viewport->AntsBounds(), RectT<double>(block.x0, block.y0, block.x1, block.y1));

  window->SetTool(&tool);
  ASSERT_TRUE(tool.CanSnap());
  // 3 image pixels right of the outline's left edge, far from the image's edges and centre.
  EXPECT_EQ(tool.SnapToGuides(PointT<double>(303, 300)), PointT<double>(-3, 0));
  EXPECT_EQ(tool.SnapIndicator(), PointT<int>(1, 0));
  const QImage f = Frame();
  Nurvo::Test::keepGrab(f, QStringLiteral("AssistantSnapSelection"));
  // The magenta mark runs along the caught edge.
  const QPoint edge = ViewportPoint({300, 300});
  bool marked = false;
  for (int x = edge.x() - 2; x <= edge.x() + 1 && !marked; ++x)
    marked = IsColour(f.pixel(x, edge.y() + 30), 255, 0, 255);
  EXPECT_TRUE(marked);

  tool.EndSnapping();
  window->SetTool(nullptr);
  viewport->Disconnect(&selection);
}

// The wheel moves a caught coordinate off its guide, one image pixel per notch up to 5; the shift
// goes once the axis stops being caught.
TEST_F(AssistantGLTest, WheelShiftMovesOffTheCaughtGuide)
{
  assistant().SetGuidelines({{300, Qt::Horizontal}});
  assistant().SetGuidelinesEnabled(true);
  window->SetTool(&tool);
  const PointT<double> near(500, 302), away(500, 320);
  EXPECT_EQ(tool.SnapToGuides(near), PointT<double>(0, -2));
  tool.CreateSnapShift(240, true); // only y is caught: preferring x changes nothing
  EXPECT_EQ(tool.SnapToGuides(near), PointT<double>(0, -4));
  for (int i = 0; i < 3; ++i)
    tool.CreateSnapShift(240, false);
  EXPECT_EQ(tool.SnapToGuides(near), PointT<double>(0, -7)) << "capped at 5 pixels off the guide";
  EXPECT_EQ(tool.SnapToGuides(away), PointT<double>(0, 0));
  EXPECT_EQ(tool.SnapShift(), PointT<double>(0, 0));
  EXPECT_EQ(tool.SnapToGuides(near), PointT<double>(0, -2));
  window->SetTool(nullptr);
}

TEST_F(AssistantGLTest, PixelGridFromSixHundredPercent)
{
  assistant().SetPixelGridShown(true);
  struct Case
  {
    double zoom;
    bool lines;
  };
  const Case cases[] = {{12, true}, {5.99, false}, {6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    SetView({500.3, 500.7}, c.zoom);
    assistant().Update(false, false, true, false);
    const QImage f = Frame();
    Nurvo::Test::keepGrab(f, QStringLiteral("AssistantPixelGrid%1").arg(int(c.zoom * 100)));
    // Along one row, an image pixel spans `zoom` columns of one colour; a grid line makes the
    // column at its left boundary brighter.
    const int y = ViewportPoint({0, 500.5}).y();
    int boundaries = 0, marked = 0;
    for (int px = 480; px < 520; ++px) {
      const int x0 = ViewportPoint({double(px), 0}).x();
      const int mid = ViewportPoint({px + 0.5, 0}).x();
      const int before = ViewportPoint({px - 0.5, 0}).x();
      if (before < 0 || mid >= f.width())
        continue;
      // Skip the fixture's own steps (x mod 256 wrapping), where the image alone changes.
      if (std::abs(Sum(f.pixel(mid, y)) - Sum(f.pixel(before, y))) > 30)
        continue;
      ++boundaries;
      // Brighter than the inside of both pixels it separates.
      const int inside = std::max(Sum(f.pixel(mid, y)), Sum(f.pixel(before, y)));
      bool brighter = false;
      for (int x = x0 - 1; x <= x0; ++x)
        brighter |= Sum(f.pixel(x, y)) > inside + 6;
      marked += brighter;
    }
    ASSERT_GT(boundaries, 10);
    EXPECT_EQ(marked, c.lines ? boundaries : 0);
  }
  // At 1200 % the full opacity, at 600 % half of it.
  EXPECT_FALSE(assistant().PixelGridDecoration(SplitMaster)->Shapes().empty());
}

TEST_F(AssistantGLTest, AGridWithoutAWalkableStepDrawsAndSnapsNothing)
{
  assistant().SetGridShown(true);
  assistant().SetGridUnits(1); // inches
  assistant().SetRulersDPI({0, 0});
  assistant().SetGridSpacing(1);
  const QImage before = Frame();
  assistant().Update(true, true, true, true);
  EXPECT_EQ(Frame(), before);
  window->SetTool(&tool);
  PointT<int> snapped;
  EXPECT_FALSE(assistant().CanSnap(SnapModes(SnapGrid), viewport));
  EXPECT_EQ(assistant().SnapToGuides(PointT<double>(500.2, 500.2), snapped, SnapModes(SnapGrid)),
            PointT<double>(0, 0));
  // The same grid at 72 dpi is drawn and caught.
  assistant().SetRulersDPI({72, 72});
  assistant().Update(true, true, true, true);
  EXPECT_NE(Frame(), before);
  EXPECT_EQ(assistant().SnapToGuides(PointT<double>(505, 290), snapped, SnapModes(SnapGrid)),
            PointT<double>(-1, -2));
  window->SetTool(nullptr);
}

}  // namespace AssistantGLTestFile
} // namespace
} // namespace Nurvo::DataView::Test
