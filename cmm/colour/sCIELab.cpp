/*
 * Converts D50-relative XYZ and 16-bit Lab words to float Lab, writes the words back, and measures
 * the distance between two colours. Set and SetFromFixed fill the object, ToFixed and DeltaE read
 * it. The word scale is the same in both directions (0.0015318628 = 1 / 652.8), so the two must
 * change together.
 */
#include "sCIELab.h"

#include "FixedPoint.h"
#include "sCIEXYZ.h"

#include <cmath>

namespace Nurvo::CMM {

namespace {

// Lab companding; the cube root is computed in double and rounded once to float, which is
// exact to single precision.
float LabForward(float t)
{
    if (t > 0.008856452f)
        return float(std::cbrt(double(t)));
    return 7.787037f * t + 0.13793103f;
}

uint16_t EncodeAB(float v)
{
    if (v < -128.0f)
        return 0;
    // 0 encodes as 128 * 256 = 0x8000; past 127.9961 the product would exceed 65535, so larger
    // values saturate.
    if (v > 127.9961f)
        return 0xFFFF;
    return RoundToU16(double((v + 128.0f) * 256.0f));
}

} // namespace

sCIELab& sCIELab::Set(const sCIEXYZ& v)
{
    // Near-black becomes exact zeros: rounding on the linear toe could leave L just under 0, which
    // DeltaE rejects.
    if (std::fabs(v.X) <= 1e-6f && std::fabs(v.Y) <= 1e-6f && std::fabs(v.Z) <= 1e-6f) {
        L = a = b = 0.0f;
        return *this;
    }
    float fx = LabForward(v.X / kD50XYZ.X);
    float fy = LabForward(v.Y);
    float fz = LabForward(v.Z / kD50XYZ.Z);
    L = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    b = 200.0f * (fy - fz);
    return *this;
}

sCIELab& sCIELab::SetFromFixed(const uint16_t* w)
{
    L = float(w[0]) * 0.0015318628f;
    a = float(w[1]) / 256.0f - 128.0f;
    b = float(w[2]) / 256.0f - 128.0f;
    return *this;
}

void sCIELab::ToFixed(uint16_t* w) const
{
    if (L < 0.0f)
        w[0] = 0;
    else if (L > 100.0f)
        w[0] = 0xFF00;
    else
        w[0] = RoundToU16(double(L * 652.8f));
    w[1] = EncodeAB(a);
    w[2] = EncodeAB(b);
}

float sCIELab::DeltaE(const sCIELab& o) const
{
    auto out = [](float v) { return v < -200.0f || v > 200.0f; };
    if (L < 0.0f || o.L < 0.0f || out(a) || out(b) || out(o.a) || out(o.b))
        return 65536.0f;
    float dl = L - o.L;
    float da = a - o.a;
    float db = b - o.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

} // namespace Nurvo::CMM
