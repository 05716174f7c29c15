#include "datastorage/blend/DataProcessing_color_burn_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Color Burn combiners whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ColorBurnFn<InstructionSetSse2>, float)

} // namespace Nurvo::DataStorage::Simd
