// The image rescalers against dense reference loops over std::vector images: the box mean, the
// area sum with alpha weighting, the two-dimensional bicubic pass, the separable B-spline filter
// and the road choice between them, for planes, single channels and packed 4-channel memory;
// then cancellation, progress shares and refused arguments.
#include "datastorage/resample/ImageRescale.h"

#include "common/MessageCapture.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/resample/DenseImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Test::fromChannel;
using Nurvo::Test::Image;
using Nurvo::Test::randomImage;
using Nurvo::Test::toChannel;

namespace {

// ---------------------------------------------------------------------------------------------
// Reference formulas

template <class T> constexpr float fullScale()
{
    return std::is_integral_v<T> ? float(std::numeric_limits<T>::max()) : 1.0f;
}

// Float value into the sample type: +-0.5 and truncation, clamped; floats clamp only on demand.
template <class T> T store(float v, bool clampToUnit)
{
    if constexpr (std::is_integral_v<T>) {
        // Truncating after the half is added rounds halves away from zero: 2.5 becomes 3.0 and
        // stays 3, 2.4 becomes 2.9 and gives 2. The half is added in float, before the widening,
        // so its rounding is part of the expected value. The range check comes before the cast
        // because converting an out-of-range double to an integer type is undefined.
        const double t = std::trunc(double(v < 0.0f ? v - 0.5f : v + 0.5f));
        const double hi = double(std::numeric_limits<T>::max());
        return T(t < 0.0 ? 0.0 : (t > hi ? hi : t));
    } else {
        return clampToUnit ? (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)) : v;
    }
}

// Keys, a = -0.75, products left to right.
float K(float t)
{
    // t is a distance and must not be negative. K(0) is 1 while K(1) and K(2) are 0, so a position
    // that falls exactly on a source sample returns that sample. Between 1 and 2 the weight is
    // negative, K(1.5) = -0.09375, which lets results overshoot at edges.
    if (t < 1.0f)
        return (1.25f * t * t * t + -2.25f * t * t) + 1.0f;
    if (t < 2.0f)
        return ((-0.75f * t * t * t + 3.75f * t * t) + -6.0f * t) + 3.0f;
    return 0.0f;
}

// (i + 0.5) * s / d - 0.5 in this order, not below 0.
float aligned(int i, int s, int d)
{
    // Doubling 130 to 260 puts pixel 1 at 1.5 * 130 / 260 - 0.5 = 0.25, and pixel 0 at -0.25,
    // which becomes 0. With no negative result, the callers' cast to int rounds down and leaves a
    // fraction from 0 up to but not including 1.
    const float x = (float(i) + 0.5f) * float(s) / float(d) + -0.5f;
    return std::max(0.0f, x);
}

// Averages the fx by fy box that starts at (x * fx, y * fy), cut off at the right and lower
// border, so the divisor n is counted and not assumed. dw and dh may be at most the source size
// divided by the factor and rounded up; one pixel more would have an empty box and divide by 0.
template <class T> Image<T> refBoxed(const Image<T>& src, int fx, int fy, int dw, int dh)
{
    Image<T> out(dw, dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            std::uint64_t isum = 0;
            float fsum = 0.0f;
            std::uint64_t n = 0;
            for (int sy = y * fy; sy < std::min(src.h, y * fy + fy); ++sy)
                for (int sx = x * fx; sx < std::min(src.w, x * fx + fx); ++sx) {
                    isum += std::uint64_t(double(src.at(sx, sy)));
                    fsum += float(src.at(sx, sy));
                    ++n;
                }
            // Half of n added first rounds to nearest, halves up: a border box with the two
            // samples 2 and 3 gives (5 + 1) / 2 = 3. The float mean depends on the order of the
            // additions, row by row from the left, since the tests compare bits.
            if constexpr (std::is_integral_v<T>)
                out.at(x, y) = T((isum + n / 2) / n);
            else
                out.at(x, y) = fsum / float(n);
        }
    return out;
}

