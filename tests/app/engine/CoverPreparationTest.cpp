/*
 * Checks how a cover is sized, planned and filled, and how edge energy is stored beside the
 * colours. The sizing and planning tests compare plain numbers from tables of cases and touch no
 * pixels. The pixel test feeds a plan from planCover into prepareCover and compares the result
 * with the source texture. The energy test writes into four-byte pixels in place and checks the
 * engine's result against both hand-worked values and the fixtures' own version.
 */
#include "app/engine/CoverPreparation.h"

#include "datastorage/pixel/ProgressData.h"

#include "app/engine/TextureFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {

using Detail::SizeT;

// Each side grows by a fifth before the turn, and the result is the upright box around the turned
// rectangle, rounded at the end. So 100 x 80 becomes 120 x 96, a quarter turn either way swaps the
// sides, and 1 x 1 gives 1.2, which rounds back to 1.
TEST(CoverPreparationTest, CoverBoxIsTheRotatedEnlargedSelection)
{
    struct Case
    {
        int W, H, angle;
        SizeT<int> expected;
    };
    const Case cases[] = {
        {100, 80, 0, {120, 96}},
        {100, 80, 90, {96, 120}},
        {100, 80, -90, {96, 120}},
        {100, 80, 180, {120, 96}},
        // 45 degrees: both sides (120 + 96) / sqrt(2) = 152.7
        {100, 80, 45, {153, 153}},
        {1, 1, 0, {1, 1}},
        {3, 2, 0, {4, 2}}, // 3.6 and 2.4 to the nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " at " + std::to_string(c.angle));
        EXPECT_EQ(coverBoxSize(c.W, c.H, c.angle), c.expected);
    }
}

