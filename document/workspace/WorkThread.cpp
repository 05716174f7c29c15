/*
 * Worker loop: under the mutex it has the context prepare job data, evaluates the job with the
 * mutex released, and sleeps when there is none until Wake or StopThread notifies it.
 */
#include "document/workspace/WorkThread.h"

#include "document/workspace/WorkJobContext.h"
#include "document/workspace/WorkThread_p.h"

namespace Nurvo::Document {

WorkThread::WorkThread(WorkJobContext* context, bool enabled) : m_context(context), m_enabled(enabled) {}

WorkThread::~WorkThread()
{
    delete m_fence;
}

void WorkThread::StopThread()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    // Makes run() drop a job it has taken but not yet begun.
    m_enabled = false;
    m_condition.notify_all();
}

void WorkThread::Wake(bool enabled, bool raiseNewData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = enabled;
    if (raiseNewData)
        m_newData = true;
    m_condition.notify_all();
}

void WorkThread::run()
{
    while (!m_stop) {
        m_working = false;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_enabled && m_context->PrepareJobData()) {
            m_working = true;
            m_newData = false;
            lock.unlock();
            // A job taken just before the context was disabled is dropped.
            if (m_enabled) {
                m_context->m_progress.reset();
                m_context->EvalJob();
            }
            // Asks for data again before sleeping, since a notification sent during the job woke
            // nobody.
            continue;
        }
        if (m_stop)
            break;
        m_waiting = true;
        m_newData = false;
        // Releases the mutex only once asleep, so no Wake falls between the checks above and the
        // sleep; a spurious wakeup just repeats them.
        m_condition.wait(lock);
        m_waiting = false;
    }
    m_working = false;
    m_alive = false;
}

} // namespace Nurvo::Document
