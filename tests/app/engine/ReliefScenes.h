#pragma once

// Selections with known shape for the relief tests and benchmarks: a luminance box (0..255)
// and its mask, rendered from simple surfaces lit from the viewer's side (0, 0, 1), so that
// a pixel's luminance is 255 times the cosine between its normal and the light.

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace Nurvo::Test {

struct ReliefScene
{
    int width = 0;
    int height = 0;
    std::vector<float> luminance;
    std::vector<unsigned char> mask;
    std::vector<float> trueNz; // cosine of the true normal with (0, 0, 1); 0 outside the mask

    ReliefScene(int w, int h)
        : width(w)
        , height(h)
        , luminance(std::size_t(w) * h, 0.0f)
        , mask(std::size_t(w) * h, 0)
        , trueNz(std::size_t(w) * h, 0.0f)
    {
    }
    std::size_t at(int x, int y) const { return std::size_t(y) * std::size_t(width) + std::size_t(x); }
};

// A sphere of radius r centred in the box; the mask is the pixels whose centre lies on it.
inline ReliefScene sphereScene(int w, int h, double r)
{
    ReliefScene s(w, h);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
            if (d2 > 1.0)
                continue;
            const double nz = std::sqrt(1.0 - d2);
            s.mask[s.at(x, y)] = 255;
            s.trueNz[s.at(x, y)] = float(nz);
            s.luminance[s.at(x, y)] = float(255.0 * nz);
        }
    }
    return s;
}

// A horizontal cylinder of radius r across the whole box width.
inline ReliefScene cylinderScene(int w, int h, double r)
{
    ReliefScene s(w, h);
    const double cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y) {
        const double d = (y - cy) / r;
        if (d * d > 1.0)
            continue;
        const double nz = std::sqrt(1.0 - d * d);
        for (int x = 0; x < w; ++x) {
            s.mask[s.at(x, y)] = 255;
            s.trueNz[s.at(x, y)] = float(nz);
            s.luminance[s.at(x, y)] = float(255.0 * nz);
        }
    }
    return s;
}

// Random discs of random brightness with soft edges in the mask, over random luminance.
inline ReliefScene blobScene(int w, int h, unsigned seed, int blobs)
{
    ReliefScene s(w, h);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float& l : s.luminance)
        l = 255.0f * unit(rng);
    for (int b = 0; b < blobs; ++b) {
        const float cx = unit(rng) * w, cy = unit(rng) * h, r = 5.0f + unit(rng) * 0.3f * float(std::min(w, h));
        const float level = 40.0f + 200.0f * unit(rng);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot(x - cx, y - cy) / r;
                if (d < 1.0f) {
                    s.mask[s.at(x, y)] = d < 0.9f ? 255 : static_cast<unsigned char>(1 + int(2540.0f * (1.0f - d)));
                    s.luminance[s.at(x, y)] = level * (1.0f - 0.5f * d * d) + 10.0f * unit(rng);
                }
            }
        }
    }
    return s;
}

} // namespace Nurvo::Test
