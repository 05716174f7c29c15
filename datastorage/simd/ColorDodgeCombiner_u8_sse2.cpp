#include "datastorage/blend/DataProcessing_color_dodge_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Color Dodge combiners whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ColorDodgeFn<InstructionSetSse2>, unsigned char)

} // namespace Nurvo::DataStorage::Simd
