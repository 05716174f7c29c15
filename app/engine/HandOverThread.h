#pragma once

#include <QThread>
#include <QtGlobal>

#include <atomic>

// A worker whose fields its owner reads once the run has ended: after finished()
// has arrived, or after wait(). Qt orders both through its own locks, which ThreadSanitizer does
// not see; takeOver(), an acquire of the mark that run() sets last, makes that order visible.
class HandOverThread : public QThread
{
public:
    explicit HandOverThread(QObject* parent = nullptr) : QThread(parent) {}

    // The fields are the thread's from here until the run has ended.
    void begin(QThread::Priority priority)
    {
        m_ended.store(false, std::memory_order_relaxed);
        start(priority);
    }
    // On the window's side, before it reads the fields of an ended run (or of none).
    void takeOver() const
    {
        const bool ended = m_ended.load(std::memory_order_acquire);
        Q_ASSERT(ended);
        Q_UNUSED(ended);
    }
    // Waits for a running run to end, then takes the fields over.
    void finish()
    {
        wait();
        takeOver();
    }

protected:
    virtual void work() = 0;

private:
    void run() final
    {
        work();
        m_ended.store(true, std::memory_order_release);
    }

    std::atomic<bool> m_ended{true};
};
