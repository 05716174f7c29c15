#include "app/tools/ShapeCombine.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"

namespace Nurvo {

using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;

namespace {
enum : int { ModeNew = 0, ModeInclude = 1, ModeExclude = 2, ModeIntersect = 3 };
}

ShapeCombinePlan PlanShapeCombine(int mode, const RectT<int>* selectionBounds, const RectT<int>& maskBounds)
{
    ShapeCombinePlan plan;
    plan.bounds = maskBounds;
    if (mode == ModeNew || !selectionBounds || selectionBounds->isEmpty())
        return plan;
    plan.keep = true;
    if (mode == ModeExclude || mode == ModeIntersect) {
        const RectT<int> meet = maskBounds & *selectionBounds;
        if (meet.isEmpty()) {
            plan.rollback = mode == ModeExclude;
            plan.keep = false;
            plan.bounds = RectT<int>();
        } else {
            plan.bounds = meet;
        }
    }
    return plan;
}

void CombineShapeMask(DataChannel& raster, const PointT<int>& offset, const RectT<int>& oldBounds, const DataChannel& mask,
                      const ShapeCombinePlan& plan, int mode)
{
    if (plan.rollback || plan.bounds.isEmpty())
        return;
    const RectT<int> local = plan.bounds.translated(-offset.x, -offset.y);
    if (!plan.keep) {
        raster.copy(mask, plan.bounds, local.origin());
        return;
    }
    SmartPtr<DataStorage::BaseDataProcessing> op;
    switch (mode) {
    case ModeExclude:
        op = DataStorage::GetDataProcessing_invert_mul(raster.type(), raster.type(), mask.type());
        break;
    case ModeIntersect: {
        RectT<int> pieces[4];
        const int n = oldBounds.subtract(local, pieces);
        for (int i = 0; i < n; ++i)
            raster.fillRect(pieces[i], nullptr);
        op = DataStorage::GetDataProcessing_min(raster.type(), raster.type(), mask.type());
        break;
    }
    default:
        op = DataStorage::GetDataProcessing_alpha_blend(raster.type(), raster.type(), mask.type());
        op->setOpacity(1.0f);
        break;
    }
    DataStorage::DataProcessingResult result;
    result.channel = &raster;
    result.region = local;
    DataStorage::DataProcessing(*op, result, DataStorage::DataProcessingArgument{&raster, PointT<int>()},
                                DataStorage::DataProcessingArgument{&mask, PointT<int>(-offset.x, -offset.y)}, nullptr);
}

} // namespace Nurvo
