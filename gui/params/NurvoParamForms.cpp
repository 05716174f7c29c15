/*
 * Small helpers the parameter rows share: fixing a widget's height, handing focus to the spin box,
 * deciding when a slider move commits, and rounding to a step grid.
 */
#include "gui/params/NurvoParamForms.h"

#include "gui/params/SliderMath_p.h"

#include <QCursor>
#include <QLineEdit>

#include <cmath>

namespace NurvoParamForms {

void fixedHeight(QWidget* widget, QSizePolicy::Policy horizontal)
{
    QSizePolicy policy(horizontal, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void focusSpinBoxUnderPointer(const QWidget* row, QAbstractSpinBox* box, const QWidget* slider)
{
    if (!row->isVisible() || box->hasFocus())
        return;
    if (!slider->rect().contains(slider->mapFromGlobal(QCursor::pos())))
        return;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool afterSliderMove(const QWidget* row, QAbstractSpinBox* box, const QWidget* slider, QTimer& repeatTimer)
{
    focusSpinBoxUnderPointer(row, box, slider);
    if (repeatTimer.interval() > 1)
        repeatTimer.start();
    // An interval of 1 commits now without the timer; 0 leaves the timer alone and returns false.
    return repeatTimer.interval() == 1;
}

int snapToSteps(int value, int steps)
{
    if (steps <= 0)
        return value;
    // The quotient in single precision, as the rows have always rounded it.
    const float q = float(value) / float(steps);
    // Adding 0.5 before the floor sends halves upward: 15 in steps of 10 gives 20, -15 gives -10.
    // The product is a double, so it cannot overflow before the clamp.
    return Nurvo::GUI::SliderMath::toIntClamped(double(std::floor(q + 0.5f)) * steps);
}

} // namespace NurvoParamForms
