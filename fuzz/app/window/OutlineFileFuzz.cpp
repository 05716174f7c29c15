// The selection-outline reader over hostile files: every input must end in coverage or one of
// the reader's two refusals, without a crash, a hang or an allocation beyond what the file and
// the pixel limit allow.
//   fuzz/app/window/make_outline_corpus.py <corpus folder>
//   build-fuzz/fuzz/app/window/OutlineFileFuzz -max_total_time=300 -rss_limit_mb=2048 <corpus folder>
//
// The limit is lower than the product's: one input should not spend the fuzzer's memory budget.
#include "app/window/OutlineFile.h"

#include "datastorage/channel/DataChannel.h"

#include <QBuffer>
#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr quint64 kFuzzPixels = quint64(1) << 22;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Nurvo::DataStorage::DataChannel coverage;
    const Nurvo::OutlineFile::ReadResult result = Nurvo::OutlineFile::read(&device, coverage, kFuzzPixels);
    if (result == Nurvo::OutlineFile::ReadResult::Ok) {
        // Coverage is one byte per pixel of a size the limit allowed.
        if (coverage.type() != Nurvo::DataStorage::TypeU8 || coverage.width() < 1 || coverage.height() < 1 ||
            quint64(coverage.width()) * quint64(coverage.height()) > kFuzzPixels)
            std::abort();
    } else if (coverage.width() != 0 || coverage.height() != 0) {
        std::abort(); // a refusal leaves the caller's channel alone
    }
    return 0;
}
