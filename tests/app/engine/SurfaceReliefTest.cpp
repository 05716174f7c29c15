/*
 * Checks SurfaceRelief, which turns luminance under a selection mask into normals, a stretch and
 * texture coordinates, against spheres of known shape, selections that must stay flat and two
 * reference smoothings. A test builds a ReliefScene, hands pointers to its luminance and mask to a
 * SurfaceRelief, then calls run or drives the stages itself in the order gradient, tilt,
 * smoothing, stretch, coordinates. The scene is declared before the relief and outlives it.
 * Results are flat arrays by pixel index, three floats per normal and two per coordinate pair, and
 * the bit-exact tests compare those arrays whole.
 */
#include "app/engine/SurfaceRelief.h"
#include "datastorage/pixel/ProgressData.h"

#include "app/engine/ReliefScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Nurvo::SurfaceRelief;
using Nurvo::DataStorage::ProgressData;
using Nurvo::Test::ReliefScene;

namespace {

// Sorts its own copy, so the caller's list keeps its order. An even count gives the upper of the
// two middle values (index 2 of 4), and an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

TEST(SurfaceReliefTest, LambertianSphereGivesItsNormals)
{
    // Uniform albedo, light (0, 0, 1): the luminance is 255 cos(theta).
    struct Case
    {
        int size;
        double radius;
    };
    // Odd and even sizes put the centre on a pixel (80 for 161) or between two (119.5 for 240).
    // The sizes also vary the seed blocks counted below: 161 / 75 + 1 = 3 each way, so 5 + 10 * 9
    // = 95 steps; 240 gives 165 and 120 gives 45.
    const Case cases[] = {{161, 75.0}, {240, 110.0}, {120, 40.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius));
        const ReliefScene scene = Nurvo::Test::sphereScene(c.size, c.size, c.radius);
        SurfaceRelief relief(c.size, c.size, scene.luminance.data(), scene.mask.data());
        relief.setLight(0.0f, 0.0f, 1.0f);
        relief.setWarping(1.0f);
        ProgressData progress;
        ASSERT_TRUE(relief.run(&progress));
        // one step for each of the four normal stages, ten per seed block, one for the coordinates
        EXPECT_EQ(progress.done(), 5 + 10 * (c.size / 75 + 1) * (c.size / 75 + 1));

        std::vector<double> errors;
        const double centre = (c.size - 1) / 2.0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                // Also drops all pixels outside the sphere, so the median is taken over its inner
                // disc alone.
                if (std::hypot(x - centre, y - centre) > c.radius - 4.0)
                    continue; // the 4-pixel rim
                const float nz = relief.normals()[3 * scene.at(x, y) + 2];
                errors.push_back(std::fabs(double(nz) - scene.trueNz[scene.at(x, y)]));
            }
        }
        EXPECT_LT(median(errors), 0.05);

        // Coordinates grow faster than the position toward the rim, where the surface turns away.
        const std::vector<float>& uv = relief.coordinates();
        const int row = int(centre);
        // For size 161 and radius 75 these are columns 98 and 152. Staying 3 pixels inside the
        // edge keeps the outer + 1 sample, 73 pixels from the centre, on the sphere.
        const int inner = int(centre) + int(c.radius / 4), outer = int(centre + c.radius) - 3;
        // Both rates are differences of the horizontal coordinate across two pixels, so they
        // compare directly without dividing by the distance.
        const double innerRate = uv[2 * scene.at(inner + 1, row)] - uv[2 * scene.at(inner - 1, row)];
        const double outerRate = uv[2 * scene.at(outer + 1, row)] - uv[2 * scene.at(outer - 1, row)];
        EXPECT_GT(outerRate, 1.5 * innerRate);
    }
}

// Unit vectors of the light pad; the covering's default first.
const float kLights[][3] = {{0.0f, 0.0f, 1.0f}, {0.6f, 0.0f, 0.8f}, {-0.3f, 0.5f, 0.81240384f}};

