#include "datastorage/blend/DataProcessing_divide_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Divide combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DivideFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
