// The parity checks of the LinearDodge combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_plus_impl.h"

namespace CombinerKernelHarness {

ModeHarness linearDodgeHarness()
{
    return harnessOf<Simd::PlusFn<InstructionSetSse2>>("lineardodge", &DS::GetDataProcessing_plus);
}

} // namespace CombinerKernelHarness
