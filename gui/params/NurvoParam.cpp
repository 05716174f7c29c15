/*
 * Joins a spin box and a slider on one integer and decides when a change counts as finished. Each
 * control writes to the other; a slider move reports sliderChanged, and afterSliderMove tells
 * whether to commit at once. The slider's own signal, the end of editing and the repeat timer also
 * lead to ParamBoxEndEditing, which snaps the value to the steps and sends the valueChanged
 * signals. lastValue holds the position last committed or set from code, so the same value is not
 * committed twice.
 */
#include "gui/params/NurvoParam.h"

#include "gui/params/NurvoParamForms.h"

#include "services/SignalBlocker.h"

#include <algorithm>

NurvoParam::NurvoParam(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_NurvoParamClass)
{
    ui->setupUi(this);
    ui->label->setBuddy(ui->ParamBox);
    steps = ui->ParamSlider->singleStep();
    lastValue = ui->ParamSlider->value();

    // The spin box follows the slider before the row's own handler runs, so a commit reads it.
    connect(ui->ParamBox, qOverload<int>(&QSpinBox::valueChanged), ui->ParamSlider, &NurvoSlider::setValue);
    connect(ui->ParamSlider, &QSlider::valueChanged, ui->ParamBox, &QSpinBox::setValue);
    connect(ui->ParamBox, &QSpinBox::editingFinished, this, &NurvoParam::ParamBoxEndEditing, Qt::DirectConnection);
    connect(ui->ParamSlider, &NurvoSlider::calculateNowSignal, this, &NurvoParam::ParamBoxEndEditing);
    connect(ui->ParamSlider, &QSlider::valueChanged, this, &NurvoParam::sliderValueChanged);
    repeatTimer.setInterval(0);
    repeatTimer.setSingleShot(true);
    connect(&repeatTimer, &QTimer::timeout, this, &NurvoParam::ParamBoxEndEditing);
}

NurvoParam::~NurvoParam()
{
    // Closing the window that holds the row ends the spin box's editing after this part of the
    // object is gone; nothing the children send may reach it any more.
    ui->ParamBox->disconnect(this);
    ui->ParamSlider->disconnect(this);
    delete ui;
}

void NurvoParam::setRange(int min, int max, double dmin, double dmax)
{
    setIntRange(min, max);
    if (dmin == 0.0 && dmax == 0.0)
        return;
    ui->ParamSlider->doubleMinimum = dmin;
    ui->ParamSlider->doubleMaximum = dmax;
    lastValue = ui->ParamSlider->minimum() - 1;
}

void NurvoParam::setIntRange(int min, int max)
{
    // Read before the ranges change, as clamping in the box can move the slider through their
    // connection. A value of 80 becomes 50 when the range shrinks to 0 to 50.
    const int remembered = ui->ParamSlider->value();
    ui->ParamBox->setRange(min, max);
    ui->ParamSlider->setRange(min, max);
    setIntValue(remembered < min ? min : (remembered > max ? max : remembered));
    // One below the minimum is no valid position, so the next end of editing commits even an
    // unchanged value.
    lastValue = ui->ParamSlider->minimum() - 1;
}

void NurvoParam::setIntValue(int v)
{
    v = std::max(std::min(v, ui->ParamSlider->maximum()), ui->ParamSlider->minimum());
    {
        // Blocked so that the box does not push the value into the slider, which would run the
        // row's handler and might commit.
        const Nurvo::SignalBlocker blocker(ui->ParamBox);
        ui->ParamBox->setValue(v);
    }
    if (ui->ParamSlider->value() == v)
        return;
    {
        const Nurvo::SignalBlocker blocker(ui->ParamSlider);
        ui->ParamSlider->setValue(v);
    }
    lastValue = v;
    // The slider was blocked, so its report is sent by hand.
    if (!signalsBlocked())
        emit sliderChanged(v);
}

void NurvoParam::setDoubleValue(double x)
{
    setIntValue(ui->ParamSlider->convertDoubleToInt(x));
}

int NurvoParam::intValue() const
{
    return ui->ParamSlider->value();
}

double NurvoParam::doubleValue() const
{
    const NurvoSlider* slider = ui->ParamSlider;
    if (slider->doubleMinimum == slider->doubleMaximum)
        return 0.0;
    return slider->convertIntToDouble(slider->value());
}

void NurvoParam::setSteps(int s)
{
    steps = s;
    ui->ParamBox->setSingleStep(s);
    ui->ParamSlider->setSingleStep(s);
}

void NurvoParam::setRepeatTime(int ms)
{
    repeatTimer.setInterval(ms);
}

void NurvoParam::setText(const QString& text)
{
    ui->label->setText(text);
}

QString NurvoParam::getText() const
{
    return ui->label->text();
}

QSpinBox* NurvoParam::spinBox() const
{
    return ui->ParamBox;
}

NurvoSlider* NurvoParam::sliderBox() const
{
    return ui->ParamSlider;
}

void NurvoParam::sliderValueChanged(int v)
{
    if (!isEnabled() || signalsBlocked())
        return;
    emit sliderChanged(v);
    if (NurvoParamForms::afterSliderMove(this, ui->ParamBox, ui->ParamSlider, repeatTimer))
        ParamBoxEndEditing();
}

void NurvoParam::ParamBoxEndEditing()
{
    int candidate = ui->ParamBox->value();
    if (candidate == lastValue)
        return;
    candidate = NurvoParamForms::snapToSteps(candidate, steps);
    // Recorded before the slider moves: that move updates the box and runs sliderValueChanged, and
    // a nested call must find nothing left to commit.
    lastValue = candidate;
    ui->ParamSlider->setValue(candidate);
    if (signalsBlocked())
        ui->ParamBox->setValue(candidate);
    calculateNowSignal();
}

void NurvoParam::calculateNowSignal()
{
    repeatTimer.stop();
    if (!isEnabled() || signalsBlocked())
        return;
    // Read once, so the number and the text agree even if a slot moves the slider.
    const int position = ui->ParamSlider->value();
    emit valueChanged(doubleValue());
    emit valueChanged(position);
    emit valueChanged(QString::number(position));
}
