// The dialog's side of the upload encoding: the image and its format, the preview, and the
// encoding thread's start and end.
#include "publish/PublishDialog.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "document/model/MetaData.h"
#include "publish/UploadImage.h"
#include "publish/UploadSizing.h"

namespace Nurvo::Publish {

void PublishDialog::SetDataSource(Document::shared_ptr<Document::MetaData> meta, const DataStorage::DataPyramid& pyramid)
{
    sourcePyramid = &pyramid;
    metaData = meta;
    if (const std::optional<QString> name = UploadBaseName(OriginalFileName(metaData)))
        baseName = *name;
    imageFormat = UploadImageFormat(pyramid);
}

} // namespace Nurvo::Publish
