/*
 * Runs jobs on one worker thread while the GUI thread stays responsive. FillJobData stores work
 * under the worker's mutex and wakes it; the worker fetches and evaluates a job and reports
 * through SendSignalToGUI, which blocks until the GUI slot is done. Because of that, the waits for
 * the worker to go idle or end poll events instead of just blocking, or both threads could wait
 * for each other.
 */
#include "fileformat/dialog/WorkJobContext.h"
#include "base/EventLoop.h"

#include "document/workspace/WorkThread_p.h"
#include "fileformat/dialog/WorkThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaType>
#include <QPointer>

Q_DECLARE_METATYPE(const void*)

namespace Nurvo::Document::FileFormat {

using Nurvo::Document::WorkSignalFence;

namespace {

void registerTypes()
{
    // A queued signal can carry only registered argument types, and the name must match the one in
    // SignalToGUI's signature.
    static const int s_id = qRegisterMetaType<const void*>("const void*");
    Q_UNUSED(s_id);
}

void pollEvents()
{
    QThread::msleep(10);
    Nurvo::processEventsWithoutInput();
}

} // namespace

WorkJobContext::WorkJobContext() = default;

WorkJobContext::~WorkJobContext()
{
    StopJobContext();
    delete workThread;
    workThread = nullptr;
}

void WorkJobContext::InitJobContext(const QObject* receiver, const char* slot, bool enable)
{
    registerTypes();
    if (!workThread) {
        workThread = new WorkThread(this, enable);
        workThread->moveToThread(workThread);
        workThread->fence = WorkSignalFence::ConnectBlocking(workThread, SIGNAL(SignalToGUI(int, const void*)),
                                                             receiver, slot);
    } else if (workThread->enabled != enable) {
        workThread->enabled = enable;
        // inFill tells wakeAll that this thread already holds the mutex, which cannot be locked
        // twice.
        workThread->wakeAll(inFill);
    }
    if (!workThread->isRunning()) {
        workThread->stopRequested = false;
        // Set before start, so that a stop requested right afterwards waits for run() even if the
        // thread has not reached it.
        workThread->alive = true;
        workThread->start(QThread::LowPriority);
    }
}

void WorkJobContext::SetEnableJobContext(bool enable)
{
    if (!workThread || workThread->enabled == enable)
        return;
    workThread->enabled = enable;
    workThread->wakeAll(inFill);
    if (!enable)
        WaitEndProcessing();
}

void WorkJobContext::FillJobData(const void* data, int kind)
{
    // Tested before locking: a nested call would otherwise lock the mutex its own thread holds.
    if (inFill || !workThread)
        return;
    std::lock_guard<std::mutex> lock(workThread->mutex);
    inFill = true;
    DoFillJobData(data, kind);
    inFill = false;
    workThread->wakeCondition.notify_all();
}

void WorkJobContext::SendSignalToGUI(int tag, const void* userData)
{
    if (!workThread)
        return;
    emit workThread->SignalToGUI(tag, userData);
    if (workThread->fence)
        workThread->fence->Pass();
}

void WorkJobContext::WaitEndProcessing()
{
    if (!workThread || QThread::currentThread() == workThread || workThread->waiting)
        return;
    // Inside FillJobData the GUI thread holds the mutex: a worker that is not running a job
    // may be blocked on it and would never reach its sleep.
    if (inFill && !workThread->busy)
        return;
    QPointer<WorkThread> guard(workThread);
    // The guard is tested first: a polled event may destroy this context, and then its members
    // must not be read.
    while (guard && workThread && !workThread->waiting && !(inFill && !workThread->busy))
        pollEvents();
}

void WorkJobContext::StopJobContext()
{
    if (!workThread)
        return;
    workThread->StopThread();
    if (QThread::currentThread() == workThread)
        return;
    QPointer<WorkThread> guard(workThread);
    // Both must end before the worker can be deleted: alive falls inside run(), isRunning only
    // once the thread finishes.
    while (guard && workThread && (workThread->alive.load(std::memory_order_acquire) || workThread->isRunning()))
        pollEvents();
}

void WorkJobContext::setJobCanceled(bool canceled)
{
    if (canceled)
        progress.cancel();
    else
        progress.clearCancel();
}

std::mutex& WorkJobContext::jobMutex()
{
    Q_ASSERT(workThread);
    return workThread->mutex;
}

} // namespace Nurvo::Document::FileFormat
