/*
 * Builds the widget tree of the parameter controls: caption and spin box side by side, slider
 * below. `ControlForm` does the work for whichever spin box type it is given, and the two `Ui_`
 * classes supply a name and width. A control calls `setupUi` once from its constructor, before it
 * uses the pointers, which are null until then.
 */
#pragma once

#include "gui/params/GeneralSlider.h"
#include "gui/params/TrueSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// The forms of the parameter controls: a caption and a spin box above a gradient slider.
namespace Nurvo::GUI::ParamForms {

// The pointers do not own: Qt parenting ties the widgets and layouts to the control, so deleting
// the form leaves them alive.
template <class SpinBox>
struct ControlForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    SpinBox* spinBox = nullptr;
    GeneralSlider* slider = nullptr;

    void build(QWidget* control, const char* name, int width)
    {
        if (control->objectName().isEmpty())
            control->setObjectName(QString::fromLatin1(name));
        control->resize(width, 44);
        control->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        verticalLayout = new QVBoxLayout(control);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(3);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        // -1: the style's default margin.
        horizontalLayout->setContentsMargins(2, -1, 0, -1);
        label = new QLabel(control);
        label->setObjectName(QStringLiteral("label"));
        label->setText(QStringLiteral("TextLabel"));
        horizontalLayout->addWidget(label);
        spinBox = new SpinBox(control);
        spinBox->setObjectName(QStringLiteral("spinBox"));
        // Maximum keeps the spin box no wider than its size hint, so extra width goes to the
        // caption.
        spinBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        horizontalLayout->addWidget(spinBox);
        verticalLayout->addLayout(horizontalLayout);
        slider = new GeneralSlider(control);
        slider->setObjectName(QStringLiteral("slider"));
        slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        slider->setFocusPolicy(Qt::WheelFocus);
        slider->setOrientation(Qt::Horizontal);
        verticalLayout->addWidget(slider);
        // Matches slots to children by object name, so it has to follow the naming above.
        QMetaObject::connectSlotsByName(control);
    }
};

} // namespace Nurvo::GUI::ParamForms

class Ui_ParamClass : public Nurvo::GUI::ParamForms::ControlForm<Nurvo::GUI::TrueSpinBox>
{
public:
    void setupUi(QWidget* control) { build(control, "ParamClass", 260); }
};

class Ui_ParamDblClass : public Nurvo::GUI::ParamForms::ControlForm<Nurvo::GUI::TrueSpinBoxDbl>
{
public:
    void setupUi(QWidget* control)
    {
        build(control, "ParamDblClass", 240);
        // Holds until `setPrecision` replaces it.
        spinBox->setSingleStep(0.01);
    }
};
