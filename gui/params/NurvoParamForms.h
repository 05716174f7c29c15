#pragma once

#include "gui/params/NurvoSlider.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

// The forms of the first family's rows: a caption and a spin box above a slider.
namespace NurvoParamForms {

void fixedHeight(QWidget* widget, QSizePolicy::Policy horizontal);

// When the user moves the slider under the pointer of a visible row, the spin box takes the
// focus with its text selected, so that typing replaces the value.
void focusSpinBoxUnderPointer(const QWidget* row, QAbstractSpinBox* box, const QWidget* slider);

// What follows a reported slider move of a row: the focus rule above, then the repeat time
// (a pause of more than 1 ms commits). True when the move is to be committed at once.
bool afterSliderMove(const QWidget* row, QAbstractSpinBox* box, const QWidget* slider, QTimer& repeatTimer);

// The nearest multiple of `steps` counted from 0 (halves away from minus infinity); `steps` of
// 0 or less leaves the value.
int snapToSteps(int value, int steps);

template <class SpinBox, class Slider>
struct RowForm
{
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* label = nullptr;
    SpinBox* ParamBox = nullptr;
    Slider* ParamSlider = nullptr;

    void build(QFrame* frame, const char* frameName, int bottomMargin, QSizePolicy::Policy sliderPolicy)
    {
        if (frame->objectName().isEmpty())
            frame->setObjectName(QString::fromLatin1(frameName));
        frame->resize(248, 43);
        vboxLayout = new QVBoxLayout(frame);
        vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
        vboxLayout->setSpacing(3);
        vboxLayout->setContentsMargins(0, 0, 0, bottomMargin);
        hboxLayout = new QHBoxLayout();
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
        hboxLayout->setSpacing(4);
        label = new QLabel(frame);
        label->setObjectName(QStringLiteral("label"));
        label->setText(QStringLiteral("TextLabel"));
        hboxLayout->addWidget(label);
        ParamBox = new SpinBox(frame);
        ParamBox->setObjectName(QStringLiteral("ParamBox"));
        fixedHeight(ParamBox, QSizePolicy::Maximum);
        hboxLayout->addWidget(ParamBox);
        vboxLayout->addLayout(hboxLayout);
        ParamSlider = new Slider(frame);
        ParamSlider->setObjectName(QStringLiteral("ParamSlider"));
        fixedHeight(ParamSlider, sliderPolicy);
        ParamSlider->setFocusPolicy(Qt::NoFocus);
        ParamSlider->setOrientation(Qt::Horizontal);
        vboxLayout->addWidget(ParamSlider);
        QMetaObject::connectSlotsByName(frame);
    }
};

} // namespace NurvoParamForms

class Ui_NurvoParamClass : public NurvoParamForms::RowForm<QSpinBox, NurvoSlider>
{
public:
    void setupUi(QFrame* frame) { build(frame, "NurvoParamClass", 0, QSizePolicy::Expanding); }
};

class Ui_NurvoParamDoubleClass : public NurvoParamForms::RowForm<QDoubleSpinBox, NurvoSlider>
{
public:
    void setupUi(QFrame* frame) { build(frame, "NurvoParamDoubleClass", 0, QSizePolicy::Expanding); }
};

class Ui_PowerParamClass : public NurvoParamForms::RowForm<QSpinBox, QSlider>
{
public:
    void setupUi(QFrame* frame) { build(frame, "PowerParamClass", 1, QSizePolicy::Preferred); }
};
