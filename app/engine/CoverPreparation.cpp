/*
 * Decides from sizes alone how a texture becomes a flat image that fills the cover box, then
 * carries the decision out. The box size feeds the plan, and the plan fixes the path, the
 * synthesis sizes and the step estimate; prepareCover() follows it without deciding again, so its
 * texture buffer must have the planned size. Edge energy goes into the fourth byte before a
 * synthesis reads the pixels. The caller's texture is working storage here and may come back
 * changed or empty.
 */
#include "app/engine/CoverPreparation.h"

#include "app/engine/CoverSteps_p.h"
#include "app/engine/HugePages_p.h"

#include "datastorage/pixel/ProgressData.h"
#include "datastorage/resample/ImageRescale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace Nurvo {

using Detail::SizeT;

namespace {

using EngineDetail::pollAndStep;

// Nearest integer, halves away from zero.
int nint(float value)
{
    return int(std::lround(value));
}

// A side scaled for the texture is kept at 1 or more: the design's nint could give 0 (a
// 1200 x 4 texture at 0.1), and synthesis from an empty texture reads nothing.
int scaledSide(int side, float factor)
{
    return std::max(1, nint(float(side) * factor));
}

// Steps of one synthesis of an ow x oh image with patch step t, as the covering estimates it.
int synthesisSteps(int ow, int oh, int t)
{
    // The divisions are whole-number ones and t must not be 0. A 1200 x 600 image with step 50
    // gives (24 * 2 + 2) * (12 + 1) = 650.
    return (ow / t * 2 + 2) * (oh / t + 1);
}

std::size_t bytesOf(const SizeT<int>& size)
{
    return std::size_t(size.width) * std::size_t(size.height) * 4;
}

bool synthesize(const unsigned char* texture, const SizeT<int>& textureSize, const PatchLayout& layout,
                const SizeT<int>& target, unsigned char* output, DataStorage::ProgressData* progress, int threads)
{
    TextureSynthesis synthesis(texture, textureSize.width, textureSize.height, layout.patch, layout.patch,
                               layout.overlap, layout.overlap, layout.levels);
    synthesis.setThreads(threads);
    return synthesis.run(progress, target.width, target.height, output);
}

void rescale(const unsigned char* src, const SizeT<int>& from, unsigned char* dst, const SizeT<int>& to)
{
    DataStorage::rescaleBSpline<unsigned char, 4>(dst, to.width, to.height, src, from.width, from.height, nullptr,
                                                  false);
}

} // namespace

SizeT<int> coverBoxSize(int W, int H, int angle)
{
    const int v = nint(1.2f * float(W));
    const int w = nint(1.2f * float(H));
    if (angle == 0)
        return SizeT<int>(v, w);
    const float a = float(angle) * 3.14159265358979323846f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float cx = float(v) / 2.0f, cy = float(w) / 2.0f;
    // Starting from a unit box at the centre keeps both sides at 1 or more.
    float x0 = cx, y0 = cy, x1 = cx + 1.0f, y1 = cy + 1.0f;
    const float corners[4][2] = {{0.0f, 0.0f}, {float(v), 0.0f}, {0.0f, float(w)}, {float(v), float(w)}};
    // At 90 degrees a 120 x 60 box spans x 30..90 and y -30..90, so the result is 60 x 120.
    for (const auto& p : corners) {
        const float x = cx + (p[0] - cx) * c + (p[1] - cy) * s;
        const float y = cy + (p[1] - cy) * c - (p[0] - cx) * s;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        // A contained point reaches just past the right and bottom edges.
        x1 = std::max(x1, x + 0.00001f);
        y1 = std::max(y1, y + 0.00001f);
    }
    return SizeT<int>(nint(x1 - x0), nint(y1 - y0));
}

