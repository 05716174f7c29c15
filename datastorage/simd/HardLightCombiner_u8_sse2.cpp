#include "datastorage/blend/DataProcessing_hard_light_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Hard Light combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(HardLightFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(HardLightFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
