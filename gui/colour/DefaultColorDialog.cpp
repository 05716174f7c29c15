/*
 * Adds to Qt's colour dialog a signal that carries the accepted colour as a ColorExchange to the
 * parent widget.
 */
#include "gui/colour/DefaultColorDialog.h"

namespace Nurvo::GUI {

DefaultColorDialog::DefaultColorDialog(const QColor& initial, QWidget* parent, const QString& title)
    : QColorDialog(initial, parent)
{
    setWindowTitle(title);
    connect(this, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)), parent,
            SLOT(onColorSelected(Nurvo::DataStorage::ColorExchange)));
}

void DefaultColorDialog::done(int result)
{
    // Emitted before the base class closes the dialog, so the parent has the colour by the time
    // exec() returns.
    if (result == QDialog::Accepted) {
        const QColor current = currentColor();
        emit colorSelected(DataStorage::ColorExchange(current.isValid() ? current : QColor(Qt::transparent)));
    }
    QColorDialog::done(result);
}

} // namespace Nurvo::GUI
