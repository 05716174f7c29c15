#include "datastorage/blend/DataProcessing_subtract_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Subtract combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(SubtractFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
