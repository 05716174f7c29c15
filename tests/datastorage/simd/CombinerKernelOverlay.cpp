// The parity checks of the Overlay combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_overlay_impl.h"

namespace CombinerKernelHarness {

ModeHarness overlayHarness()
{
    return harnessOf<Simd::OverlayFn<InstructionSetSse2>>("overlay", &DS::GetDataProcessing_overlay);
}

} // namespace CombinerKernelHarness
