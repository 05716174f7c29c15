/*
 * Builds a small frameless question box and returns the clicked button's code as the dialog
 * result. MsgBox is the whole round trip: it creates the dialog on the stack, replaces the form's
 * placeholder title and text, and blocks in exec(). A click goes from the button box through
 * clickedButton to done(), which ends that exec().
 */
#include "gui/dialogs/WarningDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace Nurvo {
namespace GUI {

namespace {

constexpr Qt::WindowFlags dialogFlags =
    Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

// A newly built QSizePolicy has its height-for-width flag off, so the widget's present flag is
// copied over; otherwise setting the policy would drop it.
QSizePolicy keepingHeightForWidth(QSizePolicy::Policy h, QSizePolicy::Policy v, const QWidget* w)
{
    QSizePolicy policy(h, v);
    policy.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
    return policy;
}

} // namespace

// The grid has one column and five rows, filled out of order: 0 the message, 1 the line, 2 a
// spacer, 3 the button box, 4 a spacer. The row numbers, not the order of the calls, decide what
// is above what.
void Ui_WarningDlgClass::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("WarningDlgClass"));
    dialog->resize(200, 100);
    dialog->setSizePolicy(
        keepingHeightForWidth(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding, dialog));

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 1, 0, 1, 1);

    gridLayout->addItem(new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 0, 1, 1);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setSizePolicy(keepingHeightForWidth(QSizePolicy::Preferred, QSizePolicy::Preferred, buttonBox));
    buttonBox->setMinimumSize(QSize(0, 24));
    gridLayout->addWidget(buttonBox, 3, 0, 1, 1);

    gridLayout->addItem(new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0, 1, 1);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    msgLabel = new QLabel(dialog);
    msgLabel->setObjectName(QStringLiteral("msgLabel"));
    msgLabel->setSizePolicy(
        keepingHeightForWidth(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding, msgLabel));
    msgLabel->setAlignment(Qt::AlignCenter);
    // Long messages wrap instead of stretching the dialog to one very wide line.
    msgLabel->setWordWrap(true);
    horizontalLayout->addWidget(msgLabel);

    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 0, 0, 1, 1);

    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

// These texts are placeholders, which MsgBox overwrites; calling this again later would put them
// back over the caller's message.
void Ui_WarningDlgClass::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("WarningDlgClass", "WarningDlg"));
    msgLabel->setText(QCoreApplication::translate("WarningDlgClass", "Question, Warning or Message"));
}

WarningDlg::WarningDlg(QWidget* parent)
    : QDialog(parent, dialogFlags)
    , ui(new Ui_WarningDlgClass)
{
    ui->setupUi(this);
    ui->buttonBox->setContentsMargins(6, 0, 6, 0);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &WarningDlg::clickedButton);
    adjustSize();
    QSize hint = sizeHint();
    // Keeps the dialog at least 300 pixels wide: a hint of 220 becomes 300, while one of 340
    // stays.
    hint.setWidth(qMax(hint.width(), 300));
    resize(hint);
}

// Only the form object with its pointers is freed here; the widgets it points to are children of
// the dialog and are deleted by QWidget's destructor.
WarningDlg::~WarningDlg()
{
    delete ui;
}

// The result is the standard button's code and not Accepted or Rejected, so QDialog emits
// finished() but neither accepted() nor rejected() for Yes and No. Callers have to compare with
// the Yes code, since No is nonzero as well.
void WarningDlg::clickedButton(QAbstractButton* button)
{
    done(int(ui->buttonBox->standardButton(button)));
}

int WarningDlg::MsgBox(QWidget* parent, const QString& text, const QString& title)
{
    WarningDlg dialog(parent);
    dialog.ui->buttonBox->setStandardButtons(buttonSet1);
    dialog.ui->buttonBox->setCenterButtons(true);
    dialog.setWindowTitle(title);
    dialog.ui->msgLabel->setText(text);
    return dialog.exec();
}

} // namespace GUI
} // namespace Nurvo
