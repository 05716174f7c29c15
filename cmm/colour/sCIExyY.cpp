/*
 * Derives chromaticity and luminance from XYZ, or a white point from a daylight temperature in
 * kelvin.
 */
#include "sCIExyY.h"

#include "sCIEXYZ.h"

#include <QtGlobal>

namespace Nurvo::CMM {

sCIExyY& sCIExyY::Set(const sCIEXYZ& v)
{
    float s = 1.0f / (v.X + v.Y + v.Z);
    x = v.X * s;
    y = v.Y * s;
    Y = v.Y;
    return *this;
}

bool sCIExyY::SetWhitePointFromTemp(int kelvin)
{
    float t = float(kelvin);
    float t2 = t * t;
    float t3 = t2 * t;
    float xd;
    // Whole kelvins leave no gap between the two cubics; 6500 gives x of about 0.3128 and y of
    // about 0.3292.
    if (kelvin >= 4000 && kelvin <= 7000)
        xd = -4.6070e9f / t3 + 2.9678e6f / t2 + 0.09911e3f / t + 0.244063f;
    else if (kelvin >= 7001 && kelvin <= 25000)
        xd = -2.0064e9f / t3 + 1.9018e6f / t2 + 0.24748e3f / t + 0.237040f;
    else {
        qCritical("WhitePointFromTemp: invalid temperature\n");
        return false;
    }
    x = xd;
    y = -3.0f * xd * xd + 2.870f * xd - 0.275f;
    Y = 1.0f;
    return true;
}

} // namespace Nurvo::CMM
