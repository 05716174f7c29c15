#include "datastorage/simd/MasterBlendKernels_impl.h"

// The members of the interpolation by a weight times a master factor whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_IPOL3_MA_MEMBERS_FOR_RESULT(unsigned char)

} // namespace Nurvo::DataStorage::Simd
