#pragma once
// What the image window's benchmarks share: a shown 1600 x 1000 window over a 12-megapixel noise
// image, and frame timing from a start to the last frame the viewport asks for.

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <vector>

namespace Nurvo::Bench {

inline const Detail::SizeT<int> kWindowBenchImage(4000, 3000);

inline std::unique_ptr<DataStorage::DataPyramid> NoiseImage(const CMM::cProfile::ptr_t& profile)
{
  using DataStorage::PixelFormat;
  const Detail::SizeT<int> size = kWindowBenchImage;
  auto image = std::make_unique<DataStorage::DataPyramid>(PixelFormat::qrgbaFormat(), size, profile);
  std::vector<unsigned char> data(std::size_t(size.width) * size.height * 4);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<unsigned char>((i * 2654435761u) >> 11);
  DataStorage::setData(*image, Detail::RectT<int>(size), data.data(), unsigned(size.width * 4),
                       PixelFormat::qrgbaFormat());
  image->NotifyChanges();
  return image;
}

// Asks for nothing itself: waits for the frame already requested and returns its wall time.
inline double WaitFrame(GPU::FastViewport& v, QElapsedTimer& t)
{
  QEventLoop loop;
  const auto c = QObject::connect(&v, &QOpenGLWidget::frameSwapped, &loop, &QEventLoop::quit);
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);
  v.update();
  loop.exec();
  QObject::disconnect(c);
  return t.nsecsElapsed() / 1e9;
}

// Frames until the viewport asks for no further one (tiles still arriving), timed from `t`.
inline double Settle(GPU::FastViewport& v, QElapsedTimer& t)
{
  double seconds = WaitFrame(v, t);
  for (int i = 0; i < 500 && v.Scheduler().AnimationRequests() != 0; ++i)
    seconds = WaitFrame(v, t);
  return seconds;
}

struct WindowScene
{
  std::unique_ptr<DataView::ImageWindow> window;
  GPU::FastViewport* viewport = nullptr;
  std::unique_ptr<DataStorage::DataPyramid> image;
};

// Made once; before any widget, cursor or pixmap a scene holds.
inline void EnsureApplication()
{
  static int argc = 1;
  static char name[] = "bench_dataview";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance())
    new QApplication(argc, argv);
}

// A shown, active window at 100 % on the image's centre; the caller settles the first frame
// once its own set-up is done.
inline void OpenWindowScene(WindowScene& s)
{
  EnsureApplication();
  s.window = std::make_unique<DataView::ImageWindow>(nullptr);
  s.window->resize(1600, 1000);
  s.window->show();
  s.window->activateWindow();
  s.viewport = s.window->MasterViewport();
  for (int i = 0; i < 100 && (!s.viewport->IsValidGPU() || QApplication::activeWindow() != s.window.get()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  s.image = NoiseImage(s.viewport->MonitorProfile());
  s.viewport->Connect(s.image.get(), {}, DataView::MainPlane, 1.0f);
  const Detail::SizeT<int> size = kWindowBenchImage;
  s.window->SetImagePivotZoom({size.width / 2.0, size.height / 2.0}, 1, false);
}

} // namespace Nurvo::Bench
