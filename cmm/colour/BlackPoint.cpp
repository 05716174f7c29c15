/*
 * Finds the black of a profile as XYZ. DetectBlackPoint picks the route from version, intent,
 * device class and colour space: a fixed constant, a round trip through a CMYK printer, or
 * DarkestColorantBlackPoint, which sends the darkest colorants through a transform to Lab. Both
 * transform routes end in NeutralBlack, and ToMediaWhite then moves the D50-relative value to the
 * media white where that is wanted.
 */
#include "BlackPoint.h"

#include "ChromaticAdaptation.h"
#include "ColorSpaceSignature.h"
#include "cmm/transform/cColorFormat.h"
#include "cmm/transform/cInternalProcessing.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"
#include "sCIELab.h"
#include "sCIEXYZ.h"
#include "sCIExyY.h"

#include <algorithm>

namespace Nurvo::CMM {

namespace {

// Bits 16..20 carry the engine's colour-space code: 4 (Lab) in this word and 8 (CMYK) in the next.
constexpr unsigned kLabFloat = 0x40018;
constexpr unsigned kCMYK16 = 0x80022;
// Version 4 perceptual black, relative to D50.
constexpr sCIEXYZ kV4PerceptualBlack{0.00336f, 0.0034731f, 0.00287f};

cProfile::ptr_t D50Lab()
{
    sCIExyY white;
    white.Set(kD50XYZ);
    return cProfile::CreateLab(&white);
}

// D50-relative black to the profile's media white.
sCIEXYZ ToMediaWhite(const cProfile& p, const sCIEXYZ& black)
{
    mat33real_t m;
    if (!AdaptationMatrix(m, kD50XYZ, p.mediaWhitePoint, nullptr))
        return black;
    return m * black;
}

// L* capped at 50 and made neutral, as XYZ.
sCIEXYZ NeutralBlack(const float* lab)
{
    sCIELab v;
    // Lab (62, 3, -2) becomes (50, 0, 0), while an L* of 18 is kept.
    v.L = std::min(lab[0], 50.0f);
    v.a = 0.0f;
    v.b = 0.0f;
    sCIEXYZ xyz;
    xyz.Set(v);
    return xyz;
}

} // namespace

bool DarkestColorantBlackPoint(sCIEXYZ& result, const cProfile& profile, icRenderingIntent intent,
                               bool relativeToD50, const cProfile* lab)
{
    // Cleared before any test, so each early return of false leaves (0, 0, 0).
    result = sCIEXYZ();
    const uint16_t* black = nullptr;
    const int n = EndPointsBySpace(profile.colorSpace, nullptr, &black);
    if (n == 0 || !profile.IsIntentSupported(intent, eUsedAsInput))
        return false;
    // Declared outside the if because lab is only a raw pointer into it: the profile has to live
    // until the transform has run.
    cProfile::ptr_t ownLab;
    if (!lab) {
        ownLab = D50Lab();
        lab = ownLab.get();
    }
    const cXForm toLab(&profile, cColorFormat::Words16(n), lab, kLabFloat, intent, eXF_NoDeviceLink);
    if (!toLab.IsValid())
        return false;
    float out[3] = {};
    cInternalProcessing(&toLab).Do(black, out, 1);
    const sCIEXYZ xyz = NeutralBlack(out);
    // Intent 3 skips the media white step whatever relativeToD50 says.
    result = (intent == 3 || relativeToD50) ? xyz : ToMediaWhite(profile, xyz);
    return true;
}

bool DetectBlackPoint(sCIEXYZ& result, const cProfile& profile, icRenderingIntent intent, bool relativeToD50,
                      const cProfile* lab)
{
    if (profile.IsVersion4() && (intent == 0 || intent == 2)) {
        // A matrix-shaper profile is measured with intent 1 instead of being given the fixed
        // perceptual black.
        if (profile.IsMatrixShaper())
            return DarkestColorantBlackPoint(result, profile, 1, relativeToD50, lab);
        result = relativeToD50 ? kV4PerceptualBlack : ToMediaWhite(profile, kV4PerceptualBlack);
        return true;
    }
    if (intent == 1 && profile.deviceClass == Sig::Printer && profile.colorSpace == Sig::CMYK) {
        // The black of the perceptual table: Lab black into the device and back.
        result = sCIEXYZ();
        if (!profile.IsIntentSupported(0, eUsedAsInput))
            return false;
        cProfile::ptr_t ownLab;
        if (!lab) {
            ownLab = D50Lab();
            lab = ownLab.get();
        }
        // Lab black goes to ink with intent 0 and the ink comes back with intent 1, so the result
        // is the black that the perceptual table really reaches on this device.
        const cXForm toDevice(lab, kLabFloat, &profile, kCMYK16, 0, eXF_NoDeviceLink);
        const cXForm toLab(&profile, kCMYK16, lab, kLabFloat, 1, eXF_NoDeviceLink);
        if (!toDevice.IsValid() || !toLab.IsValid())
            return false;
        const float labBlack[3] = {0.0f, 0.0f, 0.0f};
        uint16_t cmyk[4] = {};
        float out[3] = {};
        cInternalProcessing(&toDevice).Do(labBlack, cmyk, 1);
        cInternalProcessing(&toLab).Do(cmyk, out, 1);
        const sCIEXYZ xyz = NeutralBlack(out);
        result = relativeToD50 ? xyz : ToMediaWhite(profile, xyz);
        return true;
    }
    // Takes the remaining cases, such as intent 3 or a version 2 RGB profile.
    return DarkestColorantBlackPoint(result, profile, intent, relativeToD50, lab);
}

} // namespace Nurvo::CMM
