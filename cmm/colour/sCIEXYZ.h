#pragma once

#include <cstdint>

namespace Nurvo::CMM {

struct sCIELab;
struct sCIExyY;

// CIE XYZ in single precision; Y = 1.0 is the reference white. The 16-bit form is the ICC
// version 2 XYZ encoding (1.15: 0x8000 = 1.0).
struct sCIEXYZ
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    // D50-relative XYZ from Lab.
    sCIEXYZ& Set(const sCIELab& lab);
    sCIEXYZ& Set(const sCIExyY& xyY);
    sCIEXYZ& SetFromFixed115(const uint16_t* w);
    // Clamps: Y < 0 gives three zeros, components outside 0..1.99996 saturate.
    void ToFixed115(uint16_t* w) const;
};

// The PCS white.
constexpr sCIEXYZ kD50XYZ{0.9642f, 1.0f, 0.8249f};

// Colorants of an RGB profile: the XYZ of full red, green and blue.
struct sCIEXYZTriple
{
    sCIEXYZ red;
    sCIEXYZ green;
    sCIEXYZ blue;
};

} // namespace Nurvo::CMM
