#include "fileformat/dialog/WorkThread.h"

#include "document/workspace/WorkThread_p.h"
#include "fileformat/dialog/WorkJobContext.h"

namespace Nurvo::Document::FileFormat {

WorkThread::WorkThread(WorkJobContext* owner, bool enable) : QThread(nullptr), context(owner), enabled(enable) {}

WorkThread::~WorkThread()
{
    delete fence;
}

void WorkThread::StopThread()
{
    std::lock_guard<std::mutex> lock(mutex);
    stopRequested = true;
    enabled = false;
    wakeCondition.notify_all();
}

void WorkThread::wakeAll(bool callerHoldsMutex)
{
    if (!callerHoldsMutex) {
        // The flag was stored before; passing through the mutex orders it against the
        // worker's check-then-sleep.
        std::lock_guard<std::mutex> lock(mutex);
    }
    wakeCondition.notify_all();
}

void WorkThread::run()
{
    while (!stopRequested) {
        busy = false;
        bool hasJob = false;
        bool leave = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (enabled && context->PrepareJobData()) {
                busy = true;
                hasJob = true;
            } else if (stopRequested) {
                leave = true;
            } else {
                waiting = true;
                wakeCondition.wait(lock);
                waiting = false;
            }
        }
        if (leave)
            break;
        // A job prepared just before a disable is dropped.
        if (hasJob && enabled) {
            context->progress.reset(); // keeps the record as it is in simple mode
            context->EvalJob();
        }
    }
    busy = false;
    alive.store(false, std::memory_order_release);
}

} // namespace Nurvo::Document::FileFormat
