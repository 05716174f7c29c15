/*
 * Keeps the stops of a gradient in position order and fills in what inner stops leave undefined.
 * AddPoint appends a stop and lets UpdatePoint move it into place; UpdatePoint and RemovePoint
 * both finish with UpdateInactive, which recomputes the derived values. The points and the
 * smoothness are public, so code that writes to them directly has to call UpdatePoint or
 * UpdateInactive afterwards, as nothing else notices the change.
 */
#include "datastorage/raster/GradientData.h"

#include <QColor>

#include <utility>

namespace Nurvo::DataStorage {

namespace {

// Linear place of x between two stops; stops on one position give the left one.
float placeBetween(float x, float p0, float p1)
{
    const float span = p1 - p0;
    return span != 0.0f ? (x - p0) / span : 0.0f;
}

} // namespace

ColorExchange IpolColor(const ColorExchange& a, const ColorExchange& b, float t)
{
    // Both ends as float pixels of a's layout under a's profile, so the mix happens in a's space.
    const PixelFormat format = a.PF();
    // Room for four components and alpha. Starting from zero gives elements the layout does not
    // fill a defined value in the mix.
    float pa[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float pb[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    a.ConvertTo(format, a.profile, pa);
    b.ConvertTo(format, a.profile, pb);
    float mixed[5];
    for (int i = 0; i < 5; ++i)
        mixed[i] = pb[i] * t + pa[i] * (1.0f - t);
    return ColorExchange(format, a.profile, mixed);
}

GradientData::GradientData()
{
    GradientPoint black;
    black.position = 0.0f;
    black.color = QColor(0, 0, 0);
    GradientPoint white;
    white.position = 1.0f;
    white.color = QColor(255, 255, 255);
    points = {black, white};
}

int GradientData::AddPoint(const GradientPoint& stop)
{
    points.push_back(stop);
    return UpdatePoint(int(points.size()) - 1);
}

int GradientData::AddPoint(float position)
{
    const int n = int(points.size());
    if (n == 0)
        return -1;
    // b becomes the first stop strictly to the right of position. The stop before it then lies at
    // or left of position, so the divisor below is greater than zero.
    int b = 0;
    while (b < n && !(points[std::size_t(b)].position > position))
        ++b;
    if (b == 0 || b == n)
        return -1;
    const GradientPoint& left = points[std::size_t(b - 1)];
    const GradientPoint& right = points[std::size_t(b)];
    const float t = (position - left.position) / (right.position - left.position);
    GradientPoint stop;
    stop.position = position;
    stop.color = IpolColor(left.color, right.color, t);
    // Cut to a whole percent: 0 and 50 at t = 0.25 give 12.
    stop.opacity = int(float(right.opacity) * t + (1.0f - t) * float(left.opacity));
    points.push_back(stop);
    return UpdatePoint(n);
}

int GradientData::UpdatePoint(int index)
{
    const int n = int(points.size());
    if (index < 0 || index >= n)
        return -1;
    int i = index;
    auto pos = [this](int k) { return points[std::size_t(k)].position; };
    // One direction is enough, since the other stops were in order before the change. The strict
    // comparison keeps a stop from passing others on the same position.
    if (i > 0 && pos(i - 1) > pos(i)) {
        while (i > 0 && pos(i - 1) > pos(i)) {
            std::swap(points[std::size_t(i)], points[std::size_t(i - 1)]);
            --i;
        }
    } else {
        while (i < n - 1 && pos(i) > pos(i + 1)) {
            std::swap(points[std::size_t(i)], points[std::size_t(i + 1)]);
            ++i;
        }
    }
    UpdateInactive();
    return i;
}

void GradientData::RemovePoint(int index)
{
    const int n = int(points.size());
    // With two stops or fewer no index gets past this test.
    if (index < 1 || index > n - 2)
        return;
    points.erase(points.begin() + index);
    // Stops that took a value from the removed one must now derive it from the next defining stop.
    UpdateInactive();
}

void GradientData::UpdateInactive()
{
    const int n = int(points.size());
    if (n < 3)
        return;
    const float s = float(smoothness) * 0.01f;
    // The nearest defining stops on either side; the end stops serve whatever their flags.
    auto neighbours = [&](int i, bool GradientPoint::*flag) {
        int l = 0, r = n - 1;
        for (int k = i - 1; k >= 1; --k)
            if (points[std::size_t(k)].*flag) {
                l = k;
                break;
            }
        for (int k = i + 1; k <= n - 2; ++k)
            if (points[std::size_t(k)].*flag) {
                r = k;
                break;
            }
        return std::pair<int, int>(l, r);
    };
    // A derived value is taken only from defining stops or the end stops, which this loop does not
    // write, so the order of the visits does not affect the result.
    for (int i = 1; i <= n - 2; ++i) {
        GradientPoint& p = points[std::size_t(i)];
        if (!p.colorEnabled) {
            const auto [l, r] = neighbours(i, &GradientPoint::colorEnabled);
            const float t = placeBetween(p.position, points[std::size_t(l)].position, points[std::size_t(r)].position);
            p.color = IpolColor(points[std::size_t(l)].color, points[std::size_t(r)].color, t);
        }
        if (!p.opacityEnabled) {
            const auto [l, r] = neighbours(i, &GradientPoint::opacityEnabled);
            const float t = placeBetween(p.position, points[std::size_t(l)].position, points[std::size_t(r)].position);
            // Smoothness blends the straight weight with the curve. At smoothness 50 and t = 0.25
            // the curve gives 0.15625 and w is 0.125 + 0.078125 = 0.203125, so opacities 0 and 100
            // yield 20.
            const float w = t * (1.0f - s) + IpolFn(t) * s;
            p.opacity = int(float(points[std::size_t(l)].opacity) * (1.0f - w) + float(points[std::size_t(r)].opacity) * w);
        }
    }
}

float GradientData::IpolFn(float t)
{
    return t * ((3.0f - 2.0f * t) * t);
}

// Also true when there are no stops.
bool GradientData::AllPointsColorEnabled() const
{
    for (const GradientPoint& p : points)
        if (!p.colorEnabled)
            return false;
    return true;
}

bool GradientData::AllPointsOpacityEnabled() const
{
    for (const GradientPoint& p : points)
        if (!p.opacityEnabled)
            return false;
    return true;
}

} // namespace Nurvo::DataStorage