// Returns void because the ASSERT macros leave the function with a plain return. A failure
// therefore ends only this check, and the caller's loop goes on to the next light.
void expectNormalsEqualLight(const SurfaceRelief& relief, const std::vector<unsigned char>& mask, const float* light)
{
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // A partly selected pixel counts here as well: any mask value above 0 must carry the
        // light's direction as its normal.
        if (mask[i] == 0)
            continue;
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(relief.normals()[3 * i + k], light[k], 1e-6) << i;
    }
    // The exact comparison works because the default light is written as the literal 1.0f. The
    // tilted lights stop here, with only their normals checked.
    if (light[2] != 1.0f)
        return;
    // Under the light (0, 0, 1) the stretch is the identity and the texture lies flat.
    const int w = relief.width();
    // Unlike the loop above, this one covers unselected pixels too: the whole box must hold the
    // identity.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        ASSERT_EQ(relief.stretchA()[i], 1.0f) << i;
        ASSERT_EQ(relief.stretchB()[i], 0.0f) << i;
        ASSERT_EQ(relief.stretchC()[i], 1.0f) << i;
        // The expected coordinate is the pixel's own position, recovered from the index: with
        // width 180, index 365 is column 5, row 2.
        ASSERT_NEAR(relief.coordinates()[2 * i], float(i % std::size_t(w)), 1e-3) << i;
        ASSERT_NEAR(relief.coordinates()[2 * i + 1], float(i / std::size_t(w)), 1e-3) << i;
    }
}

TEST(SurfaceReliefTest, UniformSelectionLiesFlat)
{
    // Equal luminance under the mask, anything around it.
    ReliefScene scene = Nurvo::Test::blobScene(180, 150, 21, 5);
    // The soft edge is levelled along with the core, so no step in luminance remains between two
    // selected pixels. Outside the mask the blob's own values stay, and reading them would tilt
    // the normals near the edge.
    for (std::size_t i = 0; i < scene.mask.size(); ++i)
        if (scene.mask[i] != 0)
            scene.luminance[i] = 140.0f;
    for (const auto& light : kLights) {
        SCOPED_TRACE(std::to_string(light[0]) + " " + std::to_string(light[1]));
        SurfaceRelief relief(scene.width, scene.height, scene.luminance.data(), scene.mask.data());
        relief.setLight(light[0], light[1], light[2]);
        relief.setWarping(1.7f);
        ASSERT_TRUE(relief.run(nullptr));
        expectNormalsEqualLight(relief, scene.mask, light);
    }
}

TEST(SurfaceReliefTest, WarpingZeroGivesNoRelief)
{
    const ReliefScene scene = Nurvo::Test::blobScene(170, 160, 4, 7);
    for (const auto& light : kLights) {
        SCOPED_TRACE(std::to_string(light[0]) + " " + std::to_string(light[1]));
        SurfaceRelief relief(scene.width, scene.height, scene.luminance.data(), scene.mask.data());
        relief.setLight(light[0], light[1], light[2]);
        // The luminance keeps its variation here, so the zero warping alone has to flatten the
        // relief.
        relief.setWarping(0.0f);
        ASSERT_TRUE(relief.run(nullptr));
        expectNormalsEqualLight(relief, scene.mask, light);
    }
}

// The smoothing as a dense double-precision model: 13 Gaussian taps across, then down, a
// sample off the relief (less selected than the most selected pixels) replaced by the
// centre's own value.
std::vector<double> modelSmoothing(const std::vector<float>& normals, const std::vector<unsigned char>& mask, int w,
                                   int h)
{
    // Dividing by the sum makes the weights add up to 1, so a constant normal passes through
    // unchanged.
    double g[13], sum = 0;
    for (int i = -6; i <= 6; ++i)
        sum += g[i + 6] = std::exp(-0.05 * i * i);
    for (double& v : g)
        v /= sum;
    std::vector<double> out(normals.size());
    std::vector<double> across(std::size_t(w) * h);
    for (int k = 0; k < 3; ++k) {
        auto n = [&](int x, int y) { return double(normals[3 * (std::size_t(y) * w + x) + k]); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double s = 0;
                for (int i = -6; i <= 6; ++i) {
                    // Past the border the edge pixel is repeated: at x = 2 the tap i = -6 reads
                    // column 0. The mask is then tested at that clamped position.
                    const int xi = std::clamp(x + i, 0, w - 1);
                    // Replacing a tap instead of dropping it keeps the total weight at 1. A centre
                    // that is itself off the relief may yield garbage, but the test below compares
                    // only fully selected pixels.
                    s += g[i + 6] * (mask[std::size_t(y) * w + xi] == 255 ? n(xi, y) : n(x, y));
                }
                across[std::size_t(y) * w + x] = s;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double s = 0;
                for (int i = -6; i <= 6; ++i) {
                    const int yi = std::clamp(y + i, 0, h - 1);
                    // The second pass reads the first pass's values only at fully selected pixels
                    // or at the centre, so garbage left in the other pixels of that buffer cannot
                    // reach a fully selected result.
                    s += g[i + 6] * (mask[std::size_t(yi) * w + x] == 255 ? across[std::size_t(yi) * w + x]
                                                                          : across[std::size_t(y) * w + x]);
                }
                out[3 * (std::size_t(y) * w + x) + k] = s;
            }
    }
    return out;
}

