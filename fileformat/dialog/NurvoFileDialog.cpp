/*
 * Builds a file dialog around one file-system model: side bar, look-in combo, name field with
 * completion, and three interchangeable views of the same folder. The constructor sets up the
 * form, createWidgets wires the parts to the model, and createMenuActions adds the actions. The
 * views share one selection model, so a selection carries over from view to view. Texts are filled
 * in at each showEvent, and `lastPosition` carries the window's place from hideEvent to the next
 * showEvent. The destructor stops the background work before it deletes the form, and the form
 * before the model.
 */
#include "fileformat/dialog/NurvoFileDialog.h"

#include "fileformat/dialog/CompleterModel.h"
#include "fileformat/dialog/MountWatcher.h"
#include "fileformat/dialog/MountedVolumes.h"
#include "fileformat/dialog/NurvoCompleter.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "ui_NurvoFileDialog.h"
#include "services/app/AppVars.h"
#include "services/app/Locations.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>

namespace Nurvo::Document::FileFormat {

namespace {

// A key of the application's settings store; the default without the editor's application.
bool applicationFlag(const char* key, bool fallback)
{
    // The cast gives null when the running application is of another type, which leads to the
    // fallback.
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        return app->settings.value(QLatin1String(key), fallback).toBool();
    return fallback;
}

// Makes `view` use `shared` and deletes the selection model it had, which setSelectionModel would
// leave behind. Both must belong to the same item model, so the view needs its setModel call
// first; a later setModel would install a fresh selection model and end the sharing.
void replaceSelectionModel(QAbstractItemView* view, QItemSelectionModel* shared)
{
    QItemSelectionModel* own = view->selectionModel();
    view->setSelectionModel(shared);
    delete own;
}

} // namespace

NurvoFileDialog::NurvoFileDialog(QWidget* parent, const QString&, const QString&)
    : QDialog(parent), ui(new Ui_NurvoFileDialogClass)
{
    // Comes first, since everything below reaches the widgets through `ui`, whose pointers are set
    // only here.
    ui->setupUi(this);
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    createWidgets();
    createMenuActions();
    saveExtendedLog = applicationFlag("SaveExtendedLog", false);

    // Where the saved state put the dialog; without one, the parent's top-left corner, else
    // the middle of the main screen.
    if (restoreStoredState()) {
        lastPosition = pos();
    } else if (parent) {
        lastPosition = parent->mapToGlobal(QPoint(0, 0));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a 1920 x 1080 area at the origin the centre is (959, 539), so an 800 x 600 dialog
        // goes to (559, 239).
        lastPosition = area.center() - QPoint(width() / 2, height() / 2);
    }
}

NurvoFileDialog::~NurvoFileDialog()
{
    // Runs first, while the form and the model still exist.
    writeStoredState();
    // Both workers stop while the form stands: their waits deliver queued calls and paints,
    // which reach the dialog's slots and the provider; in the members' destructors they would
    // find the form gone. No paint may enable the provider again once it has stopped.
    disconnect(ui->thumbView, nullptr, &iconProvider, nullptr);
    iconProvider.SetEnableJobContext(false);
    iconProvider.StopJobContext();
    model->gatherer().setJobCanceled(true);
    model->gatherer().StopJobContext();
    // The views go with the form's widgets; the model they show must outlive them.
    delete ui;
    // Deleted by hand although the dialog is its parent: children are deleted only after the
    // members are destroyed, so the model would otherwise outlive the `iconProvider` it was given.
    delete model;
}

// Creates the model and then everything that shows or feeds it. The order counts: the views need
// the model before their selection models can be shared, and the shared one must exist before its
// signals are connected.
void NurvoFileDialog::createWidgets()
{
    // Without the provider the model keeps its standard icons; the thumbnail wiring stays.
    const bool disableThumbnails = applicationFlag("DisableThumbnails", false);
    model = new NurvoFileSystemModel(this);
    if (!disableThumbnails)
        model->setIconProvider(&iconProvider);
    model->setNameFilterDisables(true);

    auto* watcher = new MountWatcher(this);
    // Connections in the SIGNAL/SLOT form are matched by text at run time. After renaming a slot
    // or changing its parameters, the strings must be changed too; the compiler does not notice a
    // mismatch.
    connect(watcher, SIGNAL(volumeMounted(QString)), this, SLOT(OnVolumeMounted(QString)));
    connect(watcher, SIGNAL(volumeUnmounted()), this, SLOT(OnVolumeUnmounted()));

    connect(model, SIGNAL(fileRenamed(QString, QString, QString)), this, SLOT(_q_fileRenamed(QString, QString, QString)));
    connect(model, SIGNAL(rootPathChanged(QString)), this, SLOT(_q_pathChanged(QString)));
    // The accept button judges the shown folder, which the views take only after this signal.
    connect(model, SIGNAL(rootPathChanged(QString)), this, SLOT(_q_updateOkButton()), Qt::QueuedConnection);
    connect(model, SIGNAL(rowsInserted(QModelIndex, int, int)), this, SLOT(_q_rowsInserted(QModelIndex)));
    model->setReadOnly(false);

    // Mounted volumes come first in the side bar, followed by the documents, pictures and desktop
    // folders. This is the state at creation; later mounts arrive through the watcher's signals.
    QList<QUrl> places = mountedVolumeUrls();
    places << QUrl::fromLocalFile(Locations::userDocumentsFolder())
           << QUrl::fromLocalFile(Locations::userPicturesFolder())
           << QUrl::fromLocalFile(Locations::userDesktopFolder());
    ui->sidebar->init(model, places);
    connect(ui->sidebar, SIGNAL(goToUrl(QUrl)), this, SLOT(_q_goToUrl(QUrl)));

    connect(ui->buttonBox, SIGNAL(accepted()), this, SLOT(accept()));
    connect(ui->buttonBox, SIGNAL(rejected()), this, SLOT(reject()));

    ui->lookInCombo->init(this);
    connect(ui->lookInCombo, SIGNAL(activated(QString)), this, SLOT(_q_goToDirectory(QString)));
    ui->lookInCombo->setInsertPolicy(QComboBox::NoInsert);
    ui->lookInCombo->setDuplicatesEnabled(false);

    ui->fileNameEdit->init(this);
    ui->fileNameLabel->setBuddy(ui->fileNameEdit);
    auto* completerModel = new CompleterModel(this, model);
    completer = new NurvoCompleter(completerModel, this);
    // The same role that NurvoCompleter::pathFromIndex returns, so the text that is matched is
    // also the text that is put in.
    completer->setCompletionRole(NurvoFileSystemModel::RelativePathRole);
    ui->fileNameEdit->setCompleter(completer);
    connect(ui->fileNameEdit, SIGNAL(textChanged(QString)), this, SLOT(_q_autoCompleteFileName(QString)));
    connect(ui->fileNameEdit, SIGNAL(textChanged(QString)), this, SLOT(_q_updateOkButton()));
    connect(ui->fileNameEdit, SIGNAL(returnPressed()), this, SLOT(accept()));

    ui->fileTypeCombo->setDuplicatesEnabled(false);
    ui->fileTypeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->fileTypeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `activated` reports only choices made by the user; setting the combo's index from code does
    // not reach these two connections.
    connect(ui->fileTypeCombo, SIGNAL(activated(int)), this, SLOT(_q_useNameFilter(int)));
    connect(ui->fileTypeCombo, SIGNAL(activated(QString)), this, SIGNAL(filterSelected(QString)));

    ui->listView->init(this);
    ui->listView->setModel(model);
    connect(ui->listView, SIGNAL(activated(QModelIndex)), this, SLOT(_q_enterDirectory(QModelIndex)));
    connect(ui->listView, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(_q_showContextMenu(QPoint)));
    auto* listDelete = new QShortcut(ui->listView);
    listDelete->setKey(QKeySequence(QStringLiteral("Delete")));
    connect(listDelete, SIGNAL(activated()), this, SLOT(_q_deleteCurrent()));

    ui->treeView->init(this);
    ui->treeView->setModel(model);
    QHeaderView* treeHeader = ui->treeView->header();
    const QFontMetrics metrics(font());
    // Sample texts, one for each of the first five columns, whose width in the dialog's font
    // becomes the column's starting width. The loop bound below must follow the length of this
    // array.
    const char* const widest[] = {"wwwwwwwwwwwwwwwwwwwwwwwwww", "128.88 GB", "mp3Folder", "10/29/81 02:02PM",
                                  "100000 x 100000 x 10000"};
    for (int i = 0; i < 5; ++i)
        treeHeader->resizeSection(i, metrics.horizontalAdvance(QLatin1String(widest[i])));
    treeHeader->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* showHeaderGroup = new QActionGroup(this);
    // Not exclusive, so each column can be switched on and off independently of the others.
    showHeaderGroup->setExclusive(false);
    connect(showHeaderGroup, SIGNAL(triggered(QAction*)), this, SLOT(_q_showHeader(QAction*)));
    // Starts at 1, so column 0 gets no entry and cannot be hidden from this menu. Giving an action
    // the group as its parent also adds it to the group.
    for (int column = 1; column < model->columnCount(QModelIndex()); ++column) {
        auto* action = new QAction(showHeaderGroup);
        action->setCheckable(true);
        action->setChecked(true);
        treeHeader->addAction(action);
    }

    // Taken only after setModel, which creates a new selection model for the view. The tree and
    // the thumbnails drop their own and use this one, so all three views show the same selection
    // and current item.
    QItemSelectionModel* shared = ui->listView->selectionModel();
    replaceSelectionModel(ui->treeView, shared);
    connect(ui->treeView, SIGNAL(activated(QModelIndex)), this, SLOT(_q_enterDirectory(QModelIndex)));
    connect(ui->treeView, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(_q_showContextMenu(QPoint)));
    // A round trip: the tree hands an index to the model, and the model's UpdateIndex makes the
    // tree repaint just that index.
    connect(ui->treeView, SIGNAL(SendIndex(QModelIndex)), model, SLOT(OnGetIndex(QModelIndex)));
    connect(model, SIGNAL(UpdateIndex(QModelIndex)), ui->treeView, SLOT(update(QModelIndex)));
    auto* treeDelete = new QShortcut(ui->treeView);
    treeDelete->setKey(QKeySequence(QStringLiteral("Delete")));
    connect(treeDelete, SIGNAL(activated()), this, SLOT(_q_deleteCurrent()));

    auto* columnGroup = new QActionGroup(this);
    columnGroup->setExclusive(true);
    for (int column = 0; column < model->columnCount(QModelIndex()); ++column) {
        QAction* action = columnGroup->addAction(model->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        // The column number travels in the action's data, so the handler need not depend on the
        // heading, which is translated text.
        action->setData(column);
        sortMenu.addAction(action);
    }
    sortMenu.addSeparator();
    auto* orderGroup = new QActionGroup(this);
    orderGroup->setExclusive(true);
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools; the translation itself
    // happens in the loop.
    const char* const orders[] = {QT_TRANSLATE_NOOP("FileFormat", "Sort Ascending"),
                                  QT_TRANSLATE_NOOP("FileFormat", "Sort Descending")};
    for (int order = 0; order < 2; ++order) {
        QAction* action = orderGroup->addAction(QCoreApplication::translate("FileFormat", orders[order]));
        action->setCheckable(true);
        // 0 and 1 are the values of Qt::AscendingOrder and Qt::DescendingOrder, so the two texts
        // above must stay in this order.
        action->setData(order);
        sortMenu.addAction(action);
    }
    // The button does not take ownership of the menu, which stays a member of the dialog.
    ui->toolButtonSort->setMenu(&sortMenu);
    connect(columnGroup, SIGNAL(triggered(QAction*)), this, SLOT(_q_sort(QAction*)));
    connect(orderGroup, SIGNAL(triggered(QAction*)), this, SLOT(_q_sortOrder(QAction*)));
    connect(treeHeader, SIGNAL(sortIndicatorChanged(int, Qt::SortOrder)), this,
            SLOT(_q_OnSortIndicatorChanged(int, Qt::SortOrder)));

    ui->thumbView->init(this);
    ui->thumbView->setModel(model);
    replaceSelectionModel(ui->thumbView, shared);
    connect(ui->thumbView, SIGNAL(activated(QModelIndex)), this, SLOT(_q_enterDirectory(QModelIndex)));
    connect(ui->thumbView, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(_q_showContextMenu(QPoint)));
    auto* thumbDelete = new QShortcut(ui->thumbView);
    thumbDelete->setKey(QKeySequence(QStringLiteral("Delete")));
    connect(thumbDelete, SIGNAL(activated()), this, SLOT(_q_deleteCurrent()));

    connect(this, SIGNAL(pathChanged(QString)), &iconProvider, SLOT(OnChangePath(QString)), Qt::QueuedConnection);
    // The thumbnail loop: the view sends the files it wants, the provider answers with the path of
    // a thumbnail, the model turns that path into an index, and the view repaints that index.
    connect(ui->thumbView, SIGNAL(SendFileList(QStringList)), &iconProvider, SLOT(OnGetPaths(QStringList)));
    connect(&iconProvider, SIGNAL(UpdateThumbnail(QString)), model, SLOT(OnUpdateThumbnail(QString)));
    connect(model, SIGNAL(UpdateThumbIndex(QModelIndex)), ui->thumbView, SLOT(update(QModelIndex)));

    // Connected once, on the shared selection model, so a change made in one view is reported once
    // and not three times.
    connect(shared, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this, SLOT(_q_selectionChanged()));
    connect(shared, SIGNAL(currentChanged(QModelIndex, QModelIndex)), this, SLOT(_q_currentChanged(QModelIndex)));

    ui->splitter->setStretchFactor(1, 7);
    createToolButtons();
}

// Creates the actions without texts. showEvent names the rename, delete, hidden-files and
// new-folder actions, so these follow the language in use each time the dialog opens.
void NurvoFileDialog::createMenuActions()
{
    auto* goHome = new QAction(this);
    goHome->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_H));
    connect(goHome, SIGNAL(triggered()), this, SLOT(_q_goHome()));
    // A shortcut works only once its action has been added to a widget.
    addAction(goHome);

