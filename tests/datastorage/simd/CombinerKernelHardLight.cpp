// The parity checks of the HardLight combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_hard_light_impl.h"

namespace CombinerKernelHarness {

ModeHarness hardLightHarness()
{
    return harnessOf<Simd::HardLightFn<InstructionSetSse2>>("hard_light", &DS::GetDataProcessing_hard_light);
}

} // namespace CombinerKernelHarness
