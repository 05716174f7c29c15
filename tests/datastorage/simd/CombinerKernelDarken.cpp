// The parity checks of the Darken combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_darken_impl.h"

namespace CombinerKernelHarness {

ModeHarness darkenHarness()
{
    return harnessOf<Simd::DarkenFn<InstructionSetSse2>>("darken", &DS::GetDataProcessing_darken);
}

} // namespace CombinerKernelHarness
