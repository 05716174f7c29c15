#include "datastorage/blend/DataProcessing_multiply_impl.h"
#include "datastorage/simd/CombinerUnionKernels_avx2_impl.h"

// The Multiply fused member over one layer's channels on 256-bit registers.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_UNION_AVX2_MEMBER(MultiplyFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
