#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"

#include <type_traits>

// Affine resampling of data channels and pixel planes: nearest (method 0), bilinear (1) and
// bicubic (2). Every function takes a target-to-source matrix (it maps a target pixel centre
// (i + 0.5, j + 0.5) to the source position that supplies it), writes only the target rectangle
// clipped to the target, runs on the caller's thread and returns true when done, false when the
// progress record's cancel flag stopped it (the parts not yet computed keep the pre-fill) or when
// the call was refused with a critical log line: source and target of another sample type than
// T, a target plane lacking a colour channel of the source, or a matrix with a non-finite element
// or mapping the target rectangle farther than 2^26 pixels away.
//
// The templates are instantiated for T = unsigned char, unsigned short and float only, in the
// AffineFactory_*.cpp files.
namespace Nurvo::DataStorage {

class PixelPlane;

template <class Src, class Dst>
using EnableForPlanes =
    std::enable_if_t<std::is_same_v<Src, PixelPlane> && std::is_same_v<Dst, PixelPlane>, bool>;

// Channel forms: source and target hold samples of type T; pixels whose source lies outside
// take `fill`, and pixels whose footprint crosses the source's edge (bilinear, bicubic) are
// mixed with it by the share of the footprint inside.
template <class T>
bool nearestTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                      const tAffineTransform<double>& targetToSource, ProgressData* progress, T fill);
template <class T>
bool bilinearTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                       const tAffineTransform<double>& targetToSource, ProgressData* progress, T fill);
// clamp keeps float results in [0, 1]; the integer forms always clamp to their range.
template <class T>
bool bicubicTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                      const tAffineTransform<double>& targetToSource, ProgressData* progress, T fill,
                      bool clamp);

// Plane forms: the colour channels (ids 1 to 12) of the source and the alpha. fill holds one
// sample per colour channel of the source in id order, or is null (the type's maximum). With a
// target alpha, pixels without source get alpha 0 and keep their colour; without one, the
// source is composited over the fill colour.
template <class T, class Src, class Dst>
EnableForPlanes<Src, Dst> nearestTransform(const Src& source, Dst& target, const RectT<int>& targetRect,
                                           const tAffineTransform<double>& targetToSource,
                                           ProgressData* progress, const T* fill);
template <class T, class Src, class Dst, class = void>
EnableForPlanes<Src, Dst> bilinearTransform(const Src& source, Dst& target, const RectT<int>& targetRect,
                                            const tAffineTransform<double>& targetToSource,
                                            ProgressData* progress, const T* fill);
template <class T, class Src, class Dst>
EnableForPlanes<Src, Dst> bicubicTransform(const Src& source, Dst& target, const RectT<int>& targetRect,
                                           const tAffineTransform<double>& targetToSource,
                                           ProgressData* progress, const T* fill);

// The source rectangle a target rectangle needs: the box of its four mapped corners (edges, not
// pixel centres), truncated toward zero, one pixel added at the far sides; not clipped to the
// source. Coordinates are held within +-2^30 (NaN gives 0), so absurd matrices cannot overflow.
// The three give the same rectangle; each method uses its own.
RectT<int> nearestTransformBounds(const RectT<int>& targetRect, const tAffineTransform<double>& targetToSource);
RectT<int> bilinearTransformBounds(const RectT<int>& targetRect, const tAffineTransform<double>& targetToSource);
RectT<int> bicubicTransformBounds(const RectT<int>& targetRect, const tAffineTransform<double>& targetToSource);

// Picks the template by method (1 bilinear, 2 bicubic with clamping, anything else nearest) and
// by the source's sample type (-1, -2, -3). Channels are filled with 0; planes get a null fill
// (the type's maximum). Another sample type writes nothing and returns false.
bool affineTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                     const tAffineTransform<double>& targetToSource, int method, ProgressData* progress);
bool affineTransform(const PixelPlane& source, PixelPlane& target, const RectT<int>& targetRect,
                     const tAffineTransform<double>& targetToSource, int method, ProgressData* progress);

} // namespace Nurvo::DataStorage
