// Bicubic transform of channels and of planes.
#include "datastorage/affine/AffineTestSupport.h"

#include "datastorage/affine/AffineTransform.h"

#include "common/ForceScalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

using namespace AffineTest;

namespace {

// Runs the bicubic transform on single channels and on whole planes, then reads the target back as
// a row-major array and checks it pixel by pixel. Expected values come from hand-worked kernel
// weights, a dense reference model, the bilinear or channel transform of the same input, or a
// second run with the scalar code forced. Matrices map target positions to source positions, so a
// scale above 1 shrinks the image, and a large enough one brings in box averaging ahead of the
// kernel. Fill values show at the borders and beneath transparency, which is why many cases choose
// a fill that differs from the image.
struct RowCase
{
    const char* name;
    unsigned char row[4];
    int expected8;       // 8-bit result between the two middle samples
    double unclamped;    // float result without the clamp flag, samples scaled to 0..1
};

// Half a pixel to the right over a four-sample row: Keys' weights at f = 0.5 are
// (-0.09375, 0.59375, 0.59375, -0.09375).
TEST(BicubicTransformTest, HalfPixelShiftOfARow)
{
    // The four weights multiply the samples in order. For 0 0 255 255 that is (0.59375 - 0.09375)
    // * 255 = 127.5, stored as 128; for 0 255 255 255 it is 1.09375 * 255 = 278.90625, which
    // saturates to 255.
    const RowCase cases[] = {
        {"0 0 255 255", {0, 0, 255, 255}, 128, 0.5},
        {"0 255 255 255 overshoots to 278.90625", {0, 255, 255, 255}, 255, 1.09375},
        {"255 0 0 0 undershoots to -23.90625", {255, 0, 0, 0}, 0, -0.09375},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> src;
        std::vector<float> srcF;
        // All four rows are equal, so the vertical weights cannot alter the result and only the
        // horizontal kernel is measured.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                src.push_back(c.row[x]);
                srcF.push_back(c.row[x] / 255.0f);
            }
        // Target pixel (1, 1) is sampled at (2.0, 1.5): between columns 1 and 2, on row 1.
        const Matrix m = translation(0.5, 0);
        DataChannel target(SizeT<int>(4, 4), TypeU8);
        // The clamp flag is false here, yet 255 and 0 are expected for the overshooting rows:
        // integer samples saturate when stored, whatever the flag says.
        ASSERT_TRUE(bicubicTransform<unsigned char>(channelOf(4, 4, src), target, {0, 0, 4, 4}, m, nullptr, 0, false));
        // Index 5 is pixel (1, 1) of the 4-wide target. Its four horizontal taps are columns 0 to
        // 3, so the whole row takes part and no tap falls outside the image.
        EXPECT_EQ(samplesOf<unsigned char>(target)[5], c.expected8);

        const DataChannel sourceF = channelOf(4, 4, srcF);
        DataChannel targetF(SizeT<int>(4, 4), TypeF32);
        ASSERT_TRUE(bicubicTransform<float>(sourceF, targetF, {0, 0, 4, 4}, m, nullptr, 0.0f, false));
        EXPECT_NEAR(samplesOf<float>(targetF)[5], c.unclamped, 1e-6);
        // The same target is written again with the flag set. Only now are 1.09375 and -0.09375
        // cut to 1 and 0, which shows that for floats the flag alone decides.
        ASSERT_TRUE(bicubicTransform<float>(sourceF, targetF, {0, 0, 4, 4}, m, nullptr, 0.0f, true));
        EXPECT_NEAR(samplesOf<float>(targetF)[5], std::clamp(c.unclamped, 0.0, 1.0), 1e-6);
    }
}

