// One covering as the main window runs it, from initParamData to the committed step: a
// 4000 x 3000 8-bit photo holding an elliptical object of about 2 megapixels (semi-axes
// 920 x 692, shaded like a lit sphere), default options, on the number of worker threads given
// as the argument (1, 2, 4 and 8). The textures are the ones users cover with: a 1024-pixel
// wood and a 1024-pixel fabric taken from the committed library archive by the browser's
// reader, as the window takes them; a 512 x 512 noise texture beside them shows what the
// texture's size costs. The goals are 3 s on 2 threads and 1.2 s on 8 with the library's
// textures; each run reports its seconds per covering, and the runs on other counts their
// speed-up over the 2-thread one of the same texture. The reference is one read of the photo:
// getData of the whole plane into interleaved 8-bit B, G, R.
//   build/bench/app/engine/bench_cover
//   taskset -c 2,3 build/bench/app/engine/bench_cover --benchmark_filter='threads:2/'
#include "app/zipviewer/cArchive.h"

#include "common/BenchRatio.h"

#include "datastorage/plane/PlaneDataMovement.h"

#include "app/engine/CoverTestSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Nurvo;
using namespace Nurvo::Test;

const std::string kGroup = "cover12mp/";
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kA = 920.0;
constexpr double kB = 692.0;

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // The library's reader builds the browser's models, style and delegate.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_cover";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

// The covered textures: what the window holds after the user picked an entry of the library
// (an empty entry: the noise texture).
struct Texture
{
    const char* name;
    const char* entry;
};
const Texture kTextures[] = {{"noise512", ""}, {"wood1024", "Wood/1.jpg"}, {"fabric1024", "Fabric/3.png"}};

DataStorage::PixelPlane texturePlane(const Texture& texture)
{
    if (*texture.entry == '\0')
        return planeOf(noiseImage(512, 512, 29), srgbProfile());
    ZipViewer::cArchive archive;
    DataStorage::PixelPlane plane;
    if (!archive.open(QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip")) || !archive.readDir() ||
        !archive.loadImage(QString::fromLatin1(texture.entry), plane))
        return DataStorage::PixelPlane();
    return plane;
}

// The ellipse lit like the sphere: luma 30 + 190 nz with nz of the ellipsoid whose third
// semi-axis is the smaller one, antialiased into a dark background; its mask alongside.
struct Scene
{
    Rgb photo{kWidth, kHeight};
    std::vector<unsigned char> mask = std::vector<unsigned char>(std::size_t(kWidth) * kHeight, 0);

    Scene()
    {
        const double cx = kWidth / 2.0, cy = kHeight / 2.0;
        const unsigned char background[3] = {12, 22, 40};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double u = (x - cx) / kA, v = (y - cy) / kB;
                const double q = std::sqrt(u * u + v * v);
                // Covered share from the distance to the rim along the smaller axis.
                const double cover = std::clamp((1.0 - q) * kB + 0.5, 0.0, 1.0);
                const double nz = std::sqrt(std::max(0.0, 1.0 - std::min(1.0, q * q)));
                const double Y = 30.0 + 190.0 * nz;
                const double rgb[3] = {Y + 25.0, Y - 4.0, Y - 21.0};
                for (int k = 0; k < 3; ++k)
                    photo.at(x, y)[k] = static_cast<unsigned char>(
                        std::lround(std::clamp(cover * rgb[k] + (1.0 - cover) * background[k], 0.0, 255.0)));
                mask[std::size_t(y) * kWidth + x] = static_cast<unsigned char>(std::lround(255.0 * cover));
            }
    }
};

const Scene& scene()
{
    static const Scene s;
    return s;
}

// Seconds per covering of each texture and thread count run so far.
std::map<std::pair<int, int>, double>& secondsByThreads()
{
    static std::map<std::pair<int, int>, double> seconds;
    return seconds;
}

void BM_Cover(benchmark::State& state, int textureIndex)
{
    ensureApplication();
    const int threads = int(state.range(0));
    Editor ed;
    ed.job.setWorkerThreads(threads);
    ed.open(planeOf(scene().photo, srgbProfile()));
    ed.select(scene().mask);
    ed.data.texturePlane = texturePlane(kTextures[textureIndex]);
    if (ed.data.texturePlane.width() == 0) {
        state.SkipWithError("the texture is not in the library archive");
        return;
    }
    ed.data.recoloredTexture = ed.data.texturePlane;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!coverLikeMainWindow(ed, s_palvorineOpt()).committed) {
            state.SkipWithError(ed.job.errorText.toStdString().c_str());
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        ed.data.undo();
        state.ResumeTiming();
    }
    if (state.iterations() == 0)
        return;
    seconds /= double(state.iterations());
    secondsByThreads()[{textureIndex, threads}] = seconds;
    state.counters["seconds"] = seconds;
    if (threads == 2 || threads == 8)
        state.counters["goal_s"] = threads == 8 ? 1.2 : 3.0;
    const auto two = secondsByThreads().find({textureIndex, 2});
    if (threads != 2 && two != secondsByThreads().end())
        state.counters["speedup_vs_2"] = two->second / seconds;
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kA * kB * 3.14159265));
}

void BM_ReadPhoto(benchmark::State& state)
{
    const DataStorage::PixelPlane plane = planeOf(scene().photo, srgbProfile());
    static const DataStorage::Channel bgr[] = {DataStorage::Blue, DataStorage::Green, DataStorage::Red,
                                               DataStorage::ChannelListEnd};
    const DataStorage::PixelFormat format(bgr, DataStorage::TypeU8);
    std::vector<unsigned char> bytes(std::size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        DataStorage::getData(plane, RectT<int>(0, 0, kWidth, kHeight), bytes.data(), unsigned(kWidth) * 3u, format);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "read_photo";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_ReadPhoto)->Unit(benchmark::kMillisecond);
    for (int t = 0; t < int(std::size(kTextures)); ++t)
        benchmark::RegisterBenchmark((kGroup + "cover_2mp_ellipse/" + kTextures[t].name).c_str(), BM_Cover, t)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(2)
            ->Arg(4)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    return true;
}();

} // namespace
