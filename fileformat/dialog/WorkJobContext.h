#pragma once

#include "datastorage/pixel/ProgressData.h"

#include <mutex>

class QObject;

namespace Nurvo::Document::FileFormat {

class WorkThread;

// The file dialog's background jobs: an extra base of a QObject owner that queues job data
// under the worker's mutex (DoFillJobData), hands the next job to the worker (PrepareJobData,
// same mutex) and runs it there (EvalJob). Results go back through SendSignalToGUI over a
// blocking queued connection, so the worker waits while the owner's slot runs on the GUI
// thread. Every operation but SendSignalToGUI and the three job hooks is for the GUI thread.
// Owners disable or stop the context at the start of their own destructors: this destructor
// runs after their queues are gone.
class WorkJobContext
{
public:
    WorkJobContext();
    WorkJobContext(const WorkJobContext&) = delete;
    WorkJobContext& operator=(const WorkJobContext&) = delete;
    virtual ~WorkJobContext();

    // Disabling waits until the worker is idle, delivering queued calls meanwhile.
    virtual void SetEnableJobContext(bool enable);

    // `slot` in SLOT() encoding; creates and starts the worker once, later calls only change
    // its enabled state and restart a stopped thread.
    void InitJobContext(const QObject* receiver, const char* slot, bool enable);
    // `data` is read only during the call; a nested call from DoFillJobData is ignored.
    void FillJobData(const void* data, int kind);
    // Worker thread only; returns after the receiver's slot has returned.
    void SendSignalToGUI(int tag, const void* userData);
    // Polls every 10 ms, processing events other than user input; returns at once on the
    // worker's own thread.
    void WaitEndProcessing();
    void StopJobContext();

    // The job's cancel flag (the progress record's), set and cleared from the GUI thread.
    void setJobCanceled(bool canceled);

    // The worker's mutex, for owners that touch their queues outside the two hooks.
    std::mutex& jobMutex();
    WorkThread* workerThread() const { return workThread; }
    DataStorage::ProgressData& jobProgress() { return progress; }

protected:
    virtual void DoFillJobData(const void* data, int kind) = 0;
    virtual bool PrepareJobData() = 0;
    virtual void EvalJob() = 0;

private:
    friend class WorkThread;

    WorkThread* workThread = nullptr;
    bool inFill = false;
    // The record's cancel flag can be cleared on its own, without resetting the job's counts.
    class JobProgress : public DataStorage::ProgressData
    {
    public:
        void clearCancel() { cancel_.store(false, std::memory_order_relaxed); }
    };
    JobProgress progress;
};

} // namespace Nurvo::Document::FileFormat
