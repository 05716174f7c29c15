#include "app/window/FileErrorBox.h"

#include "services/AppVars.h"

#include <QDir>
#include <QMessageBox>

namespace Nurvo {

void showFileErrorBox(QWidget* parent, const QString& reason, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, AppVars::titleWithVersion(), reason, QMessageBox::Ok, parent);
    box.setInformativeText(QDir::toNativeSeparators(path));
    box.exec();
}

} // namespace Nurvo
