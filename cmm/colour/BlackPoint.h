#pragma once

#include "cmm/profile/ICCSignatures.h"

namespace Nurvo::CMM {

class cProfile;
struct sCIEXYZ;

// The black point of a profile for an intent, on which black point compensation rests: the
// fixed version 4 perceptual black, the perceptual table's black of a CMYK printer, or the
// darkest colorant converted to Lab (L* at most 50, neutral). Adapted from D50 to the media
// white unless relativeToD50. `lab` is the D50 Lab profile internal transforms convert to
// (one is made when null). False, with (0, 0, 0), when the profile cannot serve the intent.
// Never logs.
bool DetectBlackPoint(sCIEXYZ& result, const cProfile& profile, icRenderingIntent intent, bool relativeToD50,
                      const cProfile* lab);
bool DarkestColorantBlackPoint(sCIEXYZ& result, const cProfile& profile, icRenderingIntent intent,
                               bool relativeToD50, const cProfile* lab);

} // namespace Nurvo::CMM
