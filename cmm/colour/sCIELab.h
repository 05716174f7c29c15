#pragma once

#include <cstdint>

namespace Nurvo::CMM {

struct sCIEXYZ;

// CIE L*a*b* relative to D50. The 16-bit form is the ICC version 2 Lab encoding
// (L 0xFF00 = 100, a and b 0x8000 = 0, 256 per unit).
struct sCIELab
{
    float L = 0.0f;
    float a = 0.0f;
    float b = 0.0f;

    sCIELab& Set(const sCIEXYZ& xyz);
    sCIELab& SetFromFixed(const uint16_t* w);
    // Clamps to the encodable range.
    void ToFixed(uint16_t* w) const;
    // CIE76; 65536 when either colour lies outside L >= 0, -200 <= a, b <= 200.
    float DeltaE(const sCIELab& other) const;
};

} // namespace Nurvo::CMM
