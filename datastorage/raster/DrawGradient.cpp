// The gradient renderer's dispatch and its sixteen functor instances (plane sample type x mask
// sample type).
#include "datastorage/raster/DrawGradient.h"

#include "datastorage/raster/drawGradientPP_impl.h"

namespace Nurvo::DataStorage {

// Each line emits all members of one pair in this unit. The pairs match the dispatch below: four
// plane types in DrawGradient times four mask types in withMask.
template class drawGradientPP<unsigned char, unsigned char>;
template class drawGradientPP<unsigned char, unsigned short>;
template class drawGradientPP<unsigned char, float>;
template class drawGradientPP<unsigned char, double>;
template class drawGradientPP<unsigned short, unsigned char>;
template class drawGradientPP<unsigned short, unsigned short>;
template class drawGradientPP<unsigned short, float>;
template class drawGradientPP<unsigned short, double>;
template class drawGradientPP<float, unsigned char>;
template class drawGradientPP<float, unsigned short>;
template class drawGradientPP<float, float>;
template class drawGradientPP<float, double>;
template class drawGradientPP<double, unsigned char>;
template class drawGradientPP<double, unsigned short>;
template class drawGradientPP<double, float>;
template class drawGradientPP<double, double>;

namespace {

// Last step of the dispatch, with both sample types fixed. The functor keeps no life beyond this
// call; it is given the address of the same region that process then walks, so the caller's region
// must stay alive and unchanged until process returns.
template <class T, class M>
void drawWith(PixelPlane& plane, const GradientData& gradient, const GradientOverlayPoints& points,
              const tRegion<int>& region, const DataChannel* mask, int level, ProgressData* progress)
{
    drawGradientPP<T, M> pp(plane, gradient, points, mask, level, &region);
    pp.process(region, progress);
}

template <class T>
void withMask(PixelPlane& plane, const GradientData& gradient, const GradientOverlayPoints& points,
              const tRegion<int>& region, const DataChannel* mask, int level, ProgressData* progress)
{
    // Without a mask the type is a mere placeholder: the base walk reads mask samples only when a
    // mask channel is set, so unsigned char serves as well as any other.
    switch (mask ? mask->type() : TypeU8) {
    case TypeU8:
        return drawWith<T, unsigned char>(plane, gradient, points, region, mask, level, progress);
    case TypeU16:
        return drawWith<T, unsigned short>(plane, gradient, points, region, mask, level, progress);
    case TypeF32:
        return drawWith<T, float>(plane, gradient, points, region, mask, level, progress);
    case TypeF64:
        return drawWith<T, double>(plane, gradient, points, region, mask, level, progress);
    // A mask of any other element type draws nothing, rather than being ignored and letting the
    // whole region through.
    default:
        return;
    }
}

} // namespace

// Checks the arguments, clips the region, then picks the functor in two steps: the plane's sample
// type here, the mask's in withMask. A call that fails a check returns with the plane unchanged
// and without a report.
void DrawGradient(PixelPlane* plane, const GradientData& gradient, const GradientOverlayPoints& points,
                  const tRegion<int>& region, const DataChannel* mask, int level, ProgressData* progress)
{
    if (!plane || gradient.points.empty())
        return;
    // The walk uses one tile coordinate and one index inside the tile for both mask and plane, so
    // the two must have the same size to line up.
    if (mask && mask->size() != plane->size())
        return;
    // The walk opens write cursors on the tiles it visits: it stays inside the plane.
    tRegion<int> inside = region;
    // Clipping a copy leaves the caller's region as it was. A rectangle starting at x = -10 would
    // otherwise begin at tile column -10 >> 6 = -1, where the plane has no tile.
    inside.ClipTo(RectT<int>(plane->size()));
    if (inside.isEmpty())
        return;
    // One answer decides the sample type for the whole draw; types other than these four leave the
    // plane as it is.
    switch (plane->channelType(ChannelNone)) {
    case TypeU8:
        return withMask<unsigned char>(*plane, gradient, points, inside, mask, level, progress);
    case TypeU16:
        return withMask<unsigned short>(*plane, gradient, points, inside, mask, level, progress);
    case TypeF32:
        return withMask<float>(*plane, gradient, points, inside, mask, level, progress);
    case TypeF64:
        return withMask<double>(*plane, gradient, points, inside, mask, level, progress);
    default:
        return;
    }
}

} // namespace Nurvo::DataStorage
