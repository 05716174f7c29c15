#pragma once

#include <QColor>
#include <QRgb>

class QWidget;

namespace Nurvo::GUI {

// Colours as the screen that shows `widget` must be sent them: sRGB in, the screen profile's
// values out (the registry's "*SCREEN<n>" for the widget; the primary screen's without one).
// Widgets keep and report plain sRGB; only what they paint goes through here. Pixels stay as
// they are when no conversion is needed or none can be made; the result says whether they
// were converted.
bool toScreenColors(const QWidget* widget, QRgb* pixels, int count);
QColor toScreenColor(const QWidget* widget, const QColor& color);

} // namespace Nurvo::GUI