// Area sum of all channels; `alpha` indexes the alpha channel among them, -1 for none.
template <class T>
std::vector<Image<T>> refSumming(const std::vector<Image<T>>& in, int alpha, int dw, int dh, bool clampToUnit)
{
    const int sw = in[0].w, sh = in[0].h;
    // Destination pixels per source pixel. Both must be at most 1: a source pixel then reaches
    // into no more than two columns and two rows, which the four add() calls cover.
    const float bx = float(dw) / float(sw), by = float(dh) / float(sh);
    auto table = [](int s, float b, std::vector<int>& start, std::vector<float>& share) {
        for (int i = 0; i < s; ++i) {
            // For 4 to 3, b is 0.75 and source pixel 1 covers 0.75 to 1.5 of the destination: it
            // starts in pixel 0 with the share (1 - 0.75) / 0.75 = 1/3, and the other 2/3 go to
            // pixel 1. Source pixel 0 ends inside pixel 0, so its share of 1.33 is limited to 1.
            start.push_back(int(float(i) * b));
            share.push_back(std::min(1.0f, (float(start.back() + 1) - float(i) * b) / b));
        }
    };
    std::vector<int> cs, rs;
    std::vector<float> cw, rw;
    table(sw, bx, cs, cw);
    table(sh, by, rs, rw);
    std::vector<Image<T>> out(in.size(), Image<T>(dw, dh));
    std::vector<float> coverage(std::size_t(dw) * dh, 0.0f);
    std::vector<std::size_t> order;
    // Alpha has to come first: its turn fills coverage, by which the colour channels are divided.
    if (alpha >= 0)
        order.push_back(std::size_t(alpha));
    for (std::size_t c = 0; c < in.size(); ++c)
        if (int(c) != alpha)
            order.push_back(c);
    for (std::size_t c : order) {
        const bool weigh = alpha >= 0 && int(c) != alpha;
        std::vector<float> acc(std::size_t(dw) * dh, 0.0f);
        auto add = [&](int x, int y, float v) {
            // The neighbour of the last column or row lies outside and is dropped. Without the
            // test, x == dw would land at the start of the next row and y == dh past the end of
            // acc.
            if (x < dw && y < dh)
                acc[std::size_t(y) * dw + x] += v;
        };
        for (int sy = 0; sy < sh; ++sy)
            for (int sx = 0; sx < sw; ++sx) {
                float v = float(in[c].at(sx, sy));
                // Scales the colour by its opacity: an unsigned char 200 with alpha 51 counts as
                // 200 * 51 / 255 = 40.
                if (weigh)
                    v = v * float(in[std::size_t(alpha)].at(sx, sy)) / fullScale<T>();
                const float wx = cw[std::size_t(sx)], wy = rw[std::size_t(sy)];
                const int x = cs[std::size_t(sx)], y = rs[std::size_t(sy)];
                add(x, y, (wx * v) * wy);
                add(x + 1, y, ((1.0f - wx) * v) * wy);
                add(x, y + 1, (wx * v) * (1.0f - wy));
                add(x + 1, y + 1, ((1.0f - wx) * v) * (1.0f - wy));
            }
        for (std::size_t e = 0; e < acc.size(); ++e) {
            // Up to rounding, the weights that reach one destination pixel add up to 1 / (bx *
            // by), which is 4 for 2:1 on both axes, so this turns the sum into a mean.
            float value = (acc[e] * bx) * by;
            // Coverage keeps the mean opacity before rounding. Dividing by it undoes the
            // weighting: if all pixels are 200 with alpha 51, the mean is 40, coverage is 0.2 and
            // the colour comes back as 200. Where next to no alpha arrived, the colour is set to 0
            // and the division avoided.
            if (int(c) == alpha)
                coverage[e] = value / fullScale<T>();
            else if (weigh)
                value = coverage[e] < 1e-6f ? 0.0f : value / coverage[e];
            out[c].px[e] = store<T>(value, clampToUnit);
        }
    }
    return out;
}

// 16 taps, tap rows outer, (sample * column weight) * row weight; edge samples repeat.
template <class T> Image<T> refBicubic2D(const Image<T>& src, int dw, int dh, bool clampToUnit)
{
    Image<T> out(dw, dh);
    for (int y = 0; y < dh; ++y) {
        const float py = aligned(y, src.h, dh);
        const int iy = int(py);
        const float ty = py - float(iy);
        // Distances from the position to rows iy - 1 to iy + 2; for ty = 0.25 they are 1.25, 0.25,
        // 0.75 and 1.75. Up to rounding the four weights add up to 1, so flat areas keep their
        // value.
        const float rw[4] = {K(1.0f + ty), K(ty), K(1.0f - ty), K(2.0f - ty)};
        for (int x = 0; x < dw; ++x) {
            const float px = aligned(x, src.w, dw);
            const int ix = int(px);
            const float tx = px - float(ix);
            const float cw[4] = {K(1.0f + tx), K(tx), K(1.0f - tx), K(2.0f - tx)};
            float v = 0.0f;
            // The loop order is part of the expected result: float additions in another order
            // could differ in the last bits. clamped() supplies the taps beyond the border, such
            // as column -1 when ix is 0.
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < 4; ++j)
                    v += (float(src.clamped(ix - 1 + j, iy - 1 + k)) * cw[j]) * rw[k];
            out.at(x, y) = store<T>(v, clampToUnit);
        }
    }
    return out;
}