    // No shortcut: Backspace in the views already goes to the parent.
    auto* goToParent = new QAction(this);
    goToParent->setObjectName(QStringLiteral("qt_goto_parent_action"));
    connect(goToParent, SIGNAL(triggered()), this, SLOT(_q_navigateToParent()));
    addAction(goToParent);

    renameAction = new QAction(this);
    // Disabled at first, like the delete action; setOptions enables both when it clears ReadOnly.
    renameAction->setEnabled(false);
    renameAction->setObjectName(QStringLiteral("qt_rename_action"));
    connect(renameAction, SIGNAL(triggered()), this, SLOT(_q_renameCurrent()));

    deleteAction = new QAction(this);
    deleteAction->setEnabled(false);
    deleteAction->setObjectName(QStringLiteral("qt_delete_action"));
    connect(deleteAction, SIGNAL(triggered()), this, SLOT(_q_deleteCurrent()));

    showHiddenAction = new QAction(this);
    showHiddenAction->setObjectName(QStringLiteral("qt_show_hidden_action"));
    showHiddenAction->setCheckable(true);
    connect(showHiddenAction, SIGNAL(triggered()), this, SLOT(_q_showHidden()));

    newFolderAction = new QAction(this);
    newFolderAction->setObjectName(QStringLiteral("qt_new_folder_action"));
    connect(newFolderAction, SIGNAL(triggered()), this, SLOT(_q_createDirectory()));
}

