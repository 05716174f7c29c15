/*
 * Keeps one number in step across a slider, a label and two step buttons. The setters and buttons
 * change `value` first and push it to both widgets through Update; a drag runs the other way, from
 * the slider through the queued OnSliderChanged into `value`. GetValue reads the slider itself, so
 * it is already current while that queued call is pending.
 */
#include "fileformat/dialog/HeaderWidget.h"

#include "style/themes/StyleIcons.h"
#include "ui_HeaderWidget.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {
// Thumbnails beyond this side cost more memory than any screen can show.
constexpr int largestRange = 1000;
} // namespace

HeaderWidget::HeaderWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_HeaderWidgetClass)
{
    ui->setupUi(this);
    // Runs before the slider's connections exist, so the initial value causes no valueChanged.
    Update();

    Style::setStyleIcon(ui->buttonPlus, "skin/palette-button-plus", Style::nurvoShapeNone, QSize(-1, -1));
    Style::setStyleIcon(ui->buttonMinus, "skin/palette-button-minus", Style::nurvoShapeNone, QSize(-1, -1));

    connect(ui->buttonPlus, SIGNAL(clicked(bool)), this, SLOT(OnPlus(bool)));
    connect(ui->buttonMinus, SIGNAL(clicked(bool)), this, SLOT(OnMinus(bool)));
    // Queued: listeners (the thumbnail view's relayout) never run inside a setter.
    connect(ui->slider, SIGNAL(valueChanged(int)), this, SLOT(OnSliderChanged(int)), Qt::QueuedConnection);
    connect(ui->slider, SIGNAL(valueChanged(int)), this, SIGNAL(valueChanged(int)), Qt::QueuedConnection);
}

HeaderWidget::~HeaderWidget()
{
    delete ui;
}

int HeaderWidget::GetValue() const
{
    return ui->slider->value();
}

int HeaderWidget::clamped(int v) const
{
    return std::clamp(v, ui->slider->minimum(), ui->slider->maximum());
}

void HeaderWidget::SetValue(int v)
{
    value = clamped(v);
    Update();
}

void HeaderWidget::SetRange(int minimum, int maximum)
{
    if (maximum < minimum)
        return;
    // Both ends are kept within 0 to 1000, so a minimum above 1000 cannot widen the range.
    ui->slider->setRange(std::clamp(minimum, 0, largestRange), std::clamp(maximum, 0, largestRange));
    // The old value may lie outside the new range: with 300 and a new range of 0 to 200 it becomes
    // 200.
    value = clamped(value);
    Update();
}

void HeaderWidget::Update()
{
    ui->slider->setValue(value);
    ui->label->setText(QString::number(value));
}

void HeaderWidget::OnSliderChanged(int v)
{
    // The call is queued, so the range may have shrunk since the slider sent `v`; clamping again
    // keeps `value` inside it.
    value = clamped(v);
    ui->label->setText(QString::number(value));
}

void HeaderWidget::OnPlus(bool)
{
    // The last step may be shorter: with a step of 10 and a maximum of 100, 95 goes to 100.
    value = std::min(value + ui->slider->singleStep(), ui->slider->maximum());
    Update();
}

void HeaderWidget::OnMinus(bool)
{
    value = std::max(value - ui->slider->singleStep(), ui->slider->minimum());
    Update();
}

} // namespace Nurvo::Document::FileFormat
