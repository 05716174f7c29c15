/*
 * Corrects a float RGB plane through a three-dimensional table of hue shifts and saturation and
 * value scales. Apply checks the table's shape once, then moves the plane through three row
 * buffers, and processPoint rewrites one pixel at a time. Since processPoint indexes the table
 * unchecked, a direct caller must meet the conditions Apply tests. Hue runs from 0 to 6 here, one
 * unit per 60 degrees.
 */
#include "fileformat/raw/dng/DngHueSatMap.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using HSBModify = DngFileStruct::HSBModify;

namespace {

// The whole part of a table coordinate, capped at `top`; an infinite component can make it
// NaN, which looks up index 0.
unsigned indexOf(float v, unsigned top)
{
    // The cast is reached only for values between 0 and `top`, as converting an out-of-range float
    // to unsigned is undefined.
    return v >= float(top) ? top : v > 0 ? unsigned(v) : 0u;
}

} // namespace

// Hue is circular, so its scale counts divisions (90 give 15 per hue unit), while saturation and
// value reach their last entry at 1 and scale by divisions less one. The table is held by
// reference and must outlive this object.
ProcessingHueSatMap::ProcessingHueSatMap(unsigned hueDivisions, unsigned satDivisions, unsigned valDivisions,
                                         const std::vector<HSBModify>& table)
    : h_(hueDivisions)
    , s_(satDivisions)
    , v_(valDivisions)
    , hueScale_(hueDivisions < 2 ? 0.0f : float(hueDivisions) / 6.0f)
    , satScale_(float(satDivisions) - 1)
    , valScale_(float(valDivisions) - 1)
    , table_(table)
{
}

void ProcessingHueSatMap::processPoint(float& red, float& green, float& blue) const
{
    const float r = red > 0 ? red : 0.0f, g = green > 0 ? green : 0.0f, b = blue > 0 ? blue : 0.0f;
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    float hue = 0, saturation = 0;
    if (d > 0) {
        if (max == r) {
            hue = (g - b) / d;
            if (hue < 0)
                hue += 6;
        } else if (max == g) {
            hue = (b - r) / d + 2;
        } else {
            hue = (r - g) / d + 4;
        }
        // A positive `d` means `max` is positive too, so this never divides by zero.
        saturation = d / max;
    }
    const float value = max;
    const float hs = hue * hueScale_, ss = saturation * satScale_;
    const unsigned hFloor = indexOf(hs, h_);
    // The last hue division blends with the first: with 90 divisions, hue 5.9 gives 88.5 and
    // blends 88 with 89, while 5.95 gives 89.25 and blends 89 with 0. A hue rounded up to 6 gives
    // 90, which becomes entry 89 with weight 1 on entry 0.
    const unsigned hLow = std::min(hFloor, h_ - 1);
    const unsigned hHigh = hFloor < h_ - 1 ? hFloor + 1 : 0;
    // Stopping at `s_ - 2` keeps `sLow + 1` inside the table; full saturation then has weight 1 on
    // the last entry.
    const unsigned sLow = indexOf(ss, s_ - 2);
    const float hf = hs - float(hLow), sf = ss - float(sLow);
    const auto at = [&](unsigned vi, unsigned hi, unsigned si) -> const HSBModify& {
        // Saturation varies fastest, then hue, then value.
        return table_[std::size_t(vi) * h_ * s_ + std::size_t(hi) * s_ + si];
    };
    // Across hue, then value, then saturation.
    const auto blend = [&](unsigned vi, unsigned si, float HSBModify::*field) {
        return (1 - hf) * at(vi, hLow, si).*field + hf * at(vi, hHigh, si).*field;
    };
    float shift, satScale, valScale;
    float HSBModify::*fields[3] = {&HSBModify::hueShift, &HSBModify::satScale, &HSBModify::valScale};
    float out[3];
    if (v_ > 1) {
        const float vs = value * valScale_;
        const unsigned vLow = indexOf(vs, v_ - 2);
        const float vf = vs - float(vLow);
        for (int k = 0; k < 3; ++k) {
            const float low = (1 - vf) * blend(vLow, sLow, fields[k]) + vf * blend(vLow + 1, sLow, fields[k]);
            const float high = (1 - vf) * blend(vLow, sLow + 1, fields[k]) + vf * blend(vLow + 1, sLow + 1, fields[k]);
            out[k] = (1 - sf) * low + sf * high;
        }
    } else {
        // A single value division has no neighbour to blend with, and `v_ - 2` would wrap around.
        for (int k = 0; k < 3; ++k)
            out[k] = (1 - sf) * blend(0, sLow, fields[k]) + sf * blend(0, sLow + 1, fields[k]);
    }
    shift = out[0];
    satScale = out[1];
    valScale = out[2];
    const float s2 = std::min(1.0f, saturation * satScale);
    const float v2 = std::clamp(value * valScale, 0.0f, 1.0f);
    if (!(s2 > 0)) {
        red = green = blue = v2;
        return;
    }
    // Degrees to hue units: a shift of 30 adds 0.5.
    float h2 = hue + shift * 0.016666668f;
    if (h2 < 0)
        h2 += 6;
    // Tested after the addition above, because a tiny negative hue plus 6 can round to exactly 6.
    if (h2 >= 6)
        h2 -= 6;
    const float fi = std::floor(h2);
    const float f = h2 - fi;
    // With v2 0.8, s2 0.5 and f 0.25, p is 0.4, q 0.7 and t 0.5.
    const float p = (1 - s2) * v2, q = (1 - s2 * f) * v2, t = (1 - s2 * (1 - f)) * v2;
    const int i = std::isnan(fi) ? -1 : int(fi);
    switch (i) {
    case 0: red = v2; green = t; blue = p; break;
    case 1: red = q; green = v2; blue = p; break;
    case 2: red = p; green = v2; blue = t; break;
    case 3: red = p; green = q; blue = v2; break;
    case 4: red = t; green = p; blue = v2; break;
    case 5: red = v2; green = p; blue = q; break;
    // Reached for a NaN hue or a shift too large for one wrap; the pixel keeps its input,
    // negatives raised to 0.
    default: red = r; green = g; blue = b; break;
    }
}

void ProcessingHueSatMap::Apply(PixelPlane& plane) const
{
    // Fewer than two saturation or no hue divisions would make the unsigned subtractions in
    // processPoint wrap.
    if (s_ < 2 || h_ == 0 || v_ == 0 || table_.size() < std::size_t(h_) * s_ * v_)
        return;
    const int w = plane.width();
    std::vector<float> rgb[3];
    for (auto& c : rgb)
        c.resize(std::size_t(std::max(w, 0)));
    const Channel ids[3] = {Red, Green, Blue};
    for (int y = 0; y < plane.height(); ++y) {
        const ::Nurvo::Detail::RectT<int> line(0, y, w, y + 1);
        for (int k = 0; k < 3; ++k)
            getData(*plane.channelReadOnly(ids[k]), line, rgb[k].data(), unsigned(w * 4));
        for (int x = 0; x < w; ++x)
            processPoint(rgb[0][std::size_t(x)], rgb[1][std::size_t(x)], rgb[2][std::size_t(x)]);
        for (int k = 0; k < 3; ++k)
            setData(*plane.channelReadWrite(ids[k]), line, rgb[k].data(), unsigned(w * 4));
    }
}

} // namespace Nurvo::Document::FileFormat
