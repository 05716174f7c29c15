#pragma once

#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <utility>

namespace Nurvo::Test {

// Runs `work` on a QThread of its own and returns once that thread has finished, so the caller
// may read what the work wrote. QThread::wait orders through Qt's own wait condition, which
// ThreadSanitizer does not see; the mark set as the work ends and read after the wait makes
// that order visible to it.
template <typename Work>
void RunOnQThread(Work&& work)
{
    std::atomic<bool> done{false};
    QThread* thread = QThread::create([&] {
        std::forward<Work>(work)();
        done.store(true, std::memory_order_release);
    });
    thread->start();
    thread->wait();
    if (!done.load(std::memory_order_acquire))
        qFatal("RunOnQThread: the thread finished without ending its work");
    delete thread;
}

} // namespace Nurvo::Test