// Separable 5-tap filter: vertical pass unrounded, horizontal pass rounded.
Image<unsigned char> refBSplineFilter(const Image<unsigned char>& src, int dw, int dh)
{
    // One filter step for either axis; sample(p) reads the input at p, kept within 0 .. s - 1. The
    // taps lie at index - 2 to index + 2; with f = 0.25 their distances are 2.25, 1.25, 0.25, 0.75
    // and 1.75. The first distance is at least 2, so K gives that tap no weight and the other four
    // are those of the bicubic pass.
    auto tap = [](int i, int s, int d, auto sample) {
        const float x = aligned(i, s, d);
        const int index = int(x);
        const float f = x - float(index);
        float sum = 0.0f;
        for (int j = 0; j < 5; ++j) {
            const int p = std::clamp(index - 2 + j, 0, s - 1);
            sum = sum + sample(p) * K(std::fabs(f - float(j - 2)));
        }
        return sum;
    };
    // Source width by destination height. Keeping float here lets values below 0 or above 255
    // reach the horizontal pass; clipping them between the passes would change the result.
    std::vector<float> vertical(std::size_t(src.w) * dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < src.w; ++x)
            vertical[std::size_t(y) * src.w + x] = tap(y, src.h, dh, [&](int p) { return float(src.at(x, p)); });
    Image<unsigned char> out(dw, dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            out.at(x, y) = store<unsigned char>(
                tap(x, src.w, dw, [&](int p) { return vertical[std::size_t(y) * src.w + p]; }), false);
    return out;
}

template <class T> bool uniform(const Image<T>& img)
{
    return std::all_of(img.px.begin(), img.px.end(), [&](const T& v) { return v == img.px[0]; });
}

// The roads of the plane bicubic rescale and of the B-spline rescale, over whole images.
template <class T>
std::vector<Image<T>> refRescale(
    const std::vector<Image<T>>& in, int alpha, int dw, int dh, bool clampToUnit, bool bspline)
{
    const int sw = in[0].w, sh = in[0].h;
    std::vector<Image<T>> out(in.size());
    std::vector<std::size_t> work;
    for (std::size_t c = 0; c < in.size(); ++c) {
        if (uniform(in[c]))
            out[c] = Image<T>(dw, dh, in[c].px[0]);
        else
            work.push_back(c);
    }
    if (work.empty())
        return out;
    std::vector<Image<T>> sub;
    // Position of alpha among the remaining channels. It stays -1 if alpha itself was uniform,
    // which turns the weighting off in refSumming(). If Red were uniform, alpha would move from 2
    // to 1.
    int subAlpha = -1;
    for (std::size_t c : work) {
        if (int(c) == alpha)
            subAlpha = int(sub.size());
        sub.push_back(in[c]);
    }
    // The five-tap filter exists for unsigned char alone, so other sample types get the bicubic
    // pass even when bspline is set.
    auto filter = [&](const Image<T>& img) {
        if constexpr (std::is_same_v<T, unsigned char>)
            if (bspline)
                return refBSplineFilter(img, dw, dh);
        return refBicubic2D(img, dw, dh, clampToUnit);
    };
    std::vector<Image<T>> result;
    // Whole reduction factors and the size they lead to, rounded up. 300x200 to 100x400 gives fx =
    // 3 and fy = 1, as the enlarged axis yields 200 / 400 = 0 and is raised to 1, hence rw = 100
    // and rh = 200.
    const int fx = std::max(1, sw / dw), fy = std::max(1, sh / dh);
    const int rw = (sw + fx - 1) / fx, rh = (sh + fy - 1) / fy;
    // Both conditions come to the same: each axis ends up with more than half its source size. 130
    // to 66 is filtered directly, since 130 / 66 = 1 and 66 > 65; 130 to 65 is not.
    const bool direct = bspline ? (fx == 1 && fy == 1) : (dw > sw / 2 && dh > sh / 2);
    if (direct) {
        for (const Image<T>& img : sub)
            result.push_back(filter(img));
    } else if (rw == dw && rh == dh) {
        // The destination is exactly the reduced size, such as 130x67 to 65x67 with boxes of 2 by
        // 1, and a plain mean without alpha weighting is expected.
        for (const Image<T>& img : sub)
            result.push_back(refBoxed(img, fx, fy, dw, dh));
    } else if (dw <= sw && dh <= sh) {
        // 201x131 to 67x61 comes here: the factors 3 and 2 lead to 67x66, not 67x61, and with no
        // axis enlarged the area sum can reach the final size in one step.
        result = refSumming(sub, subAlpha, dw, dh, clampToUnit);
    } else {
        // One axis shrinks to half or less and the other grows. The sum first brings the image
        // down to rw by rh, then the filter does the rest: 300x200 to 100x400 passes through
        // 100x200.
        for (const Image<T>& img : refSumming(sub, subAlpha, rw, rh, clampToUnit))
            result.push_back(filter(img));
    }
    for (std::size_t i = 0; i < work.size(); ++i)
        out[work[i]] = result[i];
    return out;
}

// ---------------------------------------------------------------------------------------------
// Planes

const Channel kChannels[] = {Red, Green, Alpha, Mask};
// Position of Alpha in kChannels and of the alpha image in planeImages(); the three have to stay
// in step.
constexpr int kAlphaIndex = 2;

// Image i becomes channel kChannels[i], so at most four images fit. All must share the size of the
// first, which sets the size of the plane.
template <class T> PixelPlane makePlane(const std::vector<Image<T>>& images)
{
    ChannelSet set;
    for (std::size_t i = 0; i < images.size(); ++i)
        set.addChannel(kChannels[i]);
    PixelPlane plane(set, channelTypeOf<T>(), SizeT<int>(images[0].w, images[0].h), nullptr);
    for (std::size_t i = 0; i < images.size(); ++i)
        setData(*plane.channelReadWrite(kChannels[i]), RectT<int>(0, 0, images[i].w, images[i].h), images[i].px.data(),
            unsigned(images[i].w * sizeof(T)));
    return plane;
}

template <class T> Image<T> channelOf(const PixelPlane& plane, std::size_t i)
{
    return fromChannel<T>(*plane.channelReadOnly(kChannels[i]));
}

// Red and Green noise, Alpha noise with a band of zero alpha at the top, Mask uniform.
template <class T> std::vector<Image<T>> planeImages(int w, int h, unsigned seed)
{
    std::vector<Image<T>> images;
    images.push_back(randomImage<T>(w, h, seed));
    images.push_back(randomImage<T>(w, h, seed + 1));
    Image<T> alpha = randomImage<T>(w, h, seed + 2);
    // Nine rows are enough to cover the first destination row in the summing cases: the steepest,
    // 130 to 29 rows, takes about 4.5 source rows per pixel. A 1x1 image becomes wholly
    // transparent.
    for (int y = 0; y < std::min(h, 9); ++y)
        for (int x = 0; x < w; ++x)
            alpha.at(x, y) = T(0);
    images.push_back(alpha);
    images.push_back(Image<T>(w, h, std::is_integral_v<T> ? T(200) : T(0.5)));
    return images;
}

struct PlaneCase
{
    const char* name;
    int sw, sh, dw, dh;
};

const PlaneCase kPlaneCases[] = {
    {"130x67 to 61x200: sum to 65x67, then bicubic", 130, 67, 61, 200},
    {"2x enlargement", 130, 67, 260, 134},
    {"exact 2:1 box", 200, 130, 100, 65},
    {"201x131 to 67x61: summing alone", 201, 131, 67, 61},
    {"300x200 to 100x400", 300, 200, 100, 400},
    {"same size", 130, 67, 130, 67},
    {"1x1 to 7x5", 1, 1, 7, 5},
};

template <class T> class ImageRescaleTyped : public ::testing::Test
{
};

using PlaneTypes = ::testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(ImageRescaleTyped, PlaneTypes);

TYPED_TEST(ImageRescaleTyped, RescaleBicubicMatchesTheRoadsOfTheDenseModel)
{
    using T = TypeParam;
    for (const PlaneCase& c : kPlaneCases)
        for (bool clampToUnit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clampToUnit ? ", clamped" : ""));
            const std::vector<Image<T>> images = planeImages<T>(c.sw, c.sh, 40);
            const PixelPlane src = makePlane(images);
            // The destination starts as noise from another seed, so a Red or Green pixel that is
            // left unwritten is very likely to show up as a difference.
            PixelPlane dst = makePlane(planeImages<T>(c.dw, c.dh, 50));
            rescaleBicubic<T, PixelPlane, PixelPlane>(&src, &dst, nullptr, clampToUnit);
            const std::vector<Image<T>> want = refRescale(images, kAlphaIndex, c.dw, c.dh, clampToUnit, false);
            for (std::size_t i = 0; i < images.size(); ++i) {
                SCOPED_TRACE(channelName(kChannels[i]));
                EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<T>(dst, i), want[i]), "");
            }
        }
}

