#pragma once

#include "base/Geometry.h"

namespace Nurvo::DataStorage {

class ProgressData;

// The progress policy of the point-processing drivers: each rectangle of a walk is one nested
// task counted in the tiles it touches. A null progress does nothing.
struct ProgressIsolation
{
    // Opens an isolation, then sets the estimate to the number of tiles rect touches (at least
    // one per axis) with nothing done; the estimate is set in simple mode too.
    static void progressInit(ProgressData* progress, const ::Nurvo::Detail::RectT<int>& rect);
    // Closes the isolation progressInit opened; the parent's step counts as finished.
    static void progressDone(ProgressData* progress);
};

} // namespace Nurvo::DataStorage
