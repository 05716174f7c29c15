#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QWidget;

namespace Nurvo {
namespace GUI {

// Asks whether the changes to the document `name` (none: "the changes") are to be saved: the
// QMessageBox code Save (0x800), Discard (0x800000) or, for Cancel and any other way of closing
// the question, Cancel (0x400000).
int askSaveChanges(QWidget* parent, const QString& name);

// Window icons come from the application bundle: nothing to do per window.
void fixWindowIcon(QWidget* widget);
// A tool window with system menu, minimise and maximise buttons and no help button.
void fixWindowFlags(QWidget* widget);

// The resource picture ":/png/Resources/" + name, else ":/png/" + name (null if neither exists).
QPixmap loadPixmapForButton(const QString& name);
// An icon from the pictures prefix + "-normal.png", "-pressed.png", "-hot.png", "-disabled.png"
// and "-pressed-disabled.png" that exist; null when none does.
QIcon iconByPrefix(const QString& prefix);

} // namespace GUI
} // namespace Nurvo