// Unmasked pixels and the soft edge's partly selected ones carry anything; the fully selected
// pixels' normals do not depend on it.
TEST(SurfaceReliefTest, UnmaskedNeighboursNeverPullMaskedNormals)
{
    const ReliefScene scene = Nurvo::Test::blobScene(120, 110, 13, 6);
    const int w = scene.width, h = scene.height;
    std::vector<float> inside(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Smoothly varying values, not unit vectors. That is enough here, since the model
            // averages each component on its own and does not normalise.
            float* n = &inside[3 * (std::size_t(y) * w + x)];
            n[0] = std::sin(0.11f * x);
            n[1] = std::cos(0.07f * y);
            n[2] = 0.5f + 0.4f * std::sin(0.05f * float(x + y));
        }

    struct Case
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. The generator is passed
        // in because they cannot hold one.
        float (*garbage)(std::mt19937&);
    };
    const Case cases[] = {
        {"huge", [](std::mt19937& rng) { return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng); }},
        {"zero", [](std::mt19937&) { return 0.0f; }},
        {"not a number", [](std::mt19937&) { return std::numeric_limits<float>::quiet_NaN(); }},
    };
    // Fully selected normals from the first kind of garbage. The later kinds must reproduce them
    // to the bit, a stricter demand than the tolerance against the model.
    std::vector<float> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceRelief relief(w, h, scene.luminance.data(), scene.mask.data());
        std::vector<float> normals = inside;
        std::mt19937 rng(1);
        for (std::size_t i = 0; i < scene.mask.size(); ++i)
            if (scene.mask[i] != 255)
                for (int k = 0; k < 3; ++k)
                    normals[3 * i + k] = c.garbage(rng);
        // Written straight into the relief in place of the gradient and tilt stages, so that the
        // smoothing runs alone on known input.
        relief.normals() = normals;
        ASSERT_TRUE(relief.smoothNormals(nullptr));

        const std::vector<double> model = modelSmoothing(normals, scene.mask, w, h);
        std::vector<float> masked;
        for (std::size_t i = 0; i < scene.mask.size(); ++i) {
            if (scene.mask[i] != 255)
                continue;
            for (int k = 0; k < 3; ++k) {
                const float v = relief.normals()[3 * i + k];
                // A NaN that leaked in fails here too, since no comparison with NaN holds.
                ASSERT_NEAR(v, model[3 * i + k], 1e-5) << i;
                masked.push_back(v);
            }
        }
        if (first.empty())
            first = masked;
        else
            EXPECT_EQ(0, std::memcmp(first.data(), masked.data(), masked.size() * sizeof(float)));
    }
}

// A Lambertian sphere (luminance 255 cos(theta)) antialiased into a flat background: the
// partly selected rim pixels mix in the background, which the relief must not read, whether
// it is darker or brighter than the rim.
Nurvo::Test::ReliefScene softSphereScene(int size, double r, float background)
{
    ReliefScene s(size, size);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            // Coverage falls from 1 to 0 over one pixel centred on the radius. With r = 80, d =
            // 79.5 gives 1, d = 80 gives 0.5 and mask 128, and d = 80.5 gives 0.
            const double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            // Capped at 1 because rim pixels reach slightly past the radius, where the square root
            // below would get a negative argument.
            const double q = std::min(1.0, d / r);
            const double nz = std::sqrt(1.0 - q * q);
            s.mask[s.at(x, y)] = static_cast<unsigned char>(std::lround(255.0 * cover));
            s.trueNz[s.at(x, y)] = cover > 0 ? float(nz) : 0.0f;
            // Mixes by coverage as an antialiased edge does: at d = 80 the sphere adds nothing, so
            // a background of 92 leaves 46.
            s.luminance[s.at(x, y)] = float(cover * 255.0 * nz + (1.0 - cover) * background);
        }
    return s;
}

