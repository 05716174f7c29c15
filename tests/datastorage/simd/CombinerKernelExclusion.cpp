// The parity checks of the Exclusion combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_exclusion_impl.h"

namespace CombinerKernelHarness {

ModeHarness exclusionHarness()
{
    return harnessOf<Simd::ExclusionFn<InstructionSetSse2>>("exclusion", &DS::GetDataProcessing_exclusion);
}

} // namespace CombinerKernelHarness