void writeEdgeEnergy(unsigned char* bgra, int width, int height)
{
    // Only the three colour bytes are compared, so energies already written to the fourth byte
    // don't disturb later pixels.
    auto distance = [bgra, width](int xa, int ya, int xb, int yb) {
        const unsigned char* a = bgra + (std::size_t(ya) * std::size_t(width) + std::size_t(xa)) * 4;
        const unsigned char* b = bgra + (std::size_t(yb) * std::size_t(width) + std::size_t(xb)) * 4;
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    for (int y = 0; y < height; ++y) {
        // With a single row the neighbour is the pixel itself and its term is 0; a single column
        // does the same for left.
        const int up = y == 0 ? std::min(1, height - 1) : y - 1;
        for (int x = 0; x < width; ++x) {
            const int left = x == 0 ? std::min(1, width - 1) : x - 1;
            unsigned char* p = bgra + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            p[3] = static_cast<unsigned char>(2 * distance(x, y, left, y));
            // Wrapping twice equals wrapping the full sum: terms of 300 and 100 store 44, then
            // 144, which is 400 - 256.
            p[3] = static_cast<unsigned char>(p[3] + 2 * distance(x, y, x, up));
        }
    }
}

CoverPlan planCover(SizeT<int> texture, float scale, SizeT<int> cover)
{
    CoverPlan plan;
    plan.texture = texture;
    plan.cover = cover;
    const int tw = texture.width, th = texture.height;
    const int f = cover.width, e = cover.height;
    plan.scaled = SizeT<int>(scaledSide(tw, scale), scaledSide(th, scale));
    const bool coversBox = plan.scaled.width >= f && plan.scaled.height >= e;
    // The texture is brought to the target scale first when the scale is 1, when the scaled
    // texture already fills the box, or when a texture with a side above 999 is to shrink.
    if (scale == 1.0f || coversBox || (scale < 1.0f && (tw > 999 || th > 999))) {
        plan.path = CoverPath::Scaled;
        plan.synthesize = !coversBox;
        plan.layout = patchLayoutForSide(std::min(plan.scaled.width, plan.scaled.height));
        if (plan.synthesize)
            plan.synthesized = cover;
        plan.steps = synthesisSteps(f, e, plan.layout.step) + 20;
        return plan;
    }

    plan.path = CoverPath::NativeScale;
    plan.layout = patchLayoutForSide(std::min(tw, th));
    const int t = plan.layout.step;
    int shrinkSteps = 15;
    if (scale < 1.0f) {
        // The pattern shrinks by growing the texture to its size / scale and rescaling that back:
        // at 0.5 a 200 x 200 texture grows to 400 x 400, and its features return at half size.
        const SizeT<int> whole(std::max(1, nint(float(tw) / scale)), std::max(1, nint(float(th) / scale)));
        shrinkSteps = synthesisSteps(whole.width, whole.height, t) + 20;
        if (double(whole.width) * double(whole.height) <= 1000000.0) {
            plan.shrinkPasses.push_back(whole);
        } else {
            // Halving passes keep every intermediate image near four times the texture.
            float c = 1.0f;
            // c is the scale reached so far. An 800 x 800 texture at 0.3 first grows to 1600 x
            // 1600 (c = 0.5), then to 1333 x 1333 for the step from 0.5 to 0.3; setting c to scale
            // itself ends the loop.
            while (c > scale) {
                if (scale >= c / 2.0f) {
                    plan.shrinkPasses.emplace_back(scaledSide(tw, c / scale), scaledSide(th, c / scale));
                    c = scale;
                } else {
                    plan.shrinkPasses.emplace_back(2 * tw, 2 * th);
                    c /= 2.0f;
                }
            }
        }
    }
    // Above 1 the cover is synthesised small and enlarged: 1200 x 900 at 1.5 needs only 800 x 600.
    // Below 1 the passes have already shrunk the pattern, so the cover's own size serves.
    plan.synthesized = scale > 1.0f ? SizeT<int>(std::max(1, nint(float(f) / scale)), std::max(1, nint(float(e) / scale)))
                                    : cover;
    plan.steps = shrinkSteps + synthesisSteps(plan.synthesized.width, plan.synthesized.height, t) + 5;
    return plan;
}

bool prepareCover(const CoverPlan& plan, std::vector<unsigned char>& texture, std::vector<unsigned char>& cover,
                  DataStorage::ProgressData* progress, int threads)
{
    const SizeT<int> f = plan.cover;
    EngineDetail::assignAdvised(cover, bytesOf(f), static_cast<unsigned char>(0));

    if (plan.path == CoverPath::Scaled) {
        std::vector<unsigned char> scaled;
        if (plan.scaled != plan.texture) {
            scaled.resize(bytesOf(plan.scaled));
            rescale(texture.data(), plan.texture, scaled.data(), plan.scaled);
        } else {
            // The pixels are taken over without a copy, which leaves the caller's vector empty.
            scaled.swap(texture);
        }
        if (!pollAndStep(progress))
            return false;
        const int sw = plan.scaled.width, sh = plan.scaled.height;
        if (plan.synthesize) {
            // Energy is computed after the rescale so that it describes the colours the synthesis
            // reads, not a blend of the old fourth byte.
            writeEdgeEnergy(scaled.data(), sw, sh);
            if (!pollAndStep(progress))
                return false;
            return synthesize(scaled.data(), plan.scaled, plan.layout, f, cover.data(), progress, threads);
        }
        // The texture covers the box: its centre window.
        const int left = (sw - f.width) / 2, top = (sh - f.height) / 2;
        // The plan leaves synthesis out only when the scaled texture is at least as large as the
        // cover, so left and top are never negative: 500 columns over a 300 wide cover start at
        // 100.
        for (int y = 0; y < f.height; ++y)
            std::memcpy(cover.data() + std::size_t(y) * std::size_t(f.width) * 4,
                        scaled.data() + ((std::size_t(top) + std::size_t(y)) * std::size_t(sw) + std::size_t(left)) * 4,
                        std::size_t(f.width) * 4);
        return pollAndStep(progress);
    }

    if (!pollAndStep(progress))
        return false;
    writeEdgeEnergy(texture.data(), plan.texture.width, plan.texture.height);
    if (!pollAndStep(progress))
        return false;
    for (const SizeT<int>& pass : plan.shrinkPasses) {
        std::vector<unsigned char> grown(bytesOf(pass), 0);
        if (!synthesize(texture.data(), plan.texture, plan.layout, pass, grown.data(), progress, threads))
            return false;
        // The next pass and the final synthesis read the shrunk pattern from here, so the passes
        // must run in the plan's order.
        rescale(grown.data(), pass, texture.data(), plan.texture);
    }
    if (plan.synthesized == f)
        return synthesize(texture.data(), plan.texture, plan.layout, f, cover.data(), progress, threads);
    std::vector<unsigned char> small(bytesOf(plan.synthesized), 0);
    if (!synthesize(texture.data(), plan.texture, plan.layout, plan.synthesized, small.data(), progress, threads))
        return false;
    rescale(small.data(), plan.synthesized, cover.data(), f);
    return true;
}

} // namespace Nurvo