// A constant image stays constant inside; pixels whose footprint crosses the edge are faded
// toward the fill by the share of the footprint outside.
TEST(BicubicTransformTest, ConstantImageFadesOnlyAtItsEdges)
{
    // The target is 20 pixels larger than the source on both axes, which leaves a 10-pixel margin
    // on each side where only the fill can appear.
    const int w = 40, h = 30, tw = 60, th = 50;
    const DataChannel source = constantChannel<unsigned char>(w, h, 200);
    // Target pixel x samples source position x - 10: the source's edges fall on pixel centres.
    const Matrix m = translation(-10.5, -10.5);
    // Method 1 is bilinear and 2 is bicubic. Both must give the same numbers, because on a
    // constant image the kernel's shape cancels out and only the edge coverage is left.
    for (const int method : {1, 2}) {
        SCOPED_TRACE(method);
        // The target starts at 7, while the fill is 0 and the image 200. A pixel that the
        // transform skips would keep the 7 and fail, so the margin has to be written too.
        DataChannel target = constantChannel<unsigned char>(tw, th, 7);
        ASSERT_TRUE(method == 1 ? bilinearTransform<unsigned char>(source, target, {0, 0, tw, th}, m, nullptr, 0)
                                : bicubicTransform<unsigned char>(source, target, {0, 0, tw, th}, m, nullptr, 0, true));
        const std::vector<unsigned char> out = samplesOf<unsigned char>(target);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Coverage is the product of the shares along x and y. At x = 10 the sampled
                // position is 0, right on the edge, so half the footprint is inside and 200
                // becomes 100; at the corner (10, 10) a quarter remains and gives 50.
                const double c = inside(x - 10.0, 1.0, w) * inside(y - 10.0, 1.0, h);
                ASSERT_EQ(out[std::size_t(y) * tw + x], int(200 * c + 0.5)) << x << "," << y;
            }
    }
}

// Transforms a smooth image and recomputes every target pixel with the model from the same matrix
// and fill, allowing the tolerance of the sample type. The model is given both the full image and
// its box-reduced copy.
template <class T>
void checkAgainstModel(const Matrix& m, bool clamp)
{
    const int w = 200, h = 180, tw = 140, th = 130;
    const std::vector<T> src = smooth<T>(w, h);
    const Dense dense = toDense(w, h, src);
    const Scales s = scalesOf(m);
    // The last argument asks for truncated box means, as the integer reducers produce them; float
    // means keep their fraction. Mixing the two up would shift the model against the transform for
    // shrinking matrices.
    const Dense reduced = boxReduced(dense, s.kx, s.ky, !std::is_same_v<T, float>);
    const DataChannel source = channelOf(w, h, src);
    // A fill well inside the range, 0.25 for floats and 255 / 5 = 51 for 8 bits, makes a wrong
    // border share visible whether the image there is darker or lighter.
    const T fill = std::is_same_v<T, float> ? T(0.25) : T(sampleFullScale<T>() / 5);
    DataChannel target(SizeT<int>(tw, th), channelTypeOf<T>());
    ASSERT_TRUE(bicubicTransform<T>(source, target, RectT<int>(target.size()), m, nullptr, fill, clamp));
    const std::vector<T> out = samplesOf<T>(target);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const ModelValue v = bicubicModel(dense, reduced, m, x, y, double(fill));
            // Pixels that the model marks as not written must hold the fill exactly as given. The
            // others go through the conversion for T, which takes the clamp flag into account.
            const double expected = v.written ? stored<T>(v.value, clamp) : double(fill);
            ASSERT_NEAR(double(out[std::size_t(y) * tw + x]), expected, toleranceOf<T>()) << x << "," << y;
        }
}

// The matrices cover plain rotation, enlargement (0.55), shrinking far enough for boxes (2.6),
// shear, and a scaling whose two axes differ so much (4.2 and 1.3) that their box factors must be
// chosen separately.
TEST(BicubicTransformTest, MatchesTheDenseModel)
{
    const Matrix matrices[] = {rotation(17, 100, 90), rotation(-35, 50, 40, 0.55), rotation(28, 0, 0, 2.6),
                               Matrix(1.1, -0.4, 0.7, 1.3, -15, 20), scaling(4.2, 1.3, -9, 6)};
    for (const Matrix& m : matrices) {
        SCOPED_TRACE(testing::Message() << m.m11 << " " << m.m12 << " " << m.m21 << " " << m.m22);
        checkAgainstModel<unsigned char>(m, true);
        checkAgainstModel<unsigned short>(m, true);
        // Floats run both ways because their overshoot survives without the flag; integer types
        // saturate in either case, so one run is enough for them.
        checkAgainstModel<float>(m, false);
        checkAgainstModel<float>(m, true);
    }
}

