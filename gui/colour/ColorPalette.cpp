/*
 * Paints a widget as either a hue and lightness spectrum or a grid of colour cells, and turns
 * mouse positions into colours. setColorList chooses the mode, layoutGrid works out rows and
 * columns, and makeBackgroundImage renders the picture and its grey twin for paintEvent. An empty
 * imageRect marks the pictures as stale, and ensureImages rebuilds them when it differs from the
 * widget's rectangle. Mouse positions pass through colorAt, which takes off the frame inset, to
 * getColor; the spectrum is measured by its picture, so the images must be current first. A pick
 * stays in currentColor for the release to report.
 */
#include "gui/colour/ColorPalette.h"

#include "datastorage/qimage/LoadResourceCursor.h"
#include "gui/colour/ScreenColors.h"
#include "style/themes/StyleManager.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cmath>

namespace Nurvo::GUI {

using DataStorage::ColorExchange;

namespace {

// A style scale of 0 falls back to the native scale. The size is rounded to the nearest pixel: at
// a scale of 1.5, 11 * 1.5 = 16.5 gives 17.
int scaledCellSize()
{
    double s = Style::StyleManager::StyleScale();
    if (s == 0)
        s = Style::StyleManager::NativeScale();
    return int(std::lround(11 * s));
}

// The picture keeps the alpha and puts the grey in all three colour channels.
QRgb greyPixel(QRgb p)
{
    const int g = swatchGrey(qRed(p), qGreen(p), qBlue(p));
    return qRgba(g, g, g, qAlpha(p));
}

} // namespace

ColorPalette::ColorPalette(QWidget* parent)
    : QWidget(parent), eyedropperCursor(DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15)),
      cellSize(scaledCellSize())
{
    // With tracking on, move events arrive without a pressed button, which the hover signal in
    // mouseMoveEvent depends on.
    setMouseTracking(true);
    setColorList(nullptr, QSize(0, 0));
}

void ColorPalette::layoutGrid()
{
    // Without a list, columns and rows keep their former values; getColor and the painting do not
    // read them in that mode.
    if (!colorList) {
        setMinimumHeight(cellSize);
        return;
    }
    const int a = frame.insetX();
    const int count = int(colorList->size());
    if (gridSize.width() < 1 || gridSize.height() < 1) {
        // Each cell takes one extra pixel for its separator, but the last one in a row can do
        // without it, hence the + 1. With width 100, inset 2 and cell size 11 this is 97 / 12 = 8
        // columns; 20 colours then need (20 + 7) / 8 = 3 rows.
        columns = std::max(0, (width() + 1 - 2 * a) / (cellSize + 1));
        // Narrower than one cell: no cell fits, so none is shown or picked.
        rows = columns > 0 ? (count + columns - 1) / columns : 0;
    } else {
        columns = gridSize.width();
        rows = gridSize.height();
    }
    setMinimumHeight(2 * frame.insetY() + std::max(rows, 1) * (cellSize + 1));
}

// Only the pointer is kept, so the list must outlive its use here. After changing the list's
// contents, call this again: the cell count and the pictures are not refreshed otherwise.
void ColorPalette::setColorList(const std::vector<sColorDef>* list, QSize grid)
{
    colorList = list;
    gridSize = grid;
    layoutGrid();
    imageRect = QRect();
    update();
}

bool ColorPalette::getColor(int x, int y, ColorExchange& color) const
{
    if (colorList) {
        const int step = cellSize + 1;
        if (x < 0 || y < 0 || x >= columns * step || y >= rows * step)
            return false;
        // A separator pixel counts toward the cell on its left or above it. With 8 columns and a
        // step of 12, the point (30, 14) gives 2 + 8 * 1 = 10. The last row may be partly filled,
        // so the index is checked against the list as well.
        const int index = x / step + columns * (y / step);
        if (index >= int(colorList->size()))
            return false;
        color = (*colorList)[size_t(index)].color;
        return true;
    }
    // The picture supplies only the size; the colour is computed, so the conversion for the screen
    // does not get into the picked value. With no picture yet both sizes are 0 and every point is
    // refused.
    const int w = colorImage.width(), h = colorImage.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    // A colour area one pixel wide or high has a single hue or lightness.
    const float hue = w > 1 ? float(x) / float(w - 1) : 0.0f;
    const float lightness = h > 1 ? 1.0f - float(y) / float(h - 1) : 1.0f;
    color = ColorExchange(QColor::fromHslF(hue, 1.0f, lightness, 1.0f));
    return true;
}

