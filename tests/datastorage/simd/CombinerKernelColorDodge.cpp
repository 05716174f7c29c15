// The parity checks of the ColorDodge combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_color_dodge_impl.h"

namespace CombinerKernelHarness {

ModeHarness colorDodgeHarness()
{
    return harnessOf<Simd::ColorDodgeFn<InstructionSetSse2>>("colordodge", &DS::GetDataProcessing_color_dodge);
}

} // namespace CombinerKernelHarness
