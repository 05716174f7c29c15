// Single-precision float instances of the resampling templates.
#include "datastorage/resample/ReduceBoxed_impl.h"
#include "datastorage/resample/RescaleBicubic_impl.h"
#include "datastorage/resample/RescaleSumming_impl.h"
#include "datastorage/resample/ScaleData_impl.h"

namespace Nurvo::DataStorage {

// Emits the kernel members for float in this unit.
template struct ResampleDetail::ScaleKernels<float>;

// ImageRescale.h declares these three as extern templates, so callers elsewhere link against the
// definitions emitted here.
template void rescaleBicubic<float, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, ProgressData*, bool);
template void rescaleSumming<float, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, ProgressData*, bool);
// BoxSum is float here, so means are stored without a rounding step.
template void reduceBoxed<float>(const DataChannel*, DataChannel*, int, int, ProgressData*);

} // namespace Nurvo::DataStorage
