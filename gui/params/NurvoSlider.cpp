/*
 * Passes mouse and wheel events to Qt first, so the slider's value is updated before
 * `calculateNowSignal` asks for a commit.
 */
#include "gui/params/NurvoSlider.h"

NurvoSlider::NurvoSlider(QWidget* parent)
    : SkinnedSlider(parent)
{
    setSingleStep(1);
    setPageStep(1);
    wheelTimer.setSingleShot(true);
    wheelTimer.setInterval(500);
    connect(&wheelTimer, &QTimer::timeout, this, &NurvoSlider::calculateNowSignal);
}

void NurvoSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit calculateNowSignal();
}

void NurvoSlider::wheelEvent(QWheelEvent* event)
{
    QAbstractSlider::wheelEvent(event);
    // Restarting merges a run of wheel steps into one signal.
    wheelTimer.start();
}
