#include "gui/SplineFunc.h"

#include <cmath>

namespace Nurvo {
namespace GUI {

namespace {

// Halves away from zero, truncated toward zero, as the tone-curve tables were always built.
int rnd(float v)
{
    return v >= 0.0f ? int(v + 0.5f) : int(v - 0.5f);
}

bool inUnit(float v)
{
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}

bool validPoints(const std::vector<Detail::PointT<float>>& points)
{
    if (points.empty())
        return false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!inUnit(points[i].x) || !inUnit(points[i].y))
            return false;
        if (i > 0 && !(points[i].x > points[i - 1].x))
            return false;
    }
    return true;
}

} // namespace

std::vector<float> SplineSecondDerivatives(const std::vector<Detail::PointT<float>>& p)
{
    const size_t count = p.size();
    std::vector<float> m(count, 0.0f);
    if (count < 3)
        return m;
    std::vector<float> lower(count, 0.0f), diag(count, 0.0f), upper(count, 0.0f), rhs(count, 0.0f);
    for (size_t j = 1; j + 1 < count; ++j) {
        lower[j] = (p[j].x - p[j - 1].x) / 6.0f;
        diag[j] = (p[j + 1].x - p[j - 1].x) / 3.0f;
        upper[j] = (p[j + 1].x - p[j].x) / 6.0f;
        rhs[j] = (p[j + 1].y - p[j].y) / (p[j + 1].x - p[j].x) - (p[j].y - p[j - 1].y) / (p[j].x - p[j - 1].x);
    }
    // Lower diagonal downwards, upper diagonal upwards, then the diagonal.
    for (size_t j = 2; j + 1 < count; ++j) {
        const float factor = lower[j] / diag[j - 1];
        diag[j] -= factor * upper[j - 1];
        rhs[j] -= factor * rhs[j - 1];
    }
    for (size_t j = count - 2; j-- > 1;) {
        const float factor = upper[j] / diag[j + 1];
        rhs[j] -= factor * rhs[j + 1];
    }
    for (size_t j = 1; j + 1 < count; ++j)
        m[j] = rhs[j] / diag[j];
    return m;
}

bool SplineFunc(const std::vector<Detail::PointT<float>>& points, std::vector<unsigned short>& table, int n, int g)
{
    if (n < 1 || g < 1 || g > 65536 || table.size() < size_t(n) || !validPoints(points))
        return false;

    const std::vector<float> m = SplineSecondDerivatives(points);
    const size_t count = points.size();

    const int f = rnd(points.front().x * float(n - 1));
    const int o = rnd(points.front().y * float(g - 1));
    for (int l = 0; l <= f; ++l)
        table[size_t(l)] = (unsigned short)o;
    const int v = rnd(points.back().x * float(n - 1));
    const int a = rnd(points.back().y * float(g - 1));
    for (int l = v; l < n; ++l)
        table[size_t(l)] = (unsigned short)a;

    if (count == 2) {
        // A straight line whose last step is the end fill at v.
        for (int c = 0; c < v - f; ++c)
            table[size_t(f + c)] = (unsigned short)(rnd(float(c) * float(a - o) / float(v - f)) + o);
        return true;
    }

    for (size_t j = 0; j + 1 < count; ++j) {
        const int e = rnd(points[j].x * float(n - 1));
        const int k = rnd(points[j + 1].x * float(n - 1));
        const float h = points[j + 1].x - points[j].x;
        for (int l = e; l < k; ++l) {
            const float t = float(l) / float(n);
            const float pa = points[j + 1].x - t;
            const float pb = t - points[j].x;
            const float s = (m[j] * pa * pa * pa + m[j + 1] * pb * pb * pb + pa * (6.0f * points[j].y - h * h * m[j])
                                + pb * (6.0f * points[j + 1].y - h * h * m[j + 1]))
                * float(g) / (6.0f * h);
            // Points almost on top of each other swing the curve far beyond an int: bound it in
            // float first (NaN takes the lower bound). Values within the range are unchanged.
            int value = rnd(s > float(g) ? float(g) : (s > -1.0f ? s : -1.0f));
            if (value < 0)
                value = 0;
            if (value > g - 1)
                value = g - 1;
            table[size_t(l)] = (unsigned short)value;
        }
    }
    return true;
}

} // namespace GUI
} // namespace Nurvo
