#pragma once

// The covering engine's few parallel loops share one way of running workers.

#include "datastorage/pixel/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace Nurvo::EngineDetail {

// The covering's stages split their work over as many threads as the pixel store's loops use:
// the cores the process may run on. Their bytes never depend on the count.
inline int workerThreads()
{
    return DataStorage::workerThreads();
}

using DataStorage::runParallel;

// The threads of a run that its tasks share: a task at work holds one, and a step of it that
// can use more borrows as many as the other tasks leave idle, giving them back when the step
// ends, so that the threads follow the steps that need them.
class ThreadBudget
{
public:
    explicit ThreadBudget(int threads)
        : threads_(std::max(1, threads))
    {
    }
    void enter() { atWork_.fetch_add(1, std::memory_order_relaxed); }
    void leave() { atWork_.fetch_sub(1, std::memory_order_relaxed); }
    // Up to `wanted` threads besides the caller's own, as many as are idle now (0 when none).
    int borrow(int wanted)
    {
        int now = atWork_.load(std::memory_order_relaxed);
        for (;;) {
            const int take = std::min(wanted, threads_ - now);
            if (take <= 0)
                return 0;
            if (atWork_.compare_exchange_weak(now, now + take, std::memory_order_relaxed))
                return take;
        }
    }
    void giveBack(int count)
    {
        if (count > 0)
            atWork_.fetch_sub(count, std::memory_order_relaxed);
    }

private:
    const int threads_;
    std::atomic<int> atWork_{0};
};

// What a step borrows from a budget. A borrowed thread that runs out of work may go back at
// once (giveBackOne); what is still out goes back when the step ends, however it ends. Without a
// budget the step has all it wanted.
class ThreadLoan
{
public:
    ThreadLoan(ThreadBudget* budget, int wanted)
        : budget_(budget)
        , count_(budget != nullptr ? budget->borrow(wanted) : std::max(0, wanted))
        , out_(count_)
    {
    }
    ~ThreadLoan()
    {
        if (budget_ != nullptr)
            budget_->giveBack(out_.load(std::memory_order_relaxed));
    }
    ThreadLoan(const ThreadLoan&) = delete;
    ThreadLoan& operator=(const ThreadLoan&) = delete;
    // The threads borrowed, whether or not some went back since.
    int count() const { return count_; }
    void giveBackOne()
    {
        if (budget_ != nullptr && out_.fetch_sub(1, std::memory_order_relaxed) > 0)
            budget_->giveBack(1);
    }

private:
    ThreadBudget* const budget_;
    const int count_;
    std::atomic<int> out_;
};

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