TYPED_TEST(ImageRescaleTyped, SummingWeighsColourByAlpha)
{
    using T = TypeParam;
    struct Case
    {
        int sw, sh, dw, dh;
    };
    // The second case keeps its width, so bx is 1 and the whole share of a column stays in one
    // pixel. The third, 64x65, fills one column of 64-pixel tiles and spills a single row into a
    // second tile.
    for (const Case& c : {Case {130, 67, 50, 40}, Case {67, 130, 67, 29}, Case {200, 200, 64, 65}}) {
        SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh));
        const std::vector<Image<T>> images = planeImages<T>(c.sw, c.sh, 60);
        const PixelPlane src = makePlane(images);
        PixelPlane dst = makePlane(planeImages<T>(c.dw, c.dh, 70));
        rescaleSumming<T, PixelPlane, PixelPlane>(src, dst, nullptr, false);
        // Red, Green and Alpha go through the sum. The Mask is uniform, so it is expected to be
        // filled and is checked on its own at the end.
        std::vector<Image<T>> sums(images.begin(), images.begin() + 3);
        const std::vector<Image<T>> want = refSumming(sums, kAlphaIndex, c.dw, c.dh, false);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(channelName(kChannels[i]));
            EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<T>(dst, i), want[i]), "");
        }
        // The zero-alpha band: colour 0 where no alpha reached the pixel.
        EXPECT_EQ(double(channelOf<T>(dst, 0).at(3, 0)), 0.0);
        EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<T>(dst, 3), Image<T>(c.dw, c.dh, images[3].px[0])), "");
    }
}

TYPED_TEST(ImageRescaleTyped, UniformAlphaTurnsWeightingOffAndIsFilled)
{
    using T = TypeParam;
    std::vector<Image<T>> images = planeImages<T>(130, 67, 80);
    images[kAlphaIndex] = Image<T>(130, 67, T(0)); // transparent everywhere, yet uniform
    const PixelPlane src = makePlane(images);
    PixelPlane dst = makePlane(planeImages<T>(50, 40, 81));
    rescaleSumming<T, PixelPlane, PixelPlane>(src, dst, nullptr, false);
    // The reference sums the two colours with no alpha. Had the zero alpha been used as a weight,
    // coverage would be 0 everywhere and both colours would come out as 0.
    const std::vector<Image<T>> want
        = refSumming(std::vector<Image<T>>(images.begin(), images.begin() + 2), -1, 50, 40, false);
    EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<T>(dst, 0), want[0]), "");
    EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<T>(dst, 1), want[1]), "");
    EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<T>(dst, 2), Image<T>(50, 40, T(0))), "");
}

