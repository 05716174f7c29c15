#include "datastorage/blend/DataProcessing_color_burn_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Color Burn combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ColorBurnFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(ColorBurnFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
