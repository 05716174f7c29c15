#include "publish/PublishDialog.h"

#include "document/model/MetaData.h"

namespace Nurvo::Publish {

PublishDialog::PublishDialog(QWidget* parent) : QDialog(parent) {}

PublishDialog::~PublishDialog() = default;

void PublishDialog::SetDataSource(Document::shared_ptr<Document::MetaData> meta, const DataStorage::DataPyramid& pyramid)
{
    metaData = meta;
    sourcePyramid = &pyramid;
}

} // namespace Nurvo::Publish
