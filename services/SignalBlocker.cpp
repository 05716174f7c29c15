/*
 * Blocks each object through block() and unblocks the recorded ones on destruction.
 */
#include "services/SignalBlocker.h"

namespace Nurvo {

SignalBlocker::SignalBlocker(QObject* object) { block(object); }

SignalBlocker::SignalBlocker(const std::initializer_list<QObject*>& objects)
{
    for (QObject* object : objects)
        block(object);
}

SignalBlocker::~SignalBlocker()
{
    for (const QPointer<QObject>& object : blocked_) {
        if (object)
            object->blockSignals(false);
    }
}

void SignalBlocker::block(QObject* object)
{
    // An object listed twice is recorded once, because the second call finds its signals already
    // blocked.
    if (!object || object->signalsBlocked())
        return;
    blocked_.append(QPointer<QObject>(object));
    object->blockSignals(true);
}

} // namespace Nurvo
