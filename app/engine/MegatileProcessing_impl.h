/*
 * Runs a subclass's processMegatile over a rectangle of the source, one piece at a time, on one or
 * more workers. process clips the rectangle, cuts it into pieces, allocates every worker's buffers
 * in a Walk and starts runWorker for each worker. The workers draw piece indices from a shared
 * atomic counter, copy the piece and its margin in under planeMutex, compute without the lock and
 * copy the result out under it again. The first failure, cancellation or exception stops the
 * handing out of pieces, and process reports it once the workers are done.
 */
#pragma once

#include "app/engine/EngineThreads_p.h"
#include "app/engine/MegatileProcessing.h"
#include "app/engine/MegatileProcessing_p.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

namespace Nurvo {

template <class TIn, class TOut>
struct MegatileProcessing<TIn, TOut>::Walk
{
    Detail::RectT<int> rect;
    int columns = 0;
    int rows = 0;
    int pieceWidth = 0;
    int pieceHeight = 0;
    // Held as double, since the pixel count of a large rectangle may exceed int. Each piece's
    // share of the progress is its own area over this one, so the shares add up to 1.
    double area = 0;
    DataStorage::ProgressData* progress = nullptr;
    bool parallel = false;
    DataStorage::PixelFormat inFormat;
    DataStorage::PixelFormat outFormat;
    // One input and one output buffer per worker, indexed by worker number and reused for each
    // piece that worker draws, so they need no lock.
    std::vector<std::unique_ptr<unsigned char[]>> inputs;
    std::vector<std::unique_ptr<unsigned char[]>> outputs;
    // Planes are touched by one worker at a time: a destination tile may straddle two pieces,
    // and reading the source resolves tile states that the destination's tiles share.
    std::mutex planeMutex;
    // Index of the next piece to hand out, row by row. It may run past the last piece, as each
    // worker draws one index too many before it ends.
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    // The first exception thrown in a worker, guarded by errorMutex while workers run and rethrown
    // by process on the calling thread.
    std::exception_ptr error;
    std::unique_ptr<Detail::MegatileCredit> credit;
};

template <class TIn, class TOut>
MegatileProcessing<TIn, TOut>::MegatileProcessing(const DataStorage::PixelPlane* source,
                                                  DataStorage::PixelPlane* destination,
                                                  const DataStorage::ChannelSet& channels, int threads)
    : source_(source), destination_(destination), channels_(channels), threads_(std::max(1, threads))
{
}

template <class TIn, class TOut>
MegatileProcessing<TIn, TOut>::~MegatileProcessing() = default;

// During a walk the index lies between 0 and the worker count less one, thus below the thread
// count given to the constructor, so a subclass can size per-worker state by that count.
template <class TIn, class TOut>
int MegatileProcessing<TIn, TOut>::workerIndex()
{
    return Detail::megatileWorker();
}

template <class TIn, class TOut>
bool MegatileProcessing<TIn, TOut>::process(const Detail::RectT<int>& rectIn, DataStorage::ProgressData* progress)
{
    using Detail::RectT;
    Walk walk;
    walk.rect = rectIn & RectT<int>(source_->size());
    if (walk.rect.isEmpty())
        return true;
    const int width = walk.rect.width();
    const int height = walk.rect.height();
    // 1535 stays one piece, 1536 becomes two of 768, 4000 four of 1000.
    const int splitX = std::max(1, (width + 512) / 1024);
    const int splitY = std::max(1, (height + 512) / 1024);
    // Rounding up leaves the last piece the smaller one: a width of 4001 gives four columns, three
    // of 1001 and one of 998.
    walk.pieceWidth = (width + splitX - 1) / splitX;
    walk.pieceHeight = (height + splitY - 1) / splitY;
    walk.columns = (width + walk.pieceWidth - 1) / walk.pieceWidth;
    walk.rows = (height + walk.pieceHeight - 1) / walk.pieceHeight;
    walk.area = double(width) * height;
    walk.progress = progress;

    const int pieces = walk.columns * walk.rows;
    // More workers than pieces would only cost buffers: 3000 x 1000 pixels make three pieces, so
    // eight threads shrink to three workers.
    const int workers = std::min(threads_, pieces);
    walk.parallel = workers > 1;
    const std::size_t count = channels_.count();
    walk.inFormat = DataStorage::PixelFormat(channels_, Detail::megatileSampleType<TIn>());
    walk.outFormat = DataStorage::PixelFormat(channels_, Detail::megatileSampleType<TOut>());
    // Every buffer before any thread starts, so that a failure leaves nothing running.
    for (int w = 0; w < workers; ++w) {
        // The input buffer has to hold the largest piece, 1535 on a side, plus a margin on both
        // sides; the output holds the bare piece.
        walk.inputs.push_back(Detail::allocateMegatileBuffer(
            count * MegatileBufferEdge * MegatileBufferEdge, sizeof(TIn)));
        walk.outputs.push_back(Detail::allocateMegatileBuffer(
            count * std::size_t(walk.pieceWidth) * std::size_t(walk.pieceHeight), sizeof(TOut)));
    }

    DataStorage::ProgressDataIsolation isolation(progress);
    if (walk.parallel) {
        walk.credit = std::make_unique<Detail::MegatileCredit>(progress);
        if (progress)
            progress->setEstimate(Detail::MegatileCredit::Scale);
    }

    // A worker the system refuses a thread for finds the pieces taken when it runs last.
    EngineDetail::runParallel(workers, [this, &walk](int w) { runWorker(walk, w); });

    // An exception goes before the plain result. A false return or an exception can leave the
    // destination partly written, because pieces are stored as they finish.
    if (walk.error)
        std::rethrow_exception(walk.error);
    return !walk.failed.load();
}

template <class TIn, class TOut>
void MegatileProcessing<TIn, TOut>::runWorker(Walk& walk, int worker)
{
    using Detail::RectT;
    Detail::setMegatileWorker(worker);
    DataStorage::ProgressData* progress = walk.progress;
    std::unique_ptr<Detail::MegatileWorkerProgress> own;
    if (walk.parallel && progress)
        own = std::make_unique<Detail::MegatileWorkerProgress>(*walk.credit);
    // In a parallel walk each worker needs a record of its own, as processMegatile sets an
    // estimate on it; a serial walk passes the caller's record straight on.
    DataStorage::ProgressData* pieceProgress = own ? own.get() : progress;
    TIn* input = reinterpret_cast<TIn*>(walk.inputs[worker].get());
    TOut* output = reinterpret_cast<TOut*>(walk.outputs[worker].get());
    const RectT<int> bounds(source_->size());
    const unsigned count = channels_.count();

    // Other workers see stop before they draw their next piece; a piece already being computed
    // runs on.
    auto fail = [&walk] {
        walk.failed.store(true);
        walk.stop.store(true);
    };

    try {
        for (;;) {
            if (walk.stop.load())
                break;
            const int index = walk.next.fetch_add(1);
            if (index >= walk.columns * walk.rows)
                break;
            // With three columns, index 4 is column 1 of row 1. The intersection below trims the
            // last column and row to the rectangle.
            const int x0 = walk.rect.x0 + (index % walk.columns) * walk.pieceWidth;
            const int y0 = walk.rect.y0 + (index / walk.columns) * walk.pieceHeight;
            const RectT<int> piece = RectT<int>(x0, y0, x0 + walk.pieceWidth, y0 + walk.pieceHeight) & walk.rect;
            // The margin is clipped to the source and not to the requested rectangle, so pixels
            // around the rectangle are still read. At the source's edges it is narrower, and
            // processMegatile has to go by the rectangle it receives.
            const RectT<int> margin = RectT<int>(piece.x0 - MegatileMargin, piece.y0 - MegatileMargin,
                                                 piece.x1 + MegatileMargin, piece.y1 + MegatileMargin) &
                                      bounds;
            const double share = double(piece.width()) * piece.height() / walk.area;
            if (own)
                own->beginPiece(share);
            else if (progress)
                progress->setComplexity(share);

            {
                std::lock_guard<std::mutex> lock(walk.planeMutex);
                DataStorage::getData(*source_, margin, input, unsigned(margin.width() * count * sizeof(TIn)),
                                     walk.inFormat);
            }
            if (progress && progress->isCanceled()) {
                fail();
                break;
            }
            if (!processMegatile(margin, input, piece, output, pieceProgress)) {
                fail();
                break;
            }
            {
                std::lock_guard<std::mutex> lock(walk.planeMutex);
                DataStorage::setData(*destination_, piece, output, unsigned(piece.width() * count * sizeof(TOut)),
                                     walk.outFormat);
            }
            if (own)
                own->finishPiece();
            if (progress && progress->isCanceled()) {
                fail();
                break;
            }
        }
    } catch (...) {
        std::lock_guard<std::mutex> lock(walk.errorMutex);
        if (!walk.error)
            walk.error = std::current_exception();
        fail();
    }
    // Placed after the catch so that the thread loses its index on the exception path too.
    Detail::setMegatileWorker(0);
}

} // namespace Nurvo
