// The quick selection brush's colour test and flood fill against a dense model.

#include "DenseRaster.h"

#include "app/tools/cByColorPotting.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>

namespace Nurvo::ToolsTest {
namespace {

using DataStorage::PixelPlane;

struct Lab
{
    Dense L, a, b;
};

PixelPlane planeFrom(const Lab& lab)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceLab, false), DataStorage::TypeU8,
                     SizeT<int>(lab.L.width, lab.L.height), PixelPlane::ProfilePtr());
    const Dense* parts[3] = {&lab.L, &lab.a, &lab.b};
    const DataStorage::Channel ids[3] = {DataStorage::L, DataStorage::A, DataStorage::B};
    for (int k = 0; k < 3; ++k)
        DataStorage::setData(*plane.channelReadWrite(ids[k]), RectT<int>(0, 0, lab.L.width, lab.L.height),
                             parts[k]->pixels.data(), unsigned(lab.L.width));
    return plane;
}

// The colour test written out from its definition: squared differences, L divided by 13.
int distance(const Lab& lab, int x0, int y0, int x1, int y1)
{
    auto sq = [](int d) { return d * d; };
    return sq(lab.L.at(x0, y0) - lab.L.at(x1, y1)) / 13 + sq(lab.a.at(x0, y0) - lab.a.at(x1, y1)) +
           sq(lab.b.at(x0, y0) - lab.b.at(x1, y1));
}

// Marks after a fill from `seed`: free pixels 4-connected to the seed through accepted pixels
// become 255; everything else keeps its mark (rejected ones are back to 0).
void modelFill(Dense& marks, const Lab& lab, PointT<int> seed, int threshold)
{
    if (marks.at(seed.x, seed.y) != 0 || distance(lab, seed.x, seed.y, seed.x, seed.y) >= threshold)
        return;
    std::deque<PointT<int>> queue{seed};
    marks.at(seed.x, seed.y) = 255;
    while (!queue.empty()) {
        const PointT<int> p = queue.front();
        queue.pop_front();
        const PointT<int> next[4] = {{p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}};
        for (const PointT<int>& n : next)
            if (marks.contains(n.x, n.y) && marks.at(n.x, n.y) == 0 &&
                distance(lab, seed.x, seed.y, n.x, n.y) < threshold) {
                marks.at(n.x, n.y) = 255;
                queue.push_back(n);
            }
    }
}

Lab uniformLab(int w, int h, int L, int a, int b)
{
    return Lab{Dense(w, h, std::uint8_t(L)), Dense(w, h, std::uint8_t(a)), Dense(w, h, std::uint8_t(b))};
}

TEST(cByColorPottingTest, ColourTestAtToleranceOne)
{
    // Threshold 4 = Tolerance 1: L counts 13 times less than a and b; accepted below 4.
    struct Case
    {
        int dL, da, db;
        bool joins;
    };
    const Case cases[] = {
        {7, 0, 0, true},   // 49 / 13 = 3
        {8, 0, 0, false},  // 64 / 13 = 4
        {-7, 0, 0, true},  {-8, 0, 0, false}, {0, 1, 0, true}, {0, 2, 0, false}, {0, 0, -1, true},
        {0, 1, 1, true},   // 1 + 1
        {7, 1, 0, false},  // 3 + 1
        {0, 1, -1, true},  {3, 1, 1, true}, // 9 / 13 = 0, so 0 + 1 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dL " << c.dL << " da " << c.da << " db " << c.db);
        Lab lab = uniformLab(64, 64, 100, 128, 128);
        lab.L.at(20, 20) = std::uint8_t(100 + c.dL);
        lab.a.at(20, 20) = std::uint8_t(128 + c.da);
        lab.b.at(20, 20) = std::uint8_t(128 + c.db);
        const PixelPlane plane = planeFrom(lab);
        DataChannel marks(SizeT<int>(64, 64), DataStorage::TypeU8);
        {
            cByColorPotting<unsigned char> grower(&marks, plane, 4);
            grower.processSeed(PointT<int>(5, 5), 0);
        }
        const Dense got = read(marks);
        EXPECT_EQ(got.at(20, 20), c.joins ? 255 : 0);
        EXPECT_EQ(got.at(19, 20), 255);
        EXPECT_EQ(got.at(63, 63), 255);
    }
}

