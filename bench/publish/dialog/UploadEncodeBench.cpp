// Encoding a 12-megapixel result for an upload limited to 1000 x 1000: the encoding thread,
// which rescales from the half-size pyramid level, and the same work rescaled from the full
// image, against encoding the finished 1000 x 750 plane alone in the same run. The ratios are
// what the rescale costs on top of the encoder, and what starting from the right level saves.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/resample/ImageRescale.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "publish/dialog/SaveThread.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

const std::string kGroup = "upload_jpeg_1000/";
const SizeT<int> kBase(4000, 3000);
const SizeT<int> kTarget(1000, 750);

const PixelPlane& photo()
{
    static const PixelPlane plane = [] {
        const ChannelSet set{Red, Green, Blue};
        PixelPlane p(set, TypeU8, kBase, {});
        const std::vector<unsigned char> bytes = Bench::photoBytes(kBase.width, kBase.height, 3);
        setData(p, {0, 0, kBase.width, kBase.height}, bytes.data(), unsigned(kBase.width * 3), PixelFormat(set, TypeU8));
        return p;
    }();
    return plane;
}

bool encode(const Document::FileFormat::FileFormatManager& manager, const PixelPlane& plane)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    const auto record = manager.GetNativeSaveOptions(&buffer, QStringLiteral("jpeg"), plane, {});
    return record && manager.Save(record, nullptr);
}

PixelPlane rescaled(const PyramidLevel& level)
{
    const PixelPlane source = planeOf(level);
    PixelPlane target(ChannelSet{Red, Green, Blue}, TypeU8, kTarget, {});
    rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
    return target;
}

void BM_EncodeOnly(benchmark::State& state)
{
    Document::FileFormat::FileFormatManager manager;
    const DataPyramid pyramid(photo());
    const PixelPlane plane = rescaled(pyramid.level(1));
    for (auto _ : state) {
        if (!encode(manager, plane))
            state.SkipWithError("encoding failed");
    }
}

// A fresh pyramid per run: a publication derives its half-size level once.
void BM_SaveThread(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto pyramid = std::make_unique<DataPyramid>(photo());
        QByteArray out;
        Publish::SaveThread thread(out, QStringLiteral("jpeg"), *pyramid, {}, {1000, 1000}, 0);
        state.ResumeTiming();
        thread.start();
        thread.wait();
        if (!thread.Succeeded())
            state.SkipWithError(thread.ErrorText().toStdString().c_str());
    }
}

void BM_FromFullSize(benchmark::State& state)
{
    Document::FileFormat::FileFormatManager manager;
    const DataPyramid pyramid(photo());
    for (auto _ : state) {
        if (!encode(manager, rescaled(pyramid.level(0))))
            state.SkipWithError("encoding failed");
    }
}

const bool kRegistered = [] {
    Bench::setReference(kGroup, kGroup + "encode_only");
    Bench::registerIn(kGroup, "encode_only", BM_EncodeOnly);
    Bench::registerIn(kGroup, "save_thread", BM_SaveThread);
    Bench::registerIn(kGroup, "rescaled_from_full_size", BM_FromFullSize);
    return true;
}();

} // namespace
