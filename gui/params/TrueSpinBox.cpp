/*
 * Delays the announcement of a value until a mouse interaction is over. A press sets a flag and
 * starts a timer, the release only clears the flag, and the next tick that finds it cleared emits
 * ButtonReleased(). While the flag is set, onValueChanged() stays silent. Two template helpers
 * hold the timer logic for the integer and the double box.
 */
#include "gui/params/TrueSpinBox.h"

#include <QTimerEvent>

namespace Nurvo::GUI {

namespace {

constexpr int ReleaseDelayMs = 300;

// The shared press/release/tick logic of both spin boxes.
template <class Box>
void pressStarted(Box* box, int& timerId, bool& pressed)
{
    pressed = true;
    // A new press drops the pending tick of the previous one, so quick clicks end in one delayed
    // announcement.
    if (timerId)
        box->killTimer(timerId);
    timerId = box->startTimer(ReleaseDelayMs);
}

// True when the tick was the box's own and the interaction is over.
template <class Box>
bool releaseTick(Box* box, QTimerEvent* event, int& timerId, bool pressed)
{
    if (!timerId || event->timerId() != timerId)
        return false;
    box->killTimer(timerId);
    timerId = 0;
    // Still held down: wait another interval, since the release itself starts no timer.
    if (pressed) {
        timerId = box->startTimer(ReleaseDelayMs);
        return false;
    }
    return true;
}

} // namespace

TrueSpinBox::TrueSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &TrueSpinBox::onValueChanged);
}

void TrueSpinBox::onValueChanged(int value)
{
    if (!pressed)
        emit ButtonReleased(value);
}

void TrueSpinBox::mousePressEvent(QMouseEvent* event)
{
    // The flag must be set before the base class handles the press, because an arrow button steps
    // the value there and the change would be announced at once.
    pressStarted(this, timerId, pressed);
    QSpinBox::mousePressEvent(event);
}

void TrueSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    pressed = false;
    QSpinBox::mouseReleaseEvent(event);
}

void TrueSpinBox::timerEvent(QTimerEvent* event)
{
    if (releaseTick(this, event, timerId, pressed))
        emit ButtonReleased(value());
    // The base class runs timers of its own, such as the one repeating steps, so the event is
    // passed on.
    QSpinBox::timerEvent(event);
}

TrueSpinBoxDbl::TrueSpinBoxDbl(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    connect(this, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TrueSpinBoxDbl::onValueChanged);
}

void TrueSpinBoxDbl::onValueChanged(double value)
{
    if (!pressed)
        emit ButtonReleased(value);
}

void TrueSpinBoxDbl::mousePressEvent(QMouseEvent* event)
{
    pressStarted(this, timerId, pressed);
    QDoubleSpinBox::mousePressEvent(event);
}

void TrueSpinBoxDbl::mouseReleaseEvent(QMouseEvent* event)
{
    pressed = false;
    QDoubleSpinBox::mouseReleaseEvent(event);
}

void TrueSpinBoxDbl::timerEvent(QTimerEvent* event)
{
    if (releaseTick(this, event, timerId, pressed))
        emit ButtonReleased(value());
    QDoubleSpinBox::timerEvent(event);
}

} // namespace Nurvo::GUI
