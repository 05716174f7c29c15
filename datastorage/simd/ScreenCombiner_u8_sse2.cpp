#include "datastorage/blend/DataProcessing_screen_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Screen combiners whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(ScreenFn<InstructionSetSse2>, unsigned char)

} // namespace Nurvo::DataStorage::Simd
