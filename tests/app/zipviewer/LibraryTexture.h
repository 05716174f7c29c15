#pragma once

// The committed texture library as the tests beside this file read it.
#include "app/zipviewer/cArchive.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"

#include <QImage>
#include <QString>

#include <string>

namespace Nurvo::Test::LibraryTexture {

inline const QString kLibrary = QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip");

// The texture plane the window holds after the user picked `entry` in the library browser:
// the browser's full-size image (the list model's reader) made a plane as the window takes a
// new texture. Empty when the archive lacks it.
inline DataStorage::PixelPlane libraryTexture(const std::string& entry)
{
    ZipViewer::cArchive archive;
    DataStorage::PixelPlane plane;
    if (!archive.open(kLibrary) || !archive.readDir())
        return plane;
    for (const auto& items : archive.folders)
        for (const auto& item : items) {
            QString name;
            QImage image;
            if (!archive.list_model->loadFName(long(item.offset), name) || name.toStdString() != entry)
                continue;
            if (archive.list_model->loadItem(long(item.offset), item.type, false, &image, nullptr))
                DataStorage::QImage2DataStorage(plane, image, false, !image.hasAlphaChannel());
            return plane;
        }
    return plane;
}

} // namespace Nurvo::Test::LibraryTexture
