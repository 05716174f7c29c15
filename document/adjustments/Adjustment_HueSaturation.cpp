/*
 * Shifts hue, saturation and lightness by way of a table that holds one combined shift per hue
 * bin. Create builds the table from the master record plus the weighted shifts of six hue ranges,
 * and Apply rebuilds it only when the parameters differ from those kept beside it. Apply then
 * converts the source to HSI in a scratch plane and writes the shifted pixels rectangle by
 * rectangle. The conversion has to be complete before any writing starts.
 */
#include "document/adjustments/Adjustment_HueSaturation.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_HueSaturationUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "document/model/tBufferMgr.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using namespace DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using Nurvo::Detail::tRegion;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

bool near(float a, float b)
{
    // This tolerance also decides when the cached table is rebuilt: a change of up to 1e-6 keeps
    // the old table, while a NaN forces a rebuild on each Apply.
    return std::fabs(a - b) <= 1e-6f; // false for a NaN
}

// Looks at the shifts only, since the angles of a range that shifts nothing have no effect on the
// table.
bool unchanged(const Adjustment_HueSaturation::sRange& r)
{
    return std::fabs(r.hue) <= 1e-6f && std::fabs(r.saturation) <= 1e-6f && std::fabs(r.lightness) <= 1e-6f;
}

} // namespace

Adjustment_HueSaturation::sParams::sParams()
{
    // The master's angles are not read when the table is built, but they do take part in the
    // comparison of parameters.
    for (sRange& r : ranges)
        r.angles = {float(0.0), float(kPi / 12), float(kPi / 4), float(kPi / 3)};
    // Range k spans the 60 degrees centred on k's colour, fading over 30 degrees on each side.
    for (int k = 1; k < RangeCount; ++k)
        for (int m = 0; m < 4; ++m) {
            // For k = 1 the four values are 315, 345, 15 and 45 degrees, for k = 2 they are 15,
            // 45, 75 and 105. Each range fades out exactly where the next fades in, so at 30
            // degrees both weigh 0.5 and the default weights add up to 1.
            const int degrees = ((2 * (k - 1) + 10 + m) % 12) * 30 + 15;
            ranges[std::size_t(k)].angles[std::size_t(m)] = float(double(degrees) * 0.017453292519943295 - kPi);
        }
}

bool Adjustment_HueSaturation::sParams::operator==(const sParams& other) const
{
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const sRange &a = ranges[i], &b = other.ranges[i];
        if (!near(a.hue, b.hue) || !near(a.saturation, b.saturation) || !near(a.lightness, b.lightness))
            return false;
        for (std::size_t m = 0; m < 4; ++m)
            if (!near(a.angles[m], b.angles[m]))
                return false;
    }
    return true;
}

Adjustment_HueSaturation::sPrecalcParams::sPrecalcParams() = default;

Adjustment_HueSaturation::sPrecalcParams::~sPrecalcParams() = default;

void Create(Adjustment_HueSaturation::sPrecalcParams& precalc)
{
    // The master shift applies to every hue at full weight, so it is the starting value of each
    // bin and the ranges add to it.
    const Adjustment_HueSaturation::sRange& master = precalc.params.ranges[0];
    for (HueSaturationShift& e : precalc.table)
        e = {master.hue, master.saturation, master.lightness};
    for (int k = 1; k < Adjustment_HueSaturation::RangeCount; ++k) {
        const Adjustment_HueSaturation::sRange& r = precalc.params.ranges[std::size_t(k)];
        if (unchanged(r))
            continue;
        // Unwrapped into increasing order around the circle.
        const auto after = [](float a, float previous) { return a > previous ? a : float(double(a) + kTwoPi); };
        // The default reds lie at 135, 165, -165 and -135 degrees in internal coordinates and
        // unwrap to 135, 165, 195 and 225.
        const float b0 = r.angles[0];
        const float b1 = after(r.angles[1], b0);
        const float b2 = after(r.angles[2], b1);
        const float b3 = after(r.angles[3], b2);
        for (int j = 0; j < Adjustment_HueSaturation::TableSize; ++j) {
            // Bin 0 is -pi, bin 512 is 0 and bin 1024 is pi, so the first and last bins stand for
            // the same hue.
            const float h = float(double(j) * kTwoPi / 1024.0 - kPi);
            // An angle below the range's start is lifted by one turn to be comparable with the
            // unwrapped edges: for the default reds, -170 degrees becomes 190 and falls on the
            // plateau.
            const float l = b0 > h ? float(double(h) + kTwoPi) : h;
            // The ramps use strict bounds on both sides, which imply b0 < b1 or b2 < b3, so
            // neither division can have a zero divisor.
            float w;
            if (b0 < l && l < b1)
                w = 1.0f - (b1 - l) / (b1 - b0);
            else if (b1 <= l && l <= b2)
                w = 1.0f;
            else if (b2 < l && l < b3)
                w = 1.0f - (l - b2) / (b3 - b2);
            else
                continue;
            HueSaturationShift& e = precalc.table[std::size_t(j)];
            // Overlapping ranges add up and nothing is clamped here: a master saturation of 0.8
            // and a range of 0.5 at full weight give 1.3.
            e.hue += r.hue * w;
            e.saturation += r.saturation * w;
            e.lightness += w * r.lightness;
            // Keeps the shifted angle within -pi and pi by taking off or adding a turn. At bin
            // angle 170 degrees a shift of 30 would reach 200, so the stored shift becomes -330
            // and the result -160.
            if (double(h + e.hue) > kPi)
                e.hue = float(double(e.hue) - kTwoPi);
            if (double(h + e.hue) < -kPi)
                e.hue = float(double(e.hue) + kTwoPi);
        }
    }
}

