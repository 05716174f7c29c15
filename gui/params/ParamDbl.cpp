/*
 * Ties a double spin box to a slider of whole positions through a linear scale. The slider sets
 * the spin box and the spin box sets the slider in `ParamLogic`, with signals blocked on the
 * widget being written, so rounding to a position does not feed back into the typed value.
 * `setRange` replaces the scale, and a resize updates its position count and the slider's range.
 * The value given out at the end of an interaction is read from the spin box.
 */
#include "gui/params/ParamDbl.h"

#include "gui/params/ParamLogic_p.h"
#include "gui/params/ParamForms.h"
#include "gui/params/SliderMath_p.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Nurvo::GUI {

ParamDbl::DrawingScaleBase::DrawingScaleBase(int n, double c, double minimum)
    : n(n)
    , c(c)
    , minimum(minimum)
{
}

double ParamDbl::DrawingScaleBase::step() const
{
    // Written as a negated test so that a NaN span also gives step 0.
    if (n <= 1 || !(c - 1 > 0.0))
        return 0.0;
    return (c - 1) / (double(n) - 1);
}

int ParamDbl::DrawingScaleBase::toSliderValue(double value) const
{
    const double s = step();
    if (s == 0.0)
        return 0;
    // For 0 to 2.5, `c` is 3.5; with 251 positions the step is 0.01, so 1.25 lands on position
    // 125.
    return SliderMath::truncate((value - minimum) / s + 0.5);
}

double ParamDbl::DrawingScaleBase::fromSliderValue(int position) const
{
    return position * step() + minimum;
}

ParamDbl::ParamDbl(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ParamDblClass)
    , deferral(new ParamDeferral<double>)
    , scale(new DrawingScaleBase(0, 0, 0))
{
    ui->setupUi(this);
    ui->spinBox->setKeyboardTracking(false);
    connect(ui->spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ParamDbl::OnSpinBoxChanged);
    connect(ui->spinBox, &TrueSpinBoxDbl::ButtonReleased, this, &ParamDbl::finalizedValue);
    connect(ui->spinBox, &QDoubleSpinBox::editingFinished, this, &ParamDbl::OnSpinBoxEditingFinished);
    connect(ui->slider, &QSlider::valueChanged, this, &ParamDbl::OnSliderChanged);
    // Queued: the final value is read from the spin box after the slider's change has reached it.
    connect(ui->slider, &GeneralSlider::finalizedValue, this, &ParamDbl::OnSliderFinalized, Qt::QueuedConnection);
    connect(this, &ParamDbl::resized, this, &ParamDbl::OnResized, Qt::QueuedConnection);
}

ParamDbl::~ParamDbl()
{
    deferral->stop(this);
    // The children outlive this part of the object; nothing they send may reach it any more.
    ui->spinBox->disconnect(this);
    ui->slider->disconnect(this);
    delete ui;
    delete scale;
    delete deferral;
}

void ParamDbl::setValue(double value)
{
    ui->spinBox->setValue(value);
}

void ParamDbl::setRange(double min, double max)
{
    // The extra 1 is what `step` takes off again, leaving the span `max - min`. The scale is
    // swapped before the spin box can clamp its value and call back through it.
    DrawingScaleBase* replaced = new DrawingScaleBase(ui->slider->WorkingWidth(), max - min + 1, min);
    delete scale;
    scale = replaced;
    ui->spinBox->setRange(min, max);
}

void ParamDbl::setPrecision(int decimals)
{
    decimals = std::max(0, std::min(decimals, 16));
    ui->spinBox->setDecimals(decimals);
    // 3 decimals give a step of 0.001.
    ui->spinBox->setSingleStep(std::pow(10.0, -decimals));
}

void ParamDbl::setText(const QString& text)
{
    ui->label->setText(text);
}

TrueSpinBoxDbl* ParamDbl::spinBox() const
{
    return ui->spinBox;
}

GeneralSlider* ParamDbl::slider() const
{
    return ui->slider;
}

void ParamDbl::OnSliderChanged(int position)
{
    ParamLogic<ParamDbl, double>::sliderChanged(this, ui, scale, *deferral, position);
}

void ParamDbl::OnSpinBoxChanged(double value)
{
    ParamLogic<ParamDbl, double>::spinBoxChanged(this, ui, scale, *deferral, value);
}

void ParamDbl::OnSpinBoxEditingFinished()
{
    ParamLogic<ParamDbl, double>::editingFinished(this, ui, *deferral);
}

void ParamDbl::timerEvent(QTimerEvent* event)
{
    // A timer id that the deferral does not own goes on to the base class.
    if (!ParamLogic<ParamDbl, double>::timerTick(this, ui, *deferral, event->timerId()))
        QWidget::timerEvent(event);
}

void ParamDbl::OnSliderFinalized(int)
{
    emit finalizedValue(ui->spinBox->value());
}

void ParamDbl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void ParamDbl::OnResized()
{
    ParamLogic<ParamDbl, double>::resized(ui, scale);
}

} // namespace Nurvo::GUI
