// One quick-selection batch on the Lab copy of a 12-megapixel photo: a 200-pixel pen path of
// size 50 at Tolerance 25 grown over the stroke map, the small holes of the whole map closed
// and the map merged into the selection; against one read of the Lab copy's bytes.
#include "app/engine/SourcePreparation.h"
#include "app/tools/ApplySelect_PP.h"
#include "app/tools/DeleteSmallHoles.h"
#include "app/tools/MakeBinaryMap_PP.h"
#include "app/tools/cByColorPotting.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Nurvo;
using namespace Nurvo::DataStorage;

// Times a quick selection stroke put together from its separate steps, against reading the Lab
// plane. photo() paints the scene, labCopy() converts it once, and both benchmarks share the
// result. Each BM_Batch iteration refills the selection, derives the stroke map from it, walks 200
// pen discs over the sphere, closes small holes and merges the map into the selection. The union
// of the changed rectangles ties these steps together: it goes to the hole step and, widened to
// multiples of 64, bounds the merge.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const std::string kGroup = "QuickSelectionBatch/12MP/";

// A shaded sphere (radius 900) in front of a graded backdrop, with sensor-like noise: the object
// a quick selection stroke would pick.
PixelPlane photo()
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, SizeT<int>(kWidth, kHeight),
                     ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
    // Each vector holds one whole channel, not a single row, and is handed to setData with a
    // stride of kWidth.
    std::vector<unsigned char> rows[3];
    for (auto& r : rows)
        r.resize(std::size_t(kWidth) * kHeight);
    // The fixed seed gives the same noise on every run, so the growth always meets the same
    // pixels.
    std::mt19937 rng(45);
    const double cx = 2000, cy = 1500, radius = 900;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - cx) / radius, dy = (y - cy) / radius, d2 = dx * dx + dy * dy;
            double rgb[3];
            if (d2 <= 1.0) {
                // Diffuse shading: the square root is the height of the unit sphere at this point,
                // and d2 <= 1 keeps its argument from going negative. A quarter of the light
                // remains on the side turned away. At the centre the light is 0.25 + 0.75 * 0.77 =
                // 0.8275, so red is about 174.
                const double light = 0.25 + 0.75 * std::max(0.0, -0.4 * dx - 0.5 * dy + 0.77 * std::sqrt(1.0 - d2));
                rgb[0] = 210 * light;
                rgb[1] = 90 * light;
                rgb[2] = 40 * light;
            } else {
                rgb[0] = 60 + 80.0 * y / kHeight;
                rgb[1] = 110 + 60.0 * x / kWidth;
                rgb[2] = 170 - 50.0 * y / kHeight;
            }
            const std::size_t i = std::size_t(y) * kWidth + x;
            // The noise runs from -4 to 4; the cast to int comes before the subtraction so that it
            // can go negative in signed arithmetic.
            for (int c = 0; c < 3; ++c)
                rows[c][i] = static_cast<unsigned char>(std::clamp(rgb[c] + int(rng() % 9) - 4, 0.0, 255.0));
        }
    const Channel ids[3] = {Red, Green, Blue};
    for (int c = 0; c < 3; ++c)
        setData(*plane.channelReadWrite(ids[c]), RectT<int>(0, 0, kWidth, kHeight), rows[c].data(), unsigned(kWidth));
    return plane;
}

const PixelPlane& labCopy()
{
    static const PixelPlane lab = [] {
        PixelPlane out;
        makeSrcLab(photo(), out, nullptr);
        return out;
    }();
    return lab;
}

