#include "app/engine/SurfaceRelief.h"

#include "app/engine/EngineThreads_p.h"
#include "app/engine/HugePages_p.h"
#include "app/engine/SeedIntegration.h"
#include "datastorage/pixel/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Nurvo {

namespace {

using EngineDetail::assignAdvised;
using EngineDetail::forRowBands;
using EngineDetail::forRows;

constexpr int kTaps = 13;
constexpr int kRadius = kTaps / 2;

bool step(DataStorage::ProgressData* progress, int steps)
{
    if (progress == nullptr)
        return true;
    if (progress->isCanceled())
        return false;
    progress->addDone(steps);
    return true;
}

struct Gaussian
{
    float g[kTaps];

    Gaussian()
    {
        float sum = 0.0f;
        for (int i = -kRadius; i <= kRadius; ++i) {
            g[i + kRadius] = std::exp(-0.05f * float(i * i));
            sum += g[i + kRadius];
        }
        for (float& w : g)
            w /= sum;
    }
};

// One tap of the smoothing over n pixels: each adds weight times the tap's sample where the
// tap lies on the relief, else times its own centre value.
void addTap(float weight, const std::int32_t* __restrict on, const float* __restrict tap,
            const float* __restrict centre, int n, float* __restrict sum)
{
    for (int x = 0; x < n; ++x) {
        // Both read first: a select of two loaded values needs no branch.
        const float a = tap[x];
        const float b = centre[x];
        sum[x] += weight * (on[x] != 0 ? a : b);
    }
}

} // namespace

SurfaceRelief::SurfaceRelief(int width, int height, const float* luminance, const unsigned char* mask)
    : width_(std::max(0, width))
    , height_(std::max(0, height))
    , luminance_(luminance)
    , mask_(mask)
{
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    // A pixel selected less than the most selected ones mixes the object with what lies
    // around it (an antialiased or feathered edge); against a background brighter than the
    // object its brightness runs the wrong way, and smoothing then cancels the rim's normals
    // into ones facing the viewer that seed the coordinates. So the relief is read only from
    // the most selected pixels; the others are still covered and get normals from them.
    unsigned char level = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        level = std::max(level, mask_[i]);
    assignAdvised(relief_, pixels, static_cast<unsigned char>(0));
    if (level != 0)
        for (std::size_t i = 0; i < pixels; ++i)
            relief_[i] = mask_[i] == level ? 255 : 0;
    assignAdvised(normals_, 3 * pixels, 0.0f);
    assignAdvised(a_, pixels, 1.0f);
    assignAdvised(b_, pixels, 0.0f);
    assignAdvised(c_, pixels, 1.0f);
    assignAdvised(coordinates_, 2 * pixels, 0.0f);
}

void SurfaceRelief::setLight(float x, float y, float z)
{
    light_[0] = x;
    light_[1] = y;
    light_[2] = z;
}

bool SurfaceRelief::run(DataStorage::ProgressData* progress)
{
    // The first two stages in one pass: each gradient is tilted as soon as it is made.
    gradientTowardLight();
    if (!step(progress, 2))
        return false;
    // The stretch is made row by row behind the smoothing's last pass.
    if (!smooth(progress, true) || !step(progress, 1) || !step(progress, 1))
        return false;
    if (!integrateCoordinates(progress))
        return false;
    return step(progress, 1);
}

void SurfaceRelief::measureRange()
{
    least_ = 255.0f;
    greatest_ = 0.0f;
    for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i) {
        if (relief_[i] != 0) {
            least_ = std::min(least_, luminance_[i]);
            greatest_ = std::max(greatest_, luminance_[i]);
        }
    }
}

template <class Out>
void SurfaceRelief::sobel(const Out& out) const
{
    const int w = width_;
    const int h = height_;
    const float* luminance = luminance_;
    const unsigned char* relief = relief_.data();
    auto at = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    forRows(h, threads_, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const int up = std::max(y - 1, 0);
            const int down = std::min(y + 1, h - 1);
            for (int x = 0; x < w; ++x) {
                const int left = std::max(x - 1, 0);
                const int right = std::min(x + 1, w - 1);
                // As in the smoothing, a sample off the relief stands in with the centre's own
                // value, so that the background never bends the object's edge.
                const float own = luminance[at(x, y)];
                auto Y = [&](int sx, int sy) {
                    const std::size_t i = at(sx, sy);
                    return relief[i] != 0 ? luminance[i] : own;
                };
                // Sobel, y growing downward
                const float gx = 2.0f * Y(right, y) + Y(right, down) + Y(right, up) - 2.0f * Y(left, y) -
                                 Y(left, down) - Y(left, up);
                const float gy = 2.0f * Y(x, down) + Y(right, down) + Y(left, down) - 2.0f * Y(x, up) -
                                 Y(right, up) - Y(left, up);
                out(at(x, y), gx, gy);
            }
        }
    });
}

