/*
 * Asks the user for files to open, through the system's dialog, the application's shared dialog or
 * a test hook. The constructor decides which dialog to use, works out the start folder and builds
 * the filters from the manager's formats; exec then runs the choice and leaves absolute paths in
 * files. The shared dialog is held by a weak reference, so it lives only as long as somebody uses
 * it and may come back with settings from an earlier use.
 */
#include "fileformat/requests/LoadFileDialog.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "gui/dialogs/WindowHelpers.h"
#include "services/app/AppVars.h"
#include "services/app/Locations.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QToolButton>

namespace Nurvo::Document::FileFormat {

namespace {

// A local static is built on first use, so the hook can be set whatever the start-up order of
// other globals.
LoadFileDialog::TestHook& testHook()
{
    static LoadFileDialog::TestHook hook;
    return hook;
}

// Never keeps the dialog alive by itself.
std::weak_ptr<NurvoFileDialog>& sharedFileDialog()
{
    static std::weak_ptr<NurvoFileDialog> shared;
    return shared;
}

// The patterns between the first "(" and the first ")" of a filter text.
QString patternsOf(const QString& filter)
{
    const int open = filter.indexOf(QLatin1Char('('));
    const int close = filter.indexOf(QLatin1Char(')'));
    // "Samsung raw format(*.srw)" gives "*.srw". Without a closing bracket the length is -1, which
    // takes the rest of the text.
    return filter.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

void appendPatterns(QString& to, const QString& patterns)
{
    if (!to.isEmpty())
        to += QLatin1Char(' ');
    to += patterns;
}

} // namespace

std::shared_ptr<NurvoFileDialog> GetFileDialog(QWidget* parent, SaveFileDialog*)
{
    // While a dialog lives, it is returned as it is and the parent passed here has no effect.
    if (std::shared_ptr<NurvoFileDialog> living = sharedFileDialog().lock())
        return living;
    std::shared_ptr<NurvoFileDialog> made(new NurvoFileDialog(parent, QString(), QString()));
    // Only the returned pointer owns the dialog; when the last holder lets go, the next call makes
    // a new one.
    sharedFileDialog() = made;
    return made;
}

bool useSystemFileDialog()
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(), QString());
    // Without a stored setting the application's own dialog is used.
    return store.value(QStringLiteral("SystemFileDialog"), false).toBool();
}

void LoadFileDialog::setTestHook(TestHook hook)
{
    // An empty hook switches back to the real dialogs.
    testHook() = std::move(hook);
}

QStringList LoadFileDialog::BuildFilters(const std::vector<FileFormatBase*>& formats)
{
    QStringList formatFilters;
    QString all;
    QString raw;
    for (const FileFormatBase* format : formats) {
        const QString text = QString::fromLatin1(format->FilterText());
        // patternsOf relies on an opening bracket, so a text without one is left out of every
        // entry.
        if (!text.contains(QLatin1Char('(')))
            continue;
        formatFilters << text;
        const QString patterns = patternsOf(text);
        appendPatterns(all, patterns);
        // A format that cannot save counts as raw. FileFormatSRW has empty capabilities, so its
        // "*.srw" goes into both joint entries.
        if (!(format->BaseCaps() & CapSave))
            appendPatterns(raw, patterns);
    }

    QStringList filters;
    // With a single format this entry would only repeat that format's own filter.
    if (formats.size() > 1)
        filters << FormatText("Image types") + QStringLiteral(" (") + all + QLatin1Char(')');
    if (!raw.isEmpty())
        filters << FormatText("RAW Images") + QStringLiteral(" (") + raw + QLatin1Char(')');
    return filters << formatFilters << QStringLiteral("All files (*)");
}

LoadFileDialog::LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& startPath,
                               bool singleFile)
    : useSystemDialog(useSystemFileDialog())
    , parentWidget(parent)
    , manager(manager)
    , singleFile(singleFile)
    , requestedPath(startPath)
{
    // With a hook set no dialog is created. The hook must then still be set when exec runs,
    // because the last branch there uses the dialog without a test.
    if (!useSystemDialog && !testHook()) {
        dialog = GetFileDialog(parent, nullptr);
        GUI::fixWindowIcon(dialog.get());
    }

    // The folder that holds the named item; the system dialog preselects the item itself.
    const QFileInfo info(startPath);
    // Only the folder has to exist; the named file may be missing. An empty path or a missing
    // folder falls back to the user's documents.
    if (startPath.isEmpty() || !QFileInfo(info.absolutePath()).isDir()) {
        this->startPath = Locations::userDocumentsFolder();
    } else if (dialog) {
        // The shared dialog takes folder and name separately, and exec passes them to setDirectory
        // and selectFile.
        this->startPath = info.absolutePath();
        preselectName = info.fileName();
    } else {
        this->startPath = info.absoluteFilePath();
    }

    // Without a manager the list holds just "All files (*)".
    filterList = BuildFilters(manager ? manager->Formats() : std::vector<FileFormatBase*>());
    // The same entries: no empty one leads the string when there is no "Image types" entry.
    filterString = filterList.join(QStringLiteral(";;"));
    if (dialog)
        connect(dialog.get(), SIGNAL(finished(int)), this, SLOT(OnFinished(int)));
}

LoadFileDialog::~LoadFileDialog() = default;

void LoadFileDialog::OnFinished(int)
{
    // The connection is made only when the dialog exists, so the pointer is set whenever the
    // signal arrives.
    dialog->fileIconProvider().SetEnableJobContext(false);
}

bool LoadFileDialog::exec()
{
    // The hook is tested first, so that a test never opens a window, whatever the stored setting
    // says.
    if (testHook()) {
        files = testHook()(*this);
    } else if (useSystemDialog && !singleFile) {
        files = QFileDialog::getOpenFileNames(parentWidget, FormatText("Select one or more files to open"), startPath,
                                              filterString, nullptr, QFileDialog::Options());
    } else if (useSystemDialog) {
        // No sheet option: window sheets exist only on macOS, and Qt 5 ignores the flag.
        const QString name = QFileDialog::getOpenFileName(parentWidget, FormatText("Select file to open"), startPath,
                                                          filterString, nullptr, QFileDialog::Options());
        // A cancelled dialog returns an empty name; it must not become a list with one empty
        // entry, or the method would report success.
        files = name.isEmpty() ? QStringList() : QStringList(name);
    } else {
        // The dialog may have served another request before, so the mode, button, folder, filters
        // and selection are set anew on each run.
        dialog->OnAttention(0);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->buttonOptions()->hide();
        dialog->buttonOptions()->setText(FormatText("Show Options"));
        dialog->setDirectory(startPath);
        dialog->setNameFilters(filterList);
        dialog->selectFile(preselectName);
        dialog->setFileMode(singleFile ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
        // Cancelling returns at once and leaves files as it was.
        if (dialog->exec() != QDialog::Accepted)
            return false;
        files = dialog->selectedFiles();
    }
    // One file asked, one file given, whatever the dialog let through.
    if (singleFile && !files.isEmpty()) {
        // An empty first name counts as no choice. It has to be dropped before the loop below,
        // which would turn names into absolute paths.
        if (files.first().isEmpty())
            files.clear();
        else
            files = files.mid(0, 1);
    }
    for (QString& name : files)
        name = QFileInfo(name).absoluteFilePath();
    return !files.isEmpty();
}

} // namespace Nurvo::Document::FileFormat
