#pragma once

// The covering engine's few parallel loops share one way of running workers.

#include "datastorage/pixel/WorkerThreads.h"

#include <algorithm>
#include <cstddef>

namespace Nurvo::EngineDetail {

// The covering's stages split their work over as many threads as the pixel store's loops use:
// the cores the process may run on. Their bytes never depend on the count.
inline int workerThreads()
{
    return DataStorage::workerThreads();
}

using DataStorage::runParallel;

// Cuts rows 0 .. rows - 1 into at most `threads` bands of whole rows and runs
// work(firstRow, endRow) for each band on its own worker. For loops whose rows are worked
// out alone, so that the bytes do not depend on the count.
template <class Fn>
void forRows(int rows, int threads, const Fn& work)
{
    if (rows <= 0)
        return;
    const int bands = std::max(1, std::min(threads, rows));
    runParallel(bands, [&](int band) {
        work(int((long long)rows * band / bands), int((long long)rows * (band + 1) / bands));
    });
}

// The same over the pixel indices of a packed image `width` pixels wide: work(begin, end).
template <class Fn>
void forRowBands(int rows, int width, int threads, const Fn& work)
{
    const std::size_t w = std::size_t(std::max(0, width));
    forRows(rows, threads, [&](int first, int end) { work(std::size_t(first) * w, std::size_t(end) * w); });
}

} // namespace Nurvo::EngineDetail