// Inlined into the Sobel pass, where a call per pixel cost more than its arithmetic.
[[gnu::always_inline]] inline void SurfaceRelief::tilt(std::size_t i, float gx, float gy, float* n) const
{
    const float lx = light_[0], ly = light_[1], lz = light_[2];
    float t = greatest_ > least_ ? (luminance_[i] - least_) / (greatest_ - least_) : 1.0f;
    t = std::max(-1.0f, std::min(t, 1.0f));
    // pow(t, 1) is t for every t: the default warping needs no power.
    float a = warping_ == 1.0f ? t : std::pow(t, warping_);
    // Only unmasked pixels darker than the selection get here (a negative base with a
    // fractional power); their normals feed nothing, so any finite value serves.
    if (std::isnan(a))
        a = 0.0f;

    const float along = gx * lx + gy * ly;
    float px = gx - along * lx;
    float py = gy - along * ly;
    float pz = 0.0f - along * lz;
    const float length = std::sqrt(px * px + py * py + pz * pz);
    if (length != 0.0f) {
        px /= length;
        py /= length;
        pz /= length;
    } else {
        px = 0.0f;
        py = 0.0f;
        pz = 1.0f;
    }
    const float across = std::sqrt(1.0f - a * a);
    n[0] = across * px + a * lx;
    n[1] = across * py + a * ly;
    n[2] = across * pz + a * lz;
}

void SurfaceRelief::computeGradient()
{
    measureRange();
    float* normals = normals_.data();
    sobel([normals](std::size_t i, float gx, float gy) {
        float* n = normals + 3 * i;
        n[0] = gx;
        n[1] = gy;
        n[2] = 0.0f;
    });
}

void SurfaceRelief::tiltTowardLight()
{
    forRowBands(height_, width_, threads_, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            float* n = normals_.data() + 3 * i;
            tilt(i, n[0], n[1], n);
        }
    });
}

void SurfaceRelief::gradientTowardLight()
{
    measureRange();
    float* normals = normals_.data();
    sobel([this, normals](std::size_t i, float gx, float gy) { tilt(i, gx, gy, normals + 3 * i); });
}

bool SurfaceRelief::smoothNormals(DataStorage::ProgressData* progress)
{
    return smooth(progress, false);
}

