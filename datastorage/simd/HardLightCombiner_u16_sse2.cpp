#include "datastorage/blend/DataProcessing_hard_light_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Hard Light combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(HardLightFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
