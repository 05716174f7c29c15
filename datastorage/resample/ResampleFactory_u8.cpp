// 8-bit instances of the resampling templates: the channel resampler's kernels, the plane
// rescalers and the 8-bit-only B-spline rescale with the packed 4-channel forms.
#include "datastorage/resample/ReduceBoxed_impl.h"
#include "datastorage/resample/RescaleBSpline_impl.h"
#include "datastorage/resample/RescaleBicubic_impl.h"
#include "datastorage/resample/RescaleSumming_impl.h"
#include "datastorage/resample/ScaleData_impl.h"

namespace Nurvo::DataStorage {

// Emits the kernel members for 8-bit samples in this unit.
template struct ResampleDetail::ScaleKernels<unsigned char>;

template void rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, ProgressData*, bool);
template void rescaleSumming<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane&, PixelPlane&, ProgressData*, bool);
template void reduceBoxed<unsigned char>(const DataChannel*, DataChannel*, int, int, ProgressData*);

// The body asserts unsigned char samples and PixelPlane on both sides, so no other unit can hold a
// variant of this form. It hands larger reductions to the 8-bit reduceBoxed and rescaleSumming
// instances.
template void rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane&, PixelPlane&, ProgressData*, bool);
template void rescaleBSpline<unsigned char, 4>(
    unsigned char*, int, int, const unsigned char*, int, int, ProgressData*, bool);
// The packed B-spline form calls this with alphaIndex -1, so its four channels are averaged
// without alpha weighting.
template void rescaleSumming<unsigned char, 4>(
    unsigned char*, int, int, const unsigned char*, int, int, ProgressData*, bool, int);
// Serves the packed B-spline form when whole factors hit the requested size exactly.
template void reduceBoxed<unsigned char, 4>(
    unsigned char*, int, int, const unsigned char*, int, int, int, int, ProgressData*);

} // namespace Nurvo::DataStorage
