#include "datastorage/blend/DataProcessing_difference_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Difference combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DifferenceFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(DifferenceFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
