#pragma once

#include "services/SignalBlocker.h"

#include <QObject>

namespace Nurvo::GUI {

// The thinned value stream of the parameter controls: a 32 ms timer that runs while slider
// moves keep coming and lets a value out after four quiet ticks. The timer stops once that
// value is out, so an idle control does not wake the process.
template <class T>
struct ParamDeferral
{
    static constexpr int TickMs = 32;
    static constexpr int QuietTicks = 4;

    int timerId = 0;
    int ticks = 0;
    T lastDeferred = T(-777777);
    bool enabled = false;

    void sliderMoved(QObject* owner)
    {
        ticks = 0;
        if (!timerId)
            timerId = owner->startTimer(TickMs);
    }

    void stop(QObject* owner)
    {
        if (timerId)
            owner->killTimer(timerId);
        timerId = 0;
    }

    // True for a tick of this timer that ends four quiet ticks; the timer is then stopped.
    bool rested(QObject* owner, int firedTimerId)
    {
        if (!timerId || firedTimerId != timerId)
            return false;
        if (++ticks < QuietTicks)
            return false;
        ticks = 0;
        stop(owner);
        return true;
    }

    // Records `value` as sent when it is new.
    bool takeNew(T value)
    {
        if (value == lastDeferred)
            return false;
        lastDeferred = value;
        return true;
    }
};

} // namespace Nurvo::GUI

namespace Nurvo::GUI {

// The change handling shared by `Param` and `ParamDbl`, which differ only in the value type:
// `Control` has the form `ui` (spin box and gradient slider), a value scale and the deferral.
template <class Control, class T>
struct ParamLogic
{
    template <class Form, class Scale>
    static void sliderChanged(Control* control, Form* ui, const Scale* scale, ParamDeferral<T>& deferral, int position)
    {
        {
            const SignalBlocker blocker(ui->spinBox);
            ui->spinBox->setValue(scale->fromSliderValue(position));
        }
        if (ui->slider->isPressed() && deferral.enabled)
            deferral.sliderMoved(control);
        emit control->valueChanged(ui->spinBox->value());
    }

    template <class Form, class Scale>
    static void spinBoxChanged(Control* control, Form* ui, const Scale* scale, ParamDeferral<T>& deferral, T value)
    {
        const int position = scale->toSliderValue(value);
        if (position == ui->slider->value())
            return;
        {
            const SignalBlocker blocker(ui->slider);
            ui->slider->setValue(position);
        }
        if (ui->slider->isPressed())
            return;
        emit control->valueChanged(value);
        if (deferral.enabled) {
            deferral.ticks = 0;
            if (deferral.takeNew(value))
                emit control->defferedValueChanged(value);
        }
    }

    template <class Form>
    static void editingFinished(Control* control, Form* ui, ParamDeferral<T>& deferral)
    {
        const T value = ui->spinBox->value();
        if (deferral.enabled) {
            deferral.stop(control);
            if (value != deferral.lastDeferred)
                emit control->defferedValueChanged(value);
        }
        emit control->finalizedValue(value);
    }

    // False for a timer event that is not the deferral's.
    template <class Form>
    static bool timerTick(Control* control, Form* ui, ParamDeferral<T>& deferral, int timerId)
    {
        if (!deferral.timerId || timerId != deferral.timerId)
            return false;
        if (deferral.rested(control, timerId) && deferral.takeNew(T(ui->spinBox->value())))
            emit control->defferedValueChanged(ui->spinBox->value());
        return true;
    }

    template <class Form, class Scale>
    static void resized(Form* ui, Scale* scale)
    {
        const int n = ui->slider->WorkingWidth();
        scale->n = n;
        const int position = scale->toSliderValue(ui->spinBox->value());
        const SignalBlocker blocker(ui->slider);
        ui->slider->setRange(0, n - 1);
        ui->slider->setValue(position);
    }
};

} // namespace Nurvo::GUI
