// Filling every tile texture of a 12-megapixel RGBA 8-bit level through the texture grid,
// directly and through a colour conversion, against plain glTexSubImage2D uploads of the same
// pixels into 128 x 128 textures in the same run. Run on an X server with OpenGL, as the
// display tests are (xvfb-run with LIBGL_ALWAYS_SOFTWARE=1).
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/gl/GPUWidget.h"
#include "gpu/gl/OGLContext.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/TextureSourceCache.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;

namespace {

const SizeT<int> kLevel(4000, 3000);
// Rounding up keeps the partly filled edge tiles: (4000 + 127) / 128 gives 32 columns and (3000 +
// 127) / 128 gives 24 rows, 768 tiles in all.
const RectT<int> kTiles(0, 0, (kLevel.width + 127) / 128, (kLevel.height + 127) / 128);
const std::string kGroup = "TextureUpload/";

class BenchWidget : public GPUWidget
{
public:
    // Init runs only while the state is still 0, so repeated calls reuse the first result. Only a
    // positive state lets the widget draw.
    bool DoTestDrawCaps() override
    {
        GPUCaps* caps = getGPUCaps();
        if (caps->InitState() == 0)
            caps->Init(ExtensionFlags(OGL::eExtensions(0x2018681u)));
        return caps->InitState() > 0;
    }
};

// One application and one shown widget for the process, its context current; never destroyed.
BenchWidget* Widget()
{
    static BenchWidget* widget = [] {
        // QApplication keeps references to argc and argv, so both must live as long as the
        // application does.
        static int argc = 1;
        static char name[] = "bench_gpu_texture_upload";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("LP_NUM_THREADS=%s\n", threads ? threads : "(unset)");
        auto* w = new BenchWidget;
        w->resize(256, 256);
        w->show();
        // The context appears only while events are processed after show(), hence up to 50 rounds
        // of at most 20 ms each instead of a single check.
        for (int i = 0; i < 50 && !w->Context(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The context stays current from here on, because the benchmarks issue their GL calls
        // without making it current themselves.
        if (w->Context())
            w->MakeCurrentGPU();
        return w;
    }();
    // A widget that got no context is still kept, but callers receive null and skip their
    // benchmark.
    return widget->Context() ? widget : nullptr;
}

std::vector<unsigned char> LevelPixels()
{
    std::vector<unsigned char> data(size_t(kLevel.width) * kLevel.height * 4);
    // The pattern depends only on the index, so the plain uploads and the grid work on identical
    // bytes. Byte 1, for example, is 2654435761 >> 11 = 1296111, cut to its low 8 bits: 239.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 2654435761u) >> 11);
    return data;
}

std::unique_ptr<DataPyramid> MakePyramid(const SmartPtr<CMM::cProfile>& profile)
{
    auto pyramid = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), kLevel, profile);
    const std::vector<unsigned char> data = LevelPixels();
    setData(*pyramid, RectT<int>(kLevel), data.data(), unsigned(kLevel.width * 4), PixelFormat::qrgbaFormat());
    pyramid->NotifyChanges();
    return pyramid;
}

void BM_TexSubImage(benchmark::State& state)
{
    if (!Widget()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The same pixels, already cut into packed 128 x 128 tiles, into one texture per tile.
    const std::vector<unsigned char> level = LevelPixels();
    const int count = kTiles.width() * kTiles.height();
    // Every tile has the full 128 x 128 size and starts zeroed, so the edge tiles can be uploaded
    // whole, with zeros beyond the image.
    std::vector<std::vector<unsigned char>> tiles(size_t(count), std::vector<unsigned char>(128 * 128 * 4));
    for (int ty = 0; ty < kTiles.height(); ++ty)
        for (int tx = 0; tx < kTiles.width(); ++tx)
            for (int y = 0; y < 128 && ty * 128 + y < kLevel.height; ++y) {
                // The last column starts at 31 * 128 = 3968 and so copies only 32 pixels a row;
                // the loop condition likewise stops the last tile row after 56 lines.
                const int w = std::min(128, kLevel.width - tx * 128);
                std::memcpy(tiles[size_t(ty * kTiles.width() + tx)].data() + size_t(y) * 512,
                            level.data() + (size_t(ty * 128 + y) * kLevel.width + tx * 128) * 4, size_t(w) * 4);
            }
    std::vector<GLuint> names(static_cast<size_t>(count));
    glGenTextures(count, names.data());
    for (GLuint name : names) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        // Storage is allocated here without data, so the timed loop measures only transfers into
        // existing textures.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            glBindTexture(GL_TEXTURE_2D, names[size_t(i)]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 128, 128, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, tiles[size_t(i)].data());
        }
        // GL may queue the uploads and return early; waiting for them keeps their cost inside the
        // iteration.
        glFinish();
    }
    glDeleteTextures(count, names.data());
    // Counts the 12,000,000 pixels of the level, not the 768 * 16384 = 12,582,912 texels sent with
    // the edge padding, so that the rate has the same base as in FillGrid.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kLevel.width * kLevel.height);
}

// Times a complete refill of the grid from a pyramid with the `source` profile for the `monitor`
// profile. `mode` is the cache mode the caller expects to measure.
void FillGrid(benchmark::State& state, const SmartPtr<CMM::cProfile>& source, const SmartPtr<CMM::cProfile>& monitor,
              int mode)
{
    if (!Widget()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const std::unique_ptr<DataPyramid> pyramid = MakePyramid(source);
    const ChannelSet colours{Red, Green, Blue};
    {
        cTextureGrid grid;
        // A different mode would mean timing another path under this benchmark's name, so the run
        // is skipped instead.
        if (!grid.InitCache(pyramid.get(), colours, monitor) || grid.CacheEntry()->Mode() != mode) {
            state.SkipWithError("unexpected source mode");
            return;
        }
        // Incremented before use, so the first iteration passes 2 and no iteration repeats an
        // earlier stamp.
        int stamp = 1;
        for (auto _ : state) {
            // Everything again: the textures and, through a new stamp, the converted tiles.
            grid.MarkFullDirty(++stamp);
            grid.InitCache(pyramid.get(), colours, monitor);
            grid.UpdateTextures(kTiles, 0, PointT<double>(1, 1), tAffineTransform<double>(), FilterNearest,
                                FilterNearest, false);
            glFinish();
        }
        // Runs after the timed loop and before the grid leaves its scope, while the context is
        // still current.
        grid.CleanupGPU();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kLevel.width * kLevel.height);
}

void BM_GridDirect(benchmark::State& state)
{
    // With neither a source nor a monitor profile, the cache is expected in mode 0.
    FillGrid(state, SmartPtr<CMM::cProfile>(), SmartPtr<CMM::cProfile>(), 0);
}

void BM_GridConverted(benchmark::State& state)
{
    // Two different profiles should put the cache in mode 1; if it reports another mode, FillGrid
    // skips the run.
    FillGrid(state, ManagerCMM_Profile()->Get("*sRGB"),
             ManagerCMM_Profile()->Get("/usr/share/color/icc/colord/AdobeRGB1998.icc"), 1);
}

// The initializer runs before main, which is what registers the benchmarks. The reference name
// starts with the group prefix, as the names compared with it do.
const bool kRegistered = [] {
    const std::string reference = kGroup + "TexSubImage";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_TexSubImage)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((kGroup + "GridDirect").c_str(), BM_GridDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((kGroup + "GridConverted").c_str(), BM_GridConverted)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
