/*
 * Asks the user for files to open, or a test hook in place of the user. exec() runs the dialog
 * with filters built from the manager's formats and stores the names, which are read afterwards
 * through selectedFiles().
 */
#include "fileformat/dialogs/LoadFileDialog.h"

#include "fileformat/FileFormatBase.h"
#include "fileformat/FileFormatManager.h"

#include <QFileDialog>

namespace Nurvo::Document::FileFormat {

namespace {
LoadFileDialog::TestHook& testHook()
{
    static LoadFileDialog::TestHook hook;
    return hook;
}
} // namespace

void LoadFileDialog::setTestHook(TestHook hook)
{
    // An empty hook brings the system dialog back.
    testHook() = std::move(hook);
}

LoadFileDialog::LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& folder, bool single)
    : parent_(parent)
    , manager_(manager)
    , folder_(folder)
    , single_(single)
{
}

QStringList LoadFileDialog::nameFilters() const
{
    QStringList patterns;
    QStringList filters;
    if (manager_) {
        for (const FileFormatManager::CodecInfo& codec : manager_->Codecs())
            patterns << QStringLiteral("*.") + codec.ext;
        for (const FileFormatBase* format : manager_->Formats())
            filters << QString::fromLatin1(format->FilterText());
    }
    // Codecs with the extensions crw and tiff give (*.crw *.tiff); the entry is prepended so that
    // it leads the list.
    filters.prepend(FormatText("All images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                    QLatin1Char(')'));
    return filters;
}

bool LoadFileDialog::exec()
{
    if (testHook()) {
        selected_ = testHook()(*this);
    } else {
        QFileDialog dialog(parent_, QString(), folder_);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(single_ ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
        dialog.setNameFilters(nameFilters());
        // A rejected dialog stores an empty list, so names from an earlier exec() do not remain.
        selected_ = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }
    // A hook can return several names even in single mode; the first is kept.
    if (single_ && selected_.size() > 1)
        selected_ = selected_.mid(0, 1);
    return !selected_.isEmpty();
}

} // namespace Nurvo::Document::FileFormat
