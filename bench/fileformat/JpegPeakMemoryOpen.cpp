// Started by bench_fileformat_jpeg_peak_memory with a JPEG file and "preview" or "plain": loads
// the file once through the format manager by name, with the preview the editor asks for or
// without one, and prints the process's peak resident memory (VmHWM, KiB) before and after the
// load and the load's milliseconds, as "before after ms". Exits with 1 when the load fails.
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstring>

namespace {

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const bool withPreview = std::strcmp(argv[2], "preview") == 0;
    using namespace Nurvo;
    Document::FileFormat::FileFormatManager manager;
    manager.Init(false, false, false, true, false);
    manager.SetSilentMode(true);
    DataStorage::PixelPlane plane;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    QImage preview;
    const long before = peakKiB();
    QElapsedTimer clock;
    clock.start();
    if (!manager.LoadPlane(QFile::decodeName(argv[1]), plane, meta, withPreview ? &preview : nullptr, nullptr))
        return 1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (withPreview && preview.isNull())
        return 1;
    std::printf("%ld %ld %.3f\n", before, peakKiB(), ms);
    return 0;
}
