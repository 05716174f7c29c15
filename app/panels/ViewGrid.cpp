/*
 * Draws a grid of computed colours and reports the one clicked. Painting and hit testing divide
 * the widget by the same cell size and both take the colour from cellColor, so a click yields the
 * exact formula value and no pixel is read back.
 */
#include "app/panels/ViewGrid.h"

#include "app/AppResources.h"
#include "app/panels/HSLtoRGB.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

int roundUp(float v) { return int(std::floor(v + 0.5f)); }

} // namespace

ViewGrid::ViewGrid(QWidget* parent) : QWidget(parent) { setCursor(Nurvo::App::eyeDropCursor()); }

// Column 0 runs from white (row 0, 11/11) to black (row 11, 0/11). Column 1 has hue 0 and column
// 17 hue 16/17; saturation falls from 1 in row 0 to 3/14 in row 11.
QColor ViewGrid::cellColor(int column, int row)
{
    Nurvo::NurvoHSLColor hsl;
    if (column == 0)
        hsl = {0.0f, 0.0f, float(11 - row) / 11.0f};
    else
        hsl = {float(column - 1) / 17.0f, float(14 - row) / 14.0f, 0.5f};
    unsigned int rgb = 0;
    HSLtoRGB(&rgb, &hsl);
    return QColor::fromRgb(rgb);
}

void ViewGrid::paintEvent(QPaintEvent*)
{
    // One pixel is held back for the closing line: at width 181 a cell is 10 wide, column 3 fills
    // 30 to 39 and the last line falls on 180.
    const float w = float(width() - 1) / columns, h = float(height() - 1) / rows;
    QPainter p(this);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int x0 = roundUp(i * w), x1 = roundUp((i + 1) * w) - 1;
            const int y0 = roundUp(j * h), y1 = roundUp((j + 1) * h) - 1;
            p.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), cellColor(i, j));
        }
    p.setPen(Qt::black);
    for (int k = 0; k <= columns; ++k)
        p.drawLine(roundUp(k * w), 0, roundUp(k * w), height() - 1);
    for (int k = 0; k <= rows; ++k)
        p.drawLine(0, roundUp(k * h), width() - 1, roundUp(k * h));
}

void ViewGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const float w = float(width() - 1) / columns, h = float(height() - 1) / rows;
    if (w <= 0.0f || h <= 0.0f)
        return;
    // At width 181 a click on x = 180 gives 18, which is clamped to column 17.
    const int column = qBound(0, int(event->x() / w), columns - 1);
    const int row = qBound(0, int(event->y() / h), rows - 1);
    emit colorSelected(cellColor(column, row));
}

void ViewGrid::resizeEvent(QResizeEvent*) { update(); }
