#include "datastorage/blend/DataProcessing_exclusion_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Exclusion combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ExclusionFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
