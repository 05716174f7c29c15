#include "datastorage/blend/DataProcessing_subtract_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Subtract combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(SubtractFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(SubtractFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
