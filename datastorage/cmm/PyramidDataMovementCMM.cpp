// The pyramid and level instances of the colour-managed movement: a level is read after its
// data is brought up to date, a pyramid is written through its base level.
#include "datastorage/cmm/PlaneDataMovementCMM.h"

#include "datastorage/cmm/PlaneDataMovementCMM_impl.h"
#include "datastorage/pyramid/PyramidAccess_p.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

namespace Nurvo::DataStorage {

using PyramidDetail::BaseWriter;
using PyramidDetail::LevelReader;

// Lets the templates written for planes work on pyramids through two adapters: LevelReader stands
// in for the source level, BaseWriter for the destination pyramid. The profile-aware level copy
// converts colour through a reader and then copies the other channels plainly from the level
// itself; the pyramid copy hands its level 0 to that same overload. Each adapter is a local that
// outlives the template call using it.
template SmartPtr<CMM::cProcessing> tGetProcessingCMM<PixelPlane, PyramidLevel>(const PyramidLevel&, const PixelPlane&);
template void tCopy<PixelPlane, LevelReader>(PixelPlane&, const LevelReader&, const CMM::cProcessing*,
                                             const RectT<int>&, const PointT<int>&, BaseProgressData*);
template void tGetData<LevelReader>(const LevelReader&, const RectT<int>&, void*, unsigned, const CMM::cProcessing*);
template void tSetData<BaseWriter>(BaseWriter&, const RectT<int>&, const void*, unsigned, const CMM::cProcessing*);

void copy(PixelPlane& dst, const PyramidLevel& level, const RectT<int>& rect, const PointT<int>& point,
          BaseProgressData* progress)
{
    // Asked of the level itself, not a reader, because this template is instantiated for
    // PyramidLevel.
    const SmartPtr<CMM::cProcessing> processing = tGetProcessingCMM<PixelPlane, PyramidLevel>(level, dst);
    if (processing) {
        const LevelReader reader(level);
        // The reader is never the same object as dst, so several threads may run: 40 destination
        // tiles give 40 / 16 = 2, if workerThreads() allows.
        tCopy(dst, reader, processing.get(), rect, point, progress);
        const ChannelSet rest = level.channelSet(FilterSpecial | FilterUser);
        // After a cancel the unconverted channels are skipped too; without a progress record this
        // copy always goes ahead.
        if (!rest.isEmpty() && !CMMMovementDetail::cancelled(progress))
            copy(dst, level, rest, rect, point);
        return;
    }
    const ChannelSet all = level.channelSet(FilterColor | FilterSpecial);
    if (!all.isEmpty())
        copy(dst, level, all, rect, point);
}

void copy(PixelPlane& dst, const DataPyramid& pyramid, const RectT<int>& rect, const PointT<int>& point,
          BaseProgressData* progress)
{
    // With no levels there is no level 0 to ask for, so dst stays as it was.
    if (pyramid.levelCount() == 0)
        return;
    copy(dst, pyramid.level(0), rect, point, progress);
}

void copy(PixelPlane& dst, const PyramidLevel& level, const CMM::cProcessing* processing, const RectT<int>& rect,
          const PointT<int>& point, BaseProgressData* progress)
{
    const LevelReader reader(level);
    // Only channels named in the processing's formats move; no plain copy follows for the others.
    tCopy(dst, reader, processing, rect, point, progress);
}

void getData(const PyramidLevel& level, const RectT<int>& rect, void* data, unsigned stride,
             const CMM::cProcessing* processing)
{
    const LevelReader reader(level);
    tGetData(reader, rect, data, stride, processing);
}

void setData(DataPyramid& dst, const RectT<int>& rect, const void* data, unsigned stride,
             const CMM::cProcessing* processing)
{
    BaseWriter writer(dst);
    // The write cursors are local to tSetData, so they are gone before the writer is destroyed.
    tSetData(writer, rect, data, stride, processing);
}

} // namespace Nurvo::DataStorage
