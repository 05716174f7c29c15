#pragma once

#include "datastorage/color/ColorExchange.h"
#include "gui/colour/SwatchFrame.h"

#include <QCursor>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <vector>

namespace Nurvo::GUI {

// One cell of a swatch grid: `id` is the owner's, `color` is reported when the cell is picked
// and `displayRgb` (0xAARRGGBB, sRGB) is painted.
struct sColorDef
{
    int id = 0;
    DataStorage::ColorExchange color;
    unsigned displayRgb = 0xff000000u;
};

// A framed colour picker with an eyedropper cursor: without a swatch list the spectrum (hues
// left to right, white at the top to black at the bottom), with one a grid of colour cells.
// A press picks, dragging in the spectrum keeps picking, the release reports the final choice.
// The pictures are built for the screen the palette is on and cached per widget rectangle; a
// grey twin is built in the same pass for the disabled look.
class ColorPalette : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPalette(QWidget* parent = nullptr);

    // `list` (not owned, may be null for the spectrum) and the grid asked for; a width or
    // height below 1 lays the grid out from the widget's width.
    void setColorList(const std::vector<sColorDef>* list, QSize grid);
    // The colour at (x, y) relative to the colour area's top-left corner; false outside.
    bool getColor(int x, int y, DataStorage::ColorExchange& color) const;
    void makeBackgroundImage();

    const SwatchFrameStyle& frameStyle() const { return frame; }
    int getCellSize() const { return cellSize; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    // The cached colour picture (null until the first paint).
    const QImage& image() const { return colorImage; }

signals:
    void colorFinished(Nurvo::DataStorage::ColorExchange color);
    void colorSelected(Nurvo::DataStorage::ColorExchange color);
    void colorHoverEnter(Nurvo::DataStorage::ColorExchange color);
    void colorHoverLeave();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutGrid();
    void ensureImages();
    bool colorAt(const QPoint& widgetPoint, DataStorage::ColorExchange& color) const;

    QCursor eyedropperCursor;
    QImage colorImage;
    QImage grayImage;
    QRect imageRect;
    SwatchFrameStyle frame;
    const std::vector<sColorDef>* colorList = nullptr;
    int cellSize;
    int columns = 0;
    int rows = 0;
    QSize gridSize{0, 0};
    DataStorage::ColorExchange currentColor;
};

} // namespace Nurvo::GUI
