/*
 * Keeps an integer slider position and a floating-point value in step by linear mapping. Both
 * setters end in QSlider::setValue(), and the resulting sliderChange() reports the new value as a
 * double.
 */
#include "gui/params/SkinnedSlider.h"

#include "gui/params/SliderMath_p.h"

namespace Nurvo::GUI {

SkinnedSlider::SkinnedSlider(QWidget* parent)
    : QSlider(parent)
{
}

bool SkinnedSlider::mapsLinearly() const
{
    return maximum() != minimum() && doubleMaximum != doubleMinimum;
}

// With positions 0..100 and a double range of 0..2, position 25 gives 0.5. The differences are
// taken in double, so a wide integer range cannot overflow.
double SkinnedSlider::convertIntToDouble(int i) const
{
    if (!mapsLinearly())
        return i;
    return doubleMinimum
        + (double(i) - minimum()) * (doubleMaximum - doubleMinimum) / (double(maximum()) - minimum());
}

int SkinnedSlider::convertDoubleToInt(double x) const
{
    if (!mapsLinearly())
        return SliderMath::nearest(x);
    const double offset =
        SliderMath::nearest((x - doubleMinimum) * (double(maximum()) - minimum()) / (doubleMaximum - doubleMinimum));
    return SliderMath::toIntClamped(minimum() + offset);
}

void SkinnedSlider::setValue(int v)
{
    if (v != value())
        QSlider::setValue(v);
}

void SkinnedSlider::setDoubleValue(double x)
{
    if (doubleMinimum == doubleMaximum)
        return;
    const int position = convertDoubleToInt(x);
    if (position != value())
        QSlider::setValue(position);
}

void SkinnedSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    // An empty double range reports 0.0, not the position that the identity mapping would give.
    if (change == SliderValueChange)
        emit valueDoubleChanged(doubleMinimum == doubleMaximum ? 0.0 : convertIntToDouble(value()));
}

} // namespace Nurvo::GUI
