#pragma once

#include <QObject>

#include <atomic>

namespace Nurvo::Document {

// Makes the hand-over of a blocking queued signal visible to ThreadSanitizer, which does not
// see Qt's own locks: connected right before and right after the receiver's slot (in the
// receiver's thread), it passes one atomic token back and forth with the worker, mirroring the
// order Qt's blocking delivery already enforces. Used in ThreadSanitizer builds only.
class WorkSignalFence : public QObject
{
    Q_OBJECT

public:
    void Pass() { m_token.fetch_add(1, std::memory_order_acq_rel); }

public slots:
    void Enter(int, const void*) { Pass(); }
    void Leave(int, const void*) { Pass(); }

private:
    std::atomic<int> m_token{0};
};

} // namespace Nurvo::Document
