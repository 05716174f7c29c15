#include "datastorage/blend/DataProcessing_multiply_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Multiply combiners whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(MultiplyFn<InstructionSetSse2>, unsigned char)

} // namespace Nurvo::DataStorage::Simd
