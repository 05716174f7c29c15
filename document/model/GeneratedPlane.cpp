/*
 * Tests transform records, turns target boxes into integer pixels and maintains a plane whose
 * content is redrawn in parts. A box from MappedBox has to pass WithinLimits before RoundedBox may
 * cast it to int. ResizeKeeping and ReportAndClear both work from a region of rectangles to clear:
 * the first leaves them out of its copy, the second sets their alpha to 0 except where new pixels
 * were drawn. Apart from one constant pixel format, nothing is kept between calls.
 */
#include "document/model/GeneratedPlane_p.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/tUnmatrix3x3.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::Generated {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

namespace {

const PixelFormat& alphaOnlyFormat()
{
    static const DataStorage::Channel list[] = {DataStorage::Alpha, DataStorage::Channel(-1)};
    static const PixelFormat format(list, DataStorage::TypeU8);
    return format;
}

} // namespace

bool IdentityLike(const sDocXForm& x)
{
    // The angle is compared as it stands, not modulo a full turn: 0 passes, 360 does not.
    return std::fabs(double(x.angle)) <= kTolerance && std::fabs(x.scaleX - 1) <= kTolerance &&
           std::fabs(x.scaleY - 1) <= kTolerance && std::fabs(x.shearX) <= kTolerance &&
           std::fabs(x.shearY) <= kTolerance;
}

bool UsableTransform(const sDocXForm& x)
{
    const double v[5] = {double(x.angle), x.scaleX, x.scaleY, x.shearX, x.shearY};
    // The finite test has to be explicit, because a NaN compares false with 1e6 and would slip
    // through the range test alone.
    for (double d : v)
        if (!std::isfinite(d) || std::fabs(d) > 1e6)
            return false;
    // Only the magnitude counts, so a mirroring scale of -1 is usable while 0, which would
    // collapse the pixels onto a line, is not.
    return std::fabs(x.scaleX) > kTolerance && std::fabs(x.scaleY) > kTolerance;
}

bool WithinLimits(const RectT<double>& r, double limit)
{
    const double v[4] = {r.x0, r.y0, r.x1, r.y1};
    for (double d : v)
        if (!std::isfinite(d) || std::fabs(d) > limit)
            return false;
    return true;
}

RectT<int> RoundedBox(const RectT<double>& r)
{
    // An edge outside the range of int would make the cast undefined, hence the earlier limit
    // check. For example -0.5 becomes -1 and 2.5 becomes 3.
    return RectT<int>(int(std::round(r.x0)), int(std::round(r.y0)), int(std::round(r.x1)), int(std::round(r.y1)));
}

