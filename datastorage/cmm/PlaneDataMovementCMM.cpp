// The plane instances of the colour-managed movement.
#include "datastorage/cmm/PlaneDataMovementCMM.h"

#include "datastorage/cmm/PlaneDataMovementCMM_impl.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "cmm/profile/cProfile.h"

namespace Nurvo::DataStorage {

// Gives planes their colour-managed copies, reads and writes by instantiating the shared templates
// behind ordinary overloads. A copy given no processing derives one from both planes' formats and
// profiles; if there is one, tCopy converts the colour channels and a plain copy then brings the
// rest, otherwise one plain copy moves everything. The other overloads only forward, leaving
// clipping and refusal to the templates.
template SmartPtr<CMM::cProcessing> tGetProcessingCMM<PixelPlane, PixelPlane>(const PixelPlane&, const PixelPlane&);
template void tCopy<PixelPlane, PixelPlane>(PixelPlane&, const PixelPlane&, const CMM::cProcessing*, const RectT<int>&,
                                            const PointT<int>&, BaseProgressData*);
template void tCopy<PixelPlane, PixelPlane>(PixelPlane&, const PixelPlane&, const CMM::cProcessing*,
                                            const tRegion<int>&, const PointT<int>&, BaseProgressData*);
template void tGetData<PixelPlane>(const PixelPlane&, const RectT<int>&, void*, unsigned, const CMM::cProcessing*);
template void tSetData<PixelPlane>(PixelPlane&, const RectT<int>&, const void*, unsigned, const CMM::cProcessing*);

void copy(PixelPlane& dst, const PixelPlane& src, const RectT<int>& rect, const PointT<int>& point,
          BaseProgressData* progress)
{
    // Source comes first here, destination second; both are planes, so swapped arguments would
    // still compile but convert the wrong way.
    const SmartPtr<CMM::cProcessing> processing = tGetProcessingCMM<PixelPlane, PixelPlane>(src, dst);
    if (processing) {
        tCopy(dst, src, processing.get(), rect, point, progress);
        // Colour stays out of this set, since copying it plainly would overwrite the converted
        // values.
        const ChannelSet rest = src.channelSet(FilterSpecial | FilterUser);
        if (!rest.isEmpty() && !CMMMovementDetail::cancelled(progress))
            copy(dst, src, rest, rect, point);
        return;
    }
    const ChannelSet all = src.channelSet(FilterAll);
    if (!all.isEmpty())
        copy(dst, src, all, rect, point);
}

void copy(PixelPlane& dst, const PixelPlane& src, const tRegion<int>& region, const PointT<int>& offset,
          BaseProgressData* progress)
{
    const SmartPtr<CMM::cProcessing> processing = tGetProcessingCMM<PixelPlane, PixelPlane>(src, dst);
    if (processing) {
        // A rectangle starting at (10, 20) with offset (5, -3) lands at (15, 17), before clipping
        // to both planes.
        tCopy(dst, src, processing.get(), region, offset, progress);
        const ChannelSet rest = src.channelSet(FilterSpecial | FilterUser);
        if (!rest.isEmpty() && !CMMMovementDetail::cancelled(progress))
            copy(dst, src, rest, region, offset);
        return;
    }
    const ChannelSet all = src.channelSet(FilterAll);
    if (!all.isEmpty())
        copy(dst, src, all, region, offset);
}

void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* processing, const RectT<int>& rect,
          const PointT<int>& point, BaseProgressData* progress)
{
    // A null processing moves nothing. When dst and src are the same plane, the copy stays on one
    // thread.
    tCopy(dst, src, processing, rect, point, progress);
}

void getData(const PixelPlane& plane, const RectT<int>& rect, void* data, unsigned stride,
             const CMM::cProcessing* processing)
{
    // Addresses count from rect, not its clipped part: with rect.x0 = -2 and 3-byte output pixels,
    // plane column 0 goes to byte 6 of its row.
    tGetData(plane, rect, data, stride, processing);
}

void setData(PixelPlane& plane, const RectT<int>& rect, const void* data, unsigned stride,
             const CMM::cProcessing* processing)
{
    // Here the processing's output side must match the plane, the reverse of getData.
    tSetData(plane, rect, data, stride, processing);
}

} // namespace Nurvo::DataStorage
