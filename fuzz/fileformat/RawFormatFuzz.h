#pragma once

// The body of the RAW readers' fuzz targets, through the format manager: detection, the summary,
// the metadata, preview and linear-data reads, and the full load of the format with the given
// extension. Nothing may crash, hang or allocate beyond what the file and the reader's pixel
// limit allow. Images above kFuzzPixels are only summarised.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>

namespace RawFuzz {

constexpr qint64 kFuzzPixels = qint64(1) << 20;

inline void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Target
{
    const Nurvo::Document::FileFormat::FileFormatManager* manager = nullptr;
    const Nurvo::Document::FileFormat::FileFormatBase* format = nullptr;
    QString extension;
};

inline Target start(const char* extension)
{
    qInstallMessageHandler(Quiet);
    Target t;
    t.manager = new Nurvo::Document::FileFormat::FileFormatManager;
    t.extension = QString::fromLatin1(extension);
    for (const Nurvo::Document::FileFormat::FileFormatBase* f : t.manager->Formats())
        if (QByteArray(f->DefaultExtension()) == extension)
            t.format = f;
    return t;
}

inline int run(const Target& t, const uint8_t* data, size_t size)
{
    using namespace Nurvo;
    using namespace Nurvo::Document::FileFormat;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    if (!t.format || !t.format->CanLoadFile(&device))
        return 0;
    ImageInfoStruct info;
    const bool summarised = t.format->GetImageInfo(&device, info);
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    t.format->LoadMetaInfo(&device, meta);
    t.format->GetThumbnailSizes(&device);
    QImage small;
    t.manager->LoadThumbnail(&device, t.extension, small, 1 + unsigned(size % 300), nullptr);
    if (!summarised || qint64(info.width) * qint64(info.height) > kFuzzPixels || info.width <= 0 || info.height <= 0)
        return 0;
    DataStorage::PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    t.format->LoadRawData(&device, raw, profile, meta, nullptr);
    DataStorage::PixelPlane plane;
    QImage thumbnail;
    t.manager->LoadPlane(&device, t.extension, plane, meta, (size & 1) ? &thumbnail : nullptr, nullptr);
    return 0;
}

} // namespace RawFuzz