RectT<double> MappedBox(const tAffineTransform<double>& m, const RectT<double>& r)
{
    const double xs[4] = {r.x0, r.x1, r.x0, r.x1};
    const double ys[4] = {r.y0, r.y0, r.y1, r.y1};
    // Starting from the first mapped corner avoids sentinel values. All four corners are needed
    // since a rotation can make any of them extreme: under (x, y) -> (-y, x) the box (0, 0, 4, 2)
    // becomes (-2, 0, 0, 4).
    RectT<double> box(m.mapX(xs[0], ys[0]), m.mapY(xs[0], ys[0]), m.mapX(xs[0], ys[0]), m.mapY(xs[0], ys[0]));
    for (int i = 1; i < 4; ++i) {
        const double x = m.mapX(xs[i], ys[i]);
        const double y = m.mapY(xs[i], ys[i]);
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

int RoundUp64(int v)
{
    // For v >= 0 this gives the next multiple of 64: 0 stays 0, 1 and 64 give 64, 65 gives 128.
    // The sum must fit an int, so v may not exceed INT_MAX - 63.
    return (v + 63) / 64 * 64;
}

void CombineParameters(const sDocXForm& form, const sDocXForm& source, const tAffineTransform<double>& c,
                       sDocXForm& out)
{
    // A form that only rotates can be combined field by field, without a decomposition. A source
    // of 30 degrees and scale 2 under a form of 15 degrees gives 45 degrees and scale 2; the sum
    // is not wrapped at 360.
    if (std::fabs(form.scaleX - 1) <= kTolerance && std::fabs(form.scaleY - 1) <= kTolerance &&
        std::fabs(form.shearX) <= kTolerance && std::fabs(form.shearY) <= kTolerance) {
        out.angle = float(double(source.angle) + double(form.angle));
        out.scaleX = form.scaleX * source.scaleX;
        out.scaleY = form.scaleY * source.scaleY;
        out.shearX = form.shearX + source.shearX;
        out.shearY = form.shearY + source.shearY;
        return;
    }
    tUnmatrix3x3<double> result;
    // The neutral values go in first so that the early return below leaves a complete record.
    out.angle = 0;
    out.scaleX = out.scaleY = 1;
    out.shearX = out.shearY = 0;
    if (!result.Do(c))
        return;
    out.angle = float(result.angle * 57.29577951308232); // radians to degrees
    out.scaleX = result.scaleX;
    out.scaleY = result.scaleY;
    out.shearX = result.shearX;
    out.shearY = result.shearY;
}

bool HasArea(const PixelPlane& plane)
{
    return plane.width() > 0 && plane.height() > 0;
}

void ClearAlpha(PixelPlane& plane, const tRegion<int>& area)
{
    if (HasArea(plane) && !area.isEmpty())
        DataStorage::fill(plane, area, nullptr, alphaOnlyFormat());
}

void ClearWhole(PixelPlane& plane, tRegion<int>* changed)
{
    if (!HasArea(plane))
        return;
    tRegion<int> all;
    all = RectT<int>(plane.size());
    ClearAlpha(plane, all);
    if (changed)
        *changed = all;
}

SmartPtr<CMM::cProcessing> FromQtPixels(const PixelPlane& plane)
{
    return DataStorage::GetProcessingCMM(
        PixelFormat::qrgbaFormat(), SmartPtr<CMM::cProfile>(),
        plane.pixelFormat(DataStorage::FilterColor | DataStorage::FilterSpecial), plane.profile(),
        CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1), QFlags<CMM::eXForm_Flags>(QFlag(-1)));
}

void ResizeKeeping(PixelPlane& plane, const SizeT<int>& size, const RectT<int>& redrawn, const tRegion<int>& cleared)
{
    PixelPlane grown(plane.channelSet(DataStorage::FilterAll), plane.channelType(DataStorage::Channel(0)), size,
                     plane.profile());
    if (HasArea(plane)) {
        // What survives is the old extent minus the redrawn box and the rectangles to clear. With
        // an old plane of 64 x 64 and a redrawn box (0, 0, 32, 64), only (32, 0, 64, 64) is
        // copied.
        tRegion<int> kept;
        kept = RectT<int>(plane.size());
        kept.Exclude(redrawn);
        for (const RectT<int>& c : cleared)
            kept.Exclude(c);
        if (!kept.isEmpty())
            DataStorage::copy(grown, plane, plane.channelSet(DataStorage::FilterAll), kept, PointT<int>(0, 0));
    }
    plane = grown;
}

void ReportAndClear(PixelPlane& plane, const tRegion<int>& drawn, tRegion<int>& cleared, tRegion<int>* changed)
{
    if (changed) {
        if (changed->isEmpty())
            *changed = drawn;
        else
            for (const RectT<int>& d : drawn)
                changed->Include(d);
        for (const RectT<int>& c : cleared)
            changed->Include(c);
    }
    // Without this step the clearing below would wipe pixels just drawn. With drawn (0, 0, 10, 10)
    // and cleared (0, 0, 10, 20), only (0, 10, 10, 20) loses its alpha, and the caller finds that
    // rest in `cleared`.
    for (const RectT<int>& d : drawn)
        cleared.Exclude(d);
    ClearAlpha(plane, cleared);
}

} // namespace Nurvo::Document::Generated
