/*
 * Applies input range, gamma and output range through lookup tables, one table per entry of the
 * levels map. Apply takes the table record from the caller's buffer manager and rebuilds it when
 * the sample type, the CMYK flag or the levels no longer match. It then runs one operator for each
 * dirty colour channel whose table is not the identity.
 */
#include "document/adjustments/Adjustment_Levels.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_LevelsUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "document/adjustments/LevelsLUT.h"
#include "document/model/tBufferMgr.h"

#include <algorithm>
#include <vector>

namespace Nurvo::DataStorage {

bool TablesOutdated(const LevelsTables& tables, const LevelsMap& params)
{
    return tablesOutdated(tables, params);
}

} // namespace Nurvo::DataStorage

namespace Nurvo::Document {

using namespace DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::tRegion;

Adjustment_Levels::sPrecalcParams::sPrecalcParams() = default;

// Defined here, where LevelsLUT.h completes the table class that the header only forward-declares;
// destroying the map releases those tables.
Adjustment_Levels::sPrecalcParams::~sPrecalcParams() = default;

Adjustment_Levels::Adjustment_Levels() = default;

Adjustment_Levels::Adjustment_Levels(const Adjustment_Levels& other) = default;

Adjustment_Levels::~Adjustment_Levels() = default;

Scriptable* Adjustment_Levels::Clone() const
{
    return new Adjustment_Levels(*this);
}

QWidget* Adjustment_Levels::MakePropertyUI(const void* layer) const
{
    return new Adj_LevelsUI(static_cast<const AdjustLayer*>(layer));
}

bool Adjustment_Levels::CompatibleColorSpace(ColorSpace space) const
{
    // With no entries this is true for every space; one key that does not fit makes it false.
    return std::all_of(levels.begin(), levels.end(),
                       [&](const auto& entry) { return AdjustmentApply::keyFits(entry.first, space); });
}

void Adjustment_Levels::SetDefaultParams()
{
    // No entry means no table, so the default changes no channel.
    levels.clear();
}

bool Adjustment_Levels::IsEqualParameters(const Adjustment* other) const
{
    const auto* o = other && other->AdjustmentType() == AdjustmentType() ? static_cast<const Adjustment_Levels*>(other)
                                                                         : nullptr;
    return o && nearlyEqual(levels, o->levels);
}

void Adjustment_Levels::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                              ProgressData* progress, tBufferMgr<PixelPlane>& buffers) const
{
    ProgressDataIsolation isolation(progress);
    const ChannelType type = AdjustmentApply::typeOf(dst);
    // Returns before the cache is touched, so tables are built for these three types only.
    if (type != TypeU8 && type != TypeU16 && type != TypeF32)
        return;
    SmartPtr<sPrecalcParams> cache = buffers.Get<sPrecalcParams>(QStringLiteral("Levels"));
    if (!cache) // the name holds another record: work without a cache
        cache = new sPrecalcParams;
    // Part of the cache key: the same levels on an RGB plane and then on a CMYK plane of equal
    // type need different tables.
    const bool inverted = src.channelSet(FilterAll).incompleteColorSpace() == ColorSpaceCMYK;
    if (cache->type != type || cache->inverted != inverted || TablesOutdated(cache->tables, levels)) {
        AdjustmentKernels::levelsCreate(type, cache->tables, levels, inverted);
        // Type and flag are recorded together with the new tables; left stale, they would cause a
        // rebuild on each call or let tables of the wrong kind pass as current.
        cache->type = type;
        cache->inverted = inverted;
    }

    // Only colour channels, as every kind; identity tables are never run.
    std::vector<Channel> work;
    // The entry for all channels fails the range test, as its effect is already folded into the
    // channel tables.
    for (const auto& [c, table] : cache->tables)
        if (c != ChannelNone && c >= Gray && c <= Indexed && area.channels.contains(c) && !table->params.isIdentity())
            work.push_back(c);
    AdjustmentApply::runPerChannel(work, dst, src, area, progress, [&](Channel c) {
        // Every channel in work is a key of this map, so at() finds its table.
        return AdjustmentKernels::levelsOperator(type, *cache->tables.at(c));
    });
}

} // namespace Nurvo::Document
