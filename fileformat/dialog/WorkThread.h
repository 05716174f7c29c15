#pragma once

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Nurvo::Document {
class WorkSignalFence;
}

namespace Nurvo::Document::FileFormat {

class WorkJobContext;

// The file dialog's low-priority worker: it asks its context for one job at a time under
// `mutex`, runs it outside the lock and sleeps on `wakeCondition` when there is nothing to do.
// Standard mutex and condition so that ThreadSanitizer sees them.
class WorkThread : public QThread
{
    Q_OBJECT

public:
    WorkThread(WorkJobContext* context, bool enabled);
    ~WorkThread() override;

    // Asks run() to end after the job in hand; a running job is not interrupted.
    void StopThread();

    // Wakes every sleeper. Takes `mutex` first unless the calling thread already holds it
    // (the context is inside FillJobData), so a worker between its check and its sleep
    // cannot miss the wake-up.
    void wakeAll(bool callerHoldsMutex);

    WorkJobContext* context;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> waiting{false};
    std::atomic<bool> enabled;
    std::atomic<bool> busy{false};
    // Cleared as run() ends: orders everything the worker did before the owner frees it in a
    // way ThreadSanitizer sees (Qt's thread finishing is invisible to it).
    std::atomic<bool> alive{false};
    // ThreadSanitizer builds only: makes the blocking hand-over of SignalToGUI visible.
    WorkSignalFence* fence = nullptr;
    std::mutex mutex; // guards the owner's job data
    std::condition_variable wakeCondition;

signals:
    void SignalToGUI(int tag, const void* userData);

protected:
    void run() override;
};

} // namespace Nurvo::Document::FileFormat
