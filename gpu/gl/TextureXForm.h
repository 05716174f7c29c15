#pragma once

#include "base/SmartPtr.h"

namespace Nurvo::CMM {
class cProcessing;
class cXForm;
} // namespace Nurvo::CMM

namespace Nurvo::GPU {

// Output words of the texture processors: 8-bit B, G, R (3 bytes) and B, G, R, A.
constexpr unsigned kTextureWordBGR = 394265;
constexpr unsigned kTextureWordBGRA = 396441;

// The processor that turns pixels of the transform's input layout into 8-bit B, G, R(, A) of
// its output profile, or null for colour spaces other than RGB, Lab, Gray and CMYK.
SmartPtr<CMM::cProcessing> GetXFormForTextures(const SmartPtr<CMM::cXForm>& xform);

} // namespace Nurvo::GPU
