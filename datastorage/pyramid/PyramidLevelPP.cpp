/*
 * Sets up a level with its own plane, marked dirty throughout, and keeps its dirty regions from
 * breaking into too many rectangles by adapting a grid step to each region.
 */
#include "datastorage/pyramid/PyramidLevelPP.h"

#include "cmm/profile/cProfile.h"

namespace Nurvo::DataStorage {

void PyramidLevelPP::Init(PyramidPP* owner, int index, const SizeT<int>& size, const PixelFormat& format,
                          const SmartPtr<CMM::cProfile>& profile)
{
    owner_ = owner;
    index_ = index;
    PixelPlane fresh(format, size, profile);
    // The new plane is complete before the swap; the previous one is released when fresh goes out
    // of scope.
    plane_.swap(fresh);
    dirty_.Set(plane_.channelSet(FilterColor | FilterSpecial), RectT<int>(plane_.size()));
    for (int& step : packSteps_)
        step = 64;
}

void PyramidLevelPP::PackDirty()
{
    const struct
    {
        ChannelsDirty::Region* region;
        PackIndex step;
    } regions[] = {{&dirty_.colorRegion, PackColor},
                   {&dirty_.alphaRegion, PackAlpha},
                   {&dirty_.maskRegion, PackMask},
                   {&dirty_.selectionRegion, PackSelection},
                   {&dirty_.extraRegion, PackExtra}};
    for (const auto& r : regions) {
        int& step = packSteps_[r.step];
        if (int(r.region->count()) > MaxRectangles) {
            // Grown onto the coarser grid, but not beyond the area the region spanned.
            step *= 2;
            r.region->AlignTo(step, true);
        } else if (step > 64) {
            // Only the step shrinks here, the region stays as it is. A region of 100 rectangles at
            // step 64 is aligned to 128; if it holds 99 or fewer at the next call, its step
            // returns to 64.
            step /= 2;
        }
    }
}

} // namespace Nurvo::DataStorage
