#include "services/platform/TitleFit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>

namespace Nurvo::Platform::TitleFit {

int neededWidth(const QWidget& window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int title = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    // The icon and up to three frame buttons, each about a title bar's height wide, and the
    // frame on both sides.
    const QStyle* style = window.style();
    const int bar = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), QFontMetrics(font).height());
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return title + 4 * bar + 2 * frame;
}

void widenMessageBox(QWidget* widget)
{
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box || !box->isWindow() || box->windowTitle().isEmpty() || !box->layout())
        return;
    // The box fixes its own size whenever its layout changes (after it is shown, too), from the
    // least width of its layout: the buttons' row, which spans the box, holds that width.
    auto* buttons = box->findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
    if (!buttons)
        return;
    const QMargins margins = box->layout()->contentsMargins() + box->contentsMargins();
    buttons->setMinimumWidth(std::max(0, neededWidth(*box) - margins.left() - margins.right()));
}

} // namespace Nurvo::Platform::TitleFit