bool SurfaceRelief::smooth(DataStorage::ProgressData* progress, bool stretch)
{
    static const Gaussian gaussian;
    const float* g = gaussian.g;
    const int w = width_;
    const int h = height_;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    std::vector<float> scratch;
    assignAdvised(scratch, pixels, 0.0f);
    if (stretch)
        largestNz_ = -1.0f;
    std::mutex largestMutex;
    // The relief as 32-bit lanes, so that the vectoriser's selects take it as they take floats.
    std::vector<std::int32_t> on;
    assignAdvised(on, pixels, std::int32_t(0));
    forRowBands(h, w, threads_, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            on[i] = relief_[i] != 0 ? -1 : 0;
    });
    // Row bands: every pixel is worked out alone, so the bands give the bytes of one pass.

    // Tap by tap over whole rows, so that every pixel still adds its taps from -6 to 6 in
    // order while the inner loops run along memory.
    for (int component = 0; component < 3; ++component) {
        forRows(h, threads_, [&](int begin, int end) {
            std::vector<float> sum(static_cast<std::size_t>(w));
            // The component one row at a time: the row stays in the cache for its 13 taps,
            // and no plane of it is ever mapped.
            std::vector<float> plane(static_cast<std::size_t>(w));
            for (int y = begin; y < end; ++y) {
                const float* normals = normals_.data() + 3 * std::size_t(y) * std::size_t(w);
                for (int x = 0; x < w; ++x)
                    plane[std::size_t(x)] = normals[3 * std::size_t(x) + std::size_t(component)];
                const float* row = plane.data();
                const std::int32_t* mask = on.data() + std::size_t(y) * std::size_t(w);
                std::fill(sum.begin(), sum.end(), 0.0f);
                for (int i = -kRadius; i <= kRadius; ++i) {
                    const float weight = g[i + kRadius];
                    // Taps past an end read the end pixel; between, x + i needs no clamp.
                    const int lo = std::min(w, std::max(0, -i));
                    const int hi = std::max(lo, std::min(w, w - i));
                    for (int x = 0; x < lo; ++x)
                        sum[std::size_t(x)] += weight * (mask[0] != 0 ? row[0] : row[x]);
                    if (hi > lo)
                        addTap(weight, mask + lo + i, row + lo + i, row + lo, hi - lo, sum.data() + lo);
                    for (int x = hi; x < w; ++x)
                        sum[std::size_t(x)] += weight * (mask[w - 1] != 0 ? row[w - 1] : row[x]);
                }
                std::copy(sum.begin(), sum.end(),
                          scratch.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(w)));
            }
        });

        // The vertical pass reads the rows of the neighbouring bands: it starts once all are across.
        forRows(h, threads_, [&](int begin, int end) {
            std::vector<float> sum(static_cast<std::size_t>(w));
            float largest = -1.0f;
            for (int y = begin; y < end; ++y) {
                const float* centre = scratch.data() + std::size_t(y) * std::size_t(w);
                std::fill(sum.begin(), sum.end(), 0.0f);
                for (int i = -kRadius; i <= kRadius; ++i) {
                    const int yi = std::max(0, std::min(y + i, h - 1));
                    const float weight = g[i + kRadius];
                    const float* row = scratch.data() + std::size_t(yi) * std::size_t(w);
                    addTap(weight, on.data() + std::size_t(yi) * std::size_t(w), row, centre, w, sum.data());
                }
                for (int x = 0; x < w; ++x)
                    normals_[3 * (std::size_t(y) * std::size_t(w) + std::size_t(x)) + std::size_t(component)] =
                        sum[std::size_t(x)];
                // The row's normals are whole with their last component: stretch it while it is
                // in the cache.
                if (stretch && component == 2)
                    largest = std::max(largest, stretchPixels(std::size_t(y) * std::size_t(w),
                                                              std::size_t(y + 1) * std::size_t(w)));
            }
            if (stretch && component == 2) {
                // max() gives the same value in any order of the bands.
                std::lock_guard<std::mutex> lock(largestMutex);
                largestNz_ = std::max(largestNz_, largest);
            }
        });
        if (progress != nullptr && progress->isCanceled())
            return false;
    }
    return true;
}

void SurfaceRelief::computeStretch()
{
    largestNz_ = stretchPixels(0, std::size_t(width_) * std::size_t(height_));
}

float SurfaceRelief::stretchPixels(std::size_t first, std::size_t end)
{
    float largest = -1.0f;
    for (std::size_t i = first; i < end; ++i) {
        if (mask_[i] == 0) {
            a_[i] = 1.0f;
            b_[i] = 0.0f;
            c_[i] = 1.0f;
            continue;
        }
        float* n = normals_.data() + 3 * i;
        n[2] = std::max(n[2], 0.1f);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        n[0] /= length;
        n[1] /= length;
        n[2] /= length;
        const float nx = n[0], ny = n[1], nz = n[2];
        const float d = nz * (1.0f + nz);
        a_[i] = (1.0f + nz - ny * ny) / d;
        b_[i] = nx * ny / d;
        c_[i] = (1.0f + nz - nx * nx) / d;
        if (relief_[i] != 0)
            largest = std::max(largest, nz);
    }
    return largest;
}

bool SurfaceRelief::integrateCoordinates(DataStorage::ProgressData* progress)
{
    StretchField field;
    field.width = width_;
    field.height = height_;
    // Seeds only where the relief was read.
    field.mask = relief_.data();
    field.normals = normals_.data();
    field.a = a_.data();
    field.b = b_.data();
    field.c = c_.data();
    field.largestNz = largestNz_;
    return integrateSeeds(field, threads_, coordinates_.data(), progress);
}

} // namespace Nurvo
