/*
 * Connects the library reader zlib_ to a folder tree and a thumbnail list. openArchive hands the
 * reader's models, style and delegate to the views; after that, choosing a folder means calling
 * setList on the one list model, which the list view and the lookup methods share. setCurrentFrame
 * positions both views on a texture, and getFrame fetches an image by name or by list index.
 * Clicks in the tree change the list, while the buttons and activated thumbnails leave the page as
 * frameSelected.
 */
#include "app/panels/ZipViewUi.h"

#include "app/panels/ui_ZipViewUi.h"
#include "app/zipviewer/cListDelegate.h"
#include "app/zipviewer/cTreeStyle.h"
#include "style/themes/Skin.h"
#include "style/themes/StyleIcons.h"

#include <QApplication>
#include <QStandardItemModel>

namespace Nurvo::GUI {

ZipViewUi::ZipViewUi(QWidget* parent) : QWidget(parent), ui(new Ui_ZipViewUiClass)
{
    ui->setupUi(this);
    // Only the application object offers the language switch.
    if (qApp && qApp->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
        connect(qApp, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));

    Style::setStyleIcon(ui->btnLibLoad, "std/new_folder", "None", QSize(-1, -1));
    Style::setStyleIcon(ui->btnLibExit, "std/to_parent", "None", QSize(-1, -1));
    QFont bold = ui->labelFrameLibrary->font();
    bold.setWeight(75);
    ui->labelFrameLibrary->setFont(bold);
    ui->libTree->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ui->libList->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // This is the class's own setPalette, which reaches into the views, so it has to come after
    // setupUi.
    setPalette(ui->libTree->palette());

    QTreeView* tree = ui->libTree;
    tree->setHeaderHidden(true);
    tree->setItemsExpandable(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);

    QListView* list = ui->libList;
    list->setViewMode(QListView::IconMode);
    // Icon mode by itself lets the user move items about; Static movement and disabled dragging
    // keep the thumbnails in their grid.
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setDragEnabled(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectItems);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(112, 112));
    list->setGridSize(QSize(112, 112));
    list->setSpacing(0);

    connect(ui->btnLibLoad, SIGNAL(clicked(bool)), this, SLOT(my_btnLibLoad_clicked()));
    connect(ui->btnLibExit, SIGNAL(clicked(bool)), this, SLOT(my_btnLibExit_clicked()));
    // The tree answers a plain click. The list waits for activated, which is a single click, a
    // double click or Enter depending on the platform.
    connect(ui->libTree, SIGNAL(clicked(const QModelIndex&)), this, SLOT(my_libTree_activated(QModelIndex)));
    connect(ui->libList, SIGNAL(activated(const QModelIndex&)), this, SLOT(my_libList_activated(QModelIndex)));
}

ZipViewUi::~ZipViewUi()
{
    // The views outlive the form object; they must not keep the reader's style and models,
    // which close() deletes.
    ui->libTree->setModel(nullptr);
    ui->libTree->setStyle(nullptr);
    ui->libList->setModel(nullptr);
    // The form holds bare pointers; the widgets themselves go later, in QWidget's destructor, as
    // children of this page.
    delete ui;
    zlib_.close();
}

void ZipViewUi::setPalette(const QPalette& palette)
{
    QWidget::setPalette(palette);
    using namespace Style;
    // The page keeps the palette it was given. Only this copy for the views gets the skin's
    // colours, in all colour groups, so inactive and disabled views look the same.
    QPalette views = palette;
    views.setBrush(QPalette::All, QPalette::Base, Skin::getColor(Skin::ZipViewUiBase, QColor(225, 225, 225)));
    views.setBrush(QPalette::All, QPalette::Highlight,
                   Skin::getColor(Skin::ZipViewUiHighlight, QColor(176, 176, 176)));
    views.setBrush(QPalette::All, QPalette::WindowText, Skin::getColor(Skin::ZipViewUiText, QColor(112, 112, 112)));
    ui->libList->setPalette(views);
    ui->libTree->setPalette(views);
}

void ZipViewUi::showTreeView(bool visible) { ui->libTree->setVisible(visible); }

bool ZipViewUi::openArchive(const QString& fileName)
{
    // Opening drops the reader's old models and style; the views let go of them first.
    ui->libTree->setModel(nullptr);
    ui->libTree->setStyle(nullptr);
    ui->libList->setModel(nullptr);
    // On failure the views stay without models and the page shows an empty library.
    if (!zlib_.open(fileName) || !zlib_.readDir())
        return false;
    ui->libTree->setStyle(zlib_.tree_style);
    ui->libTree->setModel(zlib_.tree_model);
    // Must follow setModel: the header has no column 0 to resize before that.
    ui->libTree->setColumnWidth(0, 300);
    ui->libList->setItemDelegate(zlib_.list_delegate);
    ui->libList->setModel(zlib_.list_model);
    return true;
}

// Goes down through row 0 at each level and never looks at siblings. Although const, it loads each
// tried folder into the shared list model, so on success the model already holds the returned
// folder's textures.
QModelIndex ZipViewUi::firstFolderWithTextures(QModelIndex start) const
{
    while (start.isValid()) {
        if (zlib_.list_model->setList(start, nullptr) && zlib_.list_model->rowCount() > 0)
            return start;
        start = zlib_.tree_model->index(0, 0, start);
    }
    return QModelIndex();
}

