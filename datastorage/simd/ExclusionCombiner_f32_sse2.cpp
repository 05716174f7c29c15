#include "datastorage/blend/DataProcessing_exclusion_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Exclusion combiners whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ExclusionFn<InstructionSetSse2>, float)

} // namespace Nurvo::DataStorage::Simd
