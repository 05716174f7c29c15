/*
 * Moves a zoom factor along a fixed table of steps and maps it to a slider position and back. The
 * table is the shared ground: each gap between neighbouring steps takes an equal share of its half
 * of the slider, and the factor runs linearly within it. Changing the table therefore means
 * changing kOne, both stretches, the limits and the literal 18 and 28 in SetByPos as well.
 */
#include "services/ImageScale.h"

#include <iterator>

namespace Nurvo {

namespace {
constexpr double kSteps[] = {0.01, 0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1, 1.25, 1.5,
                             1.75, 2, 3, 4, 5, 6, 8, 10, 12, 16, 32, 64};
constexpr int kStepCount = int(std::size(kSteps));
constexpr int kOne = 9; // index of the factor 1
constexpr double kLowerStretch = 1.0 / 18; // nine intervals below 1 share half the slider
constexpr double kUpperStretch = 1.0 / 28; // fourteen intervals above 1 share the other half
constexpr double kMin = 0.01;
constexpr double kMax = 64;
static_assert(kStepCount == 24 && kSteps[kOne] == 1.0);
} // namespace

ImageScale& ImageScale::MaxZoomOut()
{
    factor_ = kMin;
    return *this;
}

ImageScale& ImageScale::MaxZoomIn()
{
    factor_ = kMax;
    return *this;
}

ImageScale ImageScale::ZoomIn() const
{
    // The margin keeps a factor that is a rounding error below a step from landing on that same
    // step: 0.9995 goes to 1.25, not to 1.
    const double a = factor_ + 0.001;
    if (a >= 32)
        return ImageScale(kMax);
    for (double step : kSteps) {
        if (step > a)
            return ImageScale(step);
    }
    return ImageScale(kMax);
}

ImageScale ImageScale::ZoomOut() const
{
    const double a = factor_ - 0.001;
    if (a <= 0.05)
        return ImageScale(kMin);
    for (int i = kStepCount - 1; i >= 0; --i) {
        if (kSteps[i] < a)
            return ImageScale(kSteps[i]);
    }
    return ImageScale(kMin);
}

double ImageScale::AsPos() const
{
    const double s = factor_;
    if (s <= kMin)
        return 0;
    if (s >= kMax)
        return 1;
    if (s == 1)
        return 0.5;
    if (s < 1) {
        int j = 0;
        while (j < kOne - 1 && !(s < kSteps[j + 1]))
            ++j;
        const double f = (s - kSteps[j]) / (kSteps[j + 1] - kSteps[j]);
        // For 0.05, j is 1 and f is 0, which gives 1/18.
        return (j + f) * kLowerStretch;
    }
    int j = kOne;
    while (j < kStepCount - 2 && !(s <= kSteps[j + 1]))
        ++j;
    const double f = (s - kSteps[j]) / (kSteps[j + 1] - kSteps[j]);
    // For 2.5, j is 13 and f is 0.5, which gives 0.5 + 4.5/28, about 0.661.
    return 0.5 + (j - kOne + f) * kUpperStretch;
}

void ImageScale::SetByPos(double x)
{
    double factor;
    if (x <= 0) {
        factor = kMin;
    } else if (x >= 1) {
        factor = kMax;
    } else if (x == 0.5) {
        factor = 1;
    } else if (x < 0.5) {
        // Step outwards from the middle: a position on an edge belongs to the inner interval.
        int j = kOne - 1;
        double edge = 0.5 - kLowerStretch;
        while (j > 0 && x < edge) {
            --j;
            edge -= kLowerStretch;
        }
        // For x = 0.25, x * 18 is 4.5 and j is 4: halfway from 0.2 to 0.25, so 0.225.
        factor = kSteps[j] + (x * 18 - j) * (kSteps[j + 1] - kSteps[j]);
    } else {
        int j = kOne;
        double edge = 0.5 + kUpperStretch;
        while (j < kStepCount - 2 && x > edge) {
            ++j;
            edge += kUpperStretch;
        }
        factor = kSteps[j] + ((x - 0.5) * 28 - (j - kOne)) * (kSteps[j + 1] - kSteps[j]);
    }
    // A NaN position fails every comparison above and yields a NaN factor; this test then keeps
    // the old one.
    if (factor > 0)
        factor_ = factor;
}

} // namespace Nurvo
