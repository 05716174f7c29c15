// The parity checks of the SoftLight combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_soft_light_impl.h"

namespace CombinerKernelHarness {

ModeHarness softLightHarness()
{
    return harnessOf<Simd::SoftLightFn<InstructionSetSse2>>("soft_light", &DS::GetDataProcessing_soft_light);
}

} // namespace CombinerKernelHarness
