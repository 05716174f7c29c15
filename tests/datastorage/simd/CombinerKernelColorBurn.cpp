// The parity checks of the ColorBurn combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_color_burn_impl.h"

namespace CombinerKernelHarness {

ModeHarness colorBurnHarness()
{
    return harnessOf<Simd::ColorBurnFn<InstructionSetSse2>>("colorburn", &DS::GetDataProcessing_color_burn);
}

} // namespace CombinerKernelHarness