void NurvoFileDialog::createToolButtons()
{
    struct Button
    {
        QToolButton* button;
        QStyle::StandardPixmap pixmap;
        // SLOT() yields a plain string, which is why a slot can be kept in this table and passed
        // to connect in the loop.
        const char* slot;
    };
    const Button buttons[] = {
        {ui->backButton, QStyle::SP_ArrowBack, SLOT(_q_navigateBackward())},
        {ui->forwardButton, QStyle::SP_ArrowForward, SLOT(_q_navigateForward())},
        {ui->toParentButton, QStyle::SP_FileDialogToParent, SLOT(_q_navigateToParent())},
        {ui->newFolderButton, QStyle::SP_FileDialogNewFolder, SLOT(_q_createDirectory())},
        {ui->listModeButton, QStyle::SP_FileDialogListView, SLOT(_q_showListView())},
        {ui->detailModeButton, QStyle::SP_FileDialogDetailedView, SLOT(_q_showDetailsView())},
        {ui->thumbModeButton, QStyle::SP_FileDialogContentsView, SLOT(_q_showThumbView())},
    };
    for (const Button& b : buttons) {
        b.button->setIcon(style()->standardIcon(b.pixmap, nullptr, this));
        b.button->setAutoRaise(true);
        connect(b.button, SIGNAL(clicked()), this, b.slot);
        if (AppVars::usingNurvoStyle) {
            Style::setNurvoShape(b.button, Style::nurvoShapeNone);
        } else {
            // Outside the Nurvo style the buttons become squares as high as the name field.
            const int side = ui->fileNameEdit->sizeHint().height();
            b.button->setFixedSize(side, side);
        }
    }
    ui->backButton->setEnabled(false);
    ui->forwardButton->setEnabled(false);
    ui->toParentButton->setEnabled(false);
    ui->thumbModeButton->setDown(true);
}

