#pragma once

// Matrix-shaper profiles (RGB and grey) made by code, for the engine's tests and the pixel store's.
#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIExyY.h"

#include <QString>

namespace Nurvo::Test {

// An RGB monitor profile of the given primaries and white, with one plain gamma curve.
inline CMM::cProfile::ptr_t makeRGB(const CMM::sCIExyY& white, const CMM::sCIExyYTriple& primaries, float gamma,
                                    const char* description)
{
    CMM::cGammaTable curves[3];
    curves[0].Build(256, 1, &gamma);
    curves[1] = curves[0];
    curves[2] = curves[0];
    CMM::cProfile::ptr_t p = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    if (p)
        p->SetTag(CMM::Sig::desc, QString::fromLatin1(description));
    return p;
}

// Wide-gamut primaries, D50 white, gamma 1.8.
inline CMM::cProfile::ptr_t wideRGB(const char* description = "Wide RGB test profile")
{
    CMM::sCIExyY white;
    white.Set(CMM::kD50XYZ);
    CMM::sCIExyYTriple primaries;
    primaries.red = CMM::sCIExyY{0.7347f, 0.2653f, 1.0f};
    primaries.green = CMM::sCIExyY{0.1596f, 0.8404f, 1.0f};
    primaries.blue = CMM::sCIExyY{0.0366f, 0.0001f, 1.0f};
    return makeRGB(white, primaries, 1.8f, description);
}

// The Adobe RGB (1998) primaries, D65 white, gamma 2.2 (563/256).
inline CMM::cProfile::ptr_t adobeRGB()
{
    CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    CMM::sCIExyYTriple primaries;
    primaries.red = CMM::sCIExyY{0.64f, 0.33f, 1.0f};
    primaries.green = CMM::sCIExyY{0.21f, 0.71f, 1.0f};
    primaries.blue = CMM::sCIExyY{0.15f, 0.06f, 1.0f};
    return makeRGB(white, primaries, 563.0f / 256.0f, "Adobe RGB test profile");
}

// A grey profile on D50 with one plain gamma curve of 256 entries; gamma 2.0 is the registry's
// grey.
inline CMM::cProfile::ptr_t greyD50(float gamma)
{
    CMM::sCIExyY white;
    white.Set(CMM::kD50XYZ);
    CMM::cGammaTable curve;
    curve.Build(256, 1, &gamma);
    return CMM::cProfile::CreateGray(&white, &curve);
}

} // namespace Nurvo::Test
