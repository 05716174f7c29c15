#include "PeriodicNoise.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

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

// Each lattice's gradient indices, hashed once for the whole run instead of four times per
// sample: the shaders sample the same coarse lattices millions of times. Shared by every
// thread and every noise of the same seed; a slot, once published, never changes.
class LatticeTables
{
public:
    // The lattice's cu * cv indices, row by row; null where the lattice is too fine to be worth
    // a table, the table is full, or another thread is still filling this one.
    template <typename Fill>
    const std::uint8_t* find(std::uint32_t seed, int cu, int cv, Fill fill)
    {
        if (cu > kMaxSide || cv > kMaxSide || std::int64_t(cu) * cv > kMaxCells)
            return nullptr;
        const std::uint64_t key = std::uint64_t(seed) << 32 | std::uint64_t(cu) << 16 | std::uint64_t(cv);
        const std::uint64_t h = key * 0x9e3779b97f4a7c15ull;
        for (int probe = 0; probe < kProbes; ++probe) {
            Slot& slot = slots_[((h >> 52) + probe) & (kSlots - 1)];
            const std::uint64_t k = slot.key.load(std::memory_order_acquire);
            if (k == key)
                return slot.data.load(std::memory_order_acquire);
            if (k != 0)
                continue;
            std::lock_guard<std::mutex> lock(mutex_);
            const std::uint64_t again = slot.key.load(std::memory_order_relaxed);
            if (again == key)
                return slot.data.load(std::memory_order_acquire);
            if (again != 0)
                continue;
            slot.key.store(key, std::memory_order_release);
            std::unique_ptr<std::uint8_t[]> table(new std::uint8_t[size_t(cu) * cv]);
            fill(table.get());
            slot.data.store(table.get(), std::memory_order_release);
            owned_.push_back(std::move(table));
            return owned_.back().get();
        }
        return nullptr;
    }

private:
    static constexpr int kMaxSide = 65535, kMaxCells = 1 << 18, kSlots = 4096, kProbes = 16;
    struct Slot
    {
        std::atomic<std::uint64_t> key{0};
        std::atomic<const std::uint8_t*> data{nullptr};
    };
    std::array<Slot, kSlots> slots_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::uint8_t[]>> owned_;
};
LatticeTables gLattices;

} // namespace

double PeriodicNoise::gradient(double u, double v, int cu, int cv) const
{
    const double x = u * cu, y = v * cv;
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = int(fx0), y0 = int(fy0);
    const double fx = x - fx0, fy = y - fy0;
    // One division per axis: the far corner wraps by a comparison.
    const int xa = wrap(x0, cu), xb = xa + 1 == cu ? 0 : xa + 1;
    const int ya = wrap(y0, cv), yb = ya + 1 == cv ? 0 : ya + 1;
    const int lattice = cu * 7919 + cv;
    const std::uint8_t* table = gLattices.find(seed_, cu, cv, [&](std::uint8_t* out) {
        for (int gy = 0; gy < cv; ++gy)
            for (int gx = 0; gx < cu; ++gx)
                *out++ = std::uint8_t(hash(gx, gy, lattice) & 15u);
    });
    auto corner = [&](int gx, int gy, double dx, double dy) {
        const std::uint32_t g = table ? table[size_t(gy) * cu + gx] : hash(gx, gy, lattice) & 15u;
        return kGradients.x[g] * dx + kGradients.y[g] * dy;
    };
    const double a = corner(xa, ya, fx, fy), b = corner(xb, ya, fx - 1, fy);
    const double c = corner(xa, yb, fx, fy - 1), d = corner(xb, yb, fx - 1, fy - 1);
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
