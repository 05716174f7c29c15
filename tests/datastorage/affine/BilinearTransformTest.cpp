// Bilinear transform of channels and planes.
#include "datastorage/affine/AffineTestSupport.h"

#include "datastorage/affine/AffineTransform.h"

#include <gtest/gtest.h>

using namespace AffineTest;

namespace {

// Checks the bilinear transform of channels and planes, with hand-worked cases for box averaging
// and edge coverage, a dense reference model for general matrices, and alpha cases for
// compositing. As matrices lead from target to source, a scale of 2 or more averages whole boxes
// of source pixels before the four-sample mix. Results are read back as row-major arrays and
// compared within half a step or a tolerance chosen for the sample type.
TEST(BilinearTransformTest, FourByFourToTwoByTwoAveragesBoxesFirst)
{
    // Four 2 x 2 blocks; the top-left one holds 16, 16, 16, 17 (its mean truncates to 16).
    const std::vector<unsigned char> src = {16, 16, 80, 80,  //
                                            16, 17, 80, 80,  //
                                            160, 160, 240, 240, //
                                            160, 160, 240, 240};
    const DataChannel source = channelOf(4, 4, src);
    DataChannel target(SizeT<int>(2, 2), TypeU8);
    // Scale 2 on both axes makes 2 x 2 boxes, so the four-sample mix sees only their means 16, 80,
    // 160 and 240. The first result is then 1104 / 16 = 69, with no remainder to round.
    ASSERT_TRUE(bilinearTransform<unsigned char>(source, target, {0, 0, 2, 2}, scaling(2, 2), nullptr, 0));
    const std::vector<unsigned char> out = samplesOf<unsigned char>(target);
    // Buffer position 0.25 on both axes: 9/16 c00 + 3/16 c10 + 3/16 c01 + 1/16 c11.
    EXPECT_EQ(out[0], (9 * 16 + 3 * 80 + 3 * 160 + 240) / 16);
    // A full 240 leaves no share for the darker boxes or for the fill 0.
    EXPECT_EQ(out[3], 240);
}

TEST(BilinearTransformTest, QuarterPixelShiftMixesNeighboursAndTheEdge)
{
    const int w = 10, h = 3;
    const std::vector<unsigned char> src = noise<unsigned char>(w, h, 9);
    const DataChannel source = channelOf(w, h, src);
    DataChannel target(SizeT<int>(w, h), TypeU8);
    // Pixel x is sampled at x + 0.25, three quarters of a pixel from the centre of its left
    // neighbour and a quarter from its own centre; hence the weights 0.25 and 0.75.
    ASSERT_TRUE(bilinearTransform<unsigned char>(source, target, {0, 0, w, h}, translation(-0.25, 0), nullptr, 0));
    const std::vector<unsigned char> out = samplesOf<unsigned char>(target);
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = &src[std::size_t(y) * w];
        // The first column's footprint reaches a quarter pixel beyond the edge.
        EXPECT_EQ(out[std::size_t(y) * w], int(0.75 * s[0] + 0.5));
        for (int x = 1; x < w; ++x)
            EXPECT_NEAR(out[std::size_t(y) * w + x], 0.25 * s[x - 1] + 0.75 * s[x], 0.5 + 1e-4);
    }
}

TEST(BilinearTransformTest, BoxFactorStartsAtScaleTwo)
{
    const int w = 64, h = 64;
    const std::vector<float> src = noise<float>(w, h, 4);
    const Dense dense = toDense(w, h, src);
    const DataChannel source = channelOf(w, h, src);
    // The two scales read almost the same area, 63.97 and 64 source pixels for 32 target pixels,
    // but only the second is averaged in boxes. Noise as input makes the results differ clearly,
    // so a threshold in the wrong place fails.
    for (const double scale : {1.999, 2.0}) {
        SCOPED_TRACE(scale);
        const Matrix m = scaling(scale, scale);
        const Dense reduced = boxReduced(dense, scalesOf(m).kx, scalesOf(m).ky, false);
        DataChannel target(SizeT<int>(32, 32), TypeF32);
        ASSERT_TRUE(bilinearTransform<float>(source, target, {0, 0, 32, 32}, m, nullptr, 0.0f));
        const std::vector<float> out = samplesOf<float>(target);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const ModelValue v = bilinearModel(dense, reduced, m, x, y, 0.0);
                ASSERT_NEAR(out[std::size_t(y) * 32 + x], v.written ? v.value : 0.0, 1e-5) << x << "," << y;
            }
    }
}

