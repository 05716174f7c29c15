#pragma once

#include <QDialog>
#include <QDialogButtonBox>

#include <QAbstractButton>
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace Nurvo {
namespace GUI {

// The form of the minimal message dialog: the message between two spacers, a sunken line and
// the button box.
class Ui_WarningDlgClass
{
public:
    QGridLayout* gridLayout = nullptr;
    QFrame* line = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* msgLabel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// A frameless modal question with Yes and No.
class WarningDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr QDialogButtonBox::StandardButtons buttonSet1 = QDialogButtonBox::Yes | QDialogButtonBox::No;

    explicit WarningDlg(QWidget* parent);
    ~WarningDlg() override;

    // Asks `text` under `title`: the code of the button clicked (Yes 0x4000, No 0x10000), or 0
    // when the dialog is closed otherwise.
    static int MsgBox(QWidget* parent, const QString& text, const QString& title);

private slots:
    void clickedButton(QAbstractButton* button);

private:
    Ui_WarningDlgClass* ui;
};

} // namespace GUI
} // namespace Nurvo
