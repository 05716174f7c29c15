#include "app/engine/SourcePreparation.h"

#include "app/engine/FillZeroAlphaByColor.h"
#include "app/engine/SmoothingStream.h"
#include "app/engine/Transcate_PP.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <QtGlobal>

#include <algorithm>
#include <new>

namespace Nurvo {

using namespace DataStorage;

namespace {

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCanceled();
}

// Closes the previous share of the progress range and opens the next.
void nextShare(ProgressData* progress, double share)
{
    if (progress)
        progress->setComplexity(share);
}

// Steps measured as one unit each: the plain and the colour-managed plane copies.
void singleStep(ProgressData* progress)
{
    if (progress) {
        progress->setEstimate(1);
        progress->addDone();
    }
}

// The colour channels of `plane` are still the objects of `source`'s: nothing wrote them.
bool sameColours(const PixelPlane& plane, const PixelPlane& source)
{
    for (Channel id : source.channelSet(FilterColor))
        if (plane.channelReadOnly(id) != source.channelReadOnly(id))
            return false;
    return true;
}

} // namespace

// The load waits for the smoothing, so it takes the pixel store's threads (the machine's cores),
// not the covering's two; each worker holds about 46 MB of megatile buffers for three channels,
// which bounds how many are worth their memory. The result is the same bytes for any count.
int smoothingThreads()
{
    constexpr int MostWorkers = 8;
    return std::clamp(DataStorage::workerThreads(), 1, MostWorkers);
}

bool makeSrcLab(const PixelPlane& source, PixelPlane& labPlane, ProgressData* progress)
{
    return makeSrcLab(source, labPlane, progress, nullptr);
}

bool makeSrcLab(const PixelPlane& source, PixelPlane& labPlane, ProgressData* progress, SmoothingStream* stream)
{
    ProgressDataIsolation isolation(progress);
    const bool toBytes = source.channelType(ChannelNone) != TypeU8;
    const bool hasAlpha = source.hasChannel(Alpha);
    const double bytesShare = toBytes ? 0.1 : 0.0;
    const double alphaShare = hasAlpha ? 0.1 : 0.0;
    const double labShare = 0.1;
    const RectT<int> whole(source.size());
    const PointT<int> origin(0, 0);

    try {
        PixelPlane working(source);

        if (toBytes) {
            nextShare(progress, bytesShare);
            const ChannelSet all = source.channelSet(FilterAll);
            PixelPlane bytes(all, TypeU8, source.size(), source.profile());
            copy(bytes, working, all, whole, origin);
            singleStep(progress);
            if (cancelled(progress))
                return false;
            working = bytes;
        }

        if (hasAlpha) {
            nextShare(progress, alphaShare);
            fillZeroAlphaByColor(working, progress);
            if (cancelled(progress))
                return false;
        }

        nextShare(progress, 1.0 - (bytesShare + alphaShare + labShare));
        const bool streaming = stream && !toBytes && sameColours(working, source) &&
                               stream->takes(source.pixelFormat(FilterColor), source.size());
        // The stream converted each band it smoothed: its Lab copy is the one made below.
        if (streaming && stream->convertsFrom(working.profile())) {
            PixelPlane lab;
            const bool made = stream->finishLab(lab, progress);
            if (cancelled(progress))
                return false;
            if (made) {
                nextShare(progress, labShare);
                singleStep(progress);
                labPlane = lab;
                return true;
            }
        }
        {
            PixelPlane smoothed(working);
            bool streamed = false;
            if (streaming && !stream->convertsFrom(working.profile())) {
                streamed = stream->finish(smoothed, progress);
                if (cancelled(progress))
                    return false;
            }
            if (!streamed) {
                Transcate_PP<unsigned char, 75> filter(&working, &smoothed, working.channelSet(FilterColor),
                                                       smoothingThreads());
                if (!filter.process(whole, progress) || cancelled(progress))
                    return false;
            }
            working = smoothed;
        }

        nextShare(progress, labShare);
        PixelPlane lab(ChannelSet::standardChannels(ColorSpaceLab, false), TypeU8, source.size(),
                       PixelPlane::ProfilePtr());
        copy(lab, working, whole, origin);
        singleStep(progress);
        if (cancelled(progress))
            return false;
        labPlane = lab;
        return true;
    } catch (const std::bad_alloc&) {
        qCritical("makeSrcLab() : not enough memory for %d x %d\n", source.width(), source.height());
        return false;
    }
}

} // namespace Nurvo
