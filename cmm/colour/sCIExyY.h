#pragma once

namespace Nurvo::CMM {

struct sCIEXYZ;

// Chromaticity plus luminance.
struct sCIExyY
{
    float x = 0.0f;
    float y = 0.0f;
    float Y = 0.0f;

    // No guard against a zero sum: the caller passes a real colour.
    sCIExyY& Set(const sCIEXYZ& xyz);
    // CIE daylight locus for 4000..25000 K (Y = 1). Any other temperature logs a critical
    // message, leaves the value untouched and answers false.
    bool SetWhitePointFromTemp(int kelvin);
};

// Primaries of an RGB space.
struct sCIExyYTriple
{
    sCIExyY red;
    sCIExyY green;
    sCIExyY blue;
};

} // namespace Nurvo::CMM
