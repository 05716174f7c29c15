#include "datastorage/pixel/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using Nurvo::DataStorage::ProgressData;
using Nurvo::DataStorage::ProgressDataIsolation;

namespace {

// A routine as the library writes them: its own isolation, estimate and steps.
void runSteps(ProgressData* p, int steps)
{
    ProgressDataIsolation iso(p);
    if (p)
        p->setEstimate(steps);
    for (int i = 0; i < steps; ++i) {
        if (p)
            p->addDone();
    }
}

} // namespace

TEST(ProgressData, TopLevelValueIsDoneOverEstimate)
{
    ProgressData p;
    p.setEstimate(4);
    p.addDone();
    p.addDone();
    EXPECT_DOUBLE_EQ(p.value(), 0.5);
    EXPECT_EQ(p.progressBarDone(), 50);
    p.addDone(2);
    EXPECT_DOUBLE_EQ(p.value(), 1.0);
}

TEST(ProgressData, ZeroEstimateGivesZeroCoefficient)
{
    ProgressData p;
    p.setEstimate(0);
    p.addDone(7);
    EXPECT_EQ(p.baseProgressCoeff(), 0.0);
    EXPECT_EQ(p.value(), 0.0);
}

TEST(ProgressData, NestedTaskRunsFromCurrentValue)
{
    ProgressData p;
    p.setEstimate(2);
    p.addDone(); // 0.5
    {
        ProgressDataIsolation iso(&p);
        p.setEstimate(2);
        p.addDone();
        // 0.5 + 1 * 0.5: the nested task spans the enclosing task's scale times its span.
        EXPECT_DOUBLE_EQ(p.value(), 1.0);
    }
}

TEST(ProgressData, SizedSubStepsAccumulate)
{
    ProgressData p;
    p.setEstimate(1);
    p.setComplexity(0.25);
    EXPECT_DOUBLE_EQ(p.span(), 0.25);
    const double before = p.value();
    runSteps(&p, 3);
    EXPECT_DOUBLE_EQ(p.value(), before + 0.25);
    EXPECT_DOUBLE_EQ(p.accumulated(), 0.25);

    p.setComplexity(0.25);
    runSteps(&p, 5);
    EXPECT_DOUBLE_EQ(p.value(), 0.5);
    EXPECT_DOUBLE_EQ(p.accumulated(), 0.5);

    // Asking for more than is left is cut to what is left.
    p.setComplexity(0.8);
    EXPECT_DOUBLE_EQ(p.span(), 0.5);
    runSteps(&p, 2);
    EXPECT_DOUBLE_EQ(p.value(), 1.0);
}

TEST(ProgressData, UnsizedNestedTaskRestartsEnclosingRange)
{
    ProgressData p;
    runSteps(&p, 4);
    EXPECT_DOUBLE_EQ(p.value(), 1.0);
    EXPECT_EQ(p.accumulated(), 0.0);
    EXPECT_EQ(p.isolationDepth(), 0);
    p.setEstimate(4);
    p.addDone();
    // The next update shows the enclosing task's own steps from 0 again.
    EXPECT_DOUBLE_EQ(p.value(), 0.25);
}

TEST(ProgressData, StepsDoneBeforeIsolationAreFolded)
{
    // Three nested levels: the outer task has done 1 of 4 steps when the middle one starts;
    // the middle task gives half its range to the inner one.
    ProgressData p;
    p.setEstimate(4);
    p.addDone(); // 0.25
    {
        ProgressDataIsolation outer(&p);
        EXPECT_DOUBLE_EQ(p.accumulated(), 0.0);
        p.setEstimate(2);
        p.setComplexity(0.5);
        {
            ProgressDataIsolation inner(&p);
            p.setEstimate(10);
            p.addDone(5);
            // base 0.25, scale 1 * 0.5 -> 0.25 + 0.5 * 0.5
            EXPECT_DOUBLE_EQ(p.value(), 0.5);
            p.addDone(5);
            EXPECT_DOUBLE_EQ(p.value(), 0.75);
        }
        EXPECT_DOUBLE_EQ(p.accumulated(), 0.5);
        EXPECT_EQ(p.isolationDepth(), 1);
    }
    EXPECT_EQ(p.isolationDepth(), 0);
    // The outer task's first step plus the whole sub-step the nested task stood for.
    EXPECT_DOUBLE_EQ(p.accumulated(), 0.25 + 1.0);
}

