#include "PeriodicNoise.h"

#include <algorithm>
#include <cmath>

namespace Textures {

namespace {

int wrap(int i, int n)
{
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// 16 unit gradients; a table keeps trigonometry out of the inner loop.
struct Gradients
{
    Gradients()
    {
        for (int i = 0; i < 16; ++i) {
            x[i] = std::cos(i * M_PI / 8);
            y[i] = std::sin(i * M_PI / 8);
        }
    }
    double x[16], y[16];
};
const Gradients kGradients;

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

} // namespace

std::uint32_t PeriodicNoise::hash(int a, int b, int c) const
{
    std::uint32_t h = seed_ * 0x9e3779b9u;
    for (std::uint32_t k : {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)}) {
        h ^= k + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
    }
    return h;
}

double PeriodicNoise::gradient(double u, double v, int cu, int cv) const
{
    const double x = u * cu, y = v * cv;
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = int(fx0), y0 = int(fy0);
    const double fx = x - fx0, fy = y - fy0;
    auto corner = [&](int i, int j, double dx, double dy) {
        const std::uint32_t g = hash(wrap(x0 + i, cu), wrap(y0 + j, cv), cu * 7919 + cv) & 15u;
        return kGradients.x[g] * dx + kGradients.y[g] * dy;
    };
    const double a = corner(0, 0, fx, fy), b = corner(1, 0, fx - 1, fy);
    const double c = corner(0, 1, fx, fy - 1), d = corner(1, 1, fx - 1, fy - 1);
    const double sx = fade(fx), sy = fade(fy);
    const double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return 1.4 * (top + (bottom - top) * sy);
}

double PeriodicNoise::fbm(double u, double v, int cu, int cv, int octaves, double gain) const
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o, cu *= 2, cv *= 2, amp *= gain) {
        sum += amp * gradient(u, v, cu, cv);
        norm += amp;
    }
    return sum / norm;
}

double PeriodicNoise::ridged(double u, double v, int cu, int cv, int octaves, double gain) const
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o, cu *= 2, cv *= 2, amp *= gain) {
        sum += amp * (1 - std::min(1.0, std::abs(gradient(u, v, cu, cv))));
        norm += amp;
    }
    return sum / norm;
}

PeriodicNoise::Cells PeriodicNoise::cellular(double u, double v, int cu, int cv, double jitter) const
{
    // Distances in u-cell units: a v cell is cu / cv of them tall.
    const double aspect = double(cu) / cv;
    const double x = u * cu, y = v * cv;
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    Cells out{1e9, 1e9, 0, 0, 0, 0, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = wrap(cx + i, cu), gy = wrap(cy + j, cv);
            const double px = cx + i + 0.5 + jitter * (unit(gx, gy, 11) - 0.5);
            const double py = cy + j + 0.5 + jitter * (unit(gx, gy, 23) - 0.5);
            const double dx = x - px, dy = (y - py) * aspect;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < out.f1) {
                out.f2 = out.f1;
                out.f1 = d;
                out.dx = dx;
                out.dy = dy;
                out.cx = gx;
                out.cy = gy;
                out.id = gx + gy * cu;
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}

double wrapDelta(double d) { return d - std::floor(d + 0.5); }

double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

double fract(double x) { return x - std::floor(x); }

} // namespace Textures
