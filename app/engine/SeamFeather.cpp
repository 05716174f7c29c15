#include "app/engine/SeamFeather.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Nurvo {

namespace {

// Squared distances are kept in 16 bits and coordinates in 16 bits each, in half pixels.
constexpr int kMaxRadius = 127;
constexpr int kMaxSide = 32767;

} // namespace

const std::vector<SeamFeather::Mix>& SeamFeather::find(const unsigned char* takes, const unsigned char* filled, int w,
                                                       int h, int radius)
{
    mixes_.clear();
    radius = std::min(radius, kMaxRadius);
    if (radius <= 0 || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return mixes_;
    // Distances below the radius, squared in half pixels.
    const int limit = 4 * radius * radius;
    if (radius != radius_) {
        radius_ = radius;
        // own = 1/2 + d / (2 radius), d = sqrt(d2) / 2 pixels
        ownWeight_.resize(std::size_t(limit));
        for (int d2 = 0; d2 < limit; ++d2)
            ownWeight_[std::size_t(d2)] = 128 + int(std::lround(64.0 * std::sqrt(double(d2)) / radius));
        buckets_.resize(std::size_t(limit));
    }
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    distance_.assign(pixels, std::uint16_t(limit));
    nearest_.resize(pixels);

    // The cut edges: a pixel next to one is half a pixel from its midpoint.
    auto seed = [&](int r, int c, std::uint32_t midpoint) {
        const std::size_t p = std::size_t(r) * std::size_t(w) + std::size_t(c);
        if (distance_[p] != 1) {
            distance_[p] = 1;
            nearest_[p] = midpoint;
            buckets_[1].push_back(std::uint32_t(r) << 16 | std::uint32_t(c));
        }
    };
    int i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            if (c + 1 < w && takes[i] != takes[i + 1] && filled[i] && filled[i + 1]) {
                const std::uint32_t midpoint = std::uint32_t(2 * c + 1) | std::uint32_t(2 * r) << 16;
                seed(r, c, midpoint);
                seed(r, c + 1, midpoint);
            }
            if (r + 1 < h && takes[i] != takes[i + w] && filled[i] && filled[i + w]) {
                const std::uint32_t midpoint = std::uint32_t(2 * c) | std::uint32_t(2 * r + 1) << 16;
                seed(r, c, midpoint);
                seed(r + 1, c, midpoint);
            }
        }
    }

    // Outwards in order of distance; a pixel is done (distance 0) when first taken from its
    // bucket. A neighbour nearer to a midpoint than the pixel spreading it (rare) goes in the
    // bucket being walked, which is therefore read by index.
    for (int b = 1; b < limit; ++b) {
        std::vector<std::uint32_t>& bucket = buckets_[std::size_t(b)];
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            const int pr = int(bucket[k] >> 16), pc = int(bucket[k] & 0xffff);
            const std::size_t p = std::size_t(pr) * std::size_t(w) + std::size_t(pc);
            const int d = distance_[p];
            if (d == 0 || d > b)
                continue; // done, or queued again nearer
            distance_[p] = 0;
            if (filled[p])
                mixes_.push_back({pr, pc, ownWeight_[std::size_t(d)]});
            const std::uint32_t midpoint = nearest_[p];
            const int mx = int(midpoint & 0xffff), my = int(midpoint >> 16);
            for (int r = std::max(0, pr - 1); r <= std::min(h - 1, pr + 1); ++r) {
                for (int c = std::max(0, pc - 1); c <= std::min(w - 1, pc + 1); ++c) {
                    const int dx = 2 * c - mx, dy = 2 * r - my;
                    const int d2 = dx * dx + dy * dy;
                    const std::size_t n = std::size_t(r) * std::size_t(w) + std::size_t(c);
                    if (d2 < distance_[n]) {
                        distance_[n] = std::uint16_t(d2);
                        nearest_[n] = midpoint;
                        buckets_[std::size_t(std::max(d2, b))].push_back(std::uint32_t(r) << 16 | std::uint32_t(c));
                    }
                }
            }
        }
        bucket.clear();
    }
    return mixes_;
}

} // namespace Nurvo
