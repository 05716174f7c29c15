#include "datastorage/blend/DataProcessing_overlay_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Overlay combiners whose result is unsigned char.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(OverlayFn<InstructionSetSse2>, unsigned char)

} // namespace Nurvo::DataStorage::Simd