// Peak signal-to-noise ratio in decibels over the half-open rectangle r of two images with row
// stride w. An error of 1 in every pixel gives a mean square of 1 and about 48.1 dB. Equal images
// return 1e9 instead of dividing by zero. The rectangle must not be empty, since the sum is
// divided by its area.
double psnr8(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, const RectT<int>& r)
{
    double sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const double d = double(a[std::size_t(y) * w + x]) - b[std::size_t(y) * w + x];
            sum += d * d;
        }
    const double mse = sum / (double(r.width()) * r.height());
    return mse == 0 ? 1e9 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(BicubicTransformTest, RotatingThereAndBackKeepsTheInterior)
{
    const int w = 192, h = 160;
    const std::vector<unsigned char> src = smooth<unsigned char>(w, h);
    // An 80 x 80 square centred on the rotation centre (96, 80). Its half diagonal is about 56.6,
    // less than the 80 pixels to the nearest edge, so at any angle it stays inside the image and
    // no fill reaches it.
    const RectT<int> interior(56, 40, 136, 120);
    for (const double degrees : {17.0, 45.0, -60.0}) {
        SCOPED_TRACE(degrees);
        const Matrix there = rotation(degrees, w / 2.0, h / 2.0);
        // The opposite angle about the same centre is the exact inverse, so any difference left
        // comes from resampling twice and from rounding to 8 bits.
        const Matrix back = rotation(-degrees, w / 2.0, h / 2.0);
        // Channel.
        DataChannel turned(SizeT<int>(w, h), TypeU8), returned(SizeT<int>(w, h), TypeU8);
        ASSERT_TRUE(bicubicTransform<unsigned char>(channelOf(w, h, src), turned, {0, 0, w, h}, there, nullptr, 0, true));
        ASSERT_TRUE(bicubicTransform<unsigned char>(turned, returned, {0, 0, w, h}, back, nullptr, 0, true));
        // 35 dB corresponds to a mean square error of about 20.6, or 4.5 grey levels root mean
        // square.
        EXPECT_GT(psnr8(src, samplesOf<unsigned char>(returned), w, interior), 35.0);
        // Plane: every colour channel the same way.
        const PixelPlane plane = planeOf<unsigned char>(w, h, {Red, Green}, {src, smooth<unsigned char>(w, h)}, {});
        PixelPlane planeTurned(ChannelSet{Red, Green}, TypeU8, SizeT<int>(w, h), nullptr);
        PixelPlane planeBack(ChannelSet{Red, Green}, TypeU8, SizeT<int>(w, h), nullptr);
        // The extra parentheses are needed: the preprocessor does not see template brackets, and
        // the commas between the template arguments would split the macro's argument.
        ASSERT_TRUE((bicubicTransform<unsigned char, PixelPlane, PixelPlane>(plane, planeTurned, {0, 0, w, h}, there,
                                                                               nullptr, nullptr)));
        ASSERT_TRUE((bicubicTransform<unsigned char, PixelPlane, PixelPlane>(planeTurned, planeBack, {0, 0, w, h},
                                                                               back, nullptr, nullptr)));
        EXPECT_GT(psnr8(src, samplesOf<unsigned char>(planeBack, Red), w, interior), 35.0);
    }
}

// A plane without alpha gives the channel transform's values, channel by channel, up to the
// normalisation of the border taps.
TEST(BicubicTransformTest, PlaneWithoutAlphaFollowsTheChannelTransform)
{
    const int w = 150, h = 140;
    const std::vector<unsigned short> a = smooth<unsigned short>(w, h), b = noise<unsigned short>(w, h, 8);
    const PixelPlane plane = planeOf<unsigned short>(w, h, {Cyan, Magenta}, {a, b}, {});
    // One matrix shrinks too little for boxes, one shrinks by 2.5 and one enlarges, so both the
    // direct and the box-reduced route of the plane code are compared.
    for (const Matrix& m : {rotation(12, 70, 70, 1.2), rotation(-70, 20, 30, 2.5), scaling(0.7, 0.8, -10, -5)}) {
        PixelPlane target(ChannelSet{Cyan, Magenta}, TypeU16, SizeT<int>(130, 120), nullptr);
        ASSERT_TRUE((bicubicTransform<unsigned short, PixelPlane, PixelPlane>(plane, target, {0, 0, 130, 120}, m,
                                                                                nullptr, nullptr)));
        for (const auto& [id, values] : {std::pair(Cyan, &a), std::pair(Magenta, &b)}) {
            DataChannel expected(SizeT<int>(130, 120), TypeU16);
            // The plane call above gets a null fill, the channel call an explicit 65535. The
            // border pixels can agree only if a null fill stands for full scale in these channels.
            ASSERT_TRUE(bicubicTransform<unsigned short>(channelOf(w, h, *values), expected, {0, 0, 130, 120}, m,
                                                         nullptr, 65535, true));
            const std::vector<unsigned short> want = samplesOf<unsigned short>(expected);
            const std::vector<unsigned short> got = samplesOf<unsigned short>(target, id);
            for (std::size_t i = 0; i < want.size(); ++i)
                ASSERT_NEAR(got[i], want[i], 2.0) << i;
        }
    }
}

