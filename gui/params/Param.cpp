/*
 * Keeps a spin box and a slider showing one integer, with the spin box as the source of the
 * reported value. A slider move is mapped by `scale` into the spin box, and a spin box change is
 * mapped back to the slider; `ParamLogic` does both with the receiving widget's signals blocked,
 * so a change does not echo. The scale depends on the slider's working width, so a resize measures
 * it again. `deferral` holds the timer state that `timerEvent` advances.
 */
#include "gui/params/Param.h"

#include "gui/params/ParamLogic_p.h"
#include "gui/params/ParamForms.h"
#include "gui/params/SliderMath_p.h"

#include <QTimerEvent>

namespace Nurvo::GUI {

Param::DrawingScaleBase::DrawingScaleBase(int n, int c, int minimum)
    : n(n)
    , c(c)
    , minimum(minimum)
{
}

double Param::DrawingScaleBase::step() const
{
    if (n <= 1 || c <= 1)
        return 0.0;
    return (double(c) - 1) / (double(n) - 1);
}

int Param::DrawingScaleBase::toSliderValue(int value) const
{
    const double s = step();
    if (s == 0.0)
        return 0;
    // With 201 positions for 101 values from 0 the step is 0.5, so value 50 gives 100.5 and lands
    // on position 100; `fromSliderValue` turns 100 back into 50.
    return SliderMath::truncate((double(value) - minimum) / s + 0.5);
}

int Param::DrawingScaleBase::fromSliderValue(int position) const
{
    return SliderMath::toIntClamped(double(SliderMath::truncate(position * step() + 0.5)) + minimum);
}

Param::Param(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ParamClass)
    , deferral(new ParamDeferral<int>)
    , scale(new DrawingScaleBase(0, 0, 0))
{
    ui->setupUi(this);
    // Typed digits are not reported one by one; the change comes when Enter is pressed or focus
    // leaves.
    ui->spinBox->setKeyboardTracking(false);
    connect(ui->spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &Param::OnSpinBoxChanged);
    connect(ui->spinBox, &TrueSpinBox::ButtonReleased, this, &Param::finalizedValue);
    connect(ui->spinBox, &QSpinBox::editingFinished, this, &Param::OnSpinBoxEditingFinished);
    connect(ui->slider, &QSlider::valueChanged, this, &Param::OnSliderChanged);
    // Queued: the final value is read from the spin box after the slider's change has reached it.
    connect(ui->slider, &GeneralSlider::finalizedValue, this, &Param::OnSliderFinalized, Qt::QueuedConnection);
    connect(this, &Param::resized, this, &Param::OnResized, Qt::QueuedConnection);
}

Param::~Param()
{
    deferral->stop(this);
    // The children outlive this part of the object; nothing they send may reach it any more.
    ui->spinBox->disconnect(this);
    ui->slider->disconnect(this);
    // Frees the form's pointers alone; the widgets are children of this control and go with it in
    // the base destructor.
    delete ui;
    delete scale;
    delete deferral;
}

void Param::setValue(int value)
{
    ui->spinBox->setValue(value);
}

void Param::setUsedDefferedValueChanged(bool on)
{
    deferral->enabled = on;
}

int Param::maximum() const
{
    return ui->spinBox->maximum();
}

void Param::setRange(int min, int max)
{
    // Summed in double, since `max - min + 1` can exceed an int.
    const int count = SliderMath::toIntClamped(double(max) - min + 1);
    // The new scale is in place before the spin box's range changes, because a clamped value runs
    // `OnSpinBoxChanged`, which maps through `scale`.
    DrawingScaleBase* replaced = new DrawingScaleBase(ui->slider->WorkingWidth(), count, min);
    delete scale;
    scale = replaced;
    ui->spinBox->setRange(min, max);
}

void Param::set2Colors(const QColor& a, const QColor& b)
{
    ui->slider->set2Colors(a, b);
}

void Param::setColors(const QColor* colors, int count)
{
    ui->slider->setColors(colors, count);
}

void Param::setText(const QString& text)
{
    ui->label->setText(text);
}

TrueSpinBox* Param::spinBox() const
{
    return ui->spinBox;
}

GeneralSlider* Param::slider() const
{
    return ui->slider;
}

void Param::OnSliderChanged(int position)
{
    ParamLogic<Param, int>::sliderChanged(this, ui, scale, *deferral, position);
}

void Param::OnSpinBoxChanged(int value)
{
    ParamLogic<Param, int>::spinBoxChanged(this, ui, scale, *deferral, value);
}

void Param::OnSpinBoxEditingFinished()
{
    ParamLogic<Param, int>::editingFinished(this, ui, *deferral);
}

void Param::timerEvent(QTimerEvent* event)
{
    if (!ParamLogic<Param, int>::timerTick(this, ui, *deferral, event->timerId()))
        QWidget::timerEvent(event);
}

void Param::OnSliderFinalized(int)
{
    emit finalizedValue(ui->spinBox->value());
}

void Param::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void Param::OnResized()
{
    ParamLogic<Param, int>::resized(ui, scale);
}

} // namespace Nurvo::GUI
