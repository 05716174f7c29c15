#include "app/engine/SeedIntegration.h"
#include "app/engine/SurfaceRelief.h"
#include "datastorage/pixel/ProgressData.h"

#include "app/engine/ReliefScenes.h"
#include "app/engine/SeedIntegrationReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using Nurvo::StretchField;
using Nurvo::SurfaceRelief;
using Nurvo::DataStorage::ProgressData;
using Nurvo::Test::ReliefScene;

namespace {

// The stretch a scene gives after the normal stages, held with the arrays it points into.
struct Field
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> mask;
    std::vector<float> normals, a, b, c;
    float largestNz = -1.0f;

    StretchField view() const
    {
        StretchField f;
        f.width = width;
        f.height = height;
        f.mask = mask.data();
        f.normals = normals.data();
        f.a = a.data();
        f.b = b.data();
        f.c = c.data();
        f.largestNz = largestNz;
        return f;
    }
};

Field fieldOf(const ReliefScene& scene, float warping)
{
    SurfaceRelief relief(scene.width, scene.height, scene.luminance.data(), scene.mask.data());
    relief.setWarping(warping);
    relief.computeGradient();
    relief.tiltTowardLight();
    relief.smoothNormals(nullptr);
    relief.computeStretch();
    return {scene.width,       scene.height,       scene.mask,         relief.normals(), relief.stretchA(),
            relief.stretchB(), relief.stretchC(), relief.largestNz()};
}

// Any normals and stretch, not only those a surface gives.
Field randomField(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Field f{w, h, std::vector<unsigned char>(std::size_t(w) * h), std::vector<float>(std::size_t(w) * h * 3),
            std::vector<float>(std::size_t(w) * h, 1.0f), std::vector<float>(std::size_t(w) * h, 0.0f),
            std::vector<float>(std::size_t(w) * h, 1.0f), -1.0f};
    for (std::size_t i = 0; i < f.mask.size(); ++i) {
        if (unit(rng) < 0.4f)
            continue;
        f.mask[i] = static_cast<unsigned char>(1 + unit(rng) * 254);
        f.normals[3 * i + 2] = 0.1f + 0.9f * unit(rng);
        f.a[i] = 0.3f + 3.0f * unit(rng);
        f.b[i] = 2.0f * unit(rng) - 1.0f;
        f.c[i] = 0.3f + 3.0f * unit(rng);
        f.largestNz = std::max(f.largestNz, f.normals[3 * i + 2]);
    }
    return f;
}

// A random stretch over the whole box and one seed in every 75 x 75 block, each at another
// offset in its block, so that seeds lie on every row of a short run of rows and there are
// more of them than the integration takes at once.
Field scatteredSeeds(int w, int h, unsigned seed)
{
    Field f = randomField(w, h, seed);
    std::fill(f.mask.begin(), f.mask.end(), 0);
    int block = 0;
    for (int bx = 0; bx <= w / 75; ++bx) {
        for (int by = 0; by <= h / 75; ++by, ++block) {
            const int bw = std::min(75, w - bx * 75);
            const int bh = std::min(75, h - by * 75);
            if (bw <= 0 || bh <= 0)
                continue;
            const std::size_t i =
                std::size_t(by * 75 + block % bh) * std::size_t(w) + std::size_t(bx * 75 + (29 * block) % bw);
            f.mask[i] = 255;
            f.normals[3 * i + 2] = 1.0f;
        }
    }
    f.largestNz = 1.0f;
    return f;
}

std::vector<float> literal(const Field& f)
{
    std::vector<float> uv(std::size_t(f.width) * f.height * 2);
    Nurvo::Test::literalSeedIntegration(f.width, f.height, f.mask.data(), f.normals.data(), f.a.data(), f.b.data(),
                                        f.c.data(), f.largestNz, uv.data());
    return uv;
}

std::vector<float> fast(const Field& f, int threads, ProgressData* progress = nullptr)
{
    std::vector<float> uv(std::size_t(f.width) * f.height * 2);
    EXPECT_TRUE(Nurvo::integrateSeeds(f.view(), threads, uv.data(), progress));
    return uv;
}

