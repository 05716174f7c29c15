#include "datastorage/blend/DataProcessing_difference_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Difference combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DifferenceFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
