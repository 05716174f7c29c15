/*
 * Turns a push button into a tab by replacing its painting alone; clicking, checking and
 * exclusivity stay with QPushButton. Fill and text use a copy of the application's palette, and
 * the line colour comes from the skin.
 */
#include "gui/NurvoStyledPushBTab.h"

#include "style/themes/Skin.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace Nurvo {
namespace GUI {

NurvoStyledPushBTab::NurvoStyledPushBTab(QWidget* parent)
    : QPushButton(parent)
{
    setAutoFillBackground(true);
    setPalette(QApplication::palette());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(20);
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setAutoExclusive(true);
    setFlat(true);
}

bool NurvoStyledPushBTab::event(QEvent* event)
{
    // The palette set in the constructor is a copy, so it is taken afresh when the style changes.
    if (event->type() == QEvent::StyleChange)
        setPalette(QApplication::palette());
    return QPushButton::event(event);
}

void NurvoStyledPushBTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Last column and row inside the widget: 79 and 19 for a tab 80 by 20.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.fillRect(rect(), palette().color(QPalette::Window));

    const QColor line =
        Style::Skin::getColor(Style::Skin::TabLineHighlight, palette().color(QPalette::Dark));
    painter.setPen(line);
    if (isChecked()) {
        // Runs up the left side, across the top and down the right, leaving the bottom open. The
        // two short lines after it join the neighbours' baselines.
        const QPoint outline[] = {QPoint(1, b), QPoint(1, 0), QPoint(r - 1, 0), QPoint(r - 1, b)};
        painter.drawPolyline(outline, 4);
        painter.drawLine(0, b, 1, b);
        painter.drawLine(r - 1, b, r, b);
    } else {
        painter.drawLine(0, b, r + 1, b);
    }

    QApplication::style()->drawItemText(
        &painter, rect(), Qt::AlignCenter, palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace GUI
} // namespace Nurvo
