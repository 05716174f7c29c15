#pragma once

#include <QComboBox>

// A combo box that reports the closing of its popup and keeps the skinned popup layout when
// it becomes editable.
class NurvoComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit NurvoComboBox(QWidget* parent = nullptr);

    void setEditable(bool editable);
    void hidePopup() override;

signals:
    void popupHided();
};