// Compares every target pixel with the bilinear model, using noise so that a misplaced sample
// shows at once. Bilinear weights are not negative, so a mix cannot overshoot its inputs and no
// clamp flag is needed.
template <class T>
void checkAgainstModel(const Matrix& m, int tw, int th)
{
    const int w = 210, h = 170;
    const std::vector<T> src = noise<T>(w, h, 21);
    const Dense dense = toDense(w, h, src);
    const Scales s = scalesOf(m);
    // Integer box means are truncated in the model, float means are not, to match how each type is
    // reduced.
    const Dense reduced = boxReduced(dense, s.kx, s.ky, !std::is_same_v<T, float>);
    const DataChannel source = channelOf(w, h, src);
    const T fill = std::is_same_v<T, float> ? T(0.5) : T(sampleFullScale<T>() / 3);
    DataChannel target(SizeT<int>(tw, th), channelTypeOf<T>());
    ASSERT_TRUE(bilinearTransform<T>(source, target, RectT<int>(target.size()), m, nullptr, fill));
    const std::vector<T> out = samplesOf<T>(target);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const ModelValue v = bilinearModel(dense, reduced, m, x, y, double(fill));
            // Where the model writes nothing, the pixel must hold the fill itself; elsewhere the
            // value is first converted to T as it would be stored.
            const double expected = v.written ? stored<T>(v.value, false) : double(fill);
            ASSERT_NEAR(double(out[std::size_t(y) * tw + x]), expected, toleranceOf<T>()) << x << "," << y;
        }
}

TEST(BilinearTransformTest, MatchesTheDenseModel)
{
    // Covers rotation, enlargement (0.6), shrinking with boxes (2.7), shear, and a scaling by 3.5
    // and 1.5 that shrinks the two axes by different factors.
    const Matrix matrices[] = {rotation(17, 100, 80), rotation(-30, 60, 40, 0.6), rotation(25, 0, 0, 2.7),
                               Matrix(1.2, 0.3, 0.9, 1.1, -20, 15), scaling(3.5, 1.5, -7, 4)};
    for (const Matrix& m : matrices) {
        SCOPED_TRACE(testing::Message() << m.m11 << " " << m.m12 << " " << m.m21 << " " << m.m22);
        checkAgainstModel<unsigned char>(m, 150, 130);
        checkAgainstModel<unsigned short>(m, 150, 130);
        checkAgainstModel<float>(m, 150, 130);
    }
}

TEST(BilinearTransformTest, PlaneIdentityCompositesHalfTransparencyOverWhite)
{
    const int w = 70, h = 66;
    const std::vector<unsigned char> red = noise<unsigned char>(w, h, 1), green = noise<unsigned char>(w, h, 2);
    const std::vector<unsigned char> alpha = noise<unsigned char>(w, h, 3);
    const PixelPlane source = planeOf<unsigned char>(w, h, {Red, Green}, {red, green}, alpha);
    PixelPlane target(ChannelSet{Red, Green}, TypeU8, SizeT<int>(w, h), nullptr);
    // With the identity each target pixel falls on exactly one source pixel, so only compositing
    // is left to measure. The null fill acts as white: red 100 at alpha 51 gives 100 * 0.2 + 255 *
    // 0.8 = 224.
    ASSERT_TRUE((bilinearTransform<unsigned char, PixelPlane, PixelPlane, void>(source, target, {0, 0, w, h},
                                                                                  Matrix(), nullptr, nullptr)));
    const std::vector<unsigned char> r = samplesOf<unsigned char>(target, Red);
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (alpha[i] == 0)
            EXPECT_EQ(r[i], 255) << i; // weight 0: the pixel keeps the pre-fill
        else
            EXPECT_NEAR(r[i], red[i] * (alpha[i] / 255.0) + 255 * (1 - alpha[i] / 255.0), 0.5 + 1e-3) << i;
    }
}

// The transparent surroundings are pure blue, the one opaque pixel is not. A target pixel with any
// alpha got all of it from that pixel, so its colour must match to the last of 65,535 steps,
// however small its share of the footprint.
TEST(BilinearTransformTest, OpaquePixelAmongTransparentOnesKeepsItsColour)
{
    const int w = 32, h = 32;
    std::vector<unsigned short> red(w * h, 0), green(w * h, 0), blue(w * h, 65535), alpha(w * h, 0);
    const std::size_t centre = std::size_t(16) * w + 16;
    red[centre] = 51000;
    green[centre] = 1234;
    blue[centre] = 7;
    alpha[centre] = 65535;
    const PixelPlane source = planeOf<unsigned short>(w, h, {Red, Green, Blue}, {red, green, blue}, alpha);
    PixelPlane target(ChannelSet{Red, Green, Blue, Alpha}, TypeU16, SizeT<int>(w, h), nullptr);
    ASSERT_TRUE((bilinearTransform<unsigned short, PixelPlane, PixelPlane, void>(
        source, target, {0, 0, w, h}, rotation(20, 16, 16, 0.8), nullptr, nullptr)));
    const std::vector<unsigned short> a = samplesOf<unsigned short>(target, Alpha);
    const std::vector<unsigned short> r = samplesOf<unsigned short>(target, Red);
    const std::vector<unsigned short> g = samplesOf<unsigned short>(target, Green);
    const std::vector<unsigned short> b = samplesOf<unsigned short>(target, Blue);
    int seen = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] > 0) {
            ++seen;
            EXPECT_EQ(r[i], 51000);
            EXPECT_EQ(g[i], 1234);
            EXPECT_EQ(b[i], 7);
        }
    // Guards against an empty pass: if no target pixel had any opacity, the loop would have
    // checked nothing.
    EXPECT_GT(seen, 0);
}

} // namespace
