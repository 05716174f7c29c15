#include "datastorage/blend/DataProcessing_screen_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Screen combiners whose result is float.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ScreenFn<InstructionSetSse2>, float)

} // namespace Nurvo::DataStorage::Simd
