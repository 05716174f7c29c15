// 16-bit instances of the resampling templates.
#include "datastorage/resample/ReduceBoxed_impl.h"
#include "datastorage/resample/RescaleBicubic_impl.h"
#include "datastorage/resample/RescaleSumming_impl.h"
#include "datastorage/resample/ScaleData_impl.h"

namespace Nurvo::DataStorage {

// Emits the kernel members for 16-bit samples in this unit.
template struct ResampleDetail::ScaleKernels<unsigned short>;

// Must keep the same signature as the extern declaration in ImageRescale.h, or callers are left
// without a definition.
template void rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, ProgressData*, bool);
template void rescaleSumming<unsigned short, PixelPlane, PixelPlane>(
    const PixelPlane&, PixelPlane&, ProgressData*, bool);
// A 300 x 300 box of 65535 sums to 5898150000, beyond 32 bits, hence the 64-bit BoxSum.
template void reduceBoxed<unsigned short>(const DataChannel*, DataChannel*, int, int, ProgressData*);

} // namespace Nurvo::DataStorage
