// The parity checks of the Screen combiners.
#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_screen_impl.h"

namespace CombinerKernelHarness {

ModeHarness screenHarness()
{
    return harnessOf<Simd::ScreenFn<InstructionSetSse2>>("screen", &DS::GetDataProcessing_screen);
}

} // namespace CombinerKernelHarness
