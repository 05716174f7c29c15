#include "datastorage/affine/AffineFrame_p.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Nurvo::DataStorage::AffineDetail {

bool usableMatrix(const RectT<int>& rect, const tAffineTransform<double>& m, const char* who)
{
    const double elements[6] = {m.m11, m.m12, m.m21, m.m22, m.m31, m.m32};
    bool usable = std::all_of(elements, elements + 6, [](double v) { return std::isfinite(v); });
    const double xs[2] = {double(rect.x0), double(rect.x1)};
    const double ys[2] = {double(rect.y0), double(rect.y1)};
    for (int i = 0; i < 4 && usable; ++i) {
        const double x = xs[i & 1];
        const double y = ys[i >> 1];
        // Written so that a NaN (inf - inf) fails as well.
        usable = std::fabs(m.mapX(x, y)) <= kCoordinateLimit && std::fabs(m.mapY(x, y)) <= kCoordinateLimit;
    }
    if (!usable)
        qCritical("%s: transform matrix not usable ( %g, %g, %g, %g, %g, %g )\n", who, m.m11, m.m12, m.m21, m.m22,
                  m.m31, m.m32);
    return usable;
}

bool checkType(const DataChannel& channel, ChannelType type, const char* who)
{
    if (channel.type() == type)
        return true;
    qCritical("%s: channel of sample type %d where %d is expected\n", who, channel.type(), type);
    return false;
}

ScaleFactors scaleFactors(const tAffineTransform<double>& m)
{
    ScaleFactors f;
    f.sx = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12);
    f.sy = std::sqrt(m.m21 * m.m21 + m.m22 * m.m22);
    // Calls refuse matrices whose lengths come near this; the bound only keeps the conversion
    // defined for the ones they have not checked yet (NaN included).
    constexpr double kLimit = 1073741824.0;
    f.kx = f.sx < kLimit ? std::max(1, int(f.sx)) : int(kLimit);
    f.ky = f.sy < kLimit ? std::max(1, int(f.sy)) : int(kLimit);
    f.boxed = f.kx > 1 || f.ky > 1;
    return f;
}

namespace {

// Aligns [lo, hi) outward to multiples of k; % keeps the dividend's sign, so a negative lo stays.
void alignAxis(int& lo, int& hi, int k)
{
    if (k <= 1)
        return;
    if (lo % k > 0)
        lo -= lo % k;
    if (hi % k > 0)
        hi += k - hi % k;
}

} // namespace

RectT<int> widenAligned(const RectT<int>& s, int mx, int my, const ScaleFactors& f)
{
    RectT<int> e(s.x0 - mx, s.y0 - my, s.x1 + mx, s.y1 + my);
    if (f.boxed) {
        alignAxis(e.x0, e.x1, f.kx);
        alignAxis(e.y0, e.y1, f.ky);
    }
    return e;
}

void PartProgress::start(long long total)
{
    if (!progress_)
        return;
    // Units of at most 2^30 steps leave room for rounding in the record's own arithmetic.
    constexpr long long kMaxSteps = 1LL << 30;
    unit_ = total > kMaxSteps ? (total + kMaxSteps - 1) / kMaxSteps : 1;
    sum_ = 0;
    reported_ = 0;
    progress_->setEstimate(int(total / unit_));
}

void PartProgress::advance(long long pixels)
{
    if (!progress_)
        return;
    sum_ += pixels;
    const long long now = sum_ / unit_;
    if (now > reported_) {
        progress_->addDone(int(now - reported_));
        reported_ = now;
    }
}

void ColourReader::read(const RectT<int>& rect, void* memory, unsigned stride) const
{
    if (channel_)
        getData(*channel_, rect, memory, stride);
    else
        getData(*plane_, rect, memory, stride, format_);
}

} // namespace Nurvo::DataStorage::AffineDetail