// Alpha 102 of 255 is 0.4, so the expected value is 50 * 0.4 + 250 * 0.6 = 170. As colour and
// alpha are uniform, the kernel cannot change it away from the edges, and both pixels checked lie
// well inside the turned source.
TEST(BicubicTransformTest, PlaneUniformAlphaCompositesOverTheFill)
{
    const int w = 100, h = 100;
    // Uniform colour q at alpha 0.4 into a plane without alpha: q * 0.4 + fill * 0.6.
    const std::vector<unsigned char> q(w * h, 50), alpha(w * h, 102);
    const PixelPlane source = planeOf<unsigned char>(w, h, {Gray}, {q}, alpha);
    PixelPlane target(ChannelSet{Gray}, TypeU8, SizeT<int>(w, h), nullptr);
    const unsigned char fill = 250;
    ASSERT_TRUE((bicubicTransform<unsigned char, PixelPlane, PixelPlane>(source, target, {0, 0, w, h},
                                                                           rotation(10, 50, 50, 1.5), nullptr, &fill)));
    const std::vector<unsigned char> out = samplesOf<unsigned char>(target, Gray);
    EXPECT_NEAR(out[std::size_t(50) * w + 50], 50 * 0.4 + 250 * 0.6, 0.5 + 1e-3);
    EXPECT_NEAR(out[std::size_t(40) * w + 60], 50 * 0.4 + 250 * 0.6, 0.5 + 1e-3);
}

// The transparent pixels carry a colour of their own, (255, 255, 0), against (10, 200, 99) in the
// single opaque one. Opacity can only come from that pixel, so wherever the target's alpha is
// above 0 the colour must be exact; one that ignored alpha in its weights would show a tint.
TEST(BicubicTransformTest, OpaquePixelAmongTransparentOnesKeepsItsColour)
{
    const int w = 40, h = 40;
    std::vector<unsigned char> red(w * h, 255), green(w * h, 255), blue(w * h, 0), alpha(w * h, 0);
    const std::size_t centre = std::size_t(20) * w + 20;
    red[centre] = 10;
    green[centre] = 200;
    blue[centre] = 99;
    alpha[centre] = 255;
    const PixelPlane source = planeOf<unsigned char>(w, h, {Red, Green, Blue}, {red, green, blue}, alpha);
    for (const Matrix& m : {rotation(33, 20, 20, 0.7), rotation(-10, 20, 20, 2.0), translation(0.3, -0.6)}) {
        PixelPlane target(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(w, h), nullptr);
        ASSERT_TRUE((bicubicTransform<unsigned char, PixelPlane, PixelPlane>(source, target, {0, 0, w, h}, m, nullptr,
                                                                               nullptr)));
        const std::vector<unsigned char> a = samplesOf<unsigned char>(target, Alpha);
        const std::vector<unsigned char> r = samplesOf<unsigned char>(target, Red);
        const std::vector<unsigned char> g = samplesOf<unsigned char>(target, Green);
        const std::vector<unsigned char> b = samplesOf<unsigned char>(target, Blue);
        int seen = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] > 0) {
                ++seen;
                ASSERT_EQ(r[i], 10) << i;
                ASSERT_EQ(g[i], 200) << i;
                ASSERT_EQ(b[i], 99) << i;
            }
        // Without this check a target that is transparent throughout would pass, because the loop
        // would then compare nothing.
        EXPECT_GT(seen, 0);
    }
}

