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
    auto seed = [&](int i, std::uint32_t midpoint) {
        if (distance_[std::size_t(i)] != 1) {
            distance_[std::size_t(i)] = 1;
            nearest_[std::size_t(i)] = midpoint;
            buckets_[1].push_back(i);
        }
    };
    bool cut = false;
    int i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            if (!filled[i])
                continue;
            if (c + 1 < w && filled[i + 1] && takes[i] != takes[i + 1]) {
                const std::uint32_t midpoint = std::uint32_t(2 * c + 1) | std::uint32_t(2 * r) << 16;
                seed(i, midpoint);
                seed(i + 1, midpoint);
                cut = true;
            }
            if (r + 1 < h && filled[i + w] && takes[i] != takes[i + w]) {
                const std::uint32_t midpoint = std::uint32_t(2 * c) | std::uint32_t(2 * r + 1) << 16;
                seed(i, midpoint);
                seed(i + w, midpoint);
                cut = true;
            }
        }
    }
    if (!cut)
        return mixes_;

    // Outwards in order of distance. A pixel whose distance shrank after it was queued is
    // queued again and may be spread twice, which changes nothing.
    for (int b = 1; b < limit; ++b) {
        std::vector<int>& bucket = buckets_[std::size_t(b)];
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            const int p = bucket[k];
            if (distance_[std::size_t(p)] > b)
                continue;
            const std::uint32_t midpoint = nearest_[std::size_t(p)];
            const int mx = int(midpoint & 0xffff), my = int(midpoint >> 16);
            const int pr = p / w, pc = p % w;
            for (int dr = -1; dr <= 1; ++dr) {
                const int r = pr + dr;
                if (r < 0 || r >= h)
                    continue;
                for (int dc = -1; dc <= 1; ++dc) {
                    const int c = pc + dc;
                    if (c < 0 || c >= w || (dr == 0 && dc == 0))
                        continue;
                    const int dx = 2 * c - mx, dy = 2 * r - my;
                    const int d2 = dx * dx + dy * dy;
                    const int n = r * w + c;
                    if (d2 < distance_[std::size_t(n)]) {
                        distance_[std::size_t(n)] = std::uint16_t(d2);
                        nearest_[std::size_t(n)] = midpoint;
                        // May grow the bucket being walked: it is read by index.
                        buckets_[std::size_t(std::max(d2, b))].push_back(n);
                    }
                }
            }
        }
    }
    for (int b = 1; b < limit; ++b) {
        for (const int p : buckets_[std::size_t(b)]) {
            // Each pixel once: at the distance it ended with.
            if (distance_[std::size_t(p)] == b && filled[p]) {
                mixes_.push_back({p, ownWeight_[std::size_t(b)]});
                distance_[std::size_t(p)] = std::uint16_t(limit);
            }
        }
        buckets_[std::size_t(b)].clear();
    }
    return mixes_;
}

} // namespace Nurvo
