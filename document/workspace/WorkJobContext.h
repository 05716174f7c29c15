#pragma once

#include "datastorage/pixel/ProgressData.h"

#include <QThread>

#include <atomic>

class QObject;

namespace Nurvo::Document {

class WorkThread;

// Runs one kind of long computation on a worker thread of its own (the compositor, thumbnails,
// the brush and selection tools, printing) and hands the results to the GUI thread. The GUI
// side fills job data (FillJobData -> DoFillJobData, under the worker's mutex, also while a job
// runs); the worker takes it over (PrepareJobData, under the mutex), evaluates without the
// mutex (EvalJob) and sends results with SendSignalToGUI, a blocking queued signal, so the GUI
// slot may read the worker's own members.
//
// The GUI thread never holds the worker's mutex while it waits: WaitEndProcessing and
// StopJobContext poll every 10 ms and keep processing events, so the worker's blocking signals
// are delivered meanwhile. Every flag the worker sleeps on is written under its mutex, so no
// wake-up is lost between the worker's check and its wait. A subclass stops the context in
// its own destructor: the worker calls its virtual operations.
class WorkJobContext
{
public:
    WorkJobContext();
    WorkJobContext(const WorkJobContext&) = delete;
    WorkJobContext& operator=(const WorkJobContext&) = delete;
    virtual ~WorkJobContext();

    // Makes the worker on first use (signal "SignalToGUI( int, const void* )" connected to
    // receiver's slot, blocking queued), or sets its enabled flag; starts it when it does not run.
    void InitJobContext(const QObject* receiver, const char* slot, bool enabled, QThread::Priority priority);
    // Hands job data over; nothing without a worker or from inside DoFillJobData.
    void FillJobData(const void* data);
    // Disabling waits until the running job has ended; a disabled worker takes no job.
    virtual void SetEnableJobContext(bool enable);
    bool IsEnabledJobContext() const;
    // Whether the worker has something to do or is doing it; false without a running worker.
    bool JobInProcessing() const;
    // Polls until no job is in processing (immediately on the worker thread).
    void WaitEndProcessing(bool excludeUserInput);
    // From EvalJob: returns after the connected slot has run on the GUI thread.
    void SendSignalToGUI(int tag, const void* userData);
    // Stops the worker and waits until its thread has finished; a running job finishes first.
    void StopJobContext();

    DataStorage::ProgressData& JobProgress() { return m_progress; }
    const DataStorage::ProgressData& JobProgress() const { return m_progress; }
    WorkThread* Worker() const { return m_worker; }

protected:
    // On the filling thread, with the worker's mutex held: copy what the job needs.
    virtual void DoFillJobData(const void* data) = 0;
    // On the worker, with the mutex held: take the filled data over; true when there is a job.
    virtual bool PrepareJobData() = 0;
    // On the worker, without the mutex: compute, report progress, poll the cancel flag.
    virtual void EvalJob() = 0;

private:
    friend class WorkThread;

    WorkThread* m_worker = nullptr;
    // The thread inside DoFillJobData, null otherwise: tells a nested call from a concurrent one.
    std::atomic<Qt::HANDLE> m_fillingThread{nullptr};
    DataStorage::ProgressData m_progress;
};

} // namespace Nurvo::Document
