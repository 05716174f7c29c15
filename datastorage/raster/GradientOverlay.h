#pragma once

#include "base/Geometry.h"

namespace Nurvo::DataStorage {

// The user's description of a gradient's geometry.
struct GradientOverlayPolar
{
    int type = 0;        // 0 linear, 1 radial, 2 angle, 3 reflected, 4 diamond; others draw t = 0
    int opacity = 100;   // carried along
    int mode = 2;        // carried along
    bool reverse = false;
    bool dither = true;
    double offsetX = 0;  // centre shift as a fraction of the rectangle's width
    double offsetY = 0;
    double angle = 0;    // degrees, counter-clockwise on the screen from +x
    double scale = 1.0;  // factor on the half-length
};

// The same geometry as a start and an end point in full-size (level 0) pixel coordinates.
struct GradientOverlayPoints
{
    int type = 0;
    int opacity = 100;
    int mode = 2;
    bool reverse = false;
    bool dither = true;
    double x0 = 0, y0 = 0;
    double x1 = 0, y1 = 0;
};

// The end point lies on the chord of rect through its middle in the gradient's direction,
// scaled and moved with the centre; a linear gradient starts as far on the other side, every
// other shape at the centre. An empty rect gives both points (0, 0).
void ConvertGradientOverlay(GradientOverlayPoints& out, const GradientOverlayPolar& polar,
                            const ::Nurvo::Detail::RectT<int>& rect);

} // namespace Nurvo::DataStorage
