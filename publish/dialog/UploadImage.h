#pragma once

#include "document/model/BaseScriptablePtr.h"

#include <QImage>
#include <QString>

namespace Nurvo {
namespace DataStorage {
class DataPyramid;
}
namespace Document {
class MetaData;
}

namespace Publish {

// The upload's file format: "png" when the full-size image is transparent anywhere (JPEG would
// lose it), else "jpeg".
QString UploadImageFormat(const DataStorage::DataPyramid& pyramid);

// The "OriginalFilename" entry of the first section that holds one, looked for through the
// whole tree; empty without metadata or entry.
QString OriginalFileName(const Document::shared_ptr<Document::MetaData>& metaData);

// The preview of an upload, scaled into a side x side box from a level no more than about four
// times the box; a null image for an empty pyramid.
QImage UploadPreview(const DataStorage::DataPyramid& pyramid, int side);

} // namespace Publish
} // namespace Nurvo