TEST(SurfaceReliefTest, BackgroundBeyondASoftEdgeNeverShapesTheRelief)
{
    const int size = 181;
    const double radius = 80.0, centre = (size - 1) / 2.0;
    struct Case
    {
        float background;
    };
    // At 74 of 80 pixels from the centre the sphere's luminance is about 255 * 0.38 = 97, falling
    // to 0 at the edge. The backgrounds thus lie at the bottom of that range, inside it and far
    // above it.
    const Case cases[] = {{0.0f}, {92.0f}, {255.0f}};
    std::vector<float> firstNormals, firstCoordinates;
    for (const Case& c : cases) {
        SCOPED_TRACE("background " + std::to_string(c.background));
        const ReliefScene scene = softSphereScene(size, radius, c.background);
        SurfaceRelief relief(size, size, scene.luminance.data(), scene.mask.data());
        relief.setLight(0.0f, 0.0f, 1.0f);
        relief.setWarping(1.0f);
        ASSERT_TRUE(relief.run(nullptr));

        // Up to the selection's edge the normals turn away from the viewer as the sphere does;
        // a background read through the rim cancels them into normals facing the viewer.
        std::vector<double> rimErrors;
        std::vector<float> normals, coordinates;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::size_t i = scene.at(x, y);
                // Partly selected pixels are left out of the comparison, as their own luminance
                // changes with the background.
                if (scene.mask[i] != 255)
                    continue;
                if (std::hypot(x - centre, y - centre) > radius - 6.0)
                    rimErrors.push_back(std::fabs(double(relief.normals()[3 * i + 2]) - scene.trueNz[i]));
                normals.insert(normals.end(), &relief.normals()[3 * i], &relief.normals()[3 * i] + 3);
                coordinates.insert(coordinates.end(), &relief.coordinates()[2 * i], &relief.coordinates()[2 * i] + 2);
            }
        // Looser than the 0.05 of the hard-edged sphere, because this median is taken only over
        // the outer ring that the other test skips.
        EXPECT_LT(median(rimErrors), 0.15);
        if (firstNormals.empty()) {
            firstNormals = normals;
            firstCoordinates = coordinates;
            continue;
        }
        // Exact equality, with no tolerance: the background must not enter the arithmetic for
        // these pixels at all.
        EXPECT_EQ(normals, firstNormals);
        EXPECT_EQ(coordinates, firstCoordinates);
    }
}

TEST(SurfaceReliefTest, CancelStopsTheRun)
{
    const ReliefScene scene = Nurvo::Test::sphereScene(100, 90, 40);
    SurfaceRelief relief(scene.width, scene.height, scene.luminance.data(), scene.mask.data());
    ProgressData progress;
    // Cancelled before the run starts, so run has to notice the flag before it reports its first
    // step.
    progress.cancel();
    EXPECT_FALSE(relief.run(&progress));
    EXPECT_EQ(progress.done(), 0);
}


// The smoothing as it is defined, pixel by pixel: 13 Gaussian taps across, then 13 down, each
// clamped to the box, a tap off the relief standing in with the centre's own value.
std::vector<float> literalSmoothing(const std::vector<float>& normals, const std::vector<unsigned char>& relief, int w,
                                    int h)
{
    // Single precision throughout, summed from tap -6 to 6. Float addition depends on its order,
    // so changing either the type or the order here would break the bit-for-bit comparison.
    float g[13];
    float total = 0.0f;
    for (int i = -6; i <= 6; ++i)
        total += g[i + 6] = std::exp(-0.05f * float(i * i));
    for (float& v : g)
        v /= total;
    auto at = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    std::vector<float> out(normals.size());
    std::vector<float> across(std::size_t(w) * std::size_t(h));
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0.0f;
                for (int i = -6; i <= 6; ++i) {
                    const int xi = std::clamp(x + i, 0, w - 1);
                    // Any nonzero mask value counts as on the relief here, whereas modelSmoothing
                    // asks for 255. The two agree on the masks of 0 and 255 this function is
                    // given.
                    sum += g[i + 6] * normals[3 * at(relief[at(xi, y)] ? xi : x, y) + std::size_t(k)];
                }
                across[at(x, y)] = sum;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0.0f;
                for (int i = -6; i <= 6; ++i) {
                    const int yi = std::clamp(y + i, 0, h - 1);
                    sum += g[i + 6] * across[at(x, relief[at(x, yi)] ? yi : y)];
                }
                out[3 * at(x, y) + std::size_t(k)] = sum;
            }
    }
    return out;
}