TEST(ProgressData, ProgressBarMapping)
{
    struct Case
    {
        int start, range, done, estimate, expected;
    };
    const Case cases[] = {
        {0, 100, 1, 3, 33},
        {0, 100, 1, 200, 1}, // 0.5 rounds away from zero
        {0, 100, 1, 8, 13},  // 12.5 likewise
        {10, 50, 1, 2, 35},
        {0, 1000, 2, 3, 667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.range << " " << c.done << "/" << c.estimate);
        ProgressData p;
        p.setProgressBar(c.start, c.range);
        p.setEstimate(c.estimate);
        p.addDone(c.done);
        EXPECT_EQ(p.progressBarDone(), c.expected);
    }
}

TEST(ProgressData, SimpleModeIgnoresIsolation)
{
    ProgressData p;
    p.setSimple(true);
    p.setEstimate(4);
    p.addDone();
    {
        ProgressDataIsolation iso(&p);
        EXPECT_EQ(p.isolationDepth(), 0);
        p.addDone();
        p.setComplexity(0.1);
        EXPECT_EQ(p.span(), 1.0);
    }
    EXPECT_DOUBLE_EQ(p.value(), 0.5);
}

TEST(ProgressData, NullGuardAndResetAreHarmless)
{
    runSteps(nullptr, 3);
    ProgressDataIsolation iso(nullptr);

    ProgressData p;
    p.setEstimate(2);
    p.setComplexity(0.3);
    p.startIsolation();
    p.addDone();
    p.cancel();
    p.reset();
    EXPECT_EQ(p.value(), 0.0);
    EXPECT_EQ(p.estimate(), 0);
    EXPECT_EQ(p.done(), 0);
    EXPECT_EQ(p.isolationDepth(), 0);
    EXPECT_EQ(p.span(), 1.0);
    EXPECT_FALSE(p.isCanceled());
}

TEST(ProgressData, CancelIsSeenAtEveryLevel)
{
    // Three nested routines poll the one flag; cancelling from another thread stops all of them.
    ProgressData p;
    std::atomic<int> levelsStopped{0};
    std::atomic<bool> started{false};
    std::function<void(int)> routine = [&](int depth) {
        ProgressDataIsolation iso(&p);
        p.setEstimate(1000000);
        for (int i = 0; i < 1000000; ++i) {
            if (p.isCanceled()) {
                ++levelsStopped;
                return;
            }
            if (depth < 3 && i == 1) {
                routine(depth + 1);
                continue;
            }
            if (depth == 3)
                started = true;
            p.addDone();
            std::this_thread::yield();
        }
    };
    std::thread worker([&] { routine(1); });
    while (!started)
        std::this_thread::yield();
    p.cancel();
    worker.join();
    EXPECT_EQ(levelsStopped.load(), 3);
    EXPECT_EQ(p.isolationDepth(), 0);
}

TEST(ProgressData, ConcurrentStepsStayConsistent)
{
    // Workers add steps while a reader polls as the GUI would: the value never goes back and
    // ends at exactly 1.
    ProgressData p;
    const int threads = 4, steps = 20000;
    p.setEstimate(threads * steps);
    std::atomic<bool> finished{false};
    bool monotone = true;
    std::thread reader([&] {
        double last = 0;
        while (!finished) {
            const double v = p.value();
            if (v < last || v > 1.0)
                monotone = false;
            last = v;
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < steps; ++i)
                p.addDone();
        });
    for (auto& w : workers)
        w.join();
    finished = true;
    reader.join();
    EXPECT_TRUE(monotone);
    EXPECT_EQ(p.done(), threads * steps);
    EXPECT_DOUBLE_EQ(p.value(), 1.0);
}
