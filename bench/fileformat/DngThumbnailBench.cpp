// The thumbnail of a 6000 × 4000 DNG of 16-bit Bayer samples without embedded previews, written
// by the RAW test kit: the reduced raw read developed, through the format manager, against the
// full load of the same file (decoding, demosaicing and the whole development to 16-bit sRGB)
// in the same run. Run on two cores (taskset -c 0,1); the goal is a ratio of 0.3 at most.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "RawSceneBench.h"

#include "../../tests/fileformat/raw/kit/DngWriter.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>


using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const std::string kGroup = "dng_thumbnail/";

// Patches under a soft light with fine texture, in 256-row strips.
const QByteArray& dngBytes()
{
    static const QByteArray bytes = [] {
        RawKit::DngFile f;
        f.raw.width = kWidth;
        f.raw.height = kHeight;
        f.raw.rowsPerStrip = 256;
        f.raw.samples.resize(std::size_t(kWidth) * std::size_t(kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                f.raw.samples[std::size_t(y) * std::size_t(kWidth) + std::size_t(x)] =
                    double(1024 + Nurvo::Bench::rawSceneSample(x, y, kWidth + kHeight, 50000));
            }
        f.raw.tags = RawKit::cfaTagsOf(RawKit::Layout::BayerRGGB);
        f.raw.tags.push_back(RawKit::longsTag(50714, {1024}));
        f.tags = {RawKit::sRationalsTag(50721, {0.85, -0.25, -0.08, -0.45, 1.3, 0.12, -0.1, 0.2, 0.6}),
                  RawKit::rationalsTag(50728, {0.5, 1, 0.7})};
        return f.write();
    }();
    return bytes;
}

void BM_FullLoad(benchmark::State& state)
{
    Nurvo::Bench::runManagerLoad(state, dngBytes(), "dng");
}

void BM_Thumbnail(benchmark::State& state)
{
    QByteArray bytes = dngBytes();
    FileFormatManager manager;
    manager.SetSilentMode(true);
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QImage image;
        if (!manager.LoadThumbnail(&device, "dng", image, 256, nullptr))
            state.SkipWithError(manager.LastError().toStdString().c_str());
        benchmark::DoNotOptimize(image.constBits());
    }
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "full_load");
    Nurvo::Bench::registerIn(kGroup, "full_load", BM_FullLoad);
    Nurvo::Bench::registerIn(kGroup, "thumbnail", BM_Thumbnail);
    return true;
}();

} // namespace
