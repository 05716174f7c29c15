#include "datastorage/blend/DataProcessing_color_burn_impl.h"
#include "datastorage/simd/CombinerUnionKernels_avx2_impl.h"

// The Color Burn fused member over one layer's channels on 256-bit registers.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_UNION_AVX2_MEMBER(ColorBurnFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