TEST(CoverPreparationTest, PathChoice)
{
    using S = SizeT<int>;
    struct Case
    {
        const char* what;
        S texture;
        float scale;
        S cover;
        CoverPath path;
        // Compared on the Scaled path only; the false in the NativeScale rows is not checked.
        bool synthesize;
        // Texture size times scale, with no side below 1: 1200 x 4 at 0.1 gives 120 x 0.4, kept as
        // 120 x 1.
        S scaled;
        // Each size times its pass's factor gives the texture's own size again, and the factors
        // multiply to the scale. For 700 x 500 at 0.2 they are 0.5, 0.5 and 0.8: 1400 x 0.5 = 700
        // twice, then 875 x 0.8 = 700.
        std::vector<S> shrinkPasses;
        // At a scale above 1 this is smaller than the cover: 300 x 240 at 2 needs 150 x 120. The
        // {0, 0} entries belong to rows that synthesise nothing and are not compared.
        S synthesized;
    };
    const Case cases[] = {
        {"scale 1 takes the scaled path and synthesises a small texture", {64, 48}, 1.0f, {120, 96},
         CoverPath::Scaled, true, {64, 48}, {}, {120, 96}},
        {"a texture as large as the cover is copied", {120, 96}, 1.0f, {120, 96}, CoverPath::Scaled, false,
         {120, 96}, {}, {0, 0}},
        {"a larger one gives its centre", {300, 200}, 1.0f, {120, 96}, CoverPath::Scaled, false, {300, 200}, {},
         {0, 0}},
        {"a texture covering the box after scaling is rescaled only", {400, 300}, 0.5f, {150, 120},
         CoverPath::Scaled, false, {200, 150}, {}, {0, 0}},
        {"400 x 300 at 0.5 under a larger cover: one 800 x 600 synthesis shrinks it", {400, 300}, 0.5f,
         {240, 180}, CoverPath::NativeScale, false, {200, 150}, {{800, 600}}, {240, 180}},
        {"a side above 999 that must shrink takes the scaled path", {1000, 1000}, 0.5f, {700, 700},
         CoverPath::Scaled, true, {500, 500}, {}, {700, 700}},
        {"above a million pixels the pattern shrinks by halving passes", {600, 600}, 0.3f, {1200, 1200},
         CoverPath::NativeScale, false, {180, 180}, {{1200, 1200}, {1000, 1000}}, {1200, 1200}},
        {"halving twice then the rest", {700, 500}, 0.2f, {900, 900}, CoverPath::NativeScale, false, {140, 100},
         {{1400, 1000}, {1400, 1000}, {875, 625}}, {900, 900}},
        {"scale above 1 synthesises f / scale x e / scale and enlarges", {100, 80}, 2.0f, {300, 240},
         CoverPath::NativeScale, false, {200, 160}, {}, {150, 120}},
        {"1200 x 4 at 0.1 keeps the scaled side at 1", {1200, 4}, 0.1f, {120, 96}, CoverPath::Scaled, true,
         {120, 1}, {}, {120, 96}},
        {"a 1 x 1 swatch", {1, 1}, 1.0f, {12, 12}, CoverPath::Scaled, true, {1, 1}, {}, {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CoverPlan plan = planCover(c.texture, c.scale, c.cover);
        EXPECT_EQ(int(plan.path), int(c.path));
        EXPECT_EQ(plan.scaled, c.scaled);
        if (c.path == CoverPath::Scaled) {
            EXPECT_EQ(plan.synthesize, c.synthesize);
        }
        EXPECT_EQ(plan.shrinkPasses, c.shrinkPasses);
        if (c.synthesize || c.path == CoverPath::NativeScale) {
            EXPECT_EQ(plan.synthesized, c.synthesized);
        }
        // These two hold for every row, including plain copies and the 1 x 1 swatch.
        EXPECT_GT(plan.steps, 0);
        EXPECT_GE(plan.layout.step, 1);
    }
}

// The copy and window paths lay the texture's own pixels; the synthesis starts with the
// texture's top-left block.
TEST(CoverPreparationTest, CopiedAndWindowedCoversHoldTheTexturesCentre)
{
    struct Case
    {
        SizeT<int> texture;
        SizeT<int> cover;
        // Offset of the window in the texture, half the surplus rounded down: (301 - 120) / 2 = 90
        // and (200 - 96) / 2 = 52.
        int left, top;
    };
    const Case cases[] = {{{120, 96}, {120, 96}, 0, 0}, {{301, 200}, {120, 96}, 90, 52}};
    for (const Case& c : cases) {
        Texture t = makeNoiseTexture(c.texture.width, c.texture.height, 7);
        // A separate copy goes to prepareCover, so t keeps the original pixels for the comparison
        // below.
        std::vector<unsigned char> bytes = t.bytes;
        std::vector<unsigned char> cover;
        DataStorage::ProgressData progress;
        const CoverPlan plan = planCover(c.texture, 1.0f, c.cover);
        ASSERT_FALSE(plan.synthesize);
        ASSERT_TRUE(prepareCover(plan, bytes, cover, &progress, 1));
        ASSERT_EQ(cover.size(), std::size_t(c.cover.width) * c.cover.height * 4);
        // Both end rows and end columns are sampled, so a window shifted by one pixel shows up.
        for (int y : {0, c.cover.height - 1})
            for (int x : {0, c.cover.width / 2, c.cover.width - 1}) {
                const unsigned char* got = cover.data() + (std::size_t(y) * c.cover.width + x) * 4;
                const unsigned char* want = t.at(c.left + x, c.top + y);
                // Only the three colour bytes are compared, not the fourth.
                EXPECT_EQ(std::vector<unsigned char>(got, got + 3), std::vector<unsigned char>(want, want + 3))
                    << x << "," << y;
            }
        // Only the preparation's own steps: no synthesis ran.
        EXPECT_EQ(progress.done(), 2);
    }
}

// Energy is twice the sum of the differences to one horizontal and one vertical neighbour, kept in
// a single byte, so a total of 256 reads as 0.
TEST(CoverPreparationTest, EdgeEnergyWrapsAtTwoHundredFiftySix)
{
    struct Case
    {
        const char* what;
        int width, height;
        std::vector<unsigned char> bgr; // per pixel
        std::vector<unsigned char> expected;
    };
    const Case cases[] = {
        {"horizontal differences only", 2, 2, {0, 0, 0, 64, 0, 0, 0, 0, 0, 64, 0, 0}, {128, 128, 128, 128}},
        // The last pixel's left and upper differences sum to 128: 2 * 64 + 2 * 64 wraps to 0.
        {"right and down neighbours stand in at the first column and row; 128 stores 0", 2, 2,
         {10, 0, 0, 10, 0, 0, 10, 0, 0, 74, 0, 0}, {0, 128, 128, 0}},
        {"a single pixel has no energy", 1, 1, {200, 100, 50}, {0}},
        {"a 1 x 3 column", 1, 3, {0, 0, 0, 100, 0, 0, 0, 0, 0}, {200, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes;
        for (std::size_t i = 0; i < c.bgr.size(); i += 3) {
            bytes.insert(bytes.end(), c.bgr.begin() + long(i), c.bgr.begin() + long(i) + 3);
            // The fourth byte starts at a value that no case expects, so a pixel left unwritten
            // fails the comparison.
            bytes.push_back(99);
        }
        // The qualifier picks the engine's function; the unqualified call further down takes the
        // test's Texture.
        Nurvo::writeEdgeEnergy(bytes.data(), c.width, c.height);
        std::vector<unsigned char> energy;
        for (std::size_t i = 3; i < bytes.size(); i += 4)
            energy.push_back(bytes[i]);
        EXPECT_EQ(energy, c.expected);
        // The tests' reference agrees.
        Texture t{c.width, c.height, bytes};
        writeEdgeEnergy(t);
        // Compares whole pixels, so the colour bytes must agree as well as the energy.
        EXPECT_EQ(t.bytes, bytes);
    }
    // The wrap itself: a pixel whose left and upper differences sum to 64 each.
    std::vector<unsigned char> wrap = {0, 0, 0, 0, 32, 32, 0, 0, 32, 32, 0, 0, 64, 64, 0, 0};
    Nurvo::writeEdgeEnergy(wrap.data(), 2, 2);
    // Byte 15 is the fourth byte of the lower right pixel. Two of its channels differ by 32 from
    // each neighbour, which makes 64 per direction and 128 once doubled.
    EXPECT_EQ(wrap[15], 0) << "128 + 128 stored as its low eight bits";
}

} // namespace
} // namespace Nurvo::Test
