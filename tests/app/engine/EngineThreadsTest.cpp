#include "app/engine/EngineThreads_p.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Nurvo::EngineDetail::runParallel;
using Nurvo::EngineDetail::ThreadBudget;
using Nurvo::EngineDetail::ThreadLoan;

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

// A step borrows what the tasks at work leave idle, never more than it asks for, and what it
// gives back can be borrowed again.
TEST(EngineThreadsTest, ABudgetLendsTheIdleThreadsOnly)
{
    ThreadBudget budget(8);
    budget.enter();
    budget.enter();
    EXPECT_EQ(budget.borrow(3), 3); // 5 at work
    EXPECT_EQ(budget.borrow(0), 0);
    budget.enter(); // 6
    EXPECT_EQ(budget.borrow(3), 2); // all 8
    EXPECT_EQ(budget.borrow(1), 0);
    budget.giveBack(3);
    budget.leave(); // 4
    EXPECT_EQ(budget.borrow(5), 4);
    budget.giveBack(4);
    budget.giveBack(2);
    EXPECT_EQ(budget.borrow(7), 6);

    ThreadBudget one(1);
    one.enter();
    EXPECT_EQ(one.borrow(3), 0);
}

// A step that fails still gives its threads back: the run's other cuts would otherwise go on
// with fewer.
TEST(EngineThreadsTest, ALoanIsGivenBackWhenTheStepThrows)
{
    ThreadBudget budget(4);
    budget.enter();
    try {
        const ThreadLoan loan(&budget, 2);
        EXPECT_EQ(loan.count(), 2);
        throw std::runtime_error("a search failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(budget.borrow(3), 3);
    const ThreadLoan without(nullptr, 3);
    EXPECT_EQ(without.count(), 3);
}

// A borrowed thread that runs out of work goes back at once; the loan gives back only what is
// still out when it ends, never more than it took.
TEST(EngineThreadsTest, ALoansThreadsGoBackOneByOneAndNoneTwice)
{
    ThreadBudget budget(4);
    budget.enter();
    {
        ThreadLoan loan(&budget, 3);
        EXPECT_EQ(loan.count(), 3);
        loan.giveBackOne();
        EXPECT_EQ(budget.borrow(3), 1); // only the one given back is idle
        budget.giveBack(1);
        loan.giveBackOne();
        loan.giveBackOne();
        loan.giveBackOne(); // nothing left out: no more goes back
        EXPECT_EQ(loan.count(), 3);
    }
    EXPECT_EQ(budget.borrow(4), 3);
}

// Steps borrowing and giving back at the same time: what they hold together never exceeds what
// the budget had idle, so the steps of cuts under way cannot oversubscribe the cores between
// them.
TEST(EngineThreadsTest, ABudgetNeverLendsMoreThanItHasWhenStepsCompete)
{
    constexpr int kThreads = 6;
    ThreadBudget budget(kThreads);
    budget.enter(); // the run's own thread
    std::atomic<int> held{0};
    std::atomic<int> most{0};
    std::atomic<int> lent{0};
    runParallel(4, [&](int) {
        for (int k = 0; k < 20000; ++k) {
            const int extra = budget.borrow(3);
            const int now = held.fetch_add(extra) + extra;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            lent += extra;
            held.fetch_sub(extra);
            budget.giveBack(extra);
        }
    });
    EXPECT_LE(most.load(), kThreads - 1);
    EXPECT_GT(lent.load(), 0);
    EXPECT_EQ(budget.borrow(kThreads), kThreads - 1);
}

} // namespace
