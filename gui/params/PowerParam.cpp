/*
 * Pairs an integer spin box with a slider whose scale can be fine up to a threshold and coarser
 * above it. `setRange` picks between that scale and a linear one, and `sboxToSlider` and
 * `sliderToSbox` map through `thresholdOffset` accordingly. A change in one widget writes the
 * other with its signals blocked, then goes out as `sliderChanged`. The committed value goes out
 * as `valueChanged` from `ParamBoxEndEditing`, where `lastValue` stops a repeat.
 */
#include "gui/params/PowerParam.h"

#include "gui/params/NurvoParamForms.h"
#include "gui/params/SliderMath_p.h"

#include "services/SignalBlocker.h"

#include <algorithm>

using Nurvo::GUI::SliderMath::nearest;

PowerParam::PowerParam(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_PowerParamClass)
{
    ui->setupUi(this);
    ui->label->setBuddy(ui->ParamBox);
    // Zero or less selects the linear mapping.
    thresholdOffset = -1;
    sliderSpan = ui->ParamBox->maximum() - ui->ParamBox->minimum();
    lastValue = ui->ParamBox->value();
    ui->ParamSlider->setRange(0, sliderSpan);
    ui->ParamSlider->setValue(sboxToSlider(ui->ParamBox->value()));
    connect(ui->ParamBox, qOverload<int>(&QSpinBox::valueChanged), this, &PowerParam::sboxChanged);
    connect(ui->ParamSlider, &QSlider::valueChanged, this, &PowerParam::lineChanged);
    connect(ui->ParamBox, &QSpinBox::editingFinished, this, &PowerParam::ParamBoxEndEditing);
    connect(ui->ParamSlider, &QSlider::sliderReleased, this, &PowerParam::ParamBoxEndEditing);
    // Moves start this timer when the interval is above 100 ms, so 0 leaves the commit to the end
    // of editing or the slider's release.
    repeatTimer.setInterval(0);
    repeatTimer.setSingleShot(true);
    connect(&repeatTimer, &QTimer::timeout, this, &PowerParam::ParamBoxEndEditing);
}

PowerParam::~PowerParam()
{
    // Closing the window that holds the row ends the spin box's editing after this part of the
    // object is gone; nothing the children send may reach it any more.
    ui->ParamBox->disconnect(this);
    ui->ParamSlider->disconnect(this);
    delete ui;
}

void PowerParam::setRange(int min, int max, int threshold)
{
    const qint64 offset = qint64(threshold) - min;
    // The threshold needs more than 10 values below it, and more room above it than below it by
    // over 10. For 0 to 1000 with threshold 100, 110 < 900 holds and the slider runs to 2000, half
    // of it for the first 100 values; threshold 600 falls back to linear.
    if (offset > 10 && offset + 10 < qint64(max) - threshold) {
        thresholdOffset = int(offset);
        sliderSpan = int(std::min<qint64>(20 * offset, std::numeric_limits<int>::max()));
    } else {
        thresholdOffset = 0;
        sliderSpan = int(std::min<qint64>(std::max<qint64>(qint64(max) - min, 0), std::numeric_limits<int>::max()));
    }
    const int shown = ui->ParamBox->value();
    // A clamp here emits and reaches `sboxChanged`, so the scale fields above have to be set
    // already.
    ui->ParamBox->setRange(min, max);
    {
        // The position is recomputed below for the new scale; a clamp on the way must not
        // read back into the spin box.
        const Nurvo::SignalBlocker blocker(ui->ParamSlider);
        ui->ParamSlider->setRange(0, sliderSpan);
    }
    const int bounded = std::max(std::min(shown, max), min);
    const Nurvo::SignalBlocker blocker({ui->ParamBox, ui->ParamSlider});
    if (bounded != shown)
        ui->ParamBox->setValue(bounded);
    ui->ParamSlider->setValue(sboxToSlider(bounded));
    // A value outside the range, so the next end of editing commits the clamped value.
    if (bounded != shown)
        lastValue = ui->ParamBox->minimum() - 1;
}

void PowerParam::getRange(int& min, int& max, int& threshold) const
{
    min = ui->ParamBox->minimum();
    max = ui->ParamBox->maximum();
    threshold = thresholdOffset + min;
}

