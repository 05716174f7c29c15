/*
 * Gives the megatile walk a per-thread worker number, size-checked buffers and progress shared by
 * several workers. A worker's steps become a fraction of its piece's share; the credit object sums
 * these under a lock and passes whole steps to the caller. Call beginPiece() before a piece's
 * steps and finishPiece() after them.
 */
#include "app/engine/MegatileProcessing.h"
#include "app/engine/MegatileProcessing_p.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>

namespace Nurvo::Detail {

namespace {
std::atomic<std::size_t> g_bufferLimit{0};
thread_local int t_worker = 0;
} // namespace

void setMegatileWorker(int worker)
{
    t_worker = worker;
}

int megatileWorker()
{
    return t_worker;
}

std::unique_ptr<unsigned char[]> allocateMegatileBuffer(std::size_t elements, std::size_t elementSize)
{
    // Dividing the maximum avoids the overflow that multiplying first could hide.
    if (elementSize != 0 && elements > std::numeric_limits<std::size_t>::max() / elementSize)
        throw std::bad_alloc();
    const std::size_t bytes = elements * elementSize;
    const std::size_t limit = g_bufferLimit.load(std::memory_order_relaxed);
    if (limit != 0 && bytes > limit)
        throw std::bad_alloc();
    return std::unique_ptr<unsigned char[]>(new unsigned char[bytes]);
}

void setMegatileBufferLimit(std::size_t bytes)
{
    g_bufferLimit.store(bytes, std::memory_order_relaxed);
}

void MegatileCredit::add(double fraction)
{
    if (!progress_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    credited_ += fraction;
    // Rounds the running sum, so small credits are not lost: were Scale 100, three credits of
    // 0.004 would give targets 0, 1, 1.
    const int target = int(std::min<double>(Scale, std::floor(credited_ * Scale + 0.5)));
    if (target > reported_) {
        progress_->addDone(target - reported_);
        reported_ = target;
    }
}

void MegatileWorkerProgress::beginPiece(double share)
{
    share_ = share;
    pieceCredited_ = 0;
}

void MegatileWorkerProgress::finishPiece()
{
    // Credits only what the steps left over, so a repeated call adds zero.
    credit_.add(share_ - pieceCredited_);
    pieceCredited_ = share_;
}

void MegatileWorkerProgress::addDone(int steps)
{
    BaseProgressData::addDone(steps);
    const int estimate = this->estimate();
    if (estimate > 0) {
        const double credited = share_ * std::min(1.0, double(done()) / estimate);
        // A grown estimate can lower the fraction; credit already given is never taken back.
        if (credited > pieceCredited_) {
            credit_.add(credited - pieceCredited_);
            pieceCredited_ = credited;
        }
    }
    if (DataStorage::ProgressData* caller = credit_.progress(); caller && caller->isCanceled())
        cancel();
}

} // namespace Nurvo::Detail
