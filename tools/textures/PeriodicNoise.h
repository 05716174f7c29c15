#pragma once

#include <cstdint>

namespace Textures {

// Noise on the unit torus: every lattice has a whole number of cells across [0, 1) in each
// direction, so anything built from it (warped, summed, thresholded) tiles without a seam.
// Values depend only on the seed and the arguments, never on call order or thread.
class PeriodicNoise
{
public:
    explicit PeriodicNoise(std::uint32_t seed) : seed_(seed) {}

    // A well-mixed 32-bit hash of up to three integers and the seed; inline, as the noise
    // spends most of its time here.
    std::uint32_t hash(int a, int b = 0, int c = 0) const
    {
        std::uint32_t h = seed_ * 0x9e3779b9u;
        mix(h, std::uint32_t(a));
        mix(h, std::uint32_t(b));
        mix(h, std::uint32_t(c));
        return h;
    }
    // The same hash as a number in [0, 1).
    double unit(int a, int b = 0, int c = 0) const { return hash(a, b, c) * (1.0 / 4294967296.0); }

    // Gradient noise with `cu` by `cv` cells across the torus; about -1..1, 0 on lattice points.
    double gradient(double u, double v, int cu, int cv) const;
    // Sum of `octaves` gradient noises, each with twice the cells and `gain` times the amplitude
    // of the one before; normalised to about -1..1.
    double fbm(double u, double v, int cu, int cv, int octaves, double gain = 0.5) const;
    // 1 - |noise| summed the same way: sharp ridges (veins, fibres, creases), about 0..1.
    double ridged(double u, double v, int cu, int cv, int octaves, double gain = 0.5) const;

    // Jittered-grid points, one per cell; distances are in cell units of the u direction.
    struct Cells
    {
        double f1, f2;     // distance to the nearest and the second nearest point
        double dx, dy;     // from the nearest point to the sample
        int id;            // the nearest point's cell, wrapped: cx + cy * cu
        int cx, cy;        // that cell's wrapped position
    };
    Cells cellular(double u, double v, int cu, int cv, double jitter = 1.0) const;

private:
    static void mix(std::uint32_t& h, std::uint32_t k)
    {
        h ^= k + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
    }

    std::uint32_t seed_;
};

// Wraps a difference on the torus into [-0.5, 0.5).
double wrapDelta(double d);
double smoothstep(double edge0, double edge1, double x);
double clamp01(double x);
double fract(double x);

} // namespace Textures
