#pragma once

// The body of the RAW readers' fuzz targets, through the format manager: detection, the summary,
// the metadata, preview and linear-data reads, and the full load of the format with the given
// extension. Nothing may crash, hang or allocate beyond what the file and the reader's pixel
// limit allow. Images above kFuzzPixels are only summarised: every RAW target caps the entry
// points that make pixels (thumbnail, raw data, developed load) with WithinCap.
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

// Whether the format's own summary of the file puts its image within kFuzzPixels. A thumbnail
// may develop the raw data as a load does, so it waits for this test like the loads.
inline bool WithinCap(const Nurvo::Document::FileFormat::FileFormatBase& format, QIODevice* device)
{
    Nurvo::Document::FileFormat::ImageInfoStruct info;
    return format.GetImageInfo(device, info) && info.width > 0 && info.height > 0
           && qint64(info.width) * qint64(info.height) <= kFuzzPixels;
}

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
    const bool small = WithinCap(*t.format, &device);
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    t.format->LoadMetaInfo(&device, meta);
    t.format->GetThumbnailSizes(&device);
    if (!small)
        return 0;
    QImage preview;
    t.manager->LoadThumbnail(&device, t.extension, preview, 1 + unsigned(size % 300), nullptr);
    DataStorage::PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    t.format->LoadRawData(&device, raw, profile, meta, nullptr);
    DataStorage::PixelPlane plane;
    QImage thumbnail;
    t.manager->LoadPlane(&device, t.extension, plane, meta, (size & 1) ? &thumbnail : nullptr, nullptr);
    return 0;
}

} // namespace RawFuzz