TYPED_TEST(ImageRescaleTyped, ReduceBoxedAveragesPartialEdgeBoxes)
{
    using T = TypeParam;
    struct Case
    {
        int sw, sh, fx, fy;
    };
    // Each case leaves cut-off boxes at a border: 5x3 by 2x2 gives 3x2, with a single sample in
    // the corner box, and 300 columns by 7 give 43, the last one 6 wide.
    for (const Case& c : {Case {130, 67, 2, 2}, Case {5, 3, 2, 2}, Case {200, 131, 3, 5}, Case {300, 70, 7, 1}}) {
        const int dw = (c.sw + c.fx - 1) / c.fx, dh = (c.sh + c.fy - 1) / c.fy;
        SCOPED_TRACE(std::to_string(dw) + "x" + std::to_string(dh));
        const Image<T> src = randomImage<T>(c.sw, c.sh, 90);
        const DataChannel s = toChannel(src);
        DataChannel d = toChannel(randomImage<T>(dw, dh, 91));
        reduceBoxed<T>(&s, &d, c.fx, c.fy, nullptr);
        EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<T>(d), refBoxed(src, c.fx, c.fy, dw, dh)), "");
    }
}

// Boxes far beyond 65536 samples of 16-bit data: the sums must not wrap.
TEST(ImageRescaleTest, SixteenBitBoxSumsNeverOverflow)
{
    struct Case
    {
        int size, factor;
    };
    // A 300 x 300 box holds 90000 samples of at least 65000, a sum of 5.85e9 or more against the
    // 32-bit limit of about 4.29e9. The second case is a single box for the whole image.
    for (const Case& c : {Case {600, 300}, Case {2500, 2500}}) {
        SCOPED_TRACE(c.factor);
        Image<unsigned short> src(c.size, c.size);
        std::mt19937 rng(7);
        for (unsigned short& v : src.px)
            v = static_cast<unsigned short>(65000 + rng() % 536);
        const DataChannel s = toChannel(src);
        const int n = c.size / c.factor;
        DataChannel d(SizeT<int>(n, n), TypeU16);
        reduceBoxed<unsigned short>(&s, &d, c.factor, c.factor, nullptr);
        const Image<unsigned short> want = refBoxed(src, c.factor, c.factor, n, n);
        EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned short>(d), want), "");
        EXPECT_GT(want.px[0], 65000);
        // The plane rescale takes the box road for the same reduction.
        PixelPlane sp(s, Gray), dp(DataChannel(SizeT<int>(n, n), TypeU16), Gray);
        rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(&sp, &dp, nullptr, false);
        EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned short>(*dp.channelReadOnly(Gray)), want), "");
    }
}

// Published cases of the box and area rules.
TEST(ImageRescaleTest, SmallPublishedCases)
{
    // 2 x 2 boxes of 1, 2, 3, 4 give (10 + 2) / 4 = 3; of 0, 1, 0, 1 give 1 (0.5 rounds up).
    Image<unsigned char> a(4, 2);
    a.px = {1, 2, 0, 1, 3, 4, 0, 1};
    const DataChannel s = toChannel(a);
    DataChannel d(SizeT<int>(2, 1), TypeU8);
    reduceBoxed<unsigned char>(&s, &d, 2, 2, nullptr);
    EXPECT_EQ(fromChannel<unsigned char>(d).px, (std::vector<unsigned char> {3, 1}));
    // A 5-wide channel by 2 into 3: the last column is the mean of the last source column.
    Image<float> b(5, 1);
    b.px = {0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
    const DataChannel sb = toChannel(b);
    DataChannel db(SizeT<int>(3, 1), TypeF32);
    reduceBoxed<float>(&sb, &db, 2, 1, nullptr);
    // The third box has one column left, so dividing by the full box of 2 would give 0.45 in place
    // of 0.9.
    EXPECT_FLOAT_EQ(fromChannel<float>(db).px[2], 0.9f);
    EXPECT_FLOAT_EQ(fromChannel<float>(db).px[0], (0.1f + 0.2f) / 2.0f);
}

// ---------------------------------------------------------------------------------------------
// The 8-bit B-spline rescale

TEST(ImageRescaleTest, BSplinePlaneMatchesItsRoads)
{
    // 200x130 to 61x50 has the factors 3 and 2, which lead to 67x65, so the area sum goes straight
    // to the final size.
    const PlaneCase cases[] = {
        {"filter both ways", 130, 67, 200, 100},
        {"filter, one axis shrinking", 130, 67, 100, 120},
        {"box 2:1 horizontally", 130, 67, 65, 67},
        {"sum then filter", 130, 67, 61, 200},
        {"sum alone", 200, 130, 61, 50},
        {"same size", 130, 67, 130, 67},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Image<unsigned char>> images = planeImages<unsigned char>(c.sw, c.sh, 100);
        const PixelPlane src = makePlane(images);
        PixelPlane dst = makePlane(planeImages<unsigned char>(c.dw, c.dh, 101));
        rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(src, dst, nullptr, false);
        const std::vector<Image<unsigned char>> want = refRescale(images, kAlphaIndex, c.dw, c.dh, false, true);
        for (std::size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(channelName(kChannels[i]));
            EXPECT_EQ(Nurvo::Test::firstDifference(channelOf<unsigned char>(dst, i), want[i]), "");
        }
    }
}

// Packed 4-channel images, split into channels for the dense model.
std::vector<Image<unsigned char>> split(const std::vector<unsigned char>& packed, int w, int h)
{
    std::vector<Image<unsigned char>> out(4, Image<unsigned char>(w, h));
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i)
        for (int c = 0; c < 4; ++c)
            out[std::size_t(c)].px[i] = packed[i * 4 + std::size_t(c)];
    return out;
}

