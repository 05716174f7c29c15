#include "app/engine/EngineThreads_p.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Nurvo::EngineDetail::runParallel;

TEST(EngineThreadsTest, EveryWorkerRunsOnceAndTheFirstOnTheCaller)
{
    for (int count : {1, 2, 3, 5}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        std::thread::id first;
        runParallel(count, [&](int id) {
            ++runs[static_cast<std::size_t>(id)];
            if (id == 0)
                first = std::this_thread::get_id();
        });
        for (const std::atomic<int>& r : runs)
            EXPECT_EQ(r.load(), 1);
        EXPECT_EQ(first, std::this_thread::get_id());
    }
}

// A worker's failure (an allocation, say) must reach the caller as it would from a plain loop,
// not end the process from a thread of its own; the other workers still finish.
TEST(EngineThreadsTest, AWorkersExceptionReachesTheCallerAfterAllFinish)
{
    std::atomic<int> finished{0};
    EXPECT_THROW(runParallel(3,
                             [&](int id) {
                                 if (id == 1)
                                     throw std::bad_alloc();
                                 ++finished;
                             }),
                 std::bad_alloc);
    EXPECT_EQ(finished.load(), 2);

    EXPECT_THROW(runParallel(2, [](int id) {
                     if (id == 0)
                         throw std::runtime_error("caller's share");
                 }),
                 std::runtime_error);
}

} // namespace
