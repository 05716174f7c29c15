#include "datastorage/blend/DataProcessing_soft_light_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Soft Light combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(SoftLightFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
