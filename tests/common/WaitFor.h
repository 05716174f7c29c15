#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <functional>

namespace Nurvo::Test {

// Keeps the event loop turning (deferred deletes included, as QTest::qWait does) until `done`
// holds or a generous limit passes; false on the limit. Tests wait for the event, never for a
// fixed time, so the limit only bounds a hang.
inline bool waitFor(const std::function<bool()>& done, int limitMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

} // namespace Nurvo::Test
