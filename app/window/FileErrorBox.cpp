#include "app/window/FileErrorBox.h"

#include "services/app/AppVars.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Nurvo {

void showFileErrorBox(QWidget* parent, const QString& reason, const QString& path, const QString& detail)
{
    QMessageBox box(QMessageBox::Warning, AppVars::titleWithVersion(), reason, QMessageBox::Ok, parent);
    const QString shown = QDir::toNativeSeparators(path);
    box.setInformativeText(shown);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    // Without a default of its own the box makes the first button of its focus chain the
    // default, which with details is "Show Details…": Return would open them.
    box.setDefaultButton(QMessageBox::Ok);
    // The informative text wraps at its narrowest, which breaks a path after every few folders
    // beside a short reason; a path gets its own width, up to the width Qt allows a box's text
    // before it wraps (half the screen, at most 500 pixels).
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        const QScreen* screen = parent ? parent->screen() : box.screen();
        const int limit = std::min(500, screen ? screen->availableGeometry().width() / 2 : 500);
        label->setMinimumWidth(std::min(limit, QFontMetrics(label->font()).horizontalAdvance(shown) + 2));
    }
    box.exec();
}

} // namespace Nurvo
