#include "document/workspace/WorkJobContext.h"
#include "document/workspace/WorkThread.h"
#include "common/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace Nurvo::Test {

// The GUI side: takes a result over while the worker waits.
class JobReceiver : public QObject
{
    Q_OBJECT

public slots:
    void OnResult(int tag, const void* data)
    {
        // Long enough that a worker not waiting for the slot would be seen returning early.
        QThread::msleep(20);
        lastTag = tag;
        lastValue = *static_cast<const int*>(data);
        slotRuns.fetch_add(1);
    }

public:
    std::atomic<int> slotRuns{0};
    std::atomic<int> lastTag{0};
    std::atomic<int> lastValue{0};
};

namespace {

// A job that takes every filled value over and records what the worker saw.
class TestJob : public Document::WorkJobContext
{
public:
    ~TestJob() override { StopJobContext(); }

    void start(bool enabled)
    {
        InitJobContext(&receiver, SLOT(OnResult(int, const void*)), enabled, QThread::LowPriority);
    }

    JobReceiver receiver;
    std::atomic<int> fills{0};
    std::atomic<int> prepares{0};
    std::atomic<int> jobs{0};
    std::atomic<int> lastTaken{-1};
    std::vector<int> takenByLastJob; // written by the worker, read once it is idle
    // Behaviour of EvalJob.
    std::atomic<bool> blockUntilRelease{false};
    std::atomic<bool> release{false};
    std::atomic<bool> sendResult{false};
    std::atomic<bool> slotDoneWhenSendReturned{false};
    std::atomic<bool> evalStarted{false};
    std::atomic<bool> evalEnded{false};

protected:
    void DoFillJobData(const void* data) override
    {
        const int value = *static_cast<const int*>(data);
        m_pending.push_back(value);
        fills.fetch_add(1);
        if (value < 0)
            FillJobData(data); // nested: ignored
    }
    bool PrepareJobData() override
    {
        prepares.fetch_add(1);
        if (m_pending.empty())
            return false;
        m_working.swap(m_pending);
        m_pending.clear();
        return true;
    }
    void EvalJob() override
    {
        evalStarted = true;
        WaitEndProcessing(true); // on the worker: returns at once
        while (blockUntilRelease && !release)
            std::this_thread::yield();
        if (sendResult) {
            m_result = m_working.back() * 10;
            SendSignalToGUI(7, &m_result);
            slotDoneWhenSendReturned = receiver.slotRuns.load() > 0;
        }
        takenByLastJob = m_working;
        lastTaken = m_working.back();
        jobs.fetch_add(1);
        evalEnded = true;
    }

private:
    std::vector<int> m_pending;
    std::vector<int> m_working;
    int m_result = 0;
};

TEST(WorkJobContextTest, CallsWithoutAWorkerAreIgnored)
{
    TestJob job;
    const int value = 1;
    job.FillJobData(&value);
    job.SetEnableJobContext(true);
    job.SendSignalToGUI(1, &value);
    job.WaitEndProcessing(true);
    job.StopJobContext();
    EXPECT_EQ(job.fills.load(), 0);
    EXPECT_FALSE(job.IsEnabledJobContext());
    EXPECT_FALSE(job.JobInProcessing());
    EXPECT_EQ(job.Worker(), nullptr);
}

TEST(WorkJobContextTest, ADisabledContextPreparesNothingUntilEnabled)
{
    TestJob job;
    job.start(false);
    const int value = 5;
    job.FillJobData(&value);
    EXPECT_EQ(job.fills.load(), 1);
    // Give a wrongly eager worker every chance.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(job.prepares.load(), 0);
    EXPECT_FALSE(job.IsEnabledJobContext());

    job.SetEnableJobContext(true);
    EXPECT_TRUE(job.IsEnabledJobContext());
    ASSERT_TRUE(waitFor([&] { return job.jobs.load() == 1; }));
    EXPECT_EQ(job.lastTaken.load(), 5);
    ASSERT_TRUE(waitFor([&] { return !job.JobInProcessing(); }));

    // A nested fill from inside DoFillJobData is ignored rather than deadlocking.
    const int nested = -3;
    job.FillJobData(&nested);
    ASSERT_TRUE(waitFor([&] { return job.jobs.load() == 2; }));
    EXPECT_EQ(job.fills.load(), 2);
}

TEST(WorkJobContextTest, ResultsReachTheSlotBeforeTheWorkerGoesOn)
{
    TestJob job;
    job.sendResult = true;
    job.start(true);
    const int value = 4;
    job.FillJobData(&value);
    ASSERT_TRUE(waitFor([&] { return job.jobs.load() == 1; }));
    EXPECT_TRUE(job.slotDoneWhenSendReturned.load());
    EXPECT_EQ(job.receiver.lastTag.load(), 7);
    EXPECT_EQ(job.receiver.lastValue.load(), 40);
}

TEST(WorkJobContextTest, DisablingWaitsForTheRunningJob)
{
    TestJob job;
    job.blockUntilRelease = true;
    job.start(true);
    const int value = 1;
    job.FillJobData(&value);
    ASSERT_TRUE(waitFor([&] { return job.evalStarted.load(); }));
    EXPECT_TRUE(job.JobInProcessing());
    // Released from another thread a little later; disabling must not return before that.
    std::thread releaser([&] {
        QThread::msleep(40);
        job.release = true;
    });
    job.SetEnableJobContext(false);
    EXPECT_TRUE(job.evalEnded.load());
    EXPECT_FALSE(job.JobInProcessing());
    releaser.join();
}

TEST(WorkJobContextTest, FillsDuringAJobAreTakenByOneMoreJob)
{
    TestJob job;
    job.blockUntilRelease = true;
    job.start(true);
    const int first = 1, second = 2, third = 3;
    job.FillJobData(&first);
    ASSERT_TRUE(waitFor([&] { return job.evalStarted.load(); }));
    const int preparesDuringJob = job.prepares.load();
    // Both fills are taken at once, while the job still runs.
    job.FillJobData(&second);
    job.FillJobData(&third);
    EXPECT_EQ(job.fills.load(), 3);
    EXPECT_EQ(job.jobs.load(), 0);
    job.release = true;
    ASSERT_TRUE(waitFor([&] { return job.jobs.load() == 2 && !job.JobInProcessing(); }));
    QThread::msleep(30);
    EXPECT_EQ(job.jobs.load(), 2);
    EXPECT_EQ(job.takenByLastJob, (std::vector<int>{2, 3}));
    // One preparation that found the two fills, one that found nothing before sleeping.
    EXPECT_EQ(job.prepares.load(), preparesDuringJob + 2);
}

TEST(WorkJobContextTest, StopAndStartAgain)
{
    TestJob job;
    job.start(true);
    ASSERT_TRUE(waitFor([&] { return !job.JobInProcessing(); }));
    job.StopJobContext();
    EXPECT_TRUE(job.Worker()->isFinished());
    EXPECT_FALSE(job.JobInProcessing());
    EXPECT_FALSE(job.IsEnabledJobContext());
    // Enabling a stopped worker wakes nothing and waits for nothing.
    job.SetEnableJobContext(true);
    job.SetEnableJobContext(false);

    job.start(true);
    EXPECT_TRUE(job.Worker()->isRunning());
    const int value = 9;
    job.FillJobData(&value);
    ASSERT_TRUE(waitFor([&] { return job.jobs.load() == 1; }));
    EXPECT_EQ(job.lastTaken.load(), 9);
}

// The worker is woken while it is between looking for work and going to sleep: enabling and
// filling must never be lost there (the flags it sleeps on are written under its mutex).
TEST(WorkJobContextTest, EnableDisableAndFillCyclesNeverStall)
{
    TestJob job;
    job.start(false);
    const int cycles = 20000;
    std::mt19937 rng(5);
    for (int i = 1; i <= cycles; ++i) {
        job.SetEnableJobContext(false);
        job.FillJobData(&i); // wakes the disabled worker, which goes back to sleep
        // Enabling lands at varying moments of the worker's way back to sleep.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 40);
        while (std::chrono::steady_clock::now() < until) {
        }
        job.SetEnableJobContext(true);
        if (!waitFor([&] { return job.lastTaken.load() == i; }, 10000)) {
            ADD_FAILURE() << "stalled in cycle " << i;
            break;
        }
        ASSERT_TRUE(waitFor([&] { return !job.JobInProcessing(); }));
    }
    EXPECT_EQ(job.jobs.load(), cycles);
}

} // namespace
} // namespace Nurvo::Test

#include "WorkJobContextTest.moc"
