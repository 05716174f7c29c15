#pragma once

#include <QRgb>

#include <vector>

class QPainter;
class QRect;
class QWidget;

namespace Nurvo::DataStorage {
class GradientData;
}

namespace Nurvo::GUI {

// The colour of each of `columns` columns of a gradient bar as 0xAARRGGBB, converted for the
// screen that shows `widget`: each point's colour in the screen profile with its opacity as
// alpha, bracketed by the nearest points whose colour (opacity) is enabled and weighted by the
// gradient's smoothing. A disabled bar is light grey.
std::vector<QRgb> GradientColumnColors(const QWidget* widget, const DataStorage::GradientData& data, int columns,
                                       bool enabled);

// Paints the gradient over a checkerboard into `rect`, with a dark grey frame just outside it.
// Leaves the checkerboard as the painter's brush.
void DrawGradient(QPainter& painter, const QWidget* widget, const DataStorage::GradientData& data, const QRect& rect,
                  bool enabled);

// What the gradient editor paints for a disabled colour: 8/10 of the grey plus 51.
QRgb disabledGradientColor(QRgb color);

} // namespace Nurvo::GUI
