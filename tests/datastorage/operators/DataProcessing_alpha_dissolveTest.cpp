/*
 * Checks the operator that turns an alpha plane into a dither of zeros and full values, where an
 * element is on when its coverage, alpha times opacity, reaches a pseudo-random threshold.
 * referenceOn rebuilds that threshold from the element's place in its run, a row count, the tile
 * number and the seed; the position test works out these inputs for each piece and compares
 * element by element. The other tests run the operator and look at the share of elements on,
 * seeds, clamping, shared tiles and saturation.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "datastorage/channel/MonotoneCache.h"
#include "datastorage/operators/AlphaDissolveProcessing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace OpTest;

namespace {

// The dither in 64-bit arithmetic wrapped to 32 bits at each step: element x of a run
// (0-based), r rows from its row to the piece's bottom, the result tile and the seed.
std::int32_t wrap32(std::int64_t v)
{
    // The unsigned casts drop the bits above 32 without signed overflow, and the last cast reads
    // the rest as signed: 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

bool referenceOn(unsigned d, std::int64_t x, std::int64_t r, std::int64_t tile, std::int64_t seed)
{
    // The threshold can be 0 and the comparison at the end lets equality through, so without this
    // exit a zero coverage could still switch an element on.
    if (d == 0)
        return false;
    // For tile 0 the inner factor is 23 rather than 0, so the seed counts there too: seed 5 makes
    // k = 115.
    const std::int32_t k = wrap32(seed * wrap32(23 * tile + 23));
    const std::int64_t n = x + 1;
    // g stays within 1..67, so it never zeroes the products below; x = 0 with r = 1 gives 2.
    const std::int64_t g = (x + r) % 67 + 1;
    const std::int32_t f = wrap32(std::int64_t(wrap32(std::int64_t(wrap32(g * 214013 + k + 2531011)) * n)) * 16807);
    const std::int32_t gg = wrap32(std::int64_t(wrap32(std::int64_t(wrap32(n * 69069 + k + 5)) * g)) * 16807);
    const std::int32_t sum = wrap32(std::int64_t(f) + gg);
    // Where the remainders cancel, the sum alone (their zero product would switch every
    // element on).
    const int factor = f % 31 + gg % 13;
    // The mask takes the low 16 bits of a possibly negative number, so t lies in 0..65535 (-1
    // gives 65535) and a coverage of 65535 is on whatever the position.
    const std::int64_t t = std::int64_t(factor != 0 ? wrap32(std::int64_t(sum) * factor) : sum) & 0xFFFF;
    return std::int64_t(d) >= t;
}

std::vector<double> dissolve(ChannelType r, ChannelType ta, const DataChannel& a, float opacity, int seed,
                             RectT<int> region = {}, PointT<int> offset = {0, 0})
{
    DataChannel result(SizeT<int>(a.width() + offset.x, a.height() + offset.y), r);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_alpha_dissolve(r, ta, seed);
    op->setOpacity(opacity);
    DataProcessingResult rec = wholeResult(result);
    if (!region.isEmpty())
        rec.region = region;
    DataProcessing(*op, rec, argumentOf(a, offset), nullptr);
    return readSamples(result);
}

TEST(DataProcessing_alpha_dissolveTest, EveryTypePairGivesOnlyZeroOrFullScale)
{
    forEachCombination(1, [](ChannelType r, ChannelType ta, ChannelType) {
        SCOPED_TRACE(typesName({r, ta}));
        std::mt19937 rng(8);
        const DataChannel a = makeChannel(150, 130, ta, randomSamples(150, 130, ta, rng));
        for (float opacity : {1.0f, 0.5f}) {
            const std::vector<double> out = dissolve(r, ta, a, opacity, 0);
            int on = 0;
            for (double v : out) {
                ASSERT_TRUE(v == 0.0 || v == maxOf(r)) << v;
                on += v != 0.0;
            }
            // Both bounds are strict, so a plane that is all zero or all full fails, though each
            // of its values would pass the check above.
            EXPECT_GT(on, 0);
            EXPECT_LT(on, int(out.size()));
        }
    });
}

TEST(DataProcessing_alpha_dissolveTest, DitherFollowsPositionInTheRunTileAndSeed)
{
    std::mt19937 rng(9);
    std::vector<double> raw(128 * 96);
    for (double& v : raw)
        v = std::uniform_int_distribution<int>(1, 254)(rng);
    const DataChannel a = makeChannel(128, 96, TypeU8, raw);
    const float opacity = 0.7f;
    const unsigned o = 178; // 0.7 * 255 = 178.49..., to nearest
    // The product of two 8-bit values goes back to 8 bits, rounded to nearest by the + 127, and
    // times 257 spreads it over 0..65535: a sample of 100 gives 17927 / 255 = 70, then 17990. Even
    // a sample of 1 gives 257, so the reference does not take its exit for zero coverage here.
    auto coverage = [&](int x, int y) { return ((o * unsigned(raw[std::size_t(y) * 128 + std::size_t(x)]) + 127) / 255) * 257; };

    struct Case
    {
        const char* name;
        int seed;
        PointT<int> offset;
        RectT<int> region;
    } cases[] = {
        {"whole tiles, one run each", 1, {0, 0}, {}},
        {"seed 5", 5, {0, 0}, {}},
        {"narrow pieces: x is the column, r counts to the bottom", 1, {0, 0}, {0, 0, 17, 96}},
        {"tiles computed in two runs of 2048", 3, {0, 32}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> out = dissolve(TypeU8, TypeU8, a, opacity, c.seed, c.region, c.offset);
        const int w = 128 + c.offset.x;
        const int tilesAcross = (w + 63) / 64;
        for (int y = 0; y < 96 + c.offset.y; ++y)
            for (int x = 0; x < w; ++x) {
                const int ax = x - c.offset.x;
                const int ay = y - c.offset.y;
                const bool asked = c.region.isEmpty() ? true : c.region.contains(x, y);
                // Elements outside the region or the operand are skipped. This has to come before
                // the divisions below, which round toward zero and would put ay = -1 in operand
                // tile row 0.
                if (!asked || ax < 0 || ay < 0 || ax >= 128 || ay >= 96)
                    continue;
                // The piece this element belongs to: operand tile rows cut the result tile.
                const int tile = (y / 64) * tilesAcross + x / 64;
                // With the offset of 32 rows, y = 40 has ay = 8: the piece runs from max(0, 32) =
                // 32 to min(64, 96, 128) = 64. That is 32 rows of 64, a run of 2048.
                const int pieceTop = std::max(y / 64 * 64, (ay / 64) * 64 + c.offset.y);
                const int pieceBottom = std::min({y / 64 * 64 + 64, (ay / 64) * 64 + 64 + c.offset.y, 96 + c.offset.y});
                std::int64_t px;
                std::int64_t pr;
                if (c.region.isEmpty()) {
                    // A piece as wide as its tile keeps counting across rows: y = 40 and x = 70
                    // with pieceTop 32 is element 8 * 64 + 6 = 518.
                    px = std::int64_t(y - pieceTop) * 64 + (x % 64); // one run
                    pr = 1;
                } else {
                    px = x;
                    // The bottom row has r = 1, not 0: y = 63 in a piece that ends at 64.
                    pr = pieceBottom - y;
                }
                const bool on = referenceOn(coverage(ax, ay), px, pr, tile, c.seed);
                ASSERT_EQ(out[std::size_t(y) * std::size_t(w) + std::size_t(x)], on ? 255.0 : 0.0) << x << "," << y;
            }
    }
}

TEST(DataProcessing_alpha_dissolveTest, OnFractionMatchesCoverageOverAMillionSamples)
{
    std::mt19937 rng(10);
    const int side = 1024;
    std::vector<double> raw(std::size_t(side) * std::size_t(side));
    for (double& v : raw)
        v = std::uniform_int_distribution<int>(1, 254)(rng);
    const DataChannel a = makeChannel(side, side, TypeU8, raw);
    const std::vector<double> out = dissolve(TypeU8, TypeU8, a, 1.0f, 0);
    double expected = 0.0;
    double variance = 0.0;
    double on = 0.0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // On where the threshold, spread over 0..65535, is at most the coverage a * 257.
        const double p = (raw[i] * 257.0 + 1.0) / 65536.0;
        expected += p;
        // Each element counts as an independent yes or no with chance p, so the variances add up.
        // p is spread almost evenly over 0..1, which makes the sum about 175000 and the deviation
        // about 418; five deviations allow some 2100 elements out of 1048576.
        variance += p * (1.0 - p);
        on += out[i] != 0.0;
    }
    EXPECT_LE(std::fabs(on - expected), 5.0 * std::sqrt(variance)) << "on " << on << ", expected " << expected;
}

TEST(DataProcessing_alpha_dissolveTest, SeedsZeroAndOneAgreeOthersDiffer)
{
    std::mt19937 rng(11);
    const DataChannel a = makeChannel(150, 130, TypeU16, randomSamples(150, 130, TypeU16, rng));
    const std::vector<double> seed0 = dissolve(TypeU8, TypeU16, a, 0.8f, 0);
    EXPECT_EQ(dissolve(TypeU8, TypeU16, a, 0.8f, 1), seed0);
    EXPECT_EQ(dissolve(TypeU8, TypeU16, a, 0.8f, 0), seed0);
    EXPECT_NE(dissolve(TypeU8, TypeU16, a, 0.8f, 2), seed0);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_alpha_dissolve(TypeU8, TypeU16, 77);
    ASSERT_TRUE(op);
    EXPECT_EQ(dynamic_cast<AlphaDissolveProcessing&>(*op).seed, 77);
    // The factory stores 1 for seed 0, which is why those two seeds give the same plane. The cast
    // to a reference throws if the operator is of another class.
    EXPECT_EQ(dynamic_cast<AlphaDissolveProcessing&>(*GetDataProcessing_alpha_dissolve(TypeU8, TypeU8, 0)).seed, 1);
}

TEST(DataProcessing_alpha_dissolveTest, OpacityOutsideTheRangeIsClamped)
{
    std::mt19937 rng(12);
    const DataChannel a = makeChannel(150, 130, TypeF32, randomSamples(150, 130, TypeF32, rng));
    EXPECT_EQ(dissolve(TypeU16, TypeF32, a, 1.5f, 0), dissolve(TypeU16, TypeF32, a, 1.0f, 0));
    EXPECT_EQ(dissolve(TypeU16, TypeF32, a, -0.2f, 0), dissolve(TypeU16, TypeF32, a, 0.0f, 0));
}

TEST(DataProcessing_alpha_dissolveTest, ShortcutsGiveSharedTiles)
{
    // Opacity 0: every tile is the shared zero tile, varied operand or not.
    std::mt19937 rng(13);
    const DataChannel varied = makeChannel(128, 128, TypeU8, randomSamples(128, 128, TypeU8, rng));
    DataChannel result(SizeT<int>(128, 128), TypeF32);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_alpha_dissolve(TypeF32, TypeU8, 0);
    op->setOpacity(0.0f);
    runOver(*op, result, varied, nullptr);
    Nurvo::SmartPtr<TileDescriptor> zero;
    MonotoneCache::getMonotone(zero, 4, nullptr);
    for (int t = 0; t < result.tileCount(); ++t)
        EXPECT_EQ(result.pointer_by_number(t).get(), zero.get()) << t;

    // Opacity 1: a full operand tile is copied as full, a zero one as zero.
    struct Case
    {
        double value;
        double out;
    } cases[] = {{65535, 255}, {0, 0}};
    for (const Case& c : cases) {
        const DataChannel a = valueChannel(TypeU16, c.value, true);
        DataChannel r8(SizeT<int>(64, 64), TypeU8);
        SmartPtr<BaseDataProcessing> full = GetDataProcessing_alpha_dissolve(TypeU8, TypeU16, 0);
        full->setOpacity(1.0f);
        runOver(*full, r8, a, nullptr);
        const unsigned char expected = static_cast<unsigned char>(c.out);
        Nurvo::SmartPtr<TileDescriptor> cached;
        MonotoneCache::getMonotone(cached, 1, &expected);
        EXPECT_EQ(r8.pointer_by_number(0).get(), cached.get()) << c.value;
    }
}

TEST(DataProcessing_alpha_dissolveTest, FullOperandIsAlwaysOnAndOutOfRangeFloatsSaturate)
{
    struct Case
    {
        const char* name;
        ChannelType ta;
        double value;
        double out; // every element but the odd one at (63, 63)
    } cases[] = {
        {"8-bit 255 at opacity 1", TypeU8, 255, 255},
        // Saturated to full coverage (formerly the low 16 bits of 98302: about half on).
        {"float 1.5", TypeF32, 1.5, 255},
        {"float -0.5", TypeF32, -0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataChannel a = valueChannel(c.ta, c.value, false);
        const std::vector<double> out = dissolve(TypeU8, c.ta, a, 1.0f, 0);
        // The last element, at (63, 63), is the odd one that keeps the tile from being uniform, so
        // the values are computed and not taken by the shortcut for uniform tiles.
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            ASSERT_EQ(out[i], c.out) << i;
    }
}

TEST(DataProcessing_alpha_dissolveTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    expectRoadsAgree(kDissolve, {0.6f});
}

} // namespace
