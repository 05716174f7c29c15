#include "datastorage/blend/DataProcessing_multiply_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Multiply combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(MultiplyFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
