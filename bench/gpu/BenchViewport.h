#pragma once

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <memory>
#include <vector>

namespace Nurvo::GPU::Bench {

// The viewport with its frames timed from the first step to glFinish.
class TimedViewport : public FastViewport
{
public:
    void OnPaintGPU() override
    {
        QElapsedTimer t;
        t.start();
        FastViewport::OnPaintGPU();
        glFinish();
        paintNs += t.nsecsElapsed();
    }
    qint64 paintNs = 0;
};

// A shown, active viewport of `size` on the X server, with the application made for it when
// there is none yet. It lives until the process ends.
inline TimedViewport* ShowTimedViewport(const SizeT<int>& size)
{
    static int argc = 1;
    static char name[] = "bench_gpu";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    auto* viewport = new TimedViewport;
    viewport->resize(size.width, size.height);
    viewport->show();
    viewport->activateWindow();
    for (int i = 0; i < 100 && (!viewport->IsValidGPU() || QApplication::activeWindow() != viewport); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return viewport;
}

// An RGBA 8-bit image of pseudo-random bytes in `profile`.
inline std::unique_ptr<DataStorage::DataPyramid> NoiseImage(const SizeT<int>& size,
                                                            const SmartPtr<CMM::cProfile>& profile)
{
    using DataStorage::PixelFormat;
    auto image = std::make_unique<DataStorage::DataPyramid>(PixelFormat::qrgbaFormat(), size, profile);
    std::vector<unsigned char> data(std::size_t(size.width) * size.height * 4);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 2654435761u) >> 11);
    DataStorage::setData(*image, RectT<int>(size), data.data(), unsigned(size.width * 4), PixelFormat::qrgbaFormat());
    image->NotifyChanges();
    return image;
}

// A timed viewport of `view` and a noise image of `image` for it, made on first use and kept
// for the process.
struct Scene
{
    TimedViewport* viewport = nullptr;
    std::unique_ptr<DataStorage::DataPyramid> image;
};

inline Scene& SharedScene(const SizeT<int>& view, const SizeT<int>& image)
{
    static Scene scene = [&] {
        Scene s;
        s.viewport = ShowTimedViewport(view);
        s.image = NoiseImage(image, s.viewport->MonitorProfile());
        return s;
    }();
    return scene;
}

} // namespace Nurvo::GPU::Bench