std::vector<unsigned char> randomPacked(int w, int h, unsigned seed)
{
    std::vector<unsigned char> packed(std::size_t(w) * h * 4);
    std::mt19937 rng(seed);
    for (unsigned char& v : packed)
        v = static_cast<unsigned char>(rng());
    // Transparent corner, so that alpha-weighted colour meets zero coverage.
    for (int y = 0; y < std::min(h, 6); ++y)
        for (int x = 0; x < std::min(w, 6); ++x)
            packed[(std::size_t(y) * w + x) * 4 + 3] = 0;
    return packed;
}

TEST(ImageRescaleTest, PackedFormsMatchTheDenseModel)
{
    const int sw = 130, sh = 67;
    const std::vector<unsigned char> src = randomPacked(sw, sh, 110);
    const std::vector<Image<unsigned char>> channels = split(src, sw, sh);
    {
        SCOPED_TRACE("reduceBoxed 3 x 2");
        std::vector<unsigned char> dst(44 * 34 * 4);
        reduceBoxed<unsigned char, 4>(dst.data(), 44, 34, src.data(), sw, sh, 3, 2, nullptr);
        const std::vector<Image<unsigned char>> got = split(dst, 44, 34);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(
                Nurvo::Test::firstDifference(got[std::size_t(c)], refBoxed(channels[std::size_t(c)], 3, 2, 44, 34)),
                "");
    }
    // Alpha may be the last channel, the first, or absent. With 3, the transparent 6x6 corner
    // gives the first destination pixels zero coverage; at 50x40 each one spans 2.6 by about 1.7
    // source pixels.
    for (int alpha : {3, 0, -1}) {
        SCOPED_TRACE("rescaleSumming, alpha " + std::to_string(alpha));
        std::vector<unsigned char> dst(50 * 40 * 4);
        rescaleSumming<unsigned char, 4>(dst.data(), 50, 40, src.data(), sw, sh, nullptr, false, alpha);
        const std::vector<Image<unsigned char>> got = split(dst, 50, 40);
        const std::vector<Image<unsigned char>> want = refSumming(channels, alpha, 50, 40, false);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(Nurvo::Test::firstDifference(got[std::size_t(c)], want[std::size_t(c)]), "");
    }
    for (const PlaneCase& c : {PlaneCase {"filter", sw, sh, 200, 100}, PlaneCase {"box", sw, sh, 65, 67},
             PlaneCase {"sum then filter", sw, sh, 61, 200}, PlaneCase {"sum", sw, sh, 40, 30}}) {
        SCOPED_TRACE(std::string("rescaleBSpline, ") + c.name);
        std::vector<unsigned char> dst(std::size_t(c.dw) * c.dh * 4);
        rescaleBSpline<unsigned char, 4>(dst.data(), c.dw, c.dh, src.data(), sw, sh, nullptr, false);
        const std::vector<Image<unsigned char>> got = split(dst, c.dw, c.dh);
        // The packed form has no uniform step and never weighs by alpha.
        std::vector<Image<unsigned char>> want;
        for (int ch = 0; ch < 4; ++ch)
            want.push_back(refRescale(
                std::vector<Image<unsigned char>> {channels[std::size_t(ch)]}, -1, c.dw, c.dh, false, true)[0]);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(Nurvo::Test::firstDifference(got[std::size_t(ch)], want[std::size_t(ch)]), "");
    }
}

TEST(ImageRescaleTest, PackedFilterEnlargesInPlace)
{
    // The source takes the first 32000 bytes of a buffer of 60000, and the result overwrites it
    // from the same address. Both runs have to give the same bytes, so no source sample may be
    // read after it has been replaced.
    const int sw = 100, sh = 80, dw = 150, dh = 100;
    const std::vector<unsigned char> src = randomPacked(sw, sh, 120);
    std::vector<unsigned char> separate(std::size_t(dw) * dh * 4);
    rescaleBSpline<unsigned char, 4>(separate.data(), dw, dh, src.data(), sw, sh, nullptr, false);
    std::vector<unsigned char> buffer(std::size_t(dw) * dh * 4, 0xAB);
    std::copy(src.begin(), src.end(), buffer.begin());
    rescaleBSpline<unsigned char, 4>(buffer.data(), dw, dh, buffer.data(), sw, sh, nullptr, false);
    EXPECT_TRUE(buffer == separate);
}

// At equal size each position falls on a source sample, where K gives weight 1 to it and 0 to the
// other taps. From a 1x1 source all taps are clamped to the one pixel, and as their weights add up
// to 1, each destination pixel repeats its four bytes.
TEST(ImageRescaleTest, SameSizeAndSinglePixelReproduceTheSource)
{
    const std::vector<unsigned char> src = randomPacked(70, 65, 130);
    std::vector<unsigned char> dst(src.size());
    rescaleBSpline<unsigned char, 4>(dst.data(), 70, 65, src.data(), 70, 65, nullptr, false);
    EXPECT_TRUE(dst == src);
    const unsigned char one[4] = {9, 99, 199, 255};
    std::vector<unsigned char> big(7 * 5 * 4);
    rescaleBSpline<unsigned char, 4>(big.data(), 7, 5, one, 1, 1, nullptr, false);
    for (std::size_t i = 0; i < big.size(); ++i)
        EXPECT_EQ(big[i], one[i % 4]);
}

// ---------------------------------------------------------------------------------------------
// Progress and cancellation

