// Nearest-neighbour transform of channels and planes.
#include "datastorage/affine/AffineTestSupport.h"

#include "datastorage/affine/AffineTransform.h"

#include <gtest/gtest.h>

using namespace AffineTest;

namespace {

// The matrix maps target positions to source positions, so doubling the size takes a scale of 0.5.
// Target column 3 is sampled at its centre, 3.5 * 0.5 = 1.75, which truncates to column 1, the
// same as 3 / 2 in the expectation. At 140 x 80 the target is larger than one 64-pixel tile in
// both directions, so tile seams are checked too.
TEST(NearestTransformTest, DoublingDuplicatesEveryPixel)
{
    const int w = 70, h = 40;
    const std::vector<unsigned short> src = noise<unsigned short>(w, h, 3);
    const DataChannel source = channelOf(w, h, src);
    DataChannel target(SizeT<int>(2 * w, 2 * h), TypeU16);
    ASSERT_TRUE(nearestTransform<unsigned short>(source, target, RectT<int>(target.size()), scaling(0.5, 0.5),
                                                 nullptr, 0));
    const std::vector<unsigned short> out = samplesOf<unsigned short>(target);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            ASSERT_EQ(out[std::size_t(y) * 2 * w + x], src[std::size_t(y / 2) * w + x / 2]) << x << "," << y;
}

// One target pixel and where its value must come from under m, which maps target to source. A
// negative col marks the fill, and row is then not read.
struct PositionCase
{
    const char* name;
    Matrix m;
    int x, y;         // target pixel
    int col, row;     // source pixel taken, or -1 for the fill
};

// A position truncates toward zero, so everything above -1 and below w is inside the source. 0.5 -
// 0.8 = -0.3 still takes column 0, where rounding down would give -1 and the fill. The two ends
// are outside: 0.5 - 1.5 = -1.0 and 19.5 + 0.5 = 20 = w.
TEST(NearestTransformTest, TruncationTowardZeroDecidesThePixel)
{
    const int w = 20, h = 10;
    std::vector<unsigned char> src(std::size_t(w) * h);
    // The 200 pixels get the values 1 to 200, which fit a byte and all differ, so a matching value
    // identifies the exact source pixel.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i + 1); // never the fill 0
    const DataChannel source = channelOf(w, h, src);
    // Target pixel (0, 5) is sampled at (0.5, 5.5) + the translation.
    const PositionCase cases[] = {
        {"m31 = -0.5 takes the same column", translation(-0.5, 0), 7, 5, 7, 5},
        {"m31 = +0.5 takes the next column", translation(0.5, 0), 7, 5, 8, 5},
        {"m31 = +0.5 leaves the last column to the fill", translation(0.5, 0), w - 1, 5, -1, -1},
        {"(-0.3, 5.0) takes column 0", translation(-0.8, -0.5), 0, 5, 0, 5},
        {"(w, 5.0) keeps the fill", translation(w - 0.5, -0.5), 0, 5, -1, -1},
        {"(-1.0, 5.0) keeps the fill", translation(-1.5, -0.5), 0, 5, -1, -1},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel target(SizeT<int>(w, h), TypeU8);
        ASSERT_TRUE(nearestTransform<unsigned char>(source, target, RectT<int>(0, 0, w, h), c.m, nullptr, 0));
        // The test on col comes first, so that -1 is not used to index src.
        const unsigned char expected = c.col < 0 ? 0 : src[std::size_t(c.row) * w + c.col];
        EXPECT_EQ(samplesOf<unsigned char>(target)[std::size_t(c.y) * w + c.x], expected);
    }
}

// Rotations and scales, including shrinks that sample through read cursors instead of copying
// the part's source, against the dense model.
TEST(NearestTransformTest, MatchesTheDenseModel)
{
    const int w = 300, h = 260;
    const std::vector<float> src = noise<float>(w, h, 11);
    const Dense dense = toDense(w, h, src);
    const DataChannel source = channelOf(w, h, src);
    // The scaling of 9.3 by 8.1 steps over many source pixels per target pixel: column 31 is
    // sampled at 31.5 * 9.3 + 3 = 295.95 and column 32 falls past the width of 300. Just 32 x 32
    // target pixels hit the source there and the others must show the fill.
    const Matrix matrices[] = {rotation(17, 80, 60), rotation(-40, 50, 50, 0.7), scaling(9.3, 8.1, 3, 1),
                               rotation(33, 150, 130, 12.0)};
    for (const Matrix& m : matrices) {
        DataChannel target(SizeT<int>(150, 140), TypeF32);
        ASSERT_TRUE(nearestTransform<float>(source, target, RectT<int>(target.size()), m, nullptr, -1.0f));
        const std::vector<float> out = samplesOf<float>(target);
        // Counts the pixels the model takes from the source. Without a lower limit on it, a matrix
        // that moves the target wholly off the source would pass by comparing fill with fill.
        int sampled = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 150; ++x) {
                const ModelValue v = nearestModel(dense, m, x, y);
                // The comparison is exact even for float, because nearest sampling copies a sample
                // and does no arithmetic on it.
                ASSERT_EQ(out[std::size_t(y) * 150 + x], v.written ? float(v.value) : -1.0f) << x << "," << y;
                sampled += v.written;
            }
        EXPECT_GT(sampled, 200);
    }
}

