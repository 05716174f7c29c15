/*
 * Complements the dirty colour channels one at a time with a single operator chosen by the sample
 * type of the destination. Apply reports progress itself, one step per channel, and looks for a
 * cancel between channels.
 */
#include "document/adjustments/Adjustment_Invert.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/AdjustmentApply.h"

namespace Nurvo::Document {

using namespace DataStorage;

Adjustment_Invert::Adjustment_Invert() = default;

Adjustment_Invert::Adjustment_Invert(const Adjustment_Invert& other) = default;

Adjustment_Invert::~Adjustment_Invert() = default;

Scriptable* Adjustment_Invert::Clone() const
{
    return new Adjustment_Invert(*this);
}

void Adjustment_Invert::SetDefaultParams()
{}

void Adjustment_Invert::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                              ProgressData* progress, tBufferMgr<PixelPlane>&) const
{
    const ChannelSet work = AdjustmentApply::workSet(area, true);
    ProgressDataIsolation isolation(progress);
    const ChannelType type = AdjustmentApply::typeOf(dst);
    // Null when there is no operator for this type; the destination then stays as it is.
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(type, type);
    if (!op || work.isEmpty())
        return;
    const double share = 1.0 / double(work.count());
    for (Channel c : work) {
        if (progress) {
            progress->setComplexity(share);
            progress->setEstimate(1);
        }
        if (!dst.hasChannel(c))
            continue;
        // Each channel runs over its own dirty region. The operator gets no progress object
        // because the step is counted here, and passing one would report the work twice.
        AdjustmentApply::runOperator(*op, dst, src, c, area[c], nullptr);
        if (progress) {
            if (progress->isCanceled())
                break;
            progress->addDone();
        }
    }
}

} // namespace Nurvo::Document
