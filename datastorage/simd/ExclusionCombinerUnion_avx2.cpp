#include "datastorage/blend/DataProcessing_exclusion_impl.h"
#include "datastorage/simd/CombinerUnionKernels_avx2_impl.h"

// The Exclusion fused member over one layer's channels on 256-bit registers.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_UNION_AVX2_MEMBER(ExclusionFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