// Opaque tile parts one or two pixels wide take the per-pixel path; they agree with the stepped
// path of wide parts up to the rounding of the stepped positions.
TEST(BicubicTransformTest, NarrowOpaquePartsAgreeWithTheSteppedPath)
{
    const int w = 260, h = 260;
    const PixelPlane source = planeOf<unsigned char>(w, h, {Red, Green, Blue},
                                                     {smooth<unsigned char>(w, h), noise<unsigned char>(w, h, 1),
                                                      noise<unsigned char>(w, h, 2)},
                                                     {});
    const Matrix m = rotation(14, 130, 130, 0.9);
    PixelPlane wide(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(w, h), nullptr);
    ASSERT_TRUE((bicubicTransform<unsigned char, PixelPlane, PixelPlane>(source, wide, {0, 0, w, h}, m, nullptr,
                                                                           nullptr)));
    PixelPlane narrow(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(w, h), nullptr);
    // Columns 127 (a one-pixel part) and 128, 129 (a two-pixel part); rows 64 to 191.
    const RectT<int> strip(127, 64, 130, 192);
    ASSERT_TRUE((bicubicTransform<unsigned char, PixelPlane, PixelPlane>(source, narrow, strip, m, nullptr, nullptr)));
    for (const Channel id : {Red, Green, Blue}) {
        const std::vector<unsigned char> a = samplesOf<unsigned char>(wide, id), b = samplesOf<unsigned char>(narrow, id);
        // Only the strip is compared, since nothing else was written in the narrow target.
        for (int y = strip.y0; y < strip.y1; ++y)
            for (int x = strip.x0; x < strip.x1; ++x)
                ASSERT_NEAR(a[std::size_t(y) * w + x], b[std::size_t(y) * w + x], 1) << x << "," << y;
    }
}

TEST(BicubicTransformTest, FloatPlanesStayWithinZeroAndOne)
{
    const int w = 200, h = 200;
    // Hard 0/1 edges and random alpha: the kernel's lobes overshoot without the clamp. The plane
    // without alpha has opaque tile parts, which take the stepped path.
    std::vector<float> c(w * h);
    const std::vector<float> alpha = noise<float>(w, h, 6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c[std::size_t(y) * w + x] = ((x / 3 + y / 5) & 1) ? 1.0f : 0.0f;
    const PixelPlane source = planeOf<float>(w, h, {L, A, B}, {c, c, c}, alpha);
    const PixelPlane opaque = planeOf<float>(w, h, {L, A, B}, {c, c, c}, {});
    // Enlarging, shrinking with boxes and identity each meet sources with and without alpha and
    // targets with and without it, so the limits hold for composited colour and for colour stored
    // beside its alpha.
    for (const Matrix& m : {rotation(21, 60, 50, 0.8), rotation(-8, 10, 10, 2.3), Matrix()}) {
        for (const PixelPlane* from : {&source, &opaque})
            for (const bool withAlpha : {true, false}) {
                ChannelSet set{L, A, B};
                if (withAlpha)
                    set.addChannel(Alpha);
                PixelPlane target(set, TypeF32, SizeT<int>(w, h), nullptr);
                ASSERT_TRUE((bicubicTransform<float, PixelPlane, PixelPlane>(*from, target, {0, 0, w, h}, m, nullptr,
                                                                               nullptr)));
                for (const Channel id : {L, A, B, Alpha}) {
                    if (!target.hasChannel(id))
                        continue;
                    // The condition is written so that NaN fails as well: every comparison with
                    // NaN is false.
                    for (const float v : samplesOf<float>(target, id))
                        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
                }
            }
    }
}

} // namespace

