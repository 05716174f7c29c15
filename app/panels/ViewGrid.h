#pragma once

#include <QColor>
#include <QWidget>

// The fixed colour grid of the colour page: a grey ramp in column 0 and 17 hues at falling
// saturation; a left click picks the cell's computed colour.
class ViewGrid : public QWidget
{
    Q_OBJECT

public:
    explicit ViewGrid(QWidget* parent);

    // The colour of cell (column, row), from the formula rather than the screen.
    static QColor cellColor(int column, int row);

signals:
    void colorSelected(QColor selColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rows = 12;
    int columns = 18;
};
