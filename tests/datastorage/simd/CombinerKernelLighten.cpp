// The parity checks of the Lighten combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_lighten_impl.h"

namespace CombinerKernelHarness {

ModeHarness lightenHarness()
{
    return harnessOf<Simd::LightenFn<InstructionSetSse2>>("lighten", &DS::GetDataProcessing_lighten);
}

} // namespace CombinerKernelHarness
