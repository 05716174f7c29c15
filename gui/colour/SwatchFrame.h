#pragma once

#include <QColor>

class QImage;
class QPainter;
class QWidget;

namespace Nurvo::GUI {

// The frame style shared by the colour swatch and the colour palette.
struct SwatchFrameStyle
{
    QColor borderColor{131, 130, 129, 255};
    int borderWidth = 1;
    int cornerRadius = 0; // 0 square, above 0 rounded, below 0 nothing is painted with a border
    bool sunken = false;
    bool innerFrame = true;

    // Horizontal inset of the colour area inside the frame.
    int insetX() const { return borderWidth >= 1 ? borderWidth + (innerFrame ? 1 : 0) : 0; }
    // Vertical inset: one more with a sunken rounded frame.
    int insetY() const { return borderWidth >= 1 ? insetX() + ((sunken && cornerRadius >= 1) ? 1 : 0) : 0; }
};

// Paints the frame of `widget` and what fills it: a solid colour when `image` is null, else the
// image with its top-left corner at the colour area's.
void drawSwatchFrame(QPainter& painter, const QWidget* widget, const SwatchFrameStyle& style, const QColor& fill,
                     const QImage* image);

// The grey the disabled colour widgets paint: (11 R + 16 G + 5 B) / 32, truncated.
inline int swatchGrey(int r, int g, int b)
{
    return (11 * r + 16 * g + 5 * b) / 32;
}

} // namespace Nurvo::GUI
