#pragma once

// Textures for the synthesis tests and benchmarks, made by code: 4 bytes per pixel (B, G, R,
// edge energy), rows packed.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace Nurvo::Test {

// 4 bytes per pixel: B, G, R, edge energy.
struct Texture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    const unsigned char* at(int x, int y) const { return bytes.data() + (std::size_t(y) * width + x) * 4; }
};

// The covering's edge energy in the fourth byte: twice the colour distance to the left
// neighbour (the right one in column 0) plus twice that to the upper neighbour (the lower one
// in row 0), kept to its low eight bits.
inline void writeEdgeEnergy(Texture& t)
{
    auto diff = [&](int x0, int y0, int x1, int y1) {
        const unsigned char* a = t.bytes.data() + (std::size_t(y0) * t.width + x0) * 4;
        const unsigned char* b = t.bytes.data() + (std::size_t(y1) * t.width + x1) * 4;
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const int lx = x == 0 ? std::min(1, t.width - 1) : x - 1;
            const int uy = y == 0 ? std::min(1, t.height - 1) : y - 1;
            unsigned char* p = t.bytes.data() + (std::size_t(y) * t.width + x) * 4;
            p[3] = static_cast<unsigned char>(2 * diff(x, y, lx, y));
            p[3] = static_cast<unsigned char>(p[3] + 2 * diff(x, y, x, uy));
        }
    }
}

// Smooth value noise with some fine grain, from a fixed LCG: the same bytes on every machine.
inline Texture makeNoiseTexture(int width, int height, unsigned seed)
{
    Texture t{width, height, std::vector<unsigned char>(std::size_t(width) * height * 4)};
    const int grid = 9;
    std::vector<int> lattice(std::size_t(grid * grid * 3));
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return int(state >> 24);
    };
    for (int& v : lattice)
        v = next();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int gx = x * (grid - 1) / std::max(1, width), gy = y * (grid - 1) / std::max(1, height);
            const int fx = x * (grid - 1) % std::max(1, width), fy = y * (grid - 1) % std::max(1, height);
            for (int c = 0; c < 3; ++c) {
                auto L = [&](int i, int j) { return lattice[std::size_t((j * grid + i) * 3 + c)]; };
                const long top = long(L(gx, gy)) * (width - fx) + long(L(gx + 1, gy)) * fx;
                const long bottom = long(L(gx, gy + 1)) * (width - fx) + long(L(gx + 1, gy + 1)) * fx;
                const long value = (top * (height - fy) + bottom * fy) / (long(width) * height);
                t.bytes[(std::size_t(y) * width + x) * 4 + c] =
                    static_cast<unsigned char>(std::clamp<long>(value + (next() & 15) - 8, 0, 255));
            }
        }
    }
    writeEdgeEnergy(t);
    return t;
}

} // namespace Nurvo::Test
