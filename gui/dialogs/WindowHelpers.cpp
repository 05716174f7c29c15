/*
 * Free helpers for windows and their pictures: a modal question about unsaved changes, a setter
 * for window flags, and loaders for button pictures from the Qt resources. The question maps its
 * three buttons to QMessageBox codes, and closing it in another way counts as Cancel. The icon
 * builder gets each picture through the pixmap loader and skips those that do not exist.
 */
#include "gui/dialogs/WindowHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Nurvo {
namespace GUI {

int askSaveChanges(QWidget* parent, const QString& name)
{
    // A free function has no tr() of its own, so the translation context "QuitDialog" is named
    // explicitly; the texts are looked up under it.
    auto tr = [](const char* text) { return QCoreApplication::translate("QuitDialog", text); };

    QDialog dialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dialog.setWindowTitle(tr("Attention"));

    auto* discard = new QPushButton(tr("&Don't save"), &dialog);
    auto* save = new QPushButton(tr("&Save"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(discard);
    // The fixed gap and the stretch push Cancel and Save to the right and keep at least 20 pixels
    // between them and the button that discards the changes.
    buttons->addSpacing(20);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);

    const QString text = name.isEmpty() ? tr("Do you want to save the changes?")
                                        : tr("Do you want to save the changes to %1?").arg(name);
    auto* label = new QLabel(text, &dialog);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setSpacing(9);
    layout->addWidget(label);
    layout->addLayout(buttons);

    // Return answers Save, because that button has the focus and is the default.
    save->setFocus();
    save->setDefault(true);

    const std::pair<QPushButton*, int> answers[] = {
        {discard, QMessageBox::Discard}, {save, QMessageBox::Save}, {cancel, QMessageBox::Cancel}};
    for (const auto& answer : answers) {
        // The code is copied into the lambda, since the loop variable is gone by the time a button
        // is clicked inside exec().
        const int code = answer.second;
        QObject::connect(answer.first, &QPushButton::clicked, &dialog, [&dialog, code] { dialog.done(code); });
    }

    const int result = dialog.exec();
    // Escape and the window's close give QDialog's Rejected (0), which is no answer of the three.
    return result == QDialog::Rejected ? int(QMessageBox::Cancel) : result;
}

void fixWindowIcon(QWidget*) {}

// setWindowFlags replaces the whole set, so flags the widget had before are lost unless listed
// here. Qt also hides a visible widget when its flags change this way, so it then needs another
// show().
void fixWindowFlags(QWidget* widget)
{
    widget->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint);
}

QPixmap loadPixmapForButton(const QString& name)
{
    QPixmap pixmap(QStringLiteral(":/png/Resources/") + name);
    // A QPixmap made from a path that does not exist is null, which is what leads to the second
    // folder.
    if (pixmap.isNull())
        pixmap = QPixmap(QStringLiteral(":/png/") + name);
    return pixmap;
}

QIcon iconByPrefix(const QString& prefix)
{
    // One picture and the icon slots it fills. Only the first modeCount entries of `modes` are
    // used; the second is a repeat where the count is 1.
    struct Entry
    {
        const char* suffix;
        QIcon::Mode modes[2];
        int modeCount;
        QIcon::State state;
    };
    // On is the checked state of a button. The "-pressed.png" picture serves it both at rest and
    // under the mouse: with prefix "pin", "pin-pressed.png" is added for Normal/On and for
    // Active/On.
    static const Entry entries[] = {
        {"-normal.png", {QIcon::Normal, QIcon::Normal}, 1, QIcon::Off},
        {"-pressed.png", {QIcon::Normal, QIcon::Active}, 2, QIcon::On},
        {"-hot.png", {QIcon::Active, QIcon::Active}, 1, QIcon::Off},
        {"-disabled.png", {QIcon::Disabled, QIcon::Disabled}, 1, QIcon::Off},
        {"-pressed-disabled.png", {QIcon::Disabled, QIcon::Disabled}, 1, QIcon::On},
    };
    QIcon icon;
    for (const Entry& entry : entries) {
        const QPixmap pixmap = loadPixmapForButton(prefix + QLatin1String(entry.suffix));
        // A missing picture leaves its slot empty, and QIcon then derives that look from the
        // pictures it does have.
        if (pixmap.isNull())
            continue;
        for (int i = 0; i < entry.modeCount; ++i)
            icon.addPixmap(pixmap, entry.modes[i], entry.state);
    }
    return icon;
}

} // namespace GUI
} // namespace Nurvo
