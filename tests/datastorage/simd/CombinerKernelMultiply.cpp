// The parity checks of the Multiply combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_multiply_impl.h"

namespace CombinerKernelHarness {

ModeHarness multiplyHarness()
{
    return harnessOf<Simd::MultiplyFn<InstructionSetSse2>>("multiply", &DS::GetDataProcessing_multiply);
}

} // namespace CombinerKernelHarness
