#include "datastorage/blend/DataProcessing_soft_light_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Soft Light combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(SoftLightFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(SoftLightFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
