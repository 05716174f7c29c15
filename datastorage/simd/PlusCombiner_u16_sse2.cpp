#include "datastorage/blend/DataProcessing_plus_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Linear Dodge combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(PlusFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
