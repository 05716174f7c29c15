#pragma once

#include "document/model/BaseScriptablePtr.h"

#include <QDialog>
#include <QString>

namespace Nurvo {
namespace DataStorage {
class DataPyramid;
}
namespace Document {
class MetaData;
}

namespace Publish {

// The dialog that sends one image to a web service. The caller hands it the image and its
// metadata before running it; the pyramid is kept by address and must outlive the dialog's run.
class PublishDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PublishDialog(QWidget* parent);
    ~PublishDialog() override;

    // Also chooses the upload's format and takes its base name from the source file's name.
    void SetDataSource(Document::shared_ptr<Document::MetaData> metaData, const DataStorage::DataPyramid& pyramid);

protected:
    Document::shared_ptr<Document::MetaData> metaData;
    const DataStorage::DataPyramid* sourcePyramid = nullptr;
    // "jpeg", or "png" for an image with transparency.
    QString imageFormat;
    // The source file's name without its extension; empty when unknown.
    QString baseName;
};

// A new dialog for the named service, or null when no service has that name.
PublishDialog* MakePublishDialog(const QString& service, QWidget* parent);

} // namespace Publish
} // namespace Nurvo
