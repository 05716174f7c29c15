// The parity checks of the Divide combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_divide_impl.h"

namespace CombinerKernelHarness {

ModeHarness divideHarness()
{
    return harnessOf<Simd::DivideFn<InstructionSetSse2>>("divide", &DS::GetDataProcessing_divide);
}

} // namespace CombinerKernelHarness
