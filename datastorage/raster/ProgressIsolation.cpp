/*
 * Counts progress by 64-sample tiles, each init paired with one done.
 */
#include "datastorage/raster/ProgressIsolation.h"

#include "datastorage/pixel/ProgressData.h"

#include <algorithm>

namespace Nurvo::DataStorage {

void ProgressIsolation::progressInit(ProgressData* progress, const ::Nurvo::Detail::RectT<int>& rect)
{
    if (!progress)
        return;
    progress->startIsolation();
    // x0 rounds down and x1 up: 10..130 gives 3 - 0 = 3 columns.
    const int columns = std::max(1, (rect.x1 + 63) / 64 - rect.x0 / 64);
    const int rows = std::max(1, (rect.y1 + 63) / 64 - rect.y0 / 64);
    progress->setEstimate(columns * rows);
}

void ProgressIsolation::progressDone(ProgressData* progress)
{
    if (progress)
        progress->endIsolation();
}

} // namespace Nurvo::DataStorage
