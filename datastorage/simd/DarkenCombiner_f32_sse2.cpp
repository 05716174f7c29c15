#include "datastorage/blend/DataProcessing_darken_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Darken combiners whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DarkenFn<InstructionSetSse2>, float)

} // namespace Nurvo::DataStorage::Simd
