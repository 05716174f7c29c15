#include "fileformat/dialog/WorkJobContext.h"
#include "fileformat/dialog/WorkThread.h"

#include "DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

using Nurvo::Document::FileFormat::WorkJobContext;
using Nurvo::Document::FileFormat::WorkThread;
using Nurvo::Test::waitFor;

namespace {

// What the GUI-side slot saw of one result.
struct Seen
{
    int tag;
    int value; // read through the pointer the worker passed: a local of its EvalJob
    bool onGuiThread;
    bool workerBusy; // the worker was inside EvalJob, waiting for the slot
};

// Shared with the test beyond the owner's life.
struct Record
{
    std::atomic<int> evalStarted{0};
    std::atomic<int> evalFinished{0};
};

// A job owner written for the test: jobs are ints, each EvalJob sends value = job * 10 from a
// local variable (negative jobs send nothing) and may run a hook first.
class RecordingOwner : public QObject, public WorkJobContext
{
    Q_OBJECT

public:
    RecordingOwner(bool enable, std::shared_ptr<Record> record = std::make_shared<Record>())
        : record(std::move(record))
    {
        InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), enable);
    }
    ~RecordingOwner() override { StopJobContext(); }

    void fill(int job) { FillJobData(&job, 0); }

    std::function<void(int job)> onEval; // worker thread, before the result is sent
    std::function<void()> onFill; // GUI thread, inside DoFillJobData
    std::vector<Seen> seen; // GUI thread only
    std::shared_ptr<Record> record;

public slots:
    void SignalFromWorkThread(int tag, const void* data)
    {
        seen.push_back({tag, *static_cast<const int*>(data), QThread::currentThread() == qApp->thread(),
                        workerThread()->busy.load()});
    }

protected:
    void DoFillJobData(const void* data, int) override
    {
        queue.push_back(*static_cast<const int*>(data));
        if (onFill)
            onFill();
    }
    bool PrepareJobData() override
    {
        if (queue.empty())
            return false;
        current = queue.front();
        queue.pop_front();
        return true;
    }
    void EvalJob() override
    {
        ++record->evalStarted;
        if (onEval)
            onEval(current);
        if (current < 0) {
            ++record->evalFinished;
            return;
        }
        int local = current * 10;
        SendSignalToGUI(current, &local);
        local = -1; // the slot must have read it before this line
        ++record->evalFinished;
    }

private:
    std::deque<int> queue; // under the worker's mutex
    int current = 0;
};

TEST(FileDialogJobContextTest, ResultsReachTheSlotOnTheGuiThreadWhileTheWorkerWaits)
{
    RecordingOwner owner(true);
    for (int job : {1, 2, 3})
        owner.fill(job);
    ASSERT_TRUE(waitFor([&] { return owner.seen.size() == 3; }));
    for (size_t i = 0; i < owner.seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(owner.seen[i].tag, int(i) + 1);
        EXPECT_EQ(owner.seen[i].value, (int(i) + 1) * 10);
        EXPECT_TRUE(owner.seen[i].onGuiThread);
        EXPECT_TRUE(owner.seen[i].workerBusy);
    }
}

TEST(FileDialogJobContextTest, DisablingDuringAJobReturnsAfterEvalJobAndKeepsDeliveringQueuedCalls)
{
    RecordingOwner owner(true);
    std::atomic<bool> inJob{false};
    owner.onEval = [&](int job) {
        inJob = true;
        int early = job;
        owner.SendSignalToGUI(100 + job, &early); // delivered while the GUI side waits
        QThread::msleep(150);
    };
    owner.fill(7);
    ASSERT_TRUE(waitFor([&] { return inJob.load(); }));
    owner.SetEnableJobContext(false);
    EXPECT_EQ(owner.record->evalFinished.load(), 1);
    ASSERT_EQ(owner.seen.size(), 2u);
    EXPECT_EQ(owner.seen[0].tag, 107);
    EXPECT_EQ(owner.seen[1].value, 70);
    EXPECT_TRUE(owner.workerThread()->waiting.load());
}

// The enabled state and waits in their corner cases.
TEST(FileDialogJobContextTest, EnablingWaitingAndFillingCornerCases)
{
    {
        SCOPED_TRACE("data filled while disabled runs after enabling");
        RecordingOwner owner(false);
        owner.fill(4);
        owner.fill(5);
        QThread::msleep(50);
        QCoreApplication::processEvents();
        EXPECT_TRUE(owner.seen.empty());
        owner.SetEnableJobContext(true);
        ASSERT_TRUE(waitFor([&] { return owner.seen.size() == 2; }));
        EXPECT_EQ(owner.seen[0].value, 40);
        EXPECT_EQ(owner.seen[1].value, 50);
    }
    {
        SCOPED_TRACE("a wait asked from the worker returns at once");
        RecordingOwner owner(true);
        std::atomic<bool> returned{false};
        owner.onEval = [&](int) {
            owner.WaitEndProcessing();
            returned = true;
        };
        owner.fill(1);
        ASSERT_TRUE(waitFor([&] { return owner.seen.size() == 1; }));
        EXPECT_TRUE(returned.load());
    }
    {
        SCOPED_TRACE("enabling an enabled context neither waits nor wakes a job");
        RecordingOwner owner(true);
        std::atomic<bool> release{false};
        owner.onEval = [&](int) {
            while (!release)
                QThread::msleep(1);
        };
        owner.fill(1);
        ASSERT_TRUE(waitFor([&] { return owner.record->evalStarted.load() == 1; }));
        owner.SetEnableJobContext(true); // would hang here if it waited for the job
        EXPECT_EQ(owner.record->evalFinished.load(), 0);
        release = true;
        ASSERT_TRUE(waitFor([&] { return owner.seen.size() == 1; }));
    }
}

