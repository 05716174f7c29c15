// Loading a 6000 × 4000 DNG of 16-bit Bayer samples in 256 × 256 lossless-JPEG tiles, written
// by the RAW test kit, through the format manager (decoding and the whole development to 16-bit
// sRGB), against the raw image's read alone in the same run. Run on two cores (taskset -c 0,1).
// The peak resident memory is printed beside it.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "RawSceneBench.h"

#include "../../tests/fileformat/raw/DngFormatTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <benchmark/benchmark.h>



using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const std::string kGroup = "dng_load/";

// Patches under a soft light with fine texture.
const QByteArray& dngBytes()
{
    static const QByteArray bytes = [] {
        RawKit::Shot s;
        s.scene = RawKit::blankScene(1, 1);
        RawKit::DngFile f = RawKit::dngOf(s);
        RawKit::DngRaster& raw = f.raw;
        raw.width = kWidth;
        raw.height = kHeight;
        raw.bits = 16;
        raw.coding = RawKit::DngCoding::LosslessJpeg;
        raw.tileWidth = raw.tileLength = 256;
        raw.samples.resize(std::size_t(kWidth) * std::size_t(kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                raw.samples[std::size_t(y) * std::size_t(kWidth) + std::size_t(x)] =
                    double(2048 + Nurvo::Bench::rawSceneSample(x, y, kWidth + kHeight, 50000));
            }
        for (RawKit::DngTag& t : raw.tags)
            if (t.tag == 50714)
                t = RawKit::longsTag(50714, {2048});
            else if (t.tag == 50717)
                t = RawKit::longsTag(50717, {65535});
        f.tags.push_back(RawKit::rationalsTag(50728, {0.8, 1.0, 0.7}));
        return f.write();
    }();
    return bytes;
}

// The raw image's read alone: the tags, then every tile decoded into the mosaic plane.
void BM_ReadRawImage(benchmark::State& state)
{
    QByteArray bytes = dngBytes();
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        DngFileStruct dng(&device);
        if (!dng.ReadMetaData(PContainerNode())) {
            state.SkipWithError("the kit file has no raw image");
            break;
        }
        dng.SetCodec();
        DataStorage::PixelPlane plane;
        dng.ReadImage(plane, nullptr);
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
}

void BM_ManagerLoad(benchmark::State& state)
{
    Nurvo::Bench::runManagerLoad(state, dngBytes(), "dng");
    Nurvo::Bench::setPeakMemory(state);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "read_raw_image");
    Nurvo::Bench::registerIn(kGroup, "read_raw_image", BM_ReadRawImage);
    Nurvo::Bench::registerIn(kGroup, "manager_load", BM_ManagerLoad);
    return true;
}();

} // namespace
