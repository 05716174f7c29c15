#pragma once

class QEvent;

// The one-shot catch of a left mouse-button release. The image window arms it while a press
// replaces the widget under the pointer, so that the release still reaches the window: the
// next left release is then swallowed before any object sees it and reported to the callback.
// On Linux the application object's notify() does the swallowing (see filter()). GUI thread
// only.

// Kept for the entry point's call order; the catch needs no set-up before the application
// object exists. Leaves the catch idle.
void install_mouse_grabber();
// Arms the catch; arming again before a release replaces the callback and context.
void catch_mouse_release(void (*callback)(void*), void* context);

namespace Nurvo::Platform {

class MouseReleaseCatch
{
public:
    static bool isArmed();
    static void disarm();
    // Disarms the catch when it is armed for `context`: an object that armed it calls this as
    // it goes, so that no later release reaches it.
    static void disarmFor(const void* context);
    // For NurvoApplication::notify: true when `event` is the spontaneous left-button release
    // the armed catch waits for; the catch is then idle and the callback has run.
    static bool filter(const QEvent* event);
};

} // namespace Nurvo::Platform