// Sets the cancel flag once `steps` steps of the current task are done.
class CancelAfter : public ProgressData
{
public:
    explicit CancelAfter(int steps)
        : steps_(steps)
    {
    }
    // The base class counts the step first, so done() already includes it when compared with
    // steps_.
    void addDone() override
    {
        ProgressData::addDone();
        if (done() >= steps_)
            cancel();
    }

private:
    int steps_;
};

template <class T> Image<T> rows(const Image<T>& img, int y0, int y1)
{
    Image<T> out(img.w, y1 - y0);
    std::copy(img.px.begin() + std::ptrdiff_t(y0) * img.w, img.px.begin() + std::ptrdiff_t(y1) * img.w, out.px.begin());
    return out;
}

// The B-spline filter stores bands of 64 rows: cancelled in the second band of the horizontal
// pass, the first band is final and the rest keeps what the destination held.
TEST(ImageRescaleTest, CancelledFilterKeepsFinishedBands)
{
    const Image<unsigned char> src = randomImage<unsigned char>(300, 200, 140);
    const Image<unsigned char> before = randomImage<unsigned char>(400, 260, 141);
    PixelPlane sp(toChannel(src), Red), dp(toChannel(before), Red);
    // The flag is set in the tenth row of the second band, rows 64 to 127, which therefore must
    // not be stored even in part.
    CancelAfter progress(260 + 64 + 10); // 260 vertical rows, then 74 horizontal ones
    rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(sp, dp, &progress, false);
    EXPECT_TRUE(progress.isCanceled());
    EXPECT_EQ(progress.isolationDepth(), 0);
    const Image<unsigned char> got = fromChannel<unsigned char>(*dp.channelReadOnly(Red));
    EXPECT_EQ(Nurvo::Test::firstDifference(rows(got, 0, 64), rows(refBSplineFilter(src, 400, 260), 0, 64)), "");
    EXPECT_EQ(Nurvo::Test::firstDifference(rows(got, 64, 260), rows(before, 64, 260)), "");
}

TEST(ImageRescaleTest, CancelledBicubicKeepsFinishedChannelsAndStrips)
{
    const Image<float> red = randomImage<float>(130, 67, 150), green = randomImage<float>(130, 67, 151);
    const Image<float> before = randomImage<float>(200, 150, 152);
    PixelPlane sp(toChannel(red), Red), dp(toChannel(before), Red);
    sp.addChannel(Green, toChannel(green));
    dp.addChannel(Green, toChannel(before));
    // One step per destination row and channel, with Red before Green. Row 69 lies in the second
    // strip, so of Green the rows 0 to 63 are expected to be finished and the rest to hold the old
    // noise.
    CancelAfter progress(150 + 70); // all of Red, then rows 0 .. 69 of Green
    rescaleBicubic<float, PixelPlane, PixelPlane>(&sp, &dp, &progress, false);
    EXPECT_EQ(progress.isolationDepth(), 0);
    EXPECT_EQ(
        Nurvo::Test::firstDifference(fromChannel<float>(*dp.channelReadOnly(Red)), refBicubic2D(red, 200, 150, false)),
        "");
    const Image<float> g = fromChannel<float>(*dp.channelReadOnly(Green));
    EXPECT_EQ(Nurvo::Test::firstDifference(rows(g, 0, 64), rows(refBicubic2D(green, 200, 150, false), 0, 64)), "");
    EXPECT_EQ(Nurvo::Test::firstDifference(rows(g, 64, 150), rows(before, 64, 150)), "");

    // Cancelled before the call: the pass stops after its first row, nothing is stored.
    PixelPlane again(toChannel(before), Red);
    ProgressData canceled;
    canceled.cancel();
    rescaleBicubic<float, PixelPlane, PixelPlane>(&sp, &again, &canceled, false);
    EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<float>(*again.channelReadOnly(Red)), before), "");
    EXPECT_EQ(canceled.isolationDepth(), 0);
}

TEST(ImageRescaleTest, CancelledBoxAndSumKeepFinishedTiles)
{
    const Image<unsigned char> src = randomImage<unsigned char>(384, 384, 160);
    const Image<unsigned char> before = randomImage<unsigned char>(192, 192, 161);
    {
        SCOPED_TRACE("reduceBoxed");
        const DataChannel s = toChannel(src);
        DataChannel d = toChannel(before);
        // The destination is 3 x 3 tiles of 64. With the cancel set on the fourth step, tiles 0 to
        // 4 are expected to be done, one more than the count; the sum below is expected to stop at
        // exactly its three.
        CancelAfter progress(4);
        reduceBoxed<unsigned char>(&s, &d, 2, 2, &progress);
        const Image<unsigned char> want = refBoxed(src, 2, 2, 192, 192);
        const Image<unsigned char> got = fromChannel<unsigned char>(d);
        for (int i = 0; i < d.tileCount(); ++i) {
            // Two probes per tile: one inside and one at its last pixel, as x1 and y1 are
            // exclusive.
            const RectT<int> t = d.tileValidRect(i);
            const Image<unsigned char>& expected = i <= 4 ? want : before;
            EXPECT_EQ(got.at(t.x0 + 5, t.y0 + 7), expected.at(t.x0 + 5, t.y0 + 7)) << "tile " << i;
            EXPECT_EQ(got.at(t.x1 - 1, t.y1 - 1), expected.at(t.x1 - 1, t.y1 - 1)) << "tile " << i;
        }
    }
    {
        SCOPED_TRACE("rescaleSumming");
        const PixelPlane sp(toChannel(src), Gray);
        PixelPlane dp(toChannel(before), Gray);
        CancelAfter progress(3);
        rescaleSumming<unsigned char, PixelPlane, PixelPlane>(sp, dp, &progress, false);
        const Image<unsigned char> want = refSumming(std::vector<Image<unsigned char>> {src}, -1, 192, 192, false)[0];
        const Image<unsigned char> got = fromChannel<unsigned char>(*dp.channelReadOnly(Gray));
        for (int i = 0; i < 9; ++i) {
            const int x = (i % 3) * 64 + 10, y = (i / 3) * 64 + 20;
            EXPECT_EQ(got.at(x, y), (i < 3 ? want : before).at(x, y)) << "tile " << i;
        }
    }
}

