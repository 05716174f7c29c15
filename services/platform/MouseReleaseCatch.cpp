#include "services/platform/MouseReleaseCatch.h"

#include <QMouseEvent>

namespace Nurvo::Platform {

namespace {
struct CatchState
{
    bool armed = false;
    void (*callback)(void*) = nullptr;
    void* context = nullptr;
};

CatchState& state()
{
    static CatchState s;
    return s;
}
} // namespace

bool MouseReleaseCatch::isArmed() { return state().armed; }

void MouseReleaseCatch::disarm() { state() = CatchState(); }

void MouseReleaseCatch::disarmFor(const void* context)
{
    if (state().armed && state().context == context)
        disarm();
}

bool MouseReleaseCatch::filter(const QEvent* event)
{
    // notify() runs for every event of every thread: the type test comes first, so only the
    // GUI thread's mouse releases ever look at the catch.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    CatchState& s = state();
    // Only releases from the window system: the first object that would see it (the window,
    // or a widget when events are sent to it directly) never gets it, nor does any other.
    if (!s.armed || !event->spontaneous() || static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    const CatchState fired = s;
    disarm();
    if (fired.callback)
        fired.callback(fired.context);
    return true;
}

} // namespace Nurvo::Platform

void install_mouse_grabber() { Nurvo::Platform::MouseReleaseCatch::disarm(); }

void catch_mouse_release(void (*callback)(void*), void* context)
{
    Nurvo::Platform::CatchState& s = Nurvo::Platform::state();
    s.armed = true;
    s.callback = callback;
    s.context = context;
}
