/*
 * Shows the folder as a flat, sortable detail table and announces each row as it is drawn. init
 * sets the view up and stores the dialog, which from then on gets the first chance at each key
 * press.
 */
#include "fileformat/dialog/FileDialogTreeView.h"

#include "fileformat/dialog/FileDialogListView.h"
#include "fileformat/dialog/NurvoFileDialog.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace Nurvo::Document::FileFormat {

FileDialogTreeView::FileDialogTreeView(QWidget* parent) : QTreeView(parent) {}

void FileDialogTreeView::init(NurvoFileDialog* owner)
{
    dialog = owner;
    setSelectionBehavior(SelectRows);
    // Together with the next call, this keeps rows from being opened in place as tree branches.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    header()->setStretchLastSection(false);
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Spares the view from measuring each row, which matters in large folders.
    setUniformRowHeights(true);
    setDragDropMode(DragOnly);
}

QSize FileDialogTreeView::sizeHint() const
{
    const int height = FileDialogViewHeight(sizeHintForRow(0));
    return QSize(header()->sizeHint().width() * 4, height);
}

void FileDialogTreeView::keyPressEvent(QKeyEvent* event)
{
    if (!dialog || !dialog->itemViewKeyboardEvent(event))
        QTreeView::keyPressEvent(event);
    event->accept();
}

void FileDialogTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Sent before the row is painted. drawRow is const and the signal is not, hence the cast.
    emit const_cast<FileDialogTreeView*>(this)->SendIndex(index);
    QTreeView::drawRow(painter, option, index);
}

} // namespace Nurvo::Document::FileFormat
