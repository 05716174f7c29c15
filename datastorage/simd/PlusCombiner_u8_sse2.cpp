#include "datastorage/blend/DataProcessing_plus_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Linear Dodge combiners whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(PlusFn<InstructionSetSse2>, unsigned char)

} // namespace Nurvo::DataStorage::Simd
