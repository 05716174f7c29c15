/*
 * Turns Lab, xyY or 16-bit words into XYZ, and XYZ into words that saturate at the ends of the
 * encoding.
 */
#include "sCIEXYZ.h"

#include "FixedPoint.h"
#include "sCIELab.h"
#include "sCIExyY.h"

namespace Nurvo::CMM {

namespace {

// Inverse of the Lab companding: f^3 above 6/29, the linear toe below it.
float LabInverse(float f)
{
    if (f > 0.20689656f)
        return f * f * f;
    // Inverts 7.787037 * t + 0.13793103; an f under that offset would give a negative t and yields
    // 0.
    float v = (f - 0.13793103f) * 0.12841855f;
    return v <= 0.0f ? 0.0f : v;
}

uint16_t EncodeXYZComponent(float c)
{
    if (c < 0.0f)
        return 0;
    if (c > 1.99996f)
        return 0xFFFF;
    return RoundToU16(double(c * 32768.0f));
}

} // namespace

sCIEXYZ& sCIEXYZ::Set(const sCIELab& lab)
{
    if (lab.L < 0.0f) {
        X = Y = Z = 0.0f;
        return *this;
    }
    float fy = (lab.L + 16.0f) / 116.0f;
    // 0.002 and 0.005 are 1 / 500 and 1 / 200, undoing the factors in sCIELab::Set.
    float fx = fy + lab.a * 0.002f;
    float fz = fy - lab.b * 0.005f;
    X = LabInverse(fx) * kD50XYZ.X;
    Y = LabInverse(fy);
    Z = LabInverse(fz) * kD50XYZ.Z;
    return *this;
}

sCIEXYZ& sCIEXYZ::Set(const sCIExyY& v)
{
    // v.y divides here, so the caller must pass a non-zero y, even for black.
    X = v.x / v.y * v.Y;
    Y = v.Y;
    Z = (1.0f - v.x - v.y) / v.y * v.Y;
    return *this;
}

sCIEXYZ& sCIEXYZ::SetFromFixed115(const uint16_t* w)
{
    X = float(w[0]) / 32768.0f;
    Y = float(w[1]) / 32768.0f;
    Z = float(w[2]) / 32768.0f;
    return *this;
}

void sCIEXYZ::ToFixed115(uint16_t* w) const
{
    if (Y < 0.0f) {
        w[0] = w[1] = w[2] = 0;
        return;
    }
    w[0] = EncodeXYZComponent(X);
    w[1] = EncodeXYZComponent(Y);
    w[2] = EncodeXYZComponent(Z);
}

} // namespace Nurvo::CMM
