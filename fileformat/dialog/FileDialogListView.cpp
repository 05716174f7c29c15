/*
 * Sets up a wrapping, drag-only list whose keys are offered to the dialog before the stock
 * item-view handling.
 */
#include "fileformat/dialog/FileDialogListView.h"

#include "fileformat/dialog/NurvoFileDialog.h"

#include <QKeyEvent>

namespace Nurvo::Document::FileFormat {

int FileDialogViewHeight(int rowHeight)
{
    // Rows of 18 pixels give 540. A view without rows passes -1 and gets 300.
    return rowHeight > 10 ? 30 * rowHeight : 300;
}

FileDialogListView::FileDialogListView(QWidget* parent) : QListView(parent) {}

void FileDialogListView::init(NurvoFileDialog* owner)
{
    dialog = owner;
    setSelectionBehavior(SelectRows);
    setWrapping(true);
    setResizeMode(Adjust);
    setEditTriggers(EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(DragOnly);
}

QSize FileDialogListView::sizeHint() const
{
    const int height = FileDialogViewHeight(sizeHintForRow(0));
    return QSize(QAbstractScrollArea::sizeHint().width() * 2, height);
}

void FileDialogListView::keyPressEvent(QKeyEvent* event)
{
    if (!dialog || !dialog->itemViewKeyboardEvent(event))
        QAbstractItemView::keyPressEvent(event);
    // Accepted last, because the stock handling may ignore the event and so send it to the parent.
    event->accept();
}

} // namespace Nurvo::Document::FileFormat