void NurvoFileDialog::setAcceptMode(QFileDialog::AcceptMode mode)
{
    acceptMode_ = mode;
    const bool save = mode == QFileDialog::AcceptSave;
    // This replaces the existing buttons with new ones, so pointers to the earlier ones must not
    // be kept. The new ones carry standard texts until showEvent sets the dialog's own.
    ui->buttonBox->setStandardButtons((save ? QDialogButtonBox::Save : QDialogButtonBox::Open) | QDialogButtonBox::Cancel);
    // The new button starts enabled, so it is switched off before _q_updateOkButton judges the
    // current state.
    ui->buttonBox->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open)->setEnabled(false);
    _q_updateOkButton();
    if (save)
        ui->lookInCombo->setEditable(false);
}

void NurvoFileDialog::setFileMode(QFileDialog::FileMode mode)
{
    fileMode_ = mode;
    // Only ExistingFiles allows several items. All three views get the same mode because they work
    // on one selection model.
    const auto selection = mode == QFileDialog::ExistingFiles ? QAbstractItemView::ExtendedSelection
                                                                : QAbstractItemView::SingleSelection;
    ui->listView->setSelectionMode(selection);
    ui->treeView->setSelectionMode(selection);
    ui->thumbView->setSelectionMode(selection);
    QDir::Filters filter = model->filter();
    if (mode == DirectoryOnly) {
        // Of these four flags only Files ends up cleared, since the next line sets the other three
        // again. Flags outside the group, such as Hidden, keep their state. QFileDialog::Directory
        // takes the other branch and so still lists files.
        filter &= ~(QDir::Dirs | QDir::Files | QDir::Drives | QDir::AllDirs);
        filter |= QDir::Dirs | QDir::Drives | QDir::AllDirs;
    } else {
        filter |= QDir::Dirs | QDir::Files | QDir::Drives | QDir::AllDirs;
    }
    model->setFilter(filter);
    ui->fileTypeCombo->setEnabled(mode != DirectoryOnly);
    _q_updateOkButton();
}

