// The format manager over hostile files: the first byte picks the extension the file is known
// by (a registered one, an unknown one or none), the rest is the file. Every format is tried
// through the manager's fall-through, by name and from a device, with the summary, thumbnail
// and size queries, and a loaded plane is written back through the manager. Nothing may
// crash, hang or allocate beyond the readers' limits.
//   fuzz/fileformat/make_manager_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatManagerFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Images above kFuzzPixels are only summarised, as in the format targets.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <unistd.h>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 20;

const char* const kExtensions[] = {"jpg", "JPEG", "bmp", "png", "tif", "tiff", "nef", "NRW", "arw", "cr2",
                                   "crw", "dng", "raw", "mos", "xyz", ""};

QString g_path;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    g_path = QDir::tempPath() + QStringLiteral("/manager-fuzz-%1").arg(::getpid());
    QDir().mkpath(g_path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const char* ext = kExtensions[data[0] % std::size(kExtensions)];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QString name = g_path + QStringLiteral("/input") + (*ext ? QStringLiteral(".") + ext : QString());
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }

    const FileFormatManager manager;
    ImageInfoStruct info;
    const bool described = manager.GetImageInfo(name, info);
    manager.GetThumbnailSizes(name);
    const bool small = described && info.width > 0 && info.height > 0 &&
        qint64(info.width) * qint64(info.height) <= kFuzzPixels;
    if (small) {
        // A RAW thumbnail may develop the raw data as a load does: it waits for the same cap.
        QImage thumbnail;
        manager.LoadThumbnail(name, thumbnail, 1 + unsigned(data[0]) * 3, nullptr);
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        if (manager.LoadPlane(name, plane, meta, (data[0] & 0x80) ? &thumbnail : nullptr, nullptr)) {
            QByteArray written;
            QBuffer out(&written);
            out.open(QIODevice::WriteOnly);
            if (const auto record = manager.GetNativeSaveOptions(&out, QString::fromLatin1(ext), plane, meta))
                manager.Save(record, nullptr);
        }
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane fromDevice;
        Document::shared_ptr<Document::MetaData> none;
        manager.LoadPlane(&device, QString::fromLatin1(ext), fromDevice, none, nullptr, nullptr);
    }
    QFile::remove(name);
    return 0;
}