TEST(cByColorPottingTest, ThresholdZeroTakesNothingNotEvenTheSeed)
{
    // Both the per-pixel road (a varied tile) and the whole-tile road (uniform source).
    for (bool uniform : {false, true}) {
        SCOPED_TRACE(uniform ? "uniform source" : "varied source");
        Lab lab = uniformLab(130, 70, 50, 120, 130);
        if (!uniform)
            lab.L.at(1, 1) = 51;
        const PixelPlane plane = planeFrom(lab);
        DataChannel marks(SizeT<int>(130, 70), DataStorage::TypeU8);
        cByColorPotting<unsigned char> grower(&marks, plane, 0);
        grower.processSeed(PointT<int>(10, 10), 0);
        EXPECT_EQ(firstDifference(read(marks), Dense(130, 70, 0)), "");
        EXPECT_EQ(grower.changedRect, RectT<int>(10, 10, 11, 11));
    }
}

TEST(cByColorPottingTest, WallsSeedsAndRejectedMarks)
{
    // Left half one colour, right half another far away; a wall of 255 on column 20.
    Lab lab = uniformLab(150, 80, 100, 100, 100);
    for (int y = 0; y < 80; ++y)
        for (int x = 75; x < 150; ++x)
            lab.a.at(x, y) = 200;
    const PixelPlane plane = planeFrom(lab);
    Dense start(150, 80);
    for (int y = 0; y < 80; ++y)
        start.at(20, y) = 255;
    DataChannel marks = channelFrom(start);
    cByColorPotting<unsigned char> grower(&marks, plane, 100);

    grower.processSeed(PointT<int>(30, 40), 0);
    Dense want = start;
    for (int y = 0; y < 80; ++y)
        for (int x = 21; x < 75; ++x)
            want.at(x, y) = 255;
    // The wall bounds the region, the right half is refused and its marks return to 0.
    EXPECT_EQ(firstDifference(read(marks), want), "");
    EXPECT_EQ(grower.changedRect, RectT<int>(21, 0, 75, 80));

    // A second seed compares with its own colour, so the refused half is tested again.
    grower.processSeed(PointT<int>(100, 10), 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 75; x < 150; ++x)
            want.at(x, y) = 255;
    EXPECT_EQ(firstDifference(read(marks), want), "");

    // A seed on a wall does nothing.
    grower.processSeed(PointT<int>(20, 5), 0);
    EXPECT_EQ(firstDifference(read(marks), want), "");
}

TEST(cByColorPottingTest, RandomMapsEqualPerPixelModel)
{
    std::mt19937 rng(4511);
    for (int round = 0; round < 12; ++round) {
        const int w = 70 + int(rng() % 150), h = 60 + int(rng() % 140);
        SCOPED_TRACE(testing::Message() << "round " << round << " size " << w << " x " << h);
        // Few colours so that uniform tiles and equal-coloured regions are common; a and b
        // follow L so that a tile uniform in L is uniform in all three channels.
        Lab lab{randomMap(w, h, rng, {100, 104, 110, 140}), Dense(w, h), Dense(w, h)};
        for (std::size_t i = 0; i < lab.L.pixels.size(); ++i) {
            lab.a.pixels[i] = lab.L.pixels[i] == 110 ? 130 : 128;
            lab.b.pixels[i] = lab.L.pixels[i] == 104 ? 129 : 128;
        }
        const PixelPlane plane = planeFrom(lab);
        Dense model = randomMap(w, h, rng, {0, 0, 0, 0, 0, 0, 0, 255});
        DataChannel marks = channelFrom(model);
        const int threshold = int(rng() % 3) * 8 + 4;
        cByColorPotting<unsigned char> grower(&marks, plane, threshold);
        for (int seed = 0; seed < 6; ++seed) {
            const PointT<int> p(int(rng() % unsigned(w)), int(rng() % unsigned(h)));
            SCOPED_TRACE(testing::Message() << "seed " << p.x << ", " << p.y << " threshold " << threshold);
            modelFill(model, lab, p, threshold);
            grower.processSeed(p, 0);
            ASSERT_EQ(firstDifference(read(marks), model), "");
        }
    }
}

} // namespace
} // namespace Nurvo::ToolsTest