// Progress of the summing stage ends at a quarter of the call, the bicubic stage fills the rest.
TEST(ImageRescaleTest, ProgressSharesOfTheTwoStageRoad)
{
    class Recorder : public ProgressData
    {
    public:
        void addDone() override
        {
            // value() is read after the step is counted, so each entry is the progress including
            // that step.
            ProgressData::addDone();
            values.push_back(value());
        }
        std::vector<double> values;
    };
    const PixelPlane src(toChannel(randomImage<unsigned char>(300, 200, 170)), Gray);
    PixelPlane dst(DataChannel(SizeT<int>(100, 400), TypeU8), Gray);
    Recorder progress;
    rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&src, &dst, &progress, false);
    // Summing to 100 x 200: 2 x 4 tiles, one channel; then 400 bicubic rows.
    ASSERT_EQ(progress.values.size(), std::size_t(8 + 400));
    // Entry 7 belongs to the eighth and last summing tile; the 400 bicubic rows follow it.
    EXPECT_NEAR(progress.values[7], 0.25, 1e-12);
    EXPECT_NEAR(progress.values.back(), 1.0, 1e-12);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_EQ(progress.isolationDepth(), 0);

    // All channels uniform: filled, no step reported.
    const PixelPlane flat(DataChannel(SizeT<int>(300, 200), TypeU8), Gray);
    Recorder none;
    rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&flat, &dst, &none, false);
    EXPECT_TRUE(none.values.empty());
}

// ---------------------------------------------------------------------------------------------
// Refused arguments

TEST(ImageRescaleTest, RefusedArgumentsChangeNothingAndLog)
{
    const PixelPlane src(toChannel(randomImage<unsigned char>(100, 80, 180)), Gray);
    const Image<unsigned char> before = randomImage<unsigned char>(40, 30, 181);
    PixelPlane small(toChannel(before), Gray);
    PixelPlane empty(DataChannel(SizeT<int>(0, 0), TypeU8), Gray);
    Nurvo::Test::MessageCapture capture;

    rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&src, &empty, nullptr, false);
    EXPECT_TRUE(capture.Contains("rescaleBicubic(): empty plane"));
    rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(empty, small, nullptr, false);
    EXPECT_TRUE(capture.Contains("rescaleBSpline(): empty plane"));
    rescaleSumming<unsigned char, PixelPlane, PixelPlane>(small, small, nullptr, false);
    EXPECT_TRUE(capture.Contains("two different planes"));

    // The height stays at 80 and the width doubles; one growing axis is enough for a refusal.
    PixelPlane large(DataChannel(SizeT<int>(200, 80), TypeU8), Gray);
    rescaleSumming<unsigned char, PixelPlane, PixelPlane>(src, large, nullptr, false);
    EXPECT_TRUE(capture.Contains("cannot enlarge"));

    const DataChannel s = toChannel(randomImage<unsigned char>(100, 80, 182));
    DataChannel d = toChannel(before);
    // The check further down that d still equals before covers this factor of 0 as well as the two
    // calls after it.
    reduceBoxed<unsigned char>(&s, &d, 0, 2, nullptr);
    reduceBoxed<unsigned char>(&s, &d, 3, 3, nullptr); // 34 x 27 at most, 40 x 30 asked
    EXPECT_TRUE(capture.Contains("is larger than"));
    reduceBoxed<unsigned short>(&s, &d, 2, 2, nullptr);
    EXPECT_TRUE(capture.Contains("expected -2"));
    EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned char>(d), before), "");
    EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned char>(*small.channelReadOnly(Gray)), before), "");

    // A channel of another type is left alone, the others are rescaled.
    PixelPlane mixed(toChannel(randomImage<unsigned char>(100, 80, 183)), Gray);
    mixed.addChannel(Alpha, TypeU16);
    PixelPlane target(DataChannel(SizeT<int>(50, 40), TypeU8), Gray);
    target.addChannel(Alpha, TypeU16);
    // Earlier messages are dropped, so the text checked below has to come from the next call.
    capture.Clear();
    rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&mixed, &target, nullptr, false);
    EXPECT_TRUE(capture.Contains("channel Alpha"));

    std::vector<unsigned char> out(16);
    rescaleBSpline<unsigned char, 4>(out.data(), 0, 2, out.data(), 2, 2, nullptr, false);
    EXPECT_TRUE(capture.Contains("rescaleBSpline(): empty image"));
}

} // namespace