void NurvoFileDialog::setConfirmOverwrite(bool enabled)
{
    // The flag is a negative, so being equal to `enabled` means the two disagree: with `enabled`
    // true and the flag set, the XOR clears it. With `enabled` true and the flag clear, nothing
    // needs to change.
    if (options_.testFlag(DontConfirmOverwrite) == enabled)
        setOptions(options_ ^ DontConfirmOverwrite);
}

void NurvoFileDialog::setOptions(Options flags)
{
    if (flags == options_)
        return;
    // XOR leaves just the flags that differ, so settings whose flag stayed the same are not
    // applied again.
    const Options changed = flags ^ options_;
    options_ = flags;
    if (changed & DontResolveSymlinks)
        model->setResolveSymlinks(!(flags & DontResolveSymlinks));
    if (changed & ReadOnly) {
        const bool readOnly = flags & ReadOnly;
        model->setReadOnly(readOnly);
        renameAction->setEnabled(!readOnly);
        deleteAction->setEnabled(!readOnly);
    }
    if (changed & HideNameFilterDetails)
        setNameFilters(nameFilters);
}

void NurvoFileDialog::setViewMode(ViewMode mode)
{
    if (mode == List)
        _q_showListView();
    else if (mode == Detail)
        _q_showDetailsView();
    else
        _q_showThumbView();
}

// The three mode functions follow one pattern: hide the other views, show this one, and bring its
// page to the front. The size bar is shown only with the thumbnails.
void NurvoFileDialog::_q_showListView()
{
    ui->listModeButton->setChecked(true);
    ui->m_Header->hide();
    ui->treeView->hide();
    ui->thumbView->hide();
    ui->listView->show();
    ui->stackedWidget->setCurrentWidget(ui->page);
    ui->listView->doItemsLayout();
}

