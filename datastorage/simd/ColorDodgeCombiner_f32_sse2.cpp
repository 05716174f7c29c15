#include "datastorage/blend/DataProcessing_color_dodge_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Color Dodge combiners whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ColorDodgeFn<InstructionSetSse2>, float)

} // namespace Nurvo::DataStorage::Simd
