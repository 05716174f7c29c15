/*
 * Runs the stock line-edit key handling first, then decides by accepting the event whether a key
 * may travel on to the parent widget.
 */
#include "fileformat/dialog/FileDialogLineEdit.h"

#include <QKeyEvent>

namespace Nurvo::Document::FileFormat {

FileDialogLineEdit::FileDialogLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FileDialogLineEdit::init(NurvoFileDialog* owner)
{
    dialog = owner;
}

void FileDialogLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() != Qt::Key_Escape)
        event->accept();
}

} // namespace Nurvo::Document::FileFormat
