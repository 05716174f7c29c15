#pragma once

#include "datastorage/color/ColorExchange.h"

#include <vector>

namespace Nurvo::DataStorage {

// One stop of a gradient. A stop defines its colour, its opacity or both; what it does not
// define is derived from its neighbours by GradientData::UpdateInactive.
struct GradientPoint
{
    float position = 0.0f;      // 0 start .. 1 end
    bool colorEnabled = true;
    bool opacityEnabled = true;
    int opacity = 100;          // percent
    ColorExchange color;
};

// A colour gradient: stops in ascending position order (equal positions keep their order; the
// first and last stop cannot be removed) and the share 0..100 of the smoothstep curve in every
// interpolation weight. A plain value.
class GradientData
{
public:
    // Black at 0 and white at 1, both opacity 100; smoothness 100.
    GradientData();

    // Appends the stop and moves it into order; returns its index.
    int AddPoint(const GradientPoint& stop);
    // Inserts a stop interpolated from its neighbours; -1 (nothing added) outside the open
    // range from the first stop's position to the last one's, or without stops.
    int AddPoint(float position);
    // After a change of stop `index` (a valid index): restores the order and the derived values;
    // returns where the stop now stands.
    int UpdatePoint(int index);
    // Removes an inner stop; the end stops and invalid indices are left alone.
    void RemovePoint(int index);
    // Recomputes the colours and opacities that inner stops do not define.
    void UpdateInactive();

    // Smoothstep 3t^2 - 2t^3, unclamped.
    static float IpolFn(float t);
    bool AllPointsColorEnabled() const;
    bool AllPointsOpacityEnabled() const;

    std::vector<GradientPoint> points;
    int smoothness = 100;
};

// The colour at t between a and b: b is first converted into a's colour space and profile,
// then components and alpha are mixed linearly; the result has a's space and profile.
ColorExchange IpolColor(const ColorExchange& a, const ColorExchange& b, float t);

} // namespace Nurvo::DataStorage
