// The parity checks of the Subtract combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_subtract_impl.h"

namespace CombinerKernelHarness {

ModeHarness subtractHarness()
{
    return harnessOf<Simd::SubtractFn<InstructionSetSse2>>("subtract", &DS::GetDataProcessing_subtract);
}

} // namespace CombinerKernelHarness
