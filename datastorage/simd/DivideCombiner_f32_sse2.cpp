#include "datastorage/blend/DataProcessing_divide_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Divide combiners whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DivideFn<InstructionSetSse2>, float)

} // namespace Nurvo::DataStorage::Simd
