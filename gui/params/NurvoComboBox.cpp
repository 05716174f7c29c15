/*
 * Adds a signal sent after the popup has closed and makes the box editable through the style
 * manager.
 */
#include "gui/params/NurvoComboBox.h"

#include "style/themes/StyleManager.h"

NurvoComboBox::NurvoComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void NurvoComboBox::setEditable(bool editable)
{
    Nurvo::Style::setEditable(this, editable, true);
}

void NurvoComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit popupHided();
}
