#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace Nurvo {

// Processes the pending events except user input, as the waits for worker threads do. Input
// that arrives meanwhile (a key, a click, a window's close request) stays queued, and Qt takes
// it only when its loop is woken again: without the wake-up here a close request could wait for
// the next unrelated event, which may never come.
inline void processEventsWithoutInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace Nurvo
