/*
 * Controls a worker thread from the GUI side: it creates and starts the thread, hands it data
 * under its mutex, passes its results back through a blocking signal and stops it. InitJobContext
 * has to come first, as the other calls do nothing without a worker. Waiting is done by polling
 * the worker's flags while events are processed, because a job blocked in its signal can end only
 * after the slot has run.
 */
#include "document/workspace/WorkJobContext.h"
#include "base/EventLoop.h"

#include "document/workspace/WorkThread.h"
#include "document/workspace/WorkThread_p.h"

#include <QCoreApplication>
#include <QMetaType>

// Has to stand in the global namespace and ahead of the qRegisterMetaType call that relies on it.
Q_DECLARE_METATYPE(const void*)

namespace Nurvo::Document {

namespace {

// The leading 2 is what Qt's SIGNAL macro puts before a signature; string-based connections need
// it.
const char* const kSignal = "2SignalToGUI( int, const void* )";

void registerMetaTypes()
{
    // The signal's argument travels through a queued connection.
    static const int s_id = qRegisterMetaType<const void*>("const void*");
    Q_UNUSED(s_id);
}

// Clears the filling mark however DoFillJobData leaves.
class FillingMark
{
public:
    FillingMark(std::atomic<Qt::HANDLE>& mark, Qt::HANDLE thread) : m_mark(mark) { m_mark.store(thread); }
    ~FillingMark() { m_mark.store(nullptr); }
    // A copy's destructor would clear the mark while the filling still runs.
    FillingMark(const FillingMark&) = delete;
    FillingMark& operator=(const FillingMark&) = delete;

private:
    std::atomic<Qt::HANDLE>& m_mark;
};

} // namespace

WorkJobContext::WorkJobContext() = default;

// Destroying a QThread that still runs is fatal in Qt, hence the stop before the delete.
WorkJobContext::~WorkJobContext()
{
    if (m_worker && m_worker->isRunning())
        StopJobContext();
    delete m_worker;
}

// Receiver and slot count only on the first call, as later calls do not connect again. The
// priority is used only when the thread is started.
void WorkJobContext::InitJobContext(const QObject* receiver, const char* slot, bool enabled, QThread::Priority priority)
{
    if (!m_worker) {
        registerMetaTypes();
        m_worker = new WorkThread(this, enabled);
        // Qt lets an object be moved only from the thread it lives in, so this is done here by the
        // creating thread.
        m_worker->moveToThread(m_worker);
        m_worker->m_fence = WorkSignalFence::ConnectBlocking(m_worker, kSignal, receiver, slot);
    } else if (m_worker->m_enabled != enabled) {
        m_worker->Wake(enabled, enabled);
    }
    if (!m_worker->isRunning()) {
        {
            std::lock_guard<std::mutex> lock(m_worker->m_mutex);
            m_worker->m_stop = false;
        }
        // Set before the start, so JobInProcessing does not take a thread that is just starting
        // for a dead one.
        m_worker->m_alive = true;
        m_worker->start(priority);
    }
}

void WorkJobContext::FillJobData(const void* data)
{
    if (!m_worker)
        return;
    const Qt::HANDLE self = QThread::currentThreadId();
    // The mutex is not recursive: a nested call from DoFillJobData would lock it twice on one
    // thread. Another thread passes this test and waits for the mutex.
    if (m_fillingThread.load() == self)
        return;
    std::lock_guard<std::mutex> lock(m_worker->m_mutex);
    {
        FillingMark mark(m_fillingThread, self);
        DoFillJobData(data);
    }
    m_worker->m_newData = true;
    m_worker->m_condition.notify_all();
}

void WorkJobContext::SetEnableJobContext(bool enable)
{
    if (!m_worker || m_worker->m_enabled == enable)
        return;
    // Disabled first, then waited for, so that no further job is taken once the running one ends.
    m_worker->Wake(enable, enable);
    if (!enable)
        WaitEndProcessing(true);
}

bool WorkJobContext::IsEnabledJobContext() const
{
    return m_worker && m_worker->m_enabled;
}

bool WorkJobContext::JobInProcessing() const
{
    if (!m_worker || !m_worker->m_alive)
        return false;
    const bool filling = m_fillingThread.load() != nullptr;
    // During filling, new data does not count, and a worker that is awake counts only if it is
    // working: it may merely be held up by the mutex the filling thread owns. Outside filling,
    // pending data or a worker that is not waiting is enough.
    return (m_worker->m_newData && !filling) || (!m_worker->m_waiting && (!filling || m_worker->m_working));
}

void WorkJobContext::WaitEndProcessing(bool excludeUserInput)
{
    // On the worker thread this would wait for its own job to end.
    if (!m_worker || QThread::currentThread() == m_worker)
        return;
    while (m_worker && JobInProcessing()) {
        QThread::msleep(10);
        if (excludeUserInput)
            processEventsWithoutInput();
        else
            QCoreApplication::processEvents();
    }
}

// Only the pointer travels, so userData must stay valid until this returns. Called on the
// receiver's own thread, a blocking queued connection would deadlock.
void WorkJobContext::SendSignalToGUI(int tag, const void* userData)
{
    if (!m_worker)
        return;
    emit m_worker->SignalToGUI(tag, userData);
    if (m_worker->m_fence)
        m_worker->m_fence->Pass();
}

void WorkJobContext::StopJobContext()
{
    if (!m_worker)
        return;
    m_worker->StopThread();
    // A thread cannot wait for its own end, so on the worker only the request is made.
    if (QThread::currentThread() == m_worker)
        return;
    // The worker's own end mark too: it orders everything run() did before the caller frees the
    // thread object, in a way ThreadSanitizer sees (Qt's finishing is invisible to it).
    while (m_worker && (m_worker->m_alive.load(std::memory_order_acquire) || m_worker->isRunning())) {
        QThread::msleep(10);
        processEventsWithoutInput();
    }
}

} // namespace Nurvo::Document
