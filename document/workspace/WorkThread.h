#pragma once

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Nurvo::Document {

class WorkJobContext;
class WorkSignalFence;

// The worker of one WorkJobContext: sleeps until there is job data, has the context take it
// over, runs the job, and loops. The thread object lives in its own thread, so its signal
// starts there. Flags are atomics for the GUI's lock-free reads (JobInProcessing); every change
// the worker sleeps on is made under the mutex. A standard mutex and condition, which
// ThreadSanitizer sees.
class WorkThread : public QThread
{
    Q_OBJECT

public:
    WorkThread(WorkJobContext* context, bool enabled);
    ~WorkThread() override;

    // Stop set and enabled cleared under the mutex, the worker woken.
    void StopThread();

signals:
    void SignalToGUI(int tag, const void* userData);

protected:
    void run() override;

private:
    friend class WorkJobContext;

    // Sets flags under the mutex and wakes the worker.
    void Wake(bool enabled, bool raiseNewData);

    WorkJobContext* m_context;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_newData{false};
    std::atomic<bool> m_enabled;
    std::atomic<bool> m_working{false};
    // From start() to the end of run(): a worker that is not there has nothing in processing.
    std::atomic<bool> m_alive{false};
    std::mutex m_mutex;
    std::condition_variable m_condition;
    WorkSignalFence* m_fence = nullptr;
};

} // namespace Nurvo::Document
