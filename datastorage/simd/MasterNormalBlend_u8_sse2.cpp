#include "datastorage/simd/MasterBlendKernels_impl.h"

// The Normal blend members under a master factor whose result is unsigned char, with a per-element
// top alpha (blend_ma) and with one top alpha for the piece (blend_0_ma).
namespace Nurvo::DataStorage::Simd {

NURVO_BLEND_MA_MEMBERS_FOR_RESULT(unsigned char)

} // namespace Nurvo::DataStorage::Simd
