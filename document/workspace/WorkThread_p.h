#pragma once

#include <QObject>

#include <atomic>

#if defined(__SANITIZE_THREAD__)
#define NURVO_TSAN_FENCE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NURVO_TSAN_FENCE 1
#endif
#endif

namespace Nurvo::Document {

// Makes the hand-over of a blocking queued signal visible to ThreadSanitizer, which does not
// see Qt's own locks: it passes one atomic token back and forth between the sender and the
// receiver's thread, mirroring the order Qt's blocking delivery already enforces. Used in
// ThreadSanitizer builds only.
class WorkSignalFence : public QObject
{
    Q_OBJECT

public:
    // Connects sender's `signal` (int, const void*) to receiver's `slot`, blocking queued. In
    // ThreadSanitizer builds the slot is wrapped in a fence, returned for the caller to own and
    // to Pass() once the emit has returned; null otherwise, or without a receiver.
    static WorkSignalFence* ConnectBlocking(const QObject* sender, const char* signal, const QObject* receiver,
                                            const char* slot)
    {
        WorkSignalFence* fence = nullptr;
#ifdef NURVO_TSAN_FENCE
        if (receiver) {
            fence = new WorkSignalFence();
            fence->moveToThread(receiver->thread());
            // Direct, so it runs on the sender's thread inside the emit, after the signal has
            // written the argument array that the receiver's slot reads; a pass before the emit
            // would come too early.
            QObject::connect(sender, signal, fence, SLOT(Depart(int, const void*)), Qt::DirectConnection);
            QObject::connect(sender, signal, fence, SLOT(Enter(int, const void*)), Qt::BlockingQueuedConnection);
        }
#endif
        QObject::connect(sender, signal, receiver, slot, Qt::BlockingQueuedConnection);
        if (fence)
            QObject::connect(sender, signal, fence, SLOT(Leave(int, const void*)), Qt::BlockingQueuedConnection);
        return fence;
    }

    void Pass() { m_token.fetch_add(1, std::memory_order_acq_rel); }

public slots:
    void Depart(int, const void*) { Pass(); }
    void Enter(int, const void*) { Pass(); }
    void Leave(int, const void*) { Pass(); }

private:
    std::atomic<int> m_token{0};
};

} // namespace Nurvo::Document
