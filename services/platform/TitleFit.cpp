#include "services/platform/TitleFit.h"

#include <QApplication>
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
    if (!box || !box->isWindow() || box->windowTitle().isEmpty())
        return;
    const int width = neededWidth(*box);
    if (box->width() >= width)
        return;
    // As Qt sizes the box: the height its layout takes at that width.
    const QLayout* layout = box->layout();
    const int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : box->height();
    box->setFixedSize(width, height);
}

} // namespace Nurvo::Platform::TitleFit
