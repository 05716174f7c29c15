#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/plane/PixelPlane.h"

#include "cmm/transform/cProcessing.h"

// Colour-managed movement of pixels, beside the plain movement of PlaneDataMovement.h and
// PyramidDataMovement.h: copies that convert the colour channels (ids 1 to 12) from the source's
// profile to the destination's, the other channels copied unchanged, and interleaved memory read
// or written through a conversion object. A tile whose samples are all uniform costs one
// converted pixel and a uniform fill, so destination tiles stay shared; a uniform source tile is
// converted once however many destination tiles it reaches.
//
// Copies through a processing convert independent destination tiles on several threads
// (workerThreads(); a copy of few tiles stays on the caller's), with the same bytes whatever
// their number. With a progress record a copy counts one step per destination tile, and a
// cancel leaves every destination tile whole or untouched; a cancelled profile-aware copy also
// leaves out the channels it would have copied without conversion.
//
// The explicit-processing forms require the plane (or level, or pyramid) to hold every channel
// of the processing's side it touches, in the sample types of that side, and formats of at most
// one extra sample; anything else is refused (nothing moves), as a wrong processing would
// otherwise read or write past the tiles.
namespace Nurvo::DataStorage {

class BaseProgressData;
class DataPyramid;
class PyramidLevel;

// The conversion of src's colour channels and profile into dst's, with the transform cache's
// default intents and flags; empty when none is needed or possible. Instances:
// <PixelPlane, PixelPlane> and <PixelPlane, PyramidLevel>.
template <class Dst, class Src>
SmartPtr<CMM::cProcessing> tGetProcessingCMM(const Src& src, const Dst& dst);

// All channels of src; the colour channels converted between the profiles when needed (else
// the plain copy, with its whole-plane sharing). Geometry as the plain copies.
void copy(PixelPlane& dst, const PixelPlane& src, const RectT<int>& rect, const PointT<int>& point,
          BaseProgressData* progress = nullptr);
// Every rectangle of region (source coordinates) moved by offset.
void copy(PixelPlane& dst, const PixelPlane& src, const tRegion<int>& region, const PointT<int>& offset,
          BaseProgressData* progress = nullptr);
// From a pyramid level (read after it is brought up to date), or a pyramid's level 0.
void copy(PixelPlane& dst, const PyramidLevel& level, const RectT<int>& rect, const PointT<int>& point,
          BaseProgressData* progress = nullptr);
void copy(PixelPlane& dst, const DataPyramid& pyramid, const RectT<int>& rect, const PointT<int>& point,
          BaseProgressData* progress = nullptr);

// Only the channels of the processing's formats, through processing (not null).
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* processing, const RectT<int>& rect,
          const PointT<int>& point, BaseProgressData* progress = nullptr);
void copy(PixelPlane& dst, const PyramidLevel& level, const CMM::cProcessing* processing, const RectT<int>& rect,
          const PointT<int>& point, BaseProgressData* progress = nullptr);

// Memory in the processing's output layout: pixel (x, y) at (y - rect.y0) * stride + (x - rect.x0)
// * output pixel size; pixels of rect outside the plane are left untouched.
void getData(const PixelPlane& plane, const RectT<int>& rect, void* data, unsigned stride,
             const CMM::cProcessing* processing);
void getData(const PyramidLevel& level, const RectT<int>& rect, void* data, unsigned stride,
             const CMM::cProcessing* processing);
// Memory in the processing's input layout into the rectangle; a pyramid through its base level
// (invalidating what the write touches, announced by the caller's NotifyChanges).
void setData(PixelPlane& plane, const RectT<int>& rect, const void* data, unsigned stride,
             const CMM::cProcessing* processing);
void setData(DataPyramid& dst, const RectT<int>& rect, const void* data, unsigned stride,
             const CMM::cProcessing* processing);

} // namespace Nurvo::DataStorage
