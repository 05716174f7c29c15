#pragma once

#include "fileformat/dialog/FileIconProvider.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>
#include <QUrl>

class QAbstractItemView;
class QAction;
class QCompleter;
class QToolButton;
class Ui_NurvoFileDialogClass;

namespace Nurvo::Document::FileFormat {

class HeaderWidget;
class NurvoFileSystemModel;

// The editor's own open and save dialog: one file-system model shown as a list, a detail
// table and a grid of thumbnails that share one selection, with a side bar of places that
// follows volumes being mounted, a look-in combo of parent and recent folders, and back,
// forward and parent navigation. The model, the completer and the form belong to the dialog.
class NurvoFileDialog : public QDialog
{
    Q_OBJECT

public:
    enum ViewMode { Detail = 0, List = 1, Thumbnails = 2 }; // stored in the saved state

    enum Option {
        DontResolveSymlinks = 0x2,
        DontConfirmOverwrite = 0x4,
        ReadOnly = 0x20,
        HideNameFilterDetails = 0x40,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // File mode 4, folders only: Qt 5 deprecates the name, the dialog keeps the mode.
    static constexpr QFileDialog::FileMode DirectoryOnly = QFileDialog::FileMode(4);

    // The caption and the folder are not used: callers configure the dialog before each run.
    NurvoFileDialog(QWidget* parent, const QString& caption = QString(), const QString& directory = QString());
    ~NurvoFileDialog() override;

    void setAcceptMode(QFileDialog::AcceptMode mode);
    QFileDialog::AcceptMode acceptMode() const { return acceptMode_; }
    void setFileMode(QFileDialog::FileMode mode);
    QFileDialog::FileMode fileMode() const { return fileMode_; }
    void setConfirmOverwrite(bool enabled);
    void setOptions(Options flags);
    Options options() const { return options_; }
    void setViewMode(ViewMode mode);

    void setDefaultSuffix(const QString& suffix);
    void setNameFilters(const QStringList& filters);
    void selectFile(const QString& name);
    QStringList selectedFiles() const;

    void setDirectory(const QString& directory);
    QDir directory() const;
    // The look-in combo's recent folders, with the folder on view appended when missing.
    QStringList history() const;
    // Keys of the three views; true when the dialog used the key.
    bool itemViewKeyboardEvent(QKeyEvent* event);
    // "$NAME" becomes the value of the environment variable NAME (all of the text after the
    // "$" is the name); any other text comes back unchanged. Never runs a shell.
    static QString getEnvironmentVariable(const QString& string);
    // The folder last given to setDirectory by any dialog of the process.
    static QString lastVisitedDirectory();
    // What the dialog says of a typed name that names no file; `fileName` without its folder.
    static QString fileNotFoundText(const QString& fileName);

    QByteArray saveState() const;
    bool restoreState(const QByteArray& state);

    NurvoFileSystemModel* fileSystemModel() const { return model; }
    QCompleter* pathCompleter() const { return completer; }
    // The view of the current page; null without a form.
    QAbstractItemView* currentView() const;
    HeaderWidget* header() const;
    int ThumbnailSize() const;
    QToolButton* buttonOptions() const;
    // Thumbnails and icons of the model; the open and save runs switch its jobs.
    FileIconProvider& fileIconProvider() { return iconProvider; }

    // The back and forward list (native separators) and the index of the folder on view.
    const QStringList& navigationHistory() const { return currentHistory; }
    int navigationLocation() const { return currentHistoryLocation; }

public slots:
    void accept() override;
    void OnAttention(int lostFeatures);
    void SaveExtendedLog(const QString& text);

signals:
    void fileSelected(const QString& file);
    void filesSelected(const QStringList& files);
    void filterSelected(const QString& filter);
    void directoryEntered(const QString& directory);
    void currentChanged(const QString& path);
    void pathChanged(const QString& newPath);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void _q_goHome();
    void _q_pathChanged(const QString& newPath);
    void _q_navigateBackward();
    void _q_navigateForward();
    void _q_navigateToParent();
    void _q_goToUrl(const QUrl& url);
    void _q_enterDirectory(const QModelIndex& index);
    void _q_goToDirectory(const QString& path);
    void OnVolumeMounted(const QString& path);
    void OnVolumeUnmounted();

    void _q_updateOkButton();
    void _q_currentChanged(const QModelIndex& index);
    void _q_useNameFilter(int index);
    void _q_selectionChanged();
    void _q_autoCompleteFileName(const QString& text);
    void _q_fileRenamed(const QString& path, const QString& oldName, const QString& newName);

    void _q_createDirectory();
    void _q_renameCurrent();
    void _q_deleteCurrent();
    void _q_showHidden();
    void _q_showContextMenu(const QPoint& position);
    void _q_showHeader(QAction* action);
    void _q_sort(QAction* action);
    void _q_sortOrder(QAction* action);
    void _q_OnSortIndicatorChanged(int column, Qt::SortOrder order);

    void _q_showListView();
    void _q_showDetailsView();
    void _q_showThumbView();
    void _q_rowsInserted(const QModelIndex& parent);

private:
    void createWidgets();
    void createMenuActions();
    void createToolButtons();
    // The saved state in the store shared by all runs: applied on construction (true when
    // all of it was), written on destruction.
    bool restoreStoredState();
    void writeStoredState() const;
    // The names typed in the file-name field, made absolute, with the default suffix.
    QStringList typedFiles() const;
    QStringList addDefaultSuffixToFiles(const QStringList& names) const;
    // The longest file name, in bytes, that the folder's file system takes; -1 when unknown.
    static int maxNameLength(const QString& path);
    // The notice row beside the buttons: why Save is off for a name too long for its disk, else
    // what the chosen format loses, else nothing.
    void showNotice();

    NurvoFileSystemModel* model = nullptr;
    QCompleter* completer = nullptr;
    QFileDialog::AcceptMode acceptMode_ = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode_ = QFileDialog::AnyFile;
    QStringList nameFilters;
    QString defaultSuffix;
    QStringList currentHistory;
    int currentHistoryLocation = -1;
    QAction* showHiddenAction = nullptr;
    QAction* renameAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* newFolderAction = nullptr;
    Options options_;
    QPoint lastPosition;
    QMenu sortMenu;
    bool saveExtendedLog = false;
    int lostFeatures_ = 0;     // as OnAttention last gave them
    bool nameTooLong_ = false; // the typed name is longer than its folder's file system takes
    Ui_NurvoFileDialogClass* ui = nullptr;
    // Last, so that it goes before the other members: a thumbnail job still running calls
    // SaveExtendedLog. The destructor stops its worker first anyway.
    FileIconProvider iconProvider{this};
};

// The descriptions of name filters, one entry per filter: empty where a filter has no
// parenthesised list of wildcards.
QStringList qt_strip_filters(const QStringList& filters);

} // namespace Nurvo::Document::FileFormat

// Outside the namespace, as Qt asks: inside, it hides the other flags' operators from code in the
// namespace that comes after it.
Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::Document::FileFormat::NurvoFileDialog::Options)