// A target without an alpha channel cannot store coverage, so the source is blended into the fill
// by its alpha. Where the source does not reach, the fill remains as it is.
TEST(NearestTransformTest, PlaneCompositesOverTheFillWithoutTargetAlpha)
{
    const int w = 8, h = 8;
    const std::vector<Channel> rgb = {Red, Green, Blue};
    // 8-bit: alpha 128 and sample 200 over 255 give floor((255 * 127 + 200 * 128) / 255) = 227.
    {
        const std::vector<unsigned char> c(w * h, 200), a(w * h, 128);
        const PixelPlane source = planeOf<unsigned char>(w, h, rgb, {c, c, c}, a);
        PixelPlane target(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(w, h), nullptr);
        const unsigned char fill[3] = {255, 255, 255};
        // A null fill must act like white, so both passes share their expectations. The cast gives
        // the two list elements one type, which the loop needs to deduce it. The target is reused:
        // blending over the first pass's 227 instead of a new fill would give (227 * 127 + 200 *
        // 128) / 255 = 213.
        for (const unsigned char* f : {fill, static_cast<const unsigned char*>(nullptr)}) {
            ASSERT_TRUE((nearestTransform<unsigned char, PixelPlane, PixelPlane>(source, target, {0, 0, w, h},
                                                                                   translation(0.5, 0), nullptr, f)));
            const std::vector<unsigned char> out = samplesOf<unsigned char>(target, Green);
            EXPECT_EQ(out[0], 227);
            // The last column's source lies outside: the fill colour.
            EXPECT_EQ(out[w - 1], 255);
        }
    }
    // Float: 0.8 at alpha 0.25 over 1.0 gives 0.95.
    {
        const std::vector<float> c(w * h, 0.8f), a(w * h, 0.25f);
        const PixelPlane source = planeOf<float>(w, h, {Gray}, {c}, a);
        PixelPlane target(ChannelSet{Gray}, TypeF32, SizeT<int>(w, h), nullptr);
        const float fill = 1.0f;
        ASSERT_TRUE((nearestTransform<float, PixelPlane, PixelPlane>(source, target, {0, 0, w, h}, Matrix(), nullptr,
                                                                       &fill)));
        // Sample 9 is pixel (1, 1) of the 8-wide plane.
        EXPECT_FLOAT_EQ(samplesOf<float>(target, Gray)[9], 0.8f * 0.25f + 1.0f * 0.75f);
    }
}

// With an alpha channel in the target, colour and alpha are carried over separately: the colour
// stays 200 beside alpha 128 and no fill is blended in.
TEST(NearestTransformTest, PlaneWithTargetAlphaCarriesTheSourceAlpha)
{
    const int w = 200, h = 200;
    std::vector<unsigned char> colour(w * h, 200), alpha(w * h, 128);
    // A transparent pixel leaves its target pixel unwritten; a tile part whose source is wholly
    // transparent keeps the pre-fill without being opened.
    alpha[std::size_t(3) * w + 5] = 0;
    // Columns 60 to 139 cover tile column 1, which is 64 to 127, with a margin. The source
    // rectangle of that tile reaches one pixel further, to 129 exclusive, and must be transparent
    // as well for the whole part to be skipped.
    for (int y = 0; y < h; ++y)
        for (int x = 60; x < 140; ++x)
            alpha[std::size_t(y) * w + x] = 0;
    // A single odd colour in an otherwise constant plane shows that pixels land in their own
    // place.
    colour[std::size_t(10) * w + 10] = 17;
    const PixelPlane source = planeOf<unsigned char>(w, h, {Gray}, {colour}, alpha);
    PixelPlane target = planeOf<unsigned char>(w, h, {Gray}, {noise<unsigned char>(w, h, 1)},
                                               std::vector<unsigned char>(w * h, 255));
    // The copy keeps the colours and the tile pointers from before the run for the comparisons
    // below.
    const PixelPlane before(target);
    ASSERT_TRUE((nearestTransform<unsigned char, PixelPlane, PixelPlane>(source, target, {0, 0, w, h}, Matrix(),
                                                                           nullptr, nullptr)));
    const std::vector<unsigned char> a = samplesOf<unsigned char>(target, Alpha);
    const std::vector<unsigned char> c = samplesOf<unsigned char>(target, Gray);
    const std::vector<unsigned char> old = samplesOf<unsigned char>(before, Gray);
    EXPECT_EQ(a[0], 128);
    EXPECT_EQ(c[0], 200); // not multiplied by alpha
    EXPECT_EQ(c[std::size_t(10) * w + 10], 17);
    // The two pixels become transparent by different routes: (5, 3) is a lone transparent pixel in
    // a tile that is otherwise written, while (100, 100) lies in a tile that is skipped as a
    // whole.
    for (const std::size_t at : {std::size_t(3) * w + 5, std::size_t(100) * w + 100}) {
        EXPECT_EQ(a[at], 0);
        EXPECT_EQ(c[at], old[at]); // unwritten: the previous colour, hidden by alpha 0
    }
    // Tiles are numbered row by row, so this is the tile at column 1, row 1, inside the
    // transparent band. Comparing pointers proves more than comparing colours, since a tile opened
    // for writing and left unchanged would still hold equal values.
    const int tile = 1 * target.tilesAcross() + 1;
    EXPECT_EQ(target.channelReadOnly(Gray)->pointer_by_number(tile), before.channelReadOnly(Gray)->pointer_by_number(tile));
}

} // namespace