TEST(SurfaceReliefTest, SmoothingEqualsThePixelByPixelDefinitionToTheBit)
{
    // Widths below, at and just past the 13 taps, and a wider box, over random relief masks.
    const int widths[] = {1, 5, 12, 13, 14, 64};
    std::mt19937 rng(11);
    for (const int w : widths) {
        SCOPED_TRACE("width " + std::to_string(w));
        const int h = 23;
        ReliefScene scene(w, h);
        for (std::size_t i = 0; i < scene.mask.size(); ++i) {
            scene.luminance[i] = float(rng() % 256);
            scene.mask[i] = rng() % 3 == 0 ? 0 : 255;
        }
        SurfaceRelief relief(w, h, scene.luminance.data(), scene.mask.data());
        // Gradient and tilt fill the normals with realistic input. The expected result must be
        // computed from them before smoothNormals runs, because it overwrites the same array.
        relief.computeGradient();
        relief.tiltTowardLight();
        const std::vector<float> expected = literalSmoothing(relief.normals(), scene.mask, w, h);
        ASSERT_TRUE(relief.smoothNormals(nullptr));
        // Checked first, since the memcmp below reads as many bytes as the expected array holds.
        ASSERT_EQ(expected.size(), relief.normals().size());
        EXPECT_EQ(0, std::memcmp(expected.data(), relief.normals().data(), expected.size() * sizeof(float)));
    }
}

} // namespace

namespace {

// The whole run against its stages called one by one, on random luminance over a mask with
// soft and hard parts, both warpings and a light off the axis, on one and three threads.
TEST(SurfaceReliefTest, RunGivesTheBytesOfItsStages)
{
    struct Case
    {
        int w, h;
        float warping;
        float light[3];
        int threads;
    };
    const Case cases[] = {
        {1, 7, 1.0f, {0.0f, 0.0f, 1.0f}, 1},
        {37, 29, 1.0f, {0.0f, 0.0f, 1.0f}, 3},
        {64, 41, 0.6f, {0.36f, -0.48f, 0.8f}, 1},
        {90, 80, 1.7f, {-0.6f, 0.0f, 0.8f}, 3},
    };
    // One generator runs through all the cases, so adding or reordering a case changes the scenes
    // of those after it.
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " warping " + std::to_string(c.warping));
        ReliefScene scene(c.w, c.h);
        for (std::size_t i = 0; i < scene.mask.size(); ++i) {
            // The quarter keeps the luminance off whole numbers and is exact in a float.
            scene.luminance[i] = float(rng() % 256) + 0.25f;
            const unsigned m = rng() % 4;
            // About a quarter of the pixels are unselected, a quarter half selected and the rest
            // fully selected, scattered without any connected shape.
            scene.mask[i] = m == 0 ? 0 : m == 1 ? 128 : 255;
        }
        // Gives both objects the same settings before any stage runs, so a difference can only
        // come from how the stages are driven.
        auto made = [&](SurfaceRelief& relief) {
            relief.setLight(c.light[0], c.light[1], c.light[2]);
            relief.setWarping(c.warping);
            relief.setThreads(c.threads);
        };
        SurfaceRelief whole(c.w, c.h, scene.luminance.data(), scene.mask.data());
        made(whole);
        ASSERT_TRUE(whole.run(nullptr));
        SurfaceRelief staged(c.w, c.h, scene.luminance.data(), scene.mask.data());
        made(staged);
        staged.computeGradient();
        staged.tiltTowardLight();
        ASSERT_TRUE(staged.smoothNormals(nullptr));
        staged.computeStretch();
        ASSERT_TRUE(staged.integrateCoordinates(nullptr));

        // Compares bytes rather than values: 0 and -0 count as different, and a NaN matches an
        // identical NaN. The size test comes first and keeps memcmp within both arrays.
        auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
        };
        EXPECT_TRUE(same(whole.normals(), staged.normals()));
        EXPECT_TRUE(same(whole.stretchA(), staged.stretchA()));
        EXPECT_TRUE(same(whole.stretchB(), staged.stretchB()));
        EXPECT_TRUE(same(whole.stretchC(), staged.stretchC()));
        EXPECT_TRUE(same(whole.coordinates(), staged.coordinates()));
        EXPECT_EQ(whole.largestNz(), staged.largestNz());
    }
}

} // namespace
