#pragma once

#include "dataview/tools/AbstractTool.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/ShownImageWindow.h"

#include "common/SettledFrame.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace Nurvo::DataView::Test {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

// A shown image window on the test X server whose master viewport shows a 1000 x 1000 image
// that names its own pixels: red is x mod 256, green y mod 256 and blue holds the blocks of 256,
// so a pixel read back from the viewport tells which image pixel lies under it.
class ToolWindowFixture : public ::testing::Test
{
protected:
  static constexpr int kImageSize = 1000;

  void SetUp() override
  {
    window = std::make_unique<ImageWindow>(nullptr);
    viewport = Nurvo::Test::ShowImageWindow(*window);
    ASSERT_NE(viewport, nullptr);
    ASSERT_TRUE(viewport->IsValidGPU());
    pyramid = MakeImage(viewport->MonitorProfile());
    viewport->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    ASSERT_TRUE(window->BaseImageExist());
    SetView({500, 500}, 1);
  }

  // Installs `tool` in the window; the tool outlives the window's use of it.
  void Install(AbstractTool& tool)
  {
    window->SetTool(&tool);
    centre = viewport->rect().center();
  }

  void TearDown() override
  {
    if (window)
      window->SetTool(nullptr);
    if (viewport)
      viewport->DisconnectAll();
    window.reset();
    pyramid.reset();
  }

  static std::unique_ptr<DataStorage::DataPyramid> MakeImage(const CMM::cProfile::ptr_t& profile)
  {
    std::vector<QRgb> pixels(size_t(kImageSize) * kImageSize);
    for (int y = 0; y < kImageSize; ++y)
      for (int x = 0; x < kImageSize; ++x)
        pixels[size_t(y) * kImageSize + x] = qRgb(x & 255, y & 255, 64 + 16 * (x >> 8) + 4 * (y >> 8));
    auto p = std::make_unique<DataStorage::DataPyramid>(DataStorage::PixelFormat::qrgbaFormat(),
                                                        SizeT<int>(kImageSize, kImageSize), profile);
    DataStorage::setData(*p, RectT<int>(0, 0, kImageSize, kImageSize),
                         reinterpret_cast<const unsigned char*>(pixels.data()), kImageSize * 4,
                         DataStorage::PixelFormat::qrgbaFormat());
    p->NotifyChanges();
    return p;
  }

  // The image point a read-back pixel shows; tiles blend only neighbours, so away from the
  // blocks' edges the decoded point is within a pixel of the true one.
  static PointT<double> Decode(QRgb c)
  {
    const int blocks = qBlue(c) - 64;
    return PointT<double>(256 * (blocks / 16) + qRed(c), 256 * ((blocks % 16) / 4) + qGreen(c));
  }

  // Lets pending view synchronisation and deferred updates run.
  void Settle(int ms = 80) { QTest::qWait(ms); }

  void SetView(const PointT<double>& pivot, double zoom)
  {
    window->SetImagePivotZoom(pivot, zoom, false);
    Settle();
  }

  // The frame as the viewport shows it once every tile has arrived.
  QImage Frame() { return Nurvo::Test::settledFrame(viewport); }

  QPoint ViewportPoint(const PointT<double>& imagePoint) const
  {
    const PointT<double> v = window->Image2Viewport(imagePoint);
    return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
  }

  // Presses and releases go through QTest; moves and wheel turns are built here, since QTest
  // moves the real pointer for widgets and has no wheel.
  void Press(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QTest::mousePress(viewport, Qt::LeftButton, m, p);
  }
  void Release(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QTest::mouseRelease(viewport, Qt::LeftButton, m, p);
  }
  void Move(const QPoint& p, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, buttons, m);
    QApplication::sendEvent(viewport, &e);
  }
  void Wheel(const QPoint& p, int delta, Qt::MouseButtons buttons = Qt::NoButton,
             Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QWheelEvent e(QPointF(p), QPointF(viewport->mapToGlobal(p)), QPoint(), QPoint(0, delta), buttons, m,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
  }
  void Click(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    Press(p, m);
    Release(p, m);
  }
  // A drag in steps of at most 5 pixels, as a hand would make it.
  void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    Press(from, m);
    const int steps = std::max(1, std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 5);
    for (int i = 1; i <= steps; ++i)
      Move(from + (to - from) * i / steps, Qt::LeftButton, m);
    Release(to, m);
  }

  static bool SameCursor(const QCursor& shown, const char* file, int hot)
  {
    const QCursor expected = DataStorage::LoadResourceCursor(file, hot, hot);
    return shown.shape() == Qt::BitmapCursor && shown.hotSpot() == expected.hotSpot()
           && shown.pixmap().toImage() == expected.pixmap().toImage();
  }

  std::unique_ptr<ImageWindow> window;
  GPU::FastViewport* viewport = nullptr;
  std::unique_ptr<DataStorage::DataPyramid> pyramid;
  QPoint centre;
};

} // namespace Nurvo::DataView::Test
