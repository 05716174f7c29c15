#include "datastorage/blend/DataProcessing_color_dodge_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Color Dodge combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ColorDodgeFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(ColorDodgeFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd
