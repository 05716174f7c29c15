/*
 * Shows a double in a spin box over a slider of integer positions, with the slider as the value
 * that is read back. Typing moves the slider without being overwritten by it; any other slider
 * move writes its mapped double into the box. Commits come from the end of editing, the slider's
 * own signal, the repeat timer or afterSliderMove, and meet in ParamBoxEndEditing, which compares
 * and snaps positions, not doubles. Changing either range or the steps derives the box's step
 * again.
 */
#include "gui/params/NurvoParamDouble.h"

#include "gui/params/NurvoParamForms.h"

#include "services/SignalBlocker.h"

#include <algorithm>

NurvoParamDouble::NurvoParamDouble(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_NurvoParamDoubleClass)
{
    ui->setupUi(this);
    ui->label->setBuddy(ui->ParamBox);
    ui->ParamSlider->doubleMinimum = ui->ParamBox->minimum();
    ui->ParamSlider->doubleMaximum = ui->ParamBox->maximum();
    steps = ui->ParamSlider->singleStep();
    lastValue = ui->ParamSlider->value();

    // The slider follows what is typed, but its rounded value must not be written back into the
    // text being typed: "2." would become "2.0" and the next digit would land after it.
    connect(ui->ParamBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        boxDrivesSlider = true;
        ui->ParamSlider->setDoubleValue(value);
        boxDrivesSlider = false;
    });
    connect(ui->ParamSlider, &NurvoSlider::valueDoubleChanged, this, [this](double value) {
        if (!boxDrivesSlider)
            ui->ParamBox->setValue(value);
    });
    connect(ui->ParamBox, &QDoubleSpinBox::editingFinished, this, &NurvoParamDouble::ParamBoxEndEditing,
            Qt::DirectConnection);
    connect(ui->ParamSlider, &NurvoSlider::calculateNowSignal, this, &NurvoParamDouble::ParamBoxEndEditing);
    connect(ui->ParamSlider, &QSlider::valueChanged, this, &NurvoParamDouble::sliderValueChanged);
    repeatTimer.setInterval(0);
    repeatTimer.setSingleShot(true);
    connect(&repeatTimer, &QTimer::timeout, this, &NurvoParamDouble::ParamBoxEndEditing);
}

NurvoParamDouble::~NurvoParamDouble()
{
    // Closing the window that holds the row ends the spin box's editing after this part of the
    // object is gone; nothing the children send may reach it any more.
    ui->ParamBox->disconnect(this);
    ui->ParamSlider->disconnect(this);
    delete ui;
}

void NurvoParamDouble::setIntRange(int min, int max)
{
    const int remembered = ui->ParamSlider->value();
    ui->ParamSlider->setRange(min, max);
    setIntValue(remembered < min ? min : (remembered > max ? max : remembered));
    updateSteps();
    // No position equals this, so the next end of editing commits even if nothing moved.
    lastValue = ui->ParamSlider->minimum() - 1;
}

void NurvoParamDouble::setDoubleRange(double min, double max, int decimals)
{
    // Decimals come first because the spin box rounds its range to them: with two decimals a
    // minimum of 0.001 would become 0. Zero or less keeps the current number.
    if (decimals > 0)
        ui->ParamBox->setDecimals(decimals);
    ui->ParamBox->setRange(min, max);
    ui->ParamSlider->doubleMinimum = min;
    ui->ParamSlider->doubleMaximum = max;
    updateSteps();
    lastValue = ui->ParamSlider->minimum() - 1;
}

void NurvoParamDouble::updateSteps()
{
    const NurvoSlider* slider = ui->ParamSlider;
    // Subtracted as doubles, since the span of a wide int range can overflow.
    const double positions = double(slider->maximum()) - slider->minimum();
    // A slider of one position has no step to derive; the spin box keeps its own.
    if (positions <= 0.0)
        return;
    // One click of the box then matches that many slider positions: a box of 0 to 1 over positions
    // 0 to 100 with steps 5 moves by 1 * 5 / 100 = 0.05.
    ui->ParamBox->setSingleStep((ui->ParamBox->maximum() - ui->ParamBox->minimum()) * (steps > 0 ? steps : 1)
                                / positions);
}

double NurvoParamDouble::mappedSliderValue() const
{
    return ui->ParamSlider->convertIntToDouble(ui->ParamSlider->value());
}

void NurvoParamDouble::setIntValue(int v)
{
    v = std::max(std::min(v, ui->ParamSlider->maximum()), ui->ParamSlider->minimum());
    if (ui->ParamSlider->value() == v) {
        // The typed text may lie between two positions, so it is set to the double of the position
        // even though the slider stays.
        const Nurvo::SignalBlocker blocker(ui->ParamBox);
        ui->ParamBox->setValue(mappedSliderValue());
        return;
    }
    {
        // Both are blocked, so neither connection copies the value; the box is set by hand after
        // the slider, whose new position it maps.
        const Nurvo::SignalBlocker blocker({ui->ParamSlider, ui->ParamBox});
        ui->ParamSlider->setValue(v);
        ui->ParamBox->setValue(mappedSliderValue());
    }
    lastValue = v;
    if (!signalsBlocked())
        emit sliderChanged(v);
}

void NurvoParamDouble::setDoubleValue(double x)
{
    setIntValue(ui->ParamSlider->convertDoubleToInt(x));
}

int NurvoParamDouble::intValue() const
{
    return ui->ParamSlider->value();
}

double NurvoParamDouble::doubleValue() const
{
    const NurvoSlider* slider = ui->ParamSlider;
    if (slider->doubleMinimum == slider->doubleMaximum)
        return 0.0;
    return mappedSliderValue();
}

void NurvoParamDouble::setSteps(int s)
{
    steps = s;
    ui->ParamSlider->setSingleStep(s);
    updateSteps();
}

void NurvoParamDouble::setText(const QString& text)
{
    ui->label->setText(text);
}

QString NurvoParamDouble::getText() const
{
    return ui->label->text();
}

QDoubleSpinBox* NurvoParamDouble::spinBox() const
{
    return ui->ParamBox;
}

NurvoSlider* NurvoParamDouble::sliderBox() const
{
    return ui->ParamSlider;
}

void NurvoParamDouble::sliderValueChanged(int v)
{
    if (!isEnabled() || signalsBlocked())
        return;
    emit sliderChanged(v);
    if (NurvoParamForms::afterSliderMove(this, ui->ParamBox, ui->ParamSlider, repeatTimer))
        ParamBoxEndEditing();
}

void NurvoParamDouble::ParamBoxEndEditing()
{
    // Two texts that map to the same position count as one value, so a smaller edit commits
    // nothing.
    int candidate = ui->ParamSlider->convertDoubleToInt(ui->ParamBox->value());
    if (candidate == lastValue)
        return;
    candidate = NurvoParamForms::snapToSteps(candidate, steps);
    // Set first, because moving the slider rewrites the box and can call this method again.
    lastValue = candidate;
    ui->ParamSlider->setValue(candidate);
    if (signalsBlocked())
        ui->ParamBox->setValue(mappedSliderValue());
    calculateNowSignal();
}

void NurvoParamDouble::calculateNowSignal()
{
    repeatTimer.stop();
    if (!isEnabled() || signalsBlocked())
        return;
    const double value = doubleValue();
    emit valueChanged(ui->ParamSlider->value());
    emit valueChanged(value);
    // The g format drops trailing zeros: 0.50 is sent as 0.5.
    emit valueChanged(QStringLiteral("%1").arg(value, 0, 'g', -1, QLatin1Char(' ')));
}