void BM_ReadLab(benchmark::State& state)
{
    const PixelPlane& lab = labCopy();
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceLab, false), TypeU8);
    std::vector<unsigned char> bytes(std::size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        getData(lab, RectT<int>(lab.size()), bytes.data(), unsigned(kWidth * 3), format);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// The colour test of the brush for the disc walk (the grower keeps its own copy).
int distance(const int* a, const int* b)
{
    // A squared distance whose first term, L in BM_Batch, weighs a thirteenth, in integer
    // division. Against the limit of 100 used there, an L difference of 36 alone passes (1296 / 13
    // = 99) and 37 fails (105), while A or B alone passes up to 9 and fails at 10.
    return (a[0] - b[0]) * (a[0] - b[0]) / 13 + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

void BM_Batch(benchmark::State& state)
{
    const PixelPlane& lab = labCopy();
    const SizeT<int> size = lab.size();
    DataChannel selection(size, TypeU8);
    DataChannel strokeMap(size, TypeU8);
    const int tolerance = 25, radius = 25;
    const Channel ids[3] = {L, A, B};
    std::int64_t grown = 0;
    for (auto _ : state) {
        selection.fillRect(RectT<int>(size), nullptr);
        // Add mode: fully selected pixels become walls of the stroke.
        MakeBinaryMap_PP<unsigned char>::run(&selection, &strokeMap, 255, RectT<int>(size));
        RectT<int> changed;
        // The limit is 4 * 25 = 100, the same one the disc walk applies below. One grower serves
        // all 200 steps and works on the shared stroke map.
        cByColorPotting<unsigned char> grower(&strokeMap, lab, 4 * tolerance);
        for (int step = 0; step < 200; ++step) {
            // The pen disc as the brush walks it: every free pixel of the disc either starts a
            // growth (close to the colour under the pen) or is marked directly.
            const int px = 1850 + step, py = 1400;
            // The right and bottom edges are exclusive, hence the + 1: the box is 51 pixels wide
            // with the pen in its middle, at index 25 * 51 + 25 = 1300.
            const RectT<int> disc(px - radius, py - radius, px + radius + 1, py + radius + 1);
            const int dw = disc.width();
            std::vector<unsigned char> colour[3], marks(std::size_t(dw) * disc.height());
            for (int c = 0; c < 3; ++c) {
                colour[c].resize(marks.size());
                getData(*lab.channelReadOnly(ids[c]), disc, colour[c].data(), unsigned(dw));
            }
            getData(strokeMap, disc, marks.data(), unsigned(dw));
            const std::size_t centre = std::size_t(radius) * dw + radius;
            // Taken anew at each step, so the colour being matched follows the shading along the
            // path.
            const int reference[3] = {colour[0][centre], colour[1][centre], colour[2][centre]};
            for (int y = disc.y0; y < disc.y1; ++y)
                for (int x = disc.x0; x < disc.x1; ++x) {
                    const std::size_t i = std::size_t(y - disc.y0) * dw + (x - disc.x0);
                    // Skips the corners of the box outside the circle and pixels already at 255,
                    // whether walls from the selection or marks of this stroke. Neighbouring discs
                    // overlap heavily, so this saves repeated growths.
                    if ((x - px) * (x - px) + (y - py) * (y - py) > radius * radius || marks[i] == 255)
                        continue;
                    const int here[3] = {colour[0][i], colour[1][i], colour[2][i]};
                    if (distance(reference, here) < 4 * tolerance) {
                        grower.processSeed(PointT<int>(x, y), 20000);
                        changed |= grower.changedRect;
                        // The growth may have marked more of this disc, which makes the local copy
                        // stale. Without reading it again, pixels just reached would start growths
                        // of their own.
                        getData(strokeMap, disc, marks.data(), unsigned(dw));
                    } else {
                        const unsigned char full = 255;
                        strokeMap.fillRect(RectT<int>(x, y, x + 1, y + 1), &full);
                        // Keeps the local copy in step with the single pixel written to the map,
                        // without another read.
                        marks[i] = 255;
                        changed |= RectT<int>(x, y, x + 1, y + 1);
                    }
                }
        }
        DeleteSmallHoles(strokeMap, changed, 255);
        // Rounds the box outwards to multiples of 64, then clips it to the image. A left edge of
        // 1825 becomes 1792 and a right edge of 2075 becomes 2112; a bottom of 3000 would become
        // 3008, which the intersection brings back to 3000.
        const RectT<int> merge = RectT<int>(changed.x0 & ~63, changed.y0 & ~63, (changed.x1 + 63) & ~63, (changed.y1 + 63) & ~63) &
                                 RectT<int>(size);
        ApplySelect_PP<unsigned char>(strokeMap, selection, false).iterateByTiles(merge);
        // The area of the bounding box, not the number of pixels marked; the counter reports the
        // last iteration's value.
        grown = std::int64_t(changed.width()) * changed.height();
        benchmark::DoNotOptimize(&selection);
    }
    state.counters["changedBoxPixels"] = double(grown);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "readLab";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_ReadLab)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "growMergeHoles").c_str(), BM_Batch)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
