#include "datastorage/blend/DataProcessing_darken_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Darken combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DarkenFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