void ColorPalette::makeBackgroundImage()
{
    const int a = frame.insetX(), b = frame.insetY();
    const int n = width() - 2 * a, g = height() - 2 * b;
    // Recorded before the early return, so that a widget too small for a picture is not rebuilt on
    // each call of ensureImages.
    imageRect = rect();
    if (n <= 0 || g <= 0) {
        colorImage = QImage();
        grayImage = QImage();
        return;
    }
    colorImage = QImage(n, g, QImage::Format_ARGB32);
    colorImage.fill(Qt::transparent);
    grayImage = QImage(n, g, QImage::Format_ARGB32);

    if (!colorList) {
        // These steps must match the formulas in getColor, or a pick would differ from the colour
        // under the cursor.
        const double hueStep = n > 1 ? 1.0 / (n - 1) : 0.0;
        const double lightStep = g > 1 ? 1.0 / (g - 1) : 0.0;
        // At full saturation every colour of a column is its pure hue mixed toward black or
        // white: channel = L - C / 2 + C * pure, with the chroma C = 1 - |2L - 1|.
        std::vector<std::array<double, 3>> hues(static_cast<size_t>(n));
        for (int x = 0; x < n; ++x) {
            const QColor pure = QColor::fromHslF(x * hueStep, 1.0, 0.5, 1.0);
            hues[size_t(x)] = {pure.redF(), pure.greenF(), pure.blueF()};
        }
        for (int y = 0; y < g; ++y) {
            const double lightness = 1.0 - y * lightStep;
            // For lightness 0.75 the chroma is 0.5 and the base 0.5, so pure red (1, 0, 0) becomes
            // (255, 128, 128).
            const double chroma = 1.0 - std::fabs(2.0 * lightness - 1.0);
            const double base = lightness - chroma / 2;
            QRgb* line = reinterpret_cast<QRgb*>(colorImage.scanLine(y));
            for (int x = 0; x < n; ++x) {
                const std::array<double, 3>& h = hues[size_t(x)];
                line[x] = qRgb(int((base + chroma * h[0]) * 255 + 0.5), int((base + chroma * h[1]) * 255 + 0.5),
                               int((base + chroma * h[2]) * 255 + 0.5));
            }
        }
        // 32-bit rows have no padding: the whole picture goes through one conversion.
        toScreenColors(this, reinterpret_cast<QRgb*>(colorImage.bits()), n * g);
    } else {
        QPainter painter(&colorImage);
        const int c = cellSize;
        const int count = int(colorList->size());
        painter.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const int k = j + columns * i;
                // Cells past the end of the list stay transparent, and getColor refuses them too.
                if (k >= count)
                    break;
                const int x = j * (c + 1), y = i * (c + 1);
                painter.drawLine(x + c, y, x + c, y + c);
                painter.drawLine(x, y + c, x + c, y + c);
                // The painted colour comes from displayRgb, while a pick reports the cell's
                // separate color member.
                QRgb cell = (*colorList)[size_t(k)].displayRgb;
                toScreenColors(this, &cell, 1);
                painter.fillRect(QRect(x, y, c, c), QColor::fromRgba(cell));
            }
        }
    }
    // The grey twin is made from the finished, screen-converted picture, so switching between
    // enabled and disabled only selects the other image.
    for (int y = 0; y < g; ++y) {
        const QRgb* colorLine = reinterpret_cast<const QRgb*>(colorImage.constScanLine(y));
        QRgb* greyLine = reinterpret_cast<QRgb*>(grayImage.scanLine(y));
        for (int x = 0; x < n; ++x)
            greyLine[x] = greyPixel(colorLine[x]);
    }
}

void ColorPalette::ensureImages()
{
    if (imageRect != rect())
        makeBackgroundImage();
}

bool ColorPalette::event(QEvent* event)
{
    // A new style can change the scale. Setting the same list again redoes the layout with the new
    // cell size and drops the cached pictures.
    if (event->type() == QEvent::StyleChange) {
        cellSize = scaledCellSize();
        setColorList(colorList, gridSize);
    }
    return QWidget::event(event);
}

void ColorPalette::paintEvent(QPaintEvent*)
{
    ensureImages();
    QPainter painter(this);
    drawSwatchFrame(painter, this, frame, QColor(), isEnabled() ? &colorImage : &grayImage);
}

void ColorPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a grid laid out from the width depends on the new size; a fixed grid keeps its rows and
    // columns.
    if (colorList && (gridSize.width() < 1 || gridSize.height() < 1))
        layoutGrid();
    imageRect = QRect();
}

// With width 100 and inset 2 the area covers x from 2 to 97, the 96 pixels of the picture. The
// check also stops picks in rows that the widget is too low to show, since getColor tests a grid
// only against its own rows and columns.
bool ColorPalette::colorAt(const QPoint& p, ColorExchange& color) const
{
    const int a = frame.insetX(), b = frame.insetY();
    const QRect area(QPoint(a, b), QPoint(width() - 1 - a, height() - 1 - b));
    return area.contains(p) && getColor(p.x() - a, p.y() - b, color);
}

void ColorPalette::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (isEnabled())
        setCursor(eyedropperCursor);
}

void ColorPalette::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!isEnabled())
        return;
    unsetCursor();
    // Also sent in grid mode, where no colorHoverEnter goes before it.
    emit colorHoverLeave();
}

void ColorPalette::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    // A press may come before the first paint; the spectrum's colours follow its picture.
    ensureImages();
    ColorExchange picked;
    if (colorAt(event->pos(), picked)) {
        currentColor = picked;
        emit colorSelected(picked);
    }
}

void ColorPalette::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // A grid sends no hover colours and does not pick while dragging; only the press chooses a
    // cell.
    if (!isEnabled() || colorList)
        return;
    ensureImages();
    ColorExchange picked;
    if (!colorAt(event->pos(), picked))
        return;
    emit colorHoverEnter(picked);
    if (event->buttons() & Qt::LeftButton) {
        currentColor = picked;
        emit colorSelected(picked);
    }
}

// The release position is not used: a drag that ends outside the area reports the last colour
// picked inside it.
void ColorPalette::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton)
        emit colorFinished(currentColor);
}

} // namespace Nurvo::GUI