int PowerParam::sboxToSlider(int value) const
{
    const qint64 u = qint64(value) - ui->ParamBox->minimum();
    const int p = thresholdOffset;
    if (p <= 0)
        return int(std::max<qint64>(std::min<qint64>(u, std::numeric_limits<int>::max()), std::numeric_limits<int>::min()));
    if (u <= p)
        return int(std::max<qint64>(10 * u, std::numeric_limits<int>::min()));
    const float span = float(qint64(ui->ParamBox->maximum()) - ui->ParamBox->minimum());
    const float uf = float(u);
    float c = float(p);
    float d = float(p);
    float e = float(p);
    // Above the threshold, segments double in values while halving in travel: with offset 100, 100
    // to 200 takes 500 positions and 200 to 400 takes 250. For u = 300 in a span of 1000 the loop
    // ends with d = 400, e = 175, c = 25, and the result is 10 * (150 + 100 * 25 / 200) = 1625.
    do {
        c = c / 2;
        e = e + c;
        d = 2 * d;
    } while (uf > d);
    const float b = e - c;
    if (d >= span) {
        d = span;
        e = 2.0f * float(p);
    }
    const float start = d / 2;
    return nearest(10.0f * (b + (uf - start) * (e - b) / (d - start)));
}

int PowerParam::sliderToSbox(int position) const
{
    const int m = ui->ParamBox->minimum();
    const int p = thresholdOffset;
    if (p <= 0)
        return int(std::max<qint64>(std::min<qint64>(qint64(m) + position, ui->ParamBox->maximum()), m));
    // Adding 5 rounds to the nearest unit: 14 gives 1, 15 gives 2.
    if (position <= 10 * qint64(p))
        return int(qint64(m) + (qint64(position) + 5) / 10);
    const float span = float(qint64(ui->ParamBox->maximum()) - m);
    const float y = float(position) / 10;
    float c = float(p);
    float d = float(p);
    float e = float(p);
    if (span > float(p) && y > float(p)) {
        // The same doubling, now searched by position: 1625 gives y = 162.5, stops at d = 400, e =
        // 175, and yields 200 + 12.5 * 200 / 25 = 300.
        do {
            c = c / 2;
            e = e + c;
            d = 2 * d;
        } while (d < span && y > e);
    }
    const float b = e - c;
    const float a = d / 2;
    if (d >= span) {
        d = span;
        e = 2.0f * float(p);
    }
    return nearest(double(m) + nearest(a + (y - b) * (d - a) / (e - b)));
}

void PowerParam::setValue(int v)
{
    v = std::max(std::min(v, ui->ParamBox->maximum()), ui->ParamBox->minimum());
    if (ui->ParamBox->value() == v)
        return;
    {
        const Nurvo::SignalBlocker blocker({ui->ParamBox, ui->ParamSlider});
        ui->ParamBox->setValue(v);
        ui->ParamSlider->setValue(sboxToSlider(v));
    }
    // Recording the value as committed keeps a later end of editing from sending `valueChanged`
    // for it.
    lastValue = v;
    if (reports())
        emit sliderChanged(ui->ParamBox->value());
}

void PowerParam::setIntValue(int v)
{
    setValue(v);
}

int PowerParam::intValue() const
{
    return ui->ParamBox->value();
}

QSpinBox* PowerParam::spinBox() const
{
    return ui->ParamBox;
}

void PowerParam::setText(const QString& text)
{
    ui->label->setText(text);
}

QString PowerParam::getText() const
{
    return ui->label->text();
}

void PowerParam::setRepeatTime(int ms)
{
    repeatTimer.setInterval(ms);
}

bool PowerParam::reports() const
{
    return isEnabled() && !signalsBlocked();
}

void PowerParam::sboxChanged(int v)
{
    {
        // Unblocked, the slider would answer through `lineChanged` and overwrite the typed value
        // with its rounded position.
        const Nurvo::SignalBlocker blocker(ui->ParamSlider);
        ui->ParamSlider->setValue(sboxToSlider(v));
    }
    if (!reports())
        return;
    if (repeatTimer.interval() > 100)
        repeatTimer.start();
    emit sliderChanged(ui->ParamBox->value());
}

void PowerParam::lineChanged(int s)
{
    {
        const Nurvo::SignalBlocker blocker(ui->ParamBox);
        ui->ParamBox->setValue(sliderToSbox(s));
    }
    if (!reports())
        return;
    if (repeatTimer.interval() > 100)
        repeatTimer.start();
    emit sliderChanged(ui->ParamBox->value());
    NurvoParamForms::focusSpinBoxUnderPointer(this, ui->ParamBox, ui->ParamSlider);
}

void PowerParam::ParamBoxEndEditing()
{
    const int value = ui->ParamBox->value();
    if (value == lastValue)
        return;
    // Recorded even when the row is not reporting, so the value is not sent once it is enabled
    // again.
    lastValue = value;
    if (!reports())
        return;
    repeatTimer.stop();
    emit valueChanged(value);
}