// A wait begun inside FillJobData, where the GUI thread holds the worker's mutex: it ends as
// soon as the worker is not running a job, never waiting for a worker blocked on that mutex.
TEST(FileDialogJobContextTest, AWaitInsideFillNeverWaitsForAWorkerBlockedOnTheMutex)
{
    struct Case
    {
        const char* name;
        bool jobRunningWhenWaitBegins;
    };
    const Case cases[] = {
        {"the worker finished its job and queues for the mutex", false},
        {"the worker is in a job that still sends a result", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOwner owner(true);
        std::atomic<bool> releaseJob{false};
        owner.onEval = [&](int job) {
            if (job != 2) {
                while (!releaseJob)
                    QThread::msleep(1);
            }
        };
        // With a result to send, the first job needs the GUI thread before it can end.
        owner.fill(c.jobRunningWhenWaitBegins ? 1 : -1);
        ASSERT_TRUE(waitFor([&] { return owner.record->evalStarted.load() == 1; }));
        bool waitReturned = false;
        bool busyAfterWait = true;
        bool armed = false; // only the second fill waits
        owner.onFill = [&] {
            if (!armed)
                return;
            releaseJob = true;
            if (!c.jobRunningWhenWaitBegins) {
                // Let the worker finish and run into the mutex this thread holds.
                while (owner.record->evalFinished.load() == 0)
                    QThread::msleep(1);
                QThread::msleep(30);
            }
            owner.WaitEndProcessing();
            waitReturned = true;
            busyAfterWait = owner.workerThread()->busy.load();
        };
        armed = true;
        owner.fill(2);
        EXPECT_TRUE(waitReturned);
        EXPECT_FALSE(busyAfterWait);
        const size_t results = c.jobRunningWhenWaitBegins ? 2 : 1;
        ASSERT_TRUE(waitFor([&] { return owner.seen.size() == results; }));
        EXPECT_EQ(owner.seen.back().value, 20);
    }
}

TEST(FileDialogJobContextTest, DestroyingDuringAJobWaitsForItAndStartsNoOther)
{
    auto record = std::make_shared<Record>();
    auto* owner = new RecordingOwner(true, record);
    std::atomic<bool> inJob{false};
    owner->onEval = [&](int) {
        inJob = true;
        QThread::msleep(100);
    };
    for (int job : {1, 2, 3})
        owner->fill(job);
    ASSERT_TRUE(waitFor([&] { return inJob.load(); }));
    delete owner;
    EXPECT_EQ(record->evalStarted.load(), 1);
    EXPECT_EQ(record->evalFinished.load(), 1);
}

TEST(FileDialogJobContextTest, ASecondInitMakesNoSecondWorkerAndRestartsAStoppedOne)
{
    RecordingOwner owner(false);
    WorkThread* first = owner.workerThread();
    owner.InitJobContext(&owner, SLOT(SignalFromWorkThread(int, const void*)), true);
    EXPECT_EQ(owner.workerThread(), first);
    owner.fill(1);
    ASSERT_TRUE(waitFor([&] { return owner.seen.size() == 1; }));

    owner.StopJobContext();
    EXPECT_FALSE(first->isRunning());
    owner.InitJobContext(&owner, SLOT(SignalFromWorkThread(int, const void*)), true);
    EXPECT_EQ(owner.workerThread(), first);
    EXPECT_TRUE(first->isRunning());
    owner.fill(2);
    ASSERT_TRUE(waitFor([&] { return owner.seen.size() == 2; }));
    EXPECT_EQ(owner.seen[1].value, 20);
}

// Several contexts fed, enabled, disabled, destroyed and remade at random; the point is a
// clean ThreadSanitizer run. Every result is one that was filled, delivered once, and the
// contexts still work afterwards.
TEST(FileDialogJobContextTest, RandomUseOfSeveralContexts)
{
    std::mt19937 random(20261218);
    std::vector<std::unique_ptr<RecordingOwner>> owners;
    std::vector<std::set<int>> filled;
    for (int i = 0; i < 4; ++i) {
        owners.push_back(std::make_unique<RecordingOwner>(true));
        filled.emplace_back();
    }
    const auto checkOwner = [&](size_t i) {
        std::set<int> delivered;
        for (const Seen& s : owners[i]->seen) {
            EXPECT_EQ(s.value, s.tag * 10);
            EXPECT_TRUE(delivered.insert(s.tag).second) << "delivered twice: " << s.tag;
            EXPECT_TRUE(filled[i].count(s.tag)) << "never filled: " << s.tag;
        }
    };
    int nextJob = 1;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        const size_t i = random() % owners.size();
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            filled[i].insert(nextJob);
            owners[i]->fill(nextJob++);
            break;
        case 3:
            owners[i]->SetEnableJobContext(false);
            break;
        case 4:
            owners[i]->SetEnableJobContext(true);
            break;
        case 5:
            owners[i]->WaitEndProcessing();
            break;
        case 6:
            if (random() % 4 == 0) {
                checkOwner(i);
                owners[i] = std::make_unique<RecordingOwner>(random() % 2 == 0);
                filled[i].clear();
            }
            break;
        default:
            QCoreApplication::processEvents();
            break;
        }
    }
    for (size_t i = 0; i < owners.size(); ++i) {
        SCOPED_TRACE(i);
        owners[i]->SetEnableJobContext(true);
        const int last = nextJob++;
        filled[i].insert(last);
        owners[i]->fill(last);
        ASSERT_TRUE(waitFor([&] {
            return !owners[i]->seen.empty() && owners[i]->seen.back().tag == last;
        }));
        checkOwner(i);
    }
}

} // namespace

#include "WorkJobContextTest.moc"
