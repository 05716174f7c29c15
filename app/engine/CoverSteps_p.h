#pragma once

#include "datastorage/pixel/ProgressData.h"

namespace Nurvo::EngineDetail {

// One step of the covering between two stages: false when the run is cancelled, else the
// progress advances by one. A null progress never cancels.
inline bool pollAndStep(DataStorage::ProgressData* progress)
{
    if (!progress)
        return true;
    if (progress->isCanceled())
        return false;
    progress->addDone();
    return true;
}

} // namespace Nurvo::EngineDetail