void NurvoFileDialog::_q_showDetailsView()
{
    ui->detailModeButton->setChecked(true);
    ui->m_Header->hide();
    ui->listView->hide();
    ui->thumbView->hide();
    ui->treeView->show();
    ui->stackedWidget->setCurrentWidget(ui->page_2);
}

void NurvoFileDialog::_q_showThumbView()
{
    ui->thumbModeButton->setChecked(true);
    ui->listView->hide();
    ui->treeView->hide();
    ui->thumbView->show();
    ui->m_Header->show();
    ui->stackedWidget->setCurrentWidget(ui->page_3);
}

QAbstractItemView* NurvoFileDialog::currentView() const
{
    if (!ui->stackedWidget)
        return nullptr;
    // The stacked widget holds pages, not views, so the current page is compared with each view's
    // parent. If neither matches, the thumbnail view is the answer.
    if (ui->stackedWidget->currentWidget() == ui->listView->parentWidget())
        return ui->listView;
    if (ui->stackedWidget->currentWidget() == ui->treeView->parentWidget())
        return ui->treeView;
    return ui->thumbView;
}

HeaderWidget* NurvoFileDialog::header() const
{
    return ui->m_Header;
}

int NurvoFileDialog::ThumbnailSize() const
{
    return ui->m_Header->GetValue();
}

QToolButton* NurvoFileDialog::buttonOptions() const
{
    return ui->btShowSaveOptions;
}

void NurvoFileDialog::showEvent(QShowEvent* event)
{
    // Must come first: it writes the form's own texts back and would overwrite the mode-dependent
    // ones set below.
    ui->retranslateUi(this);
    move(lastPosition);

    ui->lookInLabel->setText(QCoreApplication::translate("FileFormat", "LookIn"));
    const bool folders = fileMode_ == QFileDialog::Directory || fileMode_ == DirectoryOnly;
    ui->fileNameLabel->setText(
        (folders ? QCoreApplication::translate("FileFormat", "Directory") : QCoreApplication::translate("FileFormat", "FileName"))
        + QLatin1Char(':'));
    ui->fileTypeLabel->setText(QCoreApplication::translate("FileFormat", "FileType") + QLatin1Char(':'));

    if (acceptMode_ == QFileDialog::AcceptSave) {
        // Looked up at each show, as setAcceptMode replaces the buttons; the lookup gives null
        // when the box has no such button.
        if (QPushButton* save = ui->buttonBox->button(QDialogButtonBox::Save))
            save->setText(QCoreApplication::translate("FileFormat", "AcceptSave"));
        setWindowTitle(QCoreApplication::translate("FileFormat", "Save as"));
    } else {
        if (QPushButton* open = ui->buttonBox->button(QDialogButtonBox::Open))
            open->setText(QCoreApplication::translate("FileFormat", "AcceptOpen"));
        // Other file modes set no title here when opening.
        if (fileMode_ == QFileDialog::ExistingFiles)
            setWindowTitle(QCoreApplication::translate("FileFormat", "Select one or more files to open"));
        else if (fileMode_ == QFileDialog::ExistingFile)
            setWindowTitle(QCoreApplication::translate("FileFormat", "Select file to open"));
    }
    if (QPushButton* cancel = ui->buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setText(QCoreApplication::translate("FileFormat", "Reject"));

    renameAction->setText(QCoreApplication::translate("FileFormat", "&Rename"));
    deleteAction->setText(QCoreApplication::translate("FileFormat", "&Delete"));
    showHiddenAction->setText(QCoreApplication::translate("FileFormat", "Show &hidden files"));
    newFolderAction->setText(QCoreApplication::translate("FileFormat", "&New Folder"));
    ui->toolButtonSort->setText(QCoreApplication::translate("FileFormat", "Sort") + QLatin1Char(' '));
    // The keys typed straight after the dialog opens go into the name, replacing the proposed
    // one; the window's focus goes to the name field once it is active.
    ui->fileNameEdit->setFocus(Qt::OtherFocusReason);
    ui->fileNameEdit->selectAll();
    QDialog::showEvent(event);
}

void NurvoFileDialog::hideEvent(QHideEvent* event)
{
    // Remembered here because showEvent moves the dialog to `lastPosition` each time, so it
    // reopens where the user left it.
    lastPosition = pos();
    QDialog::hideEvent(event);
}

} // namespace Nurvo::Document::FileFormat
