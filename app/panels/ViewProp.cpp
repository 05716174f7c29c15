/*
 * Keeps a row-by-row list of colours and shows the first columns * rows of them as sunken
 * swatches. Mouse and drop positions are turned into a list index by indexAt, which uses the same
 * cell size as painting. A left click emits the swatch's colour, a right click empties it and a
 * drop replaces it. These edits stay in memory until the destructor writes the settings array.
 */
#include "app/panels/ViewProp.h"

#include "app/AppResources.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

#include <cmath>

namespace {

// An empty swatch is simply this grey: it is saved, and picked by a left click, like any other
// colour.
const QColor kEmpty(225, 225, 225);

int roundUp(float v) { return int(std::floor(v + 0.5f)); }

} // namespace

ViewProp::ViewProp(QWidget* parent) : QWidget(parent)
{
    const std::unique_ptr<QSettings> store = Nurvo::App::editorSettings();
    QSettings& settings = *store;
    const int count = settings.beginReadArray(QStringLiteral("color props"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        QColor color;
        color.setNamedColor(settings.value(QStringLiteral("userColor")).toString());
        colorList.append(color);
    }
    settings.endArray();
    // A shorter stored array is filled up, so painting and saving can index columns * rows entries
    // without a check. With 7 stored colours, 18 greys are added.
    while (colorList.size() < columns * rows)
        colorList.append(kEmpty);
    setAcceptDrops(true);
    setCursor(Nurvo::App::eyeDropCursor());
}

ViewProp::~ViewProp()
{
    const std::unique_ptr<QSettings> store = Nurvo::App::editorSettings();
    QSettings& settings = *store;
    settings.beginWriteArray(QStringLiteral("color props"));
    for (int i = 0; i < columns * rows; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("userColor"), colorList.at(i).name());
    }
    settings.endArray();
}

// Column 2 of row 3 gives 3 * 5 + 2 = 17. A widget too small to have cells gives -1, which callers
// must test before indexing. The clamp puts the last pixel into the last cell: at width 101, x =
// 100 gives 5 and becomes 4.
int ViewProp::indexAt(const QPoint& pos) const
{
    const float w = float(width() - 1) / columns, h = float(height() - 1) / rows;
    if (w <= 0.0f || h <= 0.0f)
        return -1;
    const int column = qBound(0, int(pos.x() / w), columns - 1);
    const int row = qBound(0, int(pos.y() / h), rows - 1);
    return row * columns + column;
}

void ViewProp::paintEvent(QPaintEvent*)
{
    const float w = float(width() - 1) / columns, h = float(height() - 1) / rows;
    QPainter p(this);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // At width 101, column 1 has grid lines at 20 and 40. The fill covers 21 to 38, the
            // dark edge is drawn over 21 and the white edge on 39.
            const int x0 = roundUp(i * w), x1 = roundUp((i + 1) * w);
            const int y0 = roundUp(j * h), y1 = roundUp((j + 1) * h);
            p.fillRect(QRect(QPoint(x0 + 1, y0 + 1), QPoint(x1 - 2, y1 - 2)), colorList.at(j * columns + i));
            // Dark top and left, white bottom and right: a sunken swatch.
            p.setPen(Qt::darkGray);
            p.drawLine(x0 + 1, y0 + 1, x1 - 1, y0 + 1);
            p.drawLine(x0 + 1, y0 + 1, x0 + 1, y1 - 1);
            p.setPen(Qt::white);
            p.drawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1);
            p.drawLine(x0 + 1, y1 - 1, x1 - 1, y1 - 1);
        }
    p.setPen(Qt::black);
    for (int k = 0; k <= columns; ++k)
        p.drawLine(roundUp(k * w), 0, roundUp(k * w), height() - 1);
    for (int k = 0; k <= rows; ++k)
        p.drawLine(0, roundUp(k * h), width() - 1, roundUp(k * h));
}

void ViewProp::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAt(event->pos());
    if (index < 0)
        return;
    if (event->button() == Qt::RightButton) {
        colorList[index] = kEmpty;
        update();
    } else if (event->button() == Qt::LeftButton) {
        emit colorSelected(colorList.at(index));
    }
}

void ViewProp::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop to dropEvent.
    if (event->mimeData()->hasColor())
        event->acceptProposedAction();
}

void ViewProp::dropEvent(QDropEvent* event)
{
    const int index = indexAt(event->pos());
    const QColor color = qvariant_cast<QColor>(event->mimeData()->colorData());
    // Returning before acceptProposedAction leaves the drop unaccepted and the swatch as it was.
    if (index < 0 || !color.isValid())
        return;
    colorList[index] = color;
    event->acceptProposedAction();
    update();
}
