// The eyedropper in a shown image window: the signals of a real press, drag and release, the
// square clipped at the image's corner, points outside the image, and nearly transparent areas.
#include "dataview/tools/EyeDropperTool.h"

#include "dataview/ToolWindowFixture.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <string>

namespace Nurvo::DataView::Test {

namespace {
namespace EyeDropperToolGLTestFile {

class EyeDropperToolGLTest : public ToolWindowFixture
{
protected:
  void Record()
  {
    QObject::connect(&tool, &EyeDropperTool::colorRequested, [this] { log.push_back("requested"); });
    QObject::connect(&tool, &EyeDropperTool::mousePress, [this](DataStorage::ColorExchange c, PointT<int> p) {
      log.push_back("press");
      colors.push_back(c);
      points.push_back(p);
    });
    QObject::connect(&tool, &EyeDropperTool::colorSelected, [this](DataStorage::ColorExchange c, PointT<int> p) {
      log.push_back("selected");
      colors.push_back(c);
      points.push_back(p);
    });
    QObject::connect(&tool, &EyeDropperTool::mouseRelease, [this] { log.push_back("release"); });
  }

  // A member, so that it outlives the window's use of it until TearDown.
  EyeDropperTool tool;
  std::vector<std::string> log;
  std::vector<DataStorage::ColorExchange> colors;
  std::vector<PointT<int>> points;
};

TEST_F(EyeDropperToolGLTest, PressDragReleaseEmitTheirSignalsInOrder)
{
  tool.SetDataSource(&pyramid->level(pyramid->baseLevel()));
  Install(tool);
  Record();
  const QPoint a = ViewportPoint({300.5, 200.5});
  const QPoint b = ViewportPoint({310.5, 202.5});
  Press(a);
  Move(b);
  Release(b);
  const std::vector<std::string> expect = {"requested", "press", "requested", "selected", "release"};
  EXPECT_EQ(log, expect);
  ASSERT_EQ(points.size(), 2u);
  // The pixel under the pointer, as the master viewport maps it.
  const PointT<int> pa = viewport->Viewport2Image(PointT<int>(a.x(), a.y()));
  const PointT<int> pb = viewport->Viewport2Image(PointT<int>(b.x(), b.y()));
  EXPECT_EQ(points[0], pa);
  EXPECT_EQ(points[1], pb);
  EXPECT_NEAR(pa.x, 300, 1);
  EXPECT_NEAR(pb.y, 202, 1);
  // The fixture's red is x mod 256 and green y mod 256: the 3 x 3 mean is the centre's value.
  EXPECT_NEAR(colors[0].values[0], (pa.x & 255) / 255.0, 1e-5);
  EXPECT_NEAR(colors[0].values[1], (pa.y & 255) / 255.0, 1e-5);
  EXPECT_NEAR(colors[0].values[3], 1.0, 1e-6);
  EXPECT_NEAR(colors[1].values[0], (pb.x & 255) / 255.0, 1e-5);
  EXPECT_NEAR(colors[1].values[1], (pb.y & 255) / 255.0, 1e-5);

  // In the corner only the 2 x 2 pixels inside the image count.
  DataStorage::ColorExchange corner;
  ASSERT_TRUE(tool.MarkColor({0, 0}, corner));
  EXPECT_NEAR(corner.values[0], 0.5 / 255.0, 1e-5);
  EXPECT_NEAR(corner.values[1], 0.5 / 255.0, 1e-5);
}

TEST_F(EyeDropperToolGLTest, OutsideTheImageNothingIsPicked)
{
  tool.SetDataSource(&pyramid->level(pyramid->baseLevel()));
  SetView({500, 500}, 0.5);
  Install(tool);
  Record();
  const QPoint outside = ViewportPoint({-20, 500});
  ASSERT_GE(outside.x(), 0);
  Press(outside);
  Move(outside + QPoint(-3, 2));
  Release(outside + QPoint(-3, 2));
  const std::vector<std::string> expect = {"release"};
  EXPECT_EQ(log, expect);
  DataStorage::ColorExchange c;
  EXPECT_FALSE(tool.MarkColor({1000, 5}, c));
  EXPECT_FALSE(tool.MarkColor({-1, 5}, c));
}

TEST_F(EyeDropperToolGLTest, TheMasterViewportShowsThePickCursor)
{
  Install(tool);
  const QCursor shown = viewport->cursor();
  const QCursor expected = DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15);
  ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(2, 15));
  EXPECT_EQ(shown.pixmap().toImage(), expected.pixmap().toImage());
  // The tool's hide mode gives the plain arrow back.
  tool.UpdateCursor(CursorHide);
  EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EyeDropperToolGLTest, NearlyTransparentAreasGiveNoColour)
{
  // Left half alpha 9/255, right half 10/255, the threshold, which still counts.
  DataStorage::PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true),
                                DataStorage::TypeU8, SizeT<int>(kImageSize, kImageSize), {});
  const DataStorage::PixelFormat f(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true),
                                   DataStorage::TypeF32);
  std::vector<float> row(size_t(kImageSize) * 4);
  for (int x = 0; x < kImageSize; ++x) {
    row[size_t(x) * 4 + 0] = 0.4f;
    row[size_t(x) * 4 + 3] = (x < 500 ? 9.f : 10.f) / 255.f;
  }
  for (int y = 0; y < kImageSize; ++y)
    DataStorage::setData(plane, RectT<int>(0, y, kImageSize, y + 1), row.data(), unsigned(row.size() * 4), f);
  tool.SetDataSource(&plane);
  Install(tool);
  Record();
  struct Case
  {
    PointT<int> p;
    bool picked;
  };
  const Case cases[] = {{{100, 100}, false}, {{700, 100}, true}, {{499, 10}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.x);
    log.clear();
    DataStorage::ColorExchange color;
    color.values[0] = -1;
    EXPECT_EQ(tool.MarkColor(c.p, color), c.picked);
    EXPECT_EQ(log, std::vector<std::string>{"requested"});
    if (c.picked) {
      EXPECT_NEAR(color.values[0], 0.4f, 1.0 / 255);
      EXPECT_EQ(color.values[3], 1.0f);
    } else {
      EXPECT_EQ(color.values[0], -1) << "the colour is left alone";
    }
  }
}

}  // namespace EyeDropperToolGLTestFile
} // namespace
} // namespace Nurvo::DataView::Test
