#include "datastorage/simd/BlendKernels_impl.h"

// The Normal blend members whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_BLEND_0_MEMBERS_FOR_RESULT(float)

} // namespace Nurvo::DataStorage::Simd