bool ZipViewUi::setCurrentFrame(const QString& path, const QString& name)
{
    if (!zlib_.tree_model || !zlib_.list_model)
        return false;
    // The two lookups serve different ends: the path decides which part of the tree is visible,
    // the name decides which folder and texture are selected.
    const QModelIndex pathFolder = zlib_.getTreeIndexByPath(path);
    QModelIndex folder = zlib_.getTreeIndexByName(name);
    // Without a usable name the search starts at the path's folder or, if that is unknown too, at
    // the first top-level folder.
    if (name.isEmpty() || !folder.isValid())
        folder = firstFolderWithTextures(pathFolder.isValid() ? pathFolder : zlib_.tree_model->index(0, 0));

    QModelIndex listRow;
    if (zlib_.list_model->setList(folder, nullptr)) {
        if (!name.isEmpty())
            listRow = zlib_.getListIndexByName(folder, name);
        // A name that is empty or not in this folder selects the first thumbnail; an empty folder
        // leaves listRow invalid.
        if (!listRow.isValid())
            listRow = zlib_.list_model->index(0, 0);
    }

    QTreeView* tree = ui->libTree;
    // Resetting also forgets rows hidden by an earlier call, which would otherwise stay hidden
    // under the new root.
    tree->reset();
    ui->libList->reset();
    // An unknown path is an invalid index, whose rows are the top-level folders, so the whole tree
    // is shown.
    if (zlib_.tree_model->rowCount(pathFolder) > 0) {
        tree->setRootIndex(pathFolder);
    } else {
        // A folder without subfolders: its parent is the root, and only its own row shows.
        const QModelIndex root = pathFolder.parent();
        tree->setRootIndex(root);
        // With four siblings and the folder at row 2, rows 0, 1 and 3 are hidden.
        for (int row = 0; row < zlib_.tree_model->rowCount(root); ++row)
            tree->setRowHidden(row, root, row != pathFolder.row());
    }
    tree->expandAll();

    // The tree is already rearranged here; false says that no texture could be selected.
    if (!folder.isValid() || !listRow.isValid())
        return false;
    tree->setCurrentIndex(folder);
    tree->scrollTo(folder, QAbstractItemView::EnsureVisible);
    ui->libList->setCurrentIndex(listRow);
    ui->libList->scrollTo(listRow, QAbstractItemView::EnsureVisible);
    ui->libList->setFocus(Qt::MouseFocusReason);
    return true;
}

// Finds the texture as setCurrentFrame does, but does not fall back to the first top-level folder
// when the path is unknown. The views' selection is not set here, yet setList moves the shared
// list model to the texture's folder. On false, image and fileName keep their old values.
bool ZipViewUi::getFrame(const QString& path, const QString& name, QImage& image, QString& fileName) const
{
    if (!zlib_.tree_model || !zlib_.list_model)
        return false;
    QModelIndex folder = zlib_.getTreeIndexByName(name);
    if (name.isEmpty() || !folder.isValid())
        folder = firstFolderWithTextures(zlib_.getTreeIndexByPath(path));
    if (!zlib_.list_model->setList(folder, nullptr))
        return false;
    QModelIndex row = zlib_.getListIndexByName(folder, name);
    if (!row.isValid())
        row = zlib_.list_model->index(0, 0);
    if (!row.isValid())
        return false;
    // In the list model UserRole + 1 carries the image and UserRole the file name.
    image = row.data(Qt::UserRole + 1).value<QImage>();
    fileName = row.data(Qt::UserRole).toString();
    return true;
}

bool ZipViewUi::getFrame(const QModelIndex& index, QImage& image, QString& fileName) const
{
    if (!index.isValid())
        return false;
    image = index.data(Qt::UserRole + 1).value<QImage>();
    fileName = index.data(Qt::UserRole).toString();
    return true;
}

void ZipViewUi::Retranslate()
{
    ui->retranslateUi(this);
    QAbstractItemModel* model = ui->libTree->model();
    if (!model)
        return;
    // Depth first from the root; the rows keep their order, sorted by the stored names.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        // Rows are pushed from last to first, so takeLast visits row 0 first.
        for (int row = model->rowCount(parent) - 1; row >= 0; --row) {
            const QModelIndex folder = model->index(row, 0, parent);
            // The translation starts from the stored name, not the displayed text, which may
            // already be in another language. Only DisplayRole is written, so the stored name
            // survives for the next switch.
            const QByteArray own = folder.data(Qt::UserRole + 1).toString().toLocal8Bit();
            model->setData(folder, QCoreApplication::translate("ZipLibrary", own.constData()), Qt::DisplayRole);
            pending.append(folder);
        }
    }
}

void ZipViewUi::my_btnLibLoad_clicked() { emit frameSelected(QModelIndex(), 2); }

void ZipViewUi::my_btnLibExit_clicked() { emit frameSelected(QModelIndex(), 1); }

void ZipViewUi::my_libTree_activated(QModelIndex index)
{
    if (!index.isValid())
        return;
    if (ui->libTree->currentIndex() != index)
        ui->libTree->setCurrentIndex(index);
    bool changed = false;
    if (!zlib_.list_model || !zlib_.list_model->setList(index, &changed)) {
        qCritical("zlib_.list_model->setList() failed\n");
        return;
    }
    // Clicking the folder already shown keeps the list's scroll position and selection.
    if (!changed)
        return;
    ui->libList->reset();
    ui->libList->scrollToTop();
    ui->libList->setCurrentIndex(zlib_.list_model->index(0, 0));
}

void ZipViewUi::my_libList_activated(QModelIndex index)
{
    if (!index.isValid())
        return;
    if (ui->libList->currentIndex() != index)
        ui->libList->setCurrentIndex(index);
    // The index belongs to the shared list model, so the receiver should read it through getFrame
    // before another folder is loaded.
    emit frameSelected(index, 3);
}

} // namespace Nurvo::GUI