int blockCount(int w, int h)
{
    return (w / 75 + 1) * (h / 75 + 1);
}

TEST(SeedIntegrationTest, BitIdenticalToTheRingByRingIntegration)
{
    struct Case
    {
        const char* name;
        std::function<Field()> make;
    };
    const Case cases[] = {
        {"sphere", [] { return fieldOf(Nurvo::Test::sphereScene(210, 170, 80), 1.0f); }},
        {"sphere, warping 2.5", [] { return fieldOf(Nurvo::Test::sphereScene(160, 160, 70), 2.5f); }},
        {"cylinder", [] { return fieldOf(Nurvo::Test::cylinderScene(240, 90, 40), 1.0f); }},
        {"random blobs", [] { return fieldOf(Nurvo::Test::blobScene(190, 230, 5, 9), 1.3f); }},
        {"blocks fit exactly", [] { return fieldOf(Nurvo::Test::blobScene(150, 75, 8, 4), 1.0f); }},
        {"random stretch", [] { return randomField(170, 130, 3); }},
        {"one pixel", [] { return randomField(1, 1, 4); }},
        {"one row", [] { return randomField(300, 1, 6); }},
        {"one column", [] { return randomField(1, 200, 7); }},
        // Seeds only at the left end of a long strip: the far end lies beyond every weight.
        {"beyond the weights",
         [] {
             ReliefScene s = Nurvo::Test::sphereScene(1300, 30, 14);
             for (int y = 0; y < s.height; ++y)
                 for (int x = 60; x < s.width; ++x)
                     s.mask[s.at(x, y)] = 0;
             return fieldOf(s, 1.0f);
         }},
        {"a seed in every block", [] { return scatteredSeeds(380, 320, 8); }},
        // The same down a tall strip: the far rows lie beyond every weight.
        {"beyond the weights, downward",
         [] {
             ReliefScene s = Nurvo::Test::sphereScene(30, 1300, 14);
             for (int y = 60; y < s.height; ++y)
                 for (int x = 0; x < s.width; ++x)
                     s.mask[s.at(x, y)] = 0;
             return fieldOf(s, 1.0f);
         }},
        // Seeds a block apart down a strip taller than the weights reach: pairs of them enter
        // the far bands together, and the weights of the upper one end some rows before those
        // of the lower one, inside a band.
        {"seeds whose weights end apart", [] { return scatteredSeeds(40, 1400, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Field field = c.make();
        const std::vector<float> expected = literal(field);
        for (const int threads : {1, 2, 3}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            const std::vector<float> got = fast(field, threads);
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_EQ(0, std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)));
        }
    }
}

TEST(SeedIntegrationTest, PixelsBeyondEverySeedKeepTheirPosition)
{
    ReliefScene s = Nurvo::Test::sphereScene(1300, 30, 14);
    for (int y = 0; y < s.height; ++y)
        for (int x = 60; x < s.width; ++x)
            s.mask[s.at(x, y)] = 0;
    const Field field = fieldOf(s, 1.0f);
    const std::vector<float> uv = fast(field, 2);
    // The only seeds sit in the first block; e^(-0.0001 d^2) is 0 in single precision from
    // about 1,017 pixels on.
    for (int y = 0; y < s.height; ++y) {
        for (int x = 1100; x < s.width; ++x) {
            EXPECT_EQ(uv[2 * s.at(x, y)], float(x));
            EXPECT_EQ(uv[2 * s.at(x, y) + 1], float(y));
        }
    }
}

TEST(SeedIntegrationTest, ProgressStepsTenPerBlockAndCancelStops)
{
    const Field field = fieldOf(Nurvo::Test::blobScene(200, 160, 2, 6), 1.0f);
    ProgressData progress;
    fast(field, 2, &progress);
    EXPECT_EQ(progress.done(), 10 * blockCount(200, 160));

    ProgressData cancelled;
    cancelled.cancel();
    std::vector<float> uv(std::size_t(200) * 160 * 2);
    EXPECT_FALSE(Nurvo::integrateSeeds(field.view(), 2, uv.data(), &cancelled));
    EXPECT_EQ(cancelled.done(), 0);
}

} // namespace
