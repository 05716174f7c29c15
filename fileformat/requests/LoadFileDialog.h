#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace Nurvo::Document::FileFormat {

class FileFormatBase;
class FileFormatManager;
class NurvoFileDialog;
class SaveFileDialog;

// The own dialog shared by the open and save requests: the living one, else a new one. It
// lives only while some request object holds it, so each request normally gets a fresh dialog
// that reads its saved state. `asking` is the save request that asks (null when opening); like
// `parent`, it does not change a dialog that already exists.
std::shared_ptr<NurvoFileDialog> GetFileDialog(QWidget* parent, SaveFileDialog* asking);

// The organisation-wide "SystemFileDialog": true chooses the system's dialogs over the own.
bool useSystemFileDialog();

// One open request of the format manager: the file names, chosen in the system's file dialog
// or in the own dialog (as the organisation-wide "SystemFileDialog" says), over filters made
// of the manager's formats. The requester deletes it; exec may run several times.
class LoadFileDialog : public QObject
{
    Q_OBJECT

public:
    // Answers every open request instead of a user while set, and no dialog is made: the
    // chosen names, or an empty list to cancel. For tests of the requests.
    using TestHook = std::function<QStringList(const LoadFileDialog&)>;
    static void setTestHook(TestHook hook);

    // `startPath` names the folder to open, or a file or folder in it that is preselected.
    LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& startPath, bool singleFile);
    ~LoadFileDialog() override;

    // True when at least one file was chosen; the absolute names are in selectedFiles().
    bool exec();
    const QStringList& selectedFiles() const { return files; }

    // The start path as the requester gave it.
    const QString& folder() const { return requestedPath; }
    bool single() const { return singleFile; }
    QStringList nameFilters() const { return filterList; }

    // What the dialog is opened with: the folder (with the system dialog possibly a file in
    // it), the name preselected in the own dialog, the system dialog's filter string.
    const QString& startFolder() const { return startPath; }
    const QString& preselectedName() const { return preselectName; }
    const QString& systemFilterString() const { return filterString; }
    const std::shared_ptr<NurvoFileDialog>& fileDialog() const { return dialog; }

private slots:
    // Thumbnail work stops once the dialog closes.
    void OnFinished(int result);

private:
    // "Image types" with every pattern (when there is more than one format), "RAW Images" with
    // the patterns of the formats that cannot save (when there are any), every format's own
    // filter in the given order, and "All files (*)". A filter text without "(" is left out.
    static QStringList BuildFilters(const std::vector<FileFormatBase*>& formats);

    QStringList files;
    std::shared_ptr<NurvoFileDialog> dialog;
    bool useSystemDialog;
    QWidget* parentWidget;
    const FileFormatManager* manager;
    QString startPath;
    bool singleFile;
    QString preselectName;
    QString filterString;
    QStringList filterList;
    QString requestedPath;
};

} // namespace Nurvo::Document::FileFormat
