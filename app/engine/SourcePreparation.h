#pragma once

#include "app/engine/EngineForward_p.h"

namespace Nurvo {

// Derives the colour data the quick selection brush measures on: an 8-bit copy of source with
// fully transparent pixels painted white, smoothed by the edge-preserving 13 x 13 filter and
// converted into an 8-bit Lab plane (L, A, B, no alpha, the registry's default Lab profile)
// of the source's size. Runs in an isolation of its own on progress (may be null).
//
// True when labPlane holds the new copy. False when progress was cancelled, or when memory for
// the buffers could not be had (logged as critical); labPlane is then left as it was, as it
// is replaced only once everything succeeded. Meant for the load thread: nothing is thrown.
bool makeSrcLab(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& labPlane,
                DataStorage::ProgressData* progress);

class SmoothingStream;

// The same with the smoothing a stream ran while source was decoded, when it took the whole of
// source's colour rows and nothing changed them since (no transparent pixels to paint white);
// otherwise, or when the stream fails, as above. stream may be null.
bool makeSrcLab(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& labPlane,
                DataStorage::ProgressData* progress, SmoothingStream* stream);

// The workers the load's smoothing runs on.
int smoothingThreads();

} // namespace Nurvo
