// The parity checks of the Difference combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_difference_impl.h"

namespace CombinerKernelHarness {

ModeHarness differenceHarness()
{
    return harnessOf<Simd::DifferenceFn<InstructionSetSse2>>("difference", &DS::GetDataProcessing_difference);
}

} // namespace CombinerKernelHarness
