#pragma once

// What the RAW load benchmarks share: the sensor scene their kit files carry, the load through
// the format manager and the peak resident memory beside it.
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

namespace Nurvo::Bench {

// The scene above the black level at raw site (x, y): patches under a soft light with fine
// texture, up to about `scale`; `span` is the image's width plus its height.
inline long rawSceneSample(int x, int y, int span, double scale)
{
    const double light = 0.3 + 0.4 * double(x + y) / double(span) + 0.03 * std::sin(x * 0.37) * std::cos(y * 0.23);
    const double base = ((x / 300 + y / 300) % 4 + 1) * 0.15 * ((x % 2) + (y % 2) + 1) / 3.0;
    return std::lround(scale * base * light);
}

inline void setPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

// The developed load of `bytes` through the format manager, as a file of `extension`.
inline void runManagerLoad(benchmark::State& state, QByteArray bytes, const QString& extension)
{
    Document::FileFormat::FileFormatManager manager;
    manager.SetSilentMode(true);
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        if (!manager.LoadPlane(&device, extension, plane, meta, nullptr, nullptr))
            state.SkipWithError(manager.LastError().toStdString().c_str());
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
}

} // namespace Nurvo::Bench
