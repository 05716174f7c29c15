#pragma once

namespace Nurvo {

// A view's zoom factor (1 = one image pixel per screen pixel), kept within 0.01..64 by the
// operations below. The zoom steps below 1 share the left half of the navigator's slider and
// the steps above share the right half, so AsPos and SetByPos are piecewise linear.
class ImageScale
{
public:
    ImageScale(double factor = 1.0) : factor_(factor) {}
    operator double() const { return factor_; }

    ImageScale& MaxZoomOut();
    ImageScale& MaxZoomIn();
    // The next step above (below) the factor; a factor within 0.001 of a step skips that step.
    ImageScale ZoomIn() const;
    ImageScale ZoomOut() const;
    // Slider position 0..1 of the factor, and its inverse; positions outside 0..1 clamp.
    double AsPos() const;
    void SetByPos(double pos);

private:
    double factor_;
};

} // namespace Nurvo
