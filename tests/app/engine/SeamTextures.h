#pragma once

// Textures made by code for the seam checks of the covering: 4 bytes per pixel (B, G, R,
// edge energy), rows packed, each tileable, with the structure of a material a user covers
// with: wood grain in hard-edged bands, stone cells with dark joints.

#include "app/engine/TextureFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Nurvo::Test {

namespace SeamDetail {

inline unsigned hash(unsigned x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

inline void setPixel(Texture& t, int x, int y, double r, double g, double b)
{
    unsigned char* p = t.bytes.data() + (std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4;
    p[0] = static_cast<unsigned char>(std::lround(std::clamp(b, 0.0, 255.0)));
    p[1] = static_cast<unsigned char>(std::lround(std::clamp(g, 0.0, 255.0)));
    p[2] = static_cast<unsigned char>(std::lround(std::clamp(r, 0.0, 255.0)));
}

} // namespace SeamDetail

// Vertical wood grain: bands with steep edges whose course wanders down the texture, thin
// fibres along them and a fine grain. Tileable on `side`.
inline Texture makeGrainTexture(int side, unsigned seed)
{
    using namespace SeamDetail;
    Texture t{side, side, std::vector<unsigned char>(std::size_t(side) * std::size_t(side) * 4)};
    const double tau = 6.283185307179586;
    const double s = double(side);
    const double phase1 = double(hash(seed) % 1000) / 1000.0 * tau;
    const double phase2 = double(hash(seed + 1) % 1000) / 1000.0 * tau;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double wander = 0.55 * std::sin(tau * y / s + phase1) + 0.25 * std::sin(tau * (2.0 * y + x) / s + phase2);
            const double band = std::tanh(3.0 * std::sin(tau * (7.0 * x / s + wander))) / std::tanh(3.0);
            const double fibre = double(hash(seed * 7919u + unsigned(x) * 131u + unsigned(y / 6)) % 17) - 8.0;
            const double grain = double(hash(seed * 104729u + unsigned(y) * unsigned(side) + unsigned(x)) % 9) - 4.0;
            const double v = 0.5 + 0.5 * band;
            setPixel(t, x, y, 170.0 - 60.0 * v + fibre + grain, 118.0 - 45.0 * v + 0.7 * fibre + grain,
                     70.0 - 30.0 * v + 0.4 * fibre + grain);
        }
    }
    writeEdgeEnergy(t);
    return t;
}

// Stone cells: grey cells of their own shade around scattered points, with dark joints where
// two cells meet, and a fine grain. Tileable on `side`.
inline Texture makeCellTexture(int side, unsigned seed, int cells)
{
    using namespace SeamDetail;
    Texture t{side, side, std::vector<unsigned char>(std::size_t(side) * std::size_t(side) * 4)};
    std::vector<double> px, py, shade;
    for (int k = 0; k < cells; ++k) {
        px.push_back(double(hash(seed + 3u * unsigned(k)) % unsigned(side)));
        py.push_back(double(hash(seed + 3u * unsigned(k) + 1u) % unsigned(side)));
        shade.push_back(double(hash(seed + 3u * unsigned(k) + 2u) % 60));
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double d1 = 1e9, d2 = 1e9;
            int nearest = 0;
            for (int k = 0; k < cells; ++k) {
                // Distances on the torus, so that the texture tiles.
                const double dx = std::min(std::abs(x - px[std::size_t(k)]), side - std::abs(x - px[std::size_t(k)]));
                const double dy = std::min(std::abs(y - py[std::size_t(k)]), side - std::abs(y - py[std::size_t(k)]));
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                    nearest = k;
                } else if (d < d2) {
                    d2 = d;
                }
            }
            const double joint = std::clamp((d2 - d1) / 4.0, 0.0, 1.0);
            const double grain = double(hash(seed * 104729u + unsigned(y) * unsigned(side) + unsigned(x)) % 15) - 7.0;
            const double v = (110.0 + shade[std::size_t(nearest)]) * (0.45 + 0.55 * joint) + grain;
            setPixel(t, x, y, v + 6.0, v + 3.0, v);
        }
    }
    writeEdgeEnergy(t);
    return t;
}

} // namespace Nurvo::Test
