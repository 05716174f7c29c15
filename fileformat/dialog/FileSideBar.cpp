/*
 * Shows the places as a list view over its own URL model and turns a change of the current row
 * into navigation. The selection model's currentChanged runs clicked, which emits the URL and then
 * has selectUrl mark the place without keeping it current. Removal works on the selected rows and
 * drags are screened by the URL model.
 */
#include "fileformat/dialog/FileSideBar.h"

#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPersistentModelIndex>

namespace Nurvo::Document::FileFormat {

FileSideBar::FileSideBar(QWidget* parent)
    : QListView(parent)
{
}

// The order matters. setModel creates the selection model that the connect needs, and the
// file-system model goes in before the places, because addUrls looks each of them up there and a
// new file-system model empties the list. With places in the list, the last line makes the first
// one current and so runs clicked once.
void FileSideBar::init(NurvoFileSystemModel* model, const QList<QUrl>& places)
{
    setIconSize(QSize(24, 24));
    setUniformItemSizes(true);
    urlModel_ = new FileUrlModel(this);
    urlModel_->setFileSystemModel(model);
    setModel(urlModel_);
    // Following the current row, so that moving through the list by keyboard navigates too.
    connect(selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), this, SLOT(clicked(QModelIndex)));
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(showContextMenu(QPoint)));
    urlModel_->setUrls(places);
    setCurrentIndex(urlModel_->index(0, 0));
}

void FileSideBar::clicked(const QModelIndex& index)
{
    // The URL is copied out before the signal, so selectUrl still has it if a listener edits the
    // list.
    const QUrl url = urlModel_->index(index.row(), 0).data(FileUrlModel::UrlRole).toUrl();
    emit goToUrl(url);
    selectUrl(url);
}

void FileSideBar::selectUrl(const QUrl& url)
{
    // Selecting must not navigate, so clicked is off meanwhile. Clearing the current row as well
    // lets a later click on the row that was current navigate again.
    disconnect(selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), this,
               SLOT(clicked(QModelIndex)));
    selectionModel()->clear();
    for (int i = 0; i < urlModel_->rowCount(); ++i) {
        if (urlModel_->index(i, 0).data(FileUrlModel::UrlRole).toUrl() == url) {
            selectionModel()->select(urlModel_->index(i, 0), QItemSelectionModel::Select);
            break;
        }
    }
    connect(selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), this, SLOT(clicked(QModelIndex)));
}

void FileSideBar::showContextMenu(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    QList<QAction*> actions;
    auto* action = new QAction(QCoreApplication::translate("FileFormat", "Remove"), this);
    if (index.data(FileUrlModel::UrlRole).toUrl().path().isEmpty())
        action->setEnabled(false);
    connect(action, SIGNAL(triggered()), this, SLOT(removeEntry()));
    actions.append(action);
    // exec returns only when the menu has closed, so the action can be deleted right after it.
    QMenu::exec(actions, mapToGlobal(position), nullptr, this);
    delete action;
}

void FileSideBar::removeEntry()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Each removal shifts the rows below it: with rows 1 and 3 selected, removing 1 turns 3 into
    // 2. Persistent indexes follow that shift, plain ones would not.
    QList<QPersistentModelIndex> indexes;
    for (const QModelIndex& index : selected)
        indexes.append(index);
    for (const QPersistentModelIndex& index : qAsConst(indexes)) {
        // The computer is never removed.
        if (!index.data(FileUrlModel::UrlRole).toUrl().path().isEmpty())
            urlModel_->removeRow(index.row());
    }
}

bool FileSideBar::event(QEvent* e)
{
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        removeEntry();
        return true;
    }
    return QListView::event(e);
}

void FileSideBar::focusInEvent(QFocusEvent* e)
{
    // Past the item view's handler, which may make a row current and so navigate.
    QWidget::focusInEvent(e);
    // The viewport is a widget of its own, which the plain QWidget handler does not repaint.
    viewport()->update();
}

void FileSideBar::dragEnterEvent(QDragEnterEvent* e)
{
    if (urlModel_ && urlModel_->canDrop(e))
        QAbstractItemView::dragEnterEvent(e);
    else
        e->ignore();
}

QSize FileSideBar::sizeHint() const
{
    // Before init there is no model to take a row's size from.
    if (model())
        return QListView::sizeHintForIndex(model()->index(0, 0));
    return QAbstractScrollArea::sizeHint();
}

} // namespace Nurvo::Document::FileFormat
