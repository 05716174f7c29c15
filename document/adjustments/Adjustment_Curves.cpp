/*
 * Applies tone curves through lookup tables, one table per entry of the curve map. Apply fetches
 * the cached table record from the caller's buffer manager, rebuilds it when the sample type or
 * the curves have changed, picks the dirty channels whose table does something, and runs one
 * operator per channel. The parameters themselves are never altered by evaluation.
 */
#include "document/adjustments/Adjustment_Curves.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_CurvesUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "document/adjustments/CurvesLUT.h"
#include "document/model/tBufferMgr.h"

#include <algorithm>
#include <vector>

namespace Nurvo::DataStorage {

CurvesLUT_Base::~CurvesLUT_Base() = default;

} // namespace Nurvo::DataStorage

namespace Nurvo::Document {

using namespace DataStorage;

Adjustment_Curves::sPrecalcParams::sPrecalcParams() = default;

// Defined here, where CurvesLUT.h completes the table class that the header only forward-declares;
// destroying the map releases those tables.
Adjustment_Curves::sPrecalcParams::~sPrecalcParams() = default;

Adjustment_Curves::Adjustment_Curves() = default;

Adjustment_Curves::Adjustment_Curves(const Adjustment_Curves& other) = default;

Adjustment_Curves::~Adjustment_Curves() = default;

Scriptable* Adjustment_Curves::Clone() const
{
    return new Adjustment_Curves(*this);
}

QWidget* Adjustment_Curves::MakePropertyUI(const void* layer) const
{
    return new Adj_CurvesUI(static_cast<const AdjustLayer*>(layer));
}

bool Adjustment_Curves::CompatibleColorSpace(ColorSpace space) const
{
    // An empty map fits every space; otherwise a single key foreign to the space is enough to
    // refuse it.
    return std::all_of(curves.begin(), curves.end(),
                       [&](const auto& entry) { return AdjustmentApply::keyFits(entry.first, space); });
}

void Adjustment_Curves::SetDefaultParams()
{
    curves.clear();
}

bool Adjustment_Curves::IsEqualParameters(const Adjustment* other) const
{
    const auto* o = other && other->AdjustmentType() == AdjustmentType() ? static_cast<const Adjustment_Curves*>(other)
                                                                         : nullptr;
    return o && nearlyEqual(curves, o->curves);
}

void Adjustment_Curves::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                              ProgressData* progress, tBufferMgr<PixelPlane>& buffers) const
{
    ProgressDataIsolation isolation(progress);
    const ChannelType type = AdjustmentApply::typeOf(dst);
    if (type != TypeU8 && type != TypeU16 && type != TypeF32)
        return;
    SmartPtr<sPrecalcParams> cache = buffers.Get<sPrecalcParams>(QStringLiteral("Curves"));
    if (!cache) // the name holds another record: work without a cache
        cache = new sPrecalcParams;
    // The type is tested besides the curves: after an 8-bit run, a 16-bit plane with the same
    // curves still needs new tables.
    if (cache->type != type || tablesOutdated(cache->tables, curves)) {
        AdjustmentKernels::curvesCreate(type, cache->tables, curves);
        cache->type = type;
    }

    // Only colour channels, as every kind; identity and empty tables are never run.
    std::vector<Channel> work;
    // The range test keeps colour channels only, so the entry for all channels is not run itself;
    // its effect is already inside each channel's table.
    for (const auto& [c, table] : cache->tables)
        if (c != ChannelNone && c >= Gray && c <= Indexed && area.channels.contains(c) && !table->isEmpty())
            work.push_back(c);
    AdjustmentApply::runPerChannel(work, dst, src, area, progress, [&](Channel c) {
        // The lookup with at() cannot miss, since work was filled from the keys of this same map.
        return AdjustmentKernels::curvesOperator(type, *cache->tables.at(c));
    });
}

} // namespace Nurvo::Document
