#include "datastorage/blend/DataProcessing_difference_impl.h"
#include "datastorage/simd/CombinerUnionKernels_avx2_impl.h"

// The Difference fused member over one layer's channels on 256-bit registers.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_UNION_AVX2_MEMBER(DifferenceFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
