#pragma once

#include "datastorage/color/ColorExchange.h"

#include <QColorDialog>

namespace Nurvo::GUI {

// The colour dialog of the colour swatches. It hands an accepted result to its parent's slot
// "onColorSelected(Nurvo::DataStorage::ColorExchange)", so every parent must offer that slot.
// An accepted dialog with an invalid current colour reports the transparent marker colour,
// which the receivers ignore; a rejected one reports nothing.
class DefaultColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    DefaultColorDialog(const QColor& initial, QWidget* parent, const QString& title);

    void done(int result) override;

signals:
    void colorSelected(Nurvo::DataStorage::ColorExchange color);
};

} // namespace Nurvo::GUI
