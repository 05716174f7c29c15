#include "publish/PublishDialog.h"

#include "document/model/MetaData.h"

namespace Nurvo::Publish {

PublishDialog::PublishDialog(QWidget* parent) : QDialog(parent) {}

PublishDialog::~PublishDialog() = default;

} // namespace Nurvo::Publish