namespace {

// The planes' fast road against the scalar one, byte for byte: every opaque part of 3 x 3 pixels
// or more goes through the vector kernel, the edge parts through the per-pixel path.
struct RoadCase
{
    const char* name;
    Matrix m;
    // Target pixels to write. Odd edges cut the outer parts to small or uneven sizes.
    RectT<int> rect;
};

// Builds one image per colour channel: smooth for even indices, noise with its own seed for odd
// ones. In a fifth of its 7 x 3 blocks, channel 0 then gets columns that alternate between two
// extremes, so there must be at least one channel.
template <class T>
std::vector<std::vector<T>> colourOf(int w, int h, int channels)
{
    std::vector<std::vector<T>> out;
    for (int k = 0; k < channels; ++k)
        out.push_back(k % 2 ? noise<T>(w, h, unsigned(k) + 40) : smooth<T>(w, h));
    if constexpr (std::is_same_v<T, float>) {
        // Values beyond [0, 1] and hard edges: overshoot on both sides of the clamp.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / 7 + y / 3) % 5 == 0)
                    out[0][std::size_t(y) * std::size_t(w) + std::size_t(x)] = (x & 1) ? 1.75f : -0.5f;
    } else {
        // Integers cannot leave their range, so neighbouring columns of 0 and full scale take
        // over: the negative lobes then push results past both ends, where the roads must saturate
        // alike.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / 7 + y / 3) % 5 == 0)
                    out[0][std::size_t(y) * std::size_t(w) + std::size_t(x)] = (x & 1) ? sampleFullScale<T>() : T(0);
    }
    return out;
}

// Runs each case twice from one source, once as the library chooses and once with the scalar road
// forced, and compares the colour channels. Alpha is either empty or holds 300 x 230 samples.
template <class T>
void expectSameRoads(const std::vector<Channel>& ids, const std::vector<T>& alpha)
{
    const int w = 300, h = 230;
    const PixelPlane source = planeOf<T>(w, h, ids, colourOf<T>(w, h, int(ids.size())), alpha);
    const RoadCase cases[] = {
        {"17 degrees", rotation(17, 150, 115), {0, 0, w, h}},
        {"-45 degrees, odd rectangle", rotation(-45, 140, 120), {3, 5, 298, 201}},
        {"quarter turn", rotation(90, 150, 115), {0, 0, w, h}},
        {"enlarged and turned", rotation(8, 100, 90, 0.45), {1, 0, 255, 193}},
        {"shrunk by 2.3, boxes", rotation(-12, 150, 115, 2.3), {0, 0, 130, 100}},
        {"shrunk 3 x 1.2", scaling(3.0, 1.2, 4.5, -2.25), {0, 0, 100, 190}},
        {"half-pixel shift", translation(0.5, 0.5), {0, 0, w, h}},
        {"identity", Matrix(), {0, 0, w, h}},
        {"widths 3, 63, 64 and 65", rotation(5, 150, 115), {61, 64, 190, 131}},
        {"parts of 3 x 3 pixels", rotation(30, 150, 115), {61, 61, 131, 131}},
    };
    ChannelSet set;
    for (const Channel id : ids)
        set.addChannel(id);
    for (const RoadCase& c : cases) {
        PixelPlane fast(set, channelTypeOf<T>(), SizeT<int>(w, h), nullptr);
        PixelPlane scalar(set, channelTypeOf<T>(), SizeT<int>(w, h), nullptr);
        ASSERT_TRUE((bicubicTransform<T, PixelPlane, PixelPlane>(source, fast, c.rect, c.m, nullptr, nullptr)));
        {
            // The object must have a name: an unnamed temporary would be gone before the transform
            // runs. The block ends its life before the next case takes the fast road.
            const Nurvo::Test::ForceScalar scalarRoad(true);
            ASSERT_TRUE((bicubicTransform<T, PixelPlane, PixelPlane>(source, scalar, c.rect, c.m, nullptr, nullptr)));
        }
        for (const Channel id : ids) {
            const std::vector<T> a = samplesOf<T>(fast, id), b = samplesOf<T>(scalar, id);
            // Comparing bytes is stricter than comparing values: for floats even 0 and -0 count as
            // different. Whole planes are compared, so a stray write outside the rectangle by one
            // road would show too.
            ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(T))) << c.name << ", channel " << int(id);
        }
    }
}

TEST(BicubicTransformTest, FastAndScalarRoadsOfPlanesGiveTheSameBytes)
{
    // Its length must match the image size inside expectSameRoads. An alpha channel of 255
    // throughout checks that opacity found in the data gives equal roads, not just a missing
    // alpha.
    const std::vector<unsigned char> opaque8(300 * 230, 255);
    expectSameRoads<unsigned char>({Red, Green, Blue}, {});
    expectSameRoads<unsigned char>({Gray}, {});
    expectSameRoads<unsigned char>({Cyan, Magenta, Yellow, Black}, opaque8);
    expectSameRoads<unsigned short>({Red, Green, Blue}, {});
    expectSameRoads<unsigned short>({Cyan, Magenta}, {});
    expectSameRoads<float>({L, A, B}, {});
    expectSameRoads<float>({Gray}, {});
}

} // namespace
