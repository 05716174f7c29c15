#include "datastorage/blend/DataProcessing_lighten_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Lighten combiners whose result is unsigned short.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(LightenFn<InstructionSetSse2>, unsigned short)

} // namespace Nurvo::DataStorage::Simd