Adjustment_HueSaturation::Adjustment_HueSaturation() = default;

Adjustment_HueSaturation::Adjustment_HueSaturation(const Adjustment_HueSaturation& other) = default;

Adjustment_HueSaturation::~Adjustment_HueSaturation() = default;

Scriptable* Adjustment_HueSaturation::Clone() const
{
    return new Adjustment_HueSaturation(*this);
}

QWidget* Adjustment_HueSaturation::MakePropertyUI(const void* layer) const
{
    return new Adj_HueSaturationUI(static_cast<const AdjustLayer*>(layer));
}

void Adjustment_HueSaturation::SetDefaultParams()
{
    params = sParams();
}

bool Adjustment_HueSaturation::IsEqualParameters(const Adjustment* other) const
{
    const auto* o = other && other->AdjustmentType() == AdjustmentType()
                        ? static_cast<const Adjustment_HueSaturation*>(other)
                        : nullptr;
    return o && o->params == params;
}

bool Adjustment_HueSaturation::MakeOriginDataFormat(ChannelSet& channels, ChannelType& type,
                                                    SmartPtr<CMM::cProfile>& profile) const
{
    // Apply leaves planes of any other sample type untouched, so float has to be asked for here.
    type = TypeF32;
    AdjustmentApply::toRGB(channels, profile);
    return true;
}

void Adjustment_HueSaturation::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                                     ProgressData* progress, tBufferMgr<PixelPlane>& buffers) const
{
    ProgressDataIsolation isolation(progress);
    if (AdjustmentApply::typeOf(dst) != TypeF32 || AdjustmentApply::typeOf(src) != TypeF32)
        return;
    SmartPtr<sPrecalcParams> precalc = buffers.Get<sPrecalcParams>(QStringLiteral("HueSaturation"));
    if (!precalc) // the name holds another record: work without a cache
        precalc = new sPrecalcParams;
    if (precalc->params != params) {
        // The parameters are stored first because Create reads them from the record.
        precalc->params = params;
        Create(*precalc);
    }
    // Done before the early returns below, so an area with only Alpha dirty still gets its
    // samples.
    if (area.channels.contains(Alpha))
        AdjustmentApply::copyOver(dst, src, Alpha, area);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    // Only the colour channels are worked, as by every kind: Alpha alone recomputes nothing.
    if (area.channels.filter(FilterColor).isEmpty())
        return;
    // HSI needs red, green and blue together, so a plane lacking one of them is left alone.
    for (Channel c : rgb)
        if (!src.hasChannel(c) || !dst.hasChannel(c))
            return;
    const RectT<int> plane(0, 0, src.width(), src.height());
    tRegion<int> region = area.TotalDirty();
    // Clipped only when it reaches outside, so that the rectangles keep their order.
    if (!plane.contains(region.BoundsBox()))
        region.ClipTo(plane);
    if (region.isEmpty())
        return;

    // As large as the source, so that both are addressed by the same pixel coordinates.
    PixelPlane* hsl = buffers.Get(QStringLiteral("HSL_Data"), TypeF32, src.size(), rgb, true);
    if (!hsl)
        return;
    // Every HSI value is made before the first pixel is written: src may be dst.
    AdjustmentKernels::hueSaturationToHSI(src, *hsl, region.BoundsBox());

    const double total = double(region.area());
    double done = 0.0;
    for (const RectT<int>& r : region) {
        if (progress && !progress->isSimple()) {
            const double w = float(double(r.width()) * double(r.height()) / total);
            // Capped at what is left of 1, so rounding cannot push the sum past it. Rectangles of
            // 5000 and 15000 pixels get 0.25 and 0.75.
            const double step = std::max(0.0, std::min(w, 1.0 - done));
            done += step;
            progress->setComplexity(step);
        }
        AdjustmentKernels::hueSaturationShift(src, *hsl, dst, r, precalc->table.data(), progress);
        if (progress && progress->isCanceled())
            return;
    }
}

} // namespace Nurvo::Document
