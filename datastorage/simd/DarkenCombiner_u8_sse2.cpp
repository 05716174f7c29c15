#include "datastorage/blend/DataProcessing_darken_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Darken combiners whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(DarkenFn<InstructionSetSse2>, unsigned char)

} // namespace Nurvo::DataStorage::Simd
