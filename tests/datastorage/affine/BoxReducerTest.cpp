// The box pre-shrink of the bilinear and bicubic transforms, against a dense model.
#include "datastorage/affine/AffineTestSupport.h"

#include "datastorage/affine/BoxReducer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace AffineTest;
namespace bilinear = Nurvo::DataStorage::ns_bilinearTransform;
namespace bicubic = Nurvo::DataStorage::ns_bicubicTransform;

namespace {

template <class T>
using AccOf = std::conditional_t<std::is_same_v<T, float>, float, std::uint64_t>;

struct Shape
{
    int kx, ky, w, h;
};

const Shape kShapes[] = {{2, 2, 4, 4}, {2, 1, 5, 3}, {3, 2, 7, 5}, {1, 3, 4, 7}, {4, 4, 4, 4}, {5, 3, 3, 2}};

// The means of the bilinear reducer, packed at row stride nw, match the dense model; for integer
// types the partial boxes are divided by what they hold, truncating.
template <class T>
void checkPackedMeans()
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(testing::Message() << s.kx << "x" << s.ky << " over " << s.w << "x" << s.h);
        std::vector<T> buffer = noise<T>(s.w, s.h, unsigned(s.w * 31 + s.h));
        const Dense model = boxReduced(toDense(s.w, s.h, buffer), s.kx, s.ky, !std::is_same_v<T, float>);
        std::vector<AccOf<T>> acc;
        bilinear::doBoxed<T>(s.kx, s.ky, s.w, s.h, buffer.data(), acc);
        for (int v = 0; v < model.h; ++v)
            for (int u = 0; u < model.w; ++u)
                EXPECT_NEAR(double(buffer[std::size_t(v) * model.w + u]), model.at(u, v), 1e-5) << u << "," << v;
    }
}

TEST(BoxReducerTest, BilinearMeansMatchTheDenseModel)
{
    checkPackedMeans<unsigned char>();
    checkPackedMeans<unsigned short>();
    checkPackedMeans<float>();
}

TEST(BoxReducerTest, PartialBoxesCountWhatTheyHold)
{
    // Five columns by two: the last box holds column 4 only; the middle one 1, 2, 2 and 2.
    std::vector<unsigned char> buffer = {9, 9, 1, 2, 200, 9, 9, 2, 2, 100};
    std::vector<std::uint64_t> acc;
    bilinear::doBoxed<unsigned char>(2, 2, 5, 2, buffer.data(), acc);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(buffer[1], 1); // 7 / 4 truncates
    EXPECT_EQ(buffer[2], 150);
}

// The bicubic reducer keeps step interleaved samples and the unreduced row stride.
TEST(BoxReducerTest, BicubicMeansOfInterleavedSamplesStayAtTheRowStride)
{
    const int w = 7, h = 5, kx = 2, ky = 2, step = 3;
    std::vector<unsigned short> buffer = noise<unsigned short>(w * step, h, 5);
    std::vector<Dense> models;
    for (int s = 0; s < step; ++s) {
        Dense d{w, h, {}};
        for (int i = 0; i < w * h; ++i)
            d.v.push_back(buffer[std::size_t(i) * step + s]);
        models.push_back(boxReduced(d, kx, ky, true));
    }
    std::vector<std::uint64_t> acc;
    bicubic::doBoxed<unsigned short>(kx, ky, w, h, buffer.data(), acc, step);
    for (int s = 0; s < step; ++s)
        for (int v = 0; v < models[0].h; ++v)
            for (int u = 0; u < models[0].w; ++u)
                EXPECT_EQ(double(buffer[(std::size_t(v) * w + u) * step + s]), models[std::size_t(s)].at(u, v));
}

// 300 x 300 boxes of 16-bit white: 32-bit sums would wrap at 65,537 samples.
TEST(BoxReducerTest, LargeBoxesOfSixteenBitSamplesDoNotOverflow)
{
    const int side = 300;
    std::vector<unsigned short> buffer(std::size_t(side) * side * 2, 65535);
    buffer[0] = 65534;
    std::vector<std::uint64_t> acc;
    bilinear::doBoxed<unsigned short>(side, side, side * 2, side, buffer.data(), acc);
    EXPECT_EQ(buffer[0], 65534); // 65535 - 1/90000, truncated
    EXPECT_EQ(buffer[1], 65535);
}

// Alpha-weighted means: transparent pixels lend no colour, a box without opacity becomes 0.
template <class T>
void checkWeighted()
{
    const double full = sampleFullScale<T>();
    const T opaque = T(full);
    const T colourA = std::is_same_v<T, float> ? T(0.8) : T(full * 0.8);
    const T colourB = std::is_same_v<T, float> ? T(0.1) : T(full * 0.1);
    // Two 2 x 2 boxes in a 4 x 2 buffer: the left one holds one opaque pixel among transparent
    // ones of another colour, the right one is wholly transparent.
    std::vector<T> colour = {colourB, colourA, colourB, colourB, colourB, colourB, colourB, colourB};
    const std::vector<T> alpha = {0, opaque, 0, 0, 0, 0, 0, 0};
    std::vector<float> sums, weights;
    bilinear::doBoxed<T>(2, 2, 4, 2, colour.data(), sums, alpha.data(), weights);
    EXPECT_EQ(colour[0], colourA);
    EXPECT_EQ(colour[1], T(0));

    // Half-transparent pixels of two colours: the mean weighted by alpha, rounded.
    const T half = std::is_same_v<T, float> ? T(0.5) : T(full / 2);
    const T quarter = std::is_same_v<T, float> ? T(0.25) : T(full / 4);
    std::vector<T> mixed = {colourA, colourB, colourB, colourB};
    const std::vector<T> mixedAlpha = {half, quarter, 0, 0};
    bicubic::doBoxed<T>(2, 2, 2, 2, mixed.data(), sums, mixedAlpha.data(), weights, 1);
    const double fa = double(float(half) / float(full)), fb = double(float(quarter) / float(full));
    const double expected = (double(colourA) * fa + double(colourB) * fb) / (fa + fb);
    EXPECT_NEAR(double(mixed[0]), expected, (std::is_same_v<T, float> ? 1e-6 : 0.5));
}

TEST(BoxReducerTest, AlphaWeightedMeans)
{
    checkWeighted<unsigned char>();
    checkWeighted<unsigned short>();
    checkWeighted<float>();
}

} // namespace
