#include "datastorage/simd/MasterBlendKernels_impl.h"

// The members of the interpolation by a weight times a master factor whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_IPOL3_MA_MEMBERS_FOR_RESULT(float)

} // namespace Nurvo::DataStorage::Simd
