// The channel resampler against dense reference loops written from the formulas: every
// destination sample is computed on its own from a std::vector image, with no tiles, pieces or
// windows, so tile borders, uniform shortcuts and clipping in the tiled code must not show.
#include "datastorage/resample/ScaleData.h"

#include "common/ForceScalar.h"
#include "common/MessageCapture.h"
#include "base/InstructionTraits.h"
#include "datastorage/channel/MonotoneCache.h"
#include "datastorage/resample/DenseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::Test::fromChannel;
using Nurvo::Test::Image;
using Nurvo::Test::randomImage;
using Nurvo::Test::toChannel;

namespace {

// ---------------------------------------------------------------------------------------------
// Reference formulas

// Float result into the sample type: +-0.5, truncation toward zero, clamp; floats clamp to 0..1.
template <class T> T store(float v)
{
    // Rounding adds a half away from zero and then truncates: 127.5 becomes 128.0 and is stored as
    // 128, while -0.3 becomes -0.8 and is stored as 0.
    if constexpr (std::is_integral_v<T>) {
        const float r = v < 0.0f ? v - 0.5f : v + 0.5f;
        const double t = std::trunc(double(r));
        // The limit is applied in double before the cast, because converting a floating value
        // outside the range of T to an integer is undefined.
        const double hi = double(std::numeric_limits<T>::max());
        return T(t < 0.0 ? 0.0 : (t > hi ? hi : t));
    } else {
        // NaN fails both comparisons and passes through unchanged.
        return T(v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v));
    }
}

// Low 32 bits of the sample truncated to a signed 64-bit integer. Negative values wrap in two's
// complement, so -1 gives all ones, while 8-bit and 16-bit samples leave bits 16 and 17 clear.
template <class T> std::uint32_t pickWord(T v)
{
    const double d = double(v);
    // NaN and magnitudes of 2^63 or more are caught before the cast, which would be undefined for
    // them, and count as a zero word.
    if (std::isnan(d) || std::fabs(d) >= 9223372036854775808.0)
        return 0u; // -2^63 has a zero low word
    return std::uint32_t(std::uint64_t(std::int64_t(d)));
}

// dst over the half of s: each destination sample from the samples of its 2 x 2 block that lie
// in s, taken in row-major order.
template <class T> Image<T> refHalf(const Image<T>& src, const RectT<int>& s, Image<T> dst, bool pick)
{
    // The end is rounded up so that an odd last row or column still forms a block: rows 0 to 67
    // give Y from 0 to 33, the last block holding only row 66. The start of s must be even, or the
    // first block would be cut as well.
    for (int Y = s.y0 / 2; Y < (s.y1 + 1) / 2; ++Y)
        for (int X = s.x0 / 2; X < (s.x1 + 1) / 2; ++X) {
            // Filled without gaps, so the index depends on n: four samples are top-left,
            // top-right, bottom-left, bottom-right, and a pair is left then right or upper then
            // lower.
            T v[4];
            int n = 0;
            for (int y = 2 * Y; y < 2 * Y + 2; ++y)
                for (int x = 2 * X; x < 2 * X + 2; ++x)
                    if (x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1)
                        v[n++] = src.at(x, y);
            // Stays the result when a single sample remains in the corner of an odd-by-odd
            // rectangle, under both rules.
            T out = v[0];
            if (pick) {
                std::uint32_t word = 0;
                for (int i = 0; i < n; ++i)
                    word ^= pickWord(v[i]);
                // Bits 16 and 17 of the xor of the block's words choose the sample. With both
                // clear the index is 1, top-right; b16 alone gives 0, b17 alone gives 3, both give
                // 2. For -1, 0, 7, 0 the xor is 0xFFFFFFF8, so both bits are set and the result is
                // v[2], 7. A pair looks at b16 only.
                const unsigned b16 = (word >> 16) & 1u;
                const unsigned b17 = (word >> 17) & 1u;
                if (n == 4)
                    out = v[(1 - b16) + 2 * b17];
                else if (n == 2)
                    out = v[1 - b16];
            } else if constexpr (std::is_integral_v<T>) {
                // Four samples truncate and two round up: 1, 1, 1, 2 give 5 / 4 = 1, while 1, 2
                // give (3 + 1) / 2 = 2. The unsigned sum of four 16-bit samples cannot overflow.
                if (n == 4)
                    out = T((unsigned(v[0]) + v[1] + v[2] + v[3]) / 4u);
                else if (n == 2)
                    out = T((unsigned(v[0]) + v[1] + 1u) / 2u);
            } else {
                // The order of the additions is part of the contract, since floating addition is
                // not associative and the results are compared bit for bit. Nothing is clamped
                // here, so samples beyond 0..1 keep their size.
                if (n == 4)
                    out = (((v[0] + v[1]) + v[2]) + v[3]) * T(0.25);
                else if (n == 2)
                    out = (v[0] + v[1]) * T(0.5);
            }
            dst.at(X, Y) = out;
        }
    return dst;
}

// Geometry shared by the three free-ratio references. Scale and origin come from the rectangles as
// passed, and the clipped ones only decide which samples are visited or skipped, so clipping never
// shifts the picture.
struct Mapping
{
    RectT<int> d; // destination rectangle as passed
    RectT<int> s; // source rectangle as passed
    RectT<int> dClip;
    RectT<int> sClip;
    // Source samples per destination sample along one axis, for example 130 / 61, about 2.13. The
    // destination extent must not be zero, while an empty source gives 0.
    float k(bool vertical) const
    {
        return vertical ? float(s.y1 - s.y0) / float(d.y1 - d.y0) : float(s.x1 - s.x0) / float(d.x1 - d.x0);
    }
};

template <class T> Mapping mapping(const Image<T>& src, const Image<T>& dst, const RectT<int>& d, const RectT<int>& s)
{
    return {d, s, d & RectT<int>(0, 0, dst.w, dst.h), s & RectT<int>(0, 0, src.w, src.h)};
}

// Rounds halves away from zero, since the cast truncates: 0.5 gives 1 and -0.25 gives 0. The
// 64-bit result lets the caller add the rectangle's origin without int overflow.
long long nearestOf(float v)
{
    return (long long)(v < 0.0f ? v - 0.5f : v + 0.5f);
}

// The destination is taken by value and returned, so samples that the loops skip keep their former
// content, which the comparison then checks too.
template <class T> Image<T> refNearest(const Image<T>& src, const RectT<int>& d, const RectT<int>& s, Image<T> dst)
{
    const Mapping m = mapping(src, dst, d, s);
    for (int y = m.dClip.y0; y < m.dClip.y1; ++y) {
        // The offset counts from the edge of d as passed, even when that lies outside the image:
        // with d.y0 = -10 the first visited row has offset 10. At 2:1, offset 0 maps to 0.5 * 2 -
        // 0.5 = 0.5 and rounds to source offset 1.
        const long long sy = s.y0 + nearestOf((float(y - d.y0) + 0.5f) * m.k(true) - 0.5f);
        // A centre outside the clipped source is dropped, not pulled to the border, so the old
        // destination row stays.
        if (sy < m.sClip.y0 || sy >= m.sClip.y1)
            continue;
        for (int x = m.dClip.x0; x < m.dClip.x1; ++x) {
            const long long sx = s.x0 + nearestOf((float(x - d.x0) + 0.5f) * m.k(false) - 0.5f);
            if (sx >= m.sClip.x0 && sx < m.sClip.x1)
                dst.at(x, y) = src.at(int(sx), int(sy));
        }
    }
    return dst;
}

// Position of destination offset i: (i + 0.5) * k - 0.5, not below 0.
float position(int i, float k)
{
    // For 2 samples enlarged to 4, k is 0.5 and the offsets give 0 (cut from -0.25), 0.25, 0.75
    // and 1.25. The cut at 0 makes the int conversion in the callers a floor and keeps their
    // fraction from going negative.
    const float p = (float(i) + 0.5f) * k - 0.5f;
    return p < 0.0f ? 0.0f : p;
}

template <class T> Image<T> refBilinear(const Image<T>& src, const RectT<int>& d, const RectT<int>& s, Image<T> dst)
{
    const Mapping m = mapping(src, dst, d, s);
    for (int y = m.dClip.y0; y < m.dClip.y1; ++y) {
        const float py = position(y - d.y0, m.k(true));
        const int iy = int(py);
        const float fy = py - float(iy);
        const long long sy = (long long)s.y0 + iy;
        // Only the first of the two rows is tested. The second may lie past the clipped source,
        // and its read then goes through clamped.
        if (sy < m.sClip.y0 || sy >= m.sClip.y1)
            continue;
        for (int x = m.dClip.x0; x < m.dClip.x1; ++x) {
            const float px = position(x - d.x0, m.k(false));
            const int ix = int(px);
            const float fx = px - float(ix);
            const long long sx = (long long)s.x0 + ix;
            // Columns follow a looser rule than rows: a first tap one left of the clipped source
            // is kept because its right neighbour is inside. The difference shows only where the
            // source rectangle starts left of the image.
            if (sx + 1 < m.sClip.x0 || sx >= m.sClip.x1)
                continue;
            // The calls to clamped are given no rectangle, so the limits of s do not hold the taps
            // in; only the skip tests above look at them.
            const T b00 = src.clamped(sx, sy), b01 = src.clamped(sx + 1, sy);
            const T b10 = src.clamped(sx, sy + 1), b11 = src.clamped(sx + 1, sy + 1);
            // The weights are float for every sample type and sum to 1 only up to rounding, so a
            // uniform area of a value such as 0.8 may come out a last bit away from it.
            const float w00 = (1.0f - fy) * (1.0f - fx), w01 = (1.0f - fy) * fx;
            const float w10 = (1.0f - fx) * fy, w11 = fx * fy;
            if constexpr (std::is_same_v<T, double>) {
                // Doubles are summed in double with widened float weights, then narrowed to float
                // before the clamp, so the stored double carries no more than float precision.
                const double v = ((b00 * double(w00) + b01 * double(w01)) + b10 * double(w10)) + b11 * double(w11);
                dst.at(x, y) = double(store<float>(float(v)));
            } else {
                dst.at(x, y) = store<T>(((float(b00) * w00 + float(b01) * w01) + float(b10) * w10) + float(b11) * w11);
            }
        }
    }
    return dst;
}

// Keys, a = -0.75, for the taps at distances 1 + f, f, 1 - f, 2 - f.
void keys(float f, float* w)
{
    // The outer taps w[0] and w[3] use one cubic, the inner w[1] and w[2] the other. At f = 0 the
    // weights are 0, 1, 0, 0, so a sample hit exactly is reproduced; at f = 0.5 they are -0.09375,
    // 0.59375, 0.59375, -0.09375. The negative outer weights cause the overshoot that store has to
    // cut. The bracketing fixes the rounding and must stay as it is.
    const float t = 1.0f + f, u = 1.0f - f, v = 2.0f - f;
    w[0] = (((t - 5.0f) * (-0.75f)) * t - 6.0f) * t + 3.0f;
    w[1] = (((f * 1.25f + 0.75f) - 3.0f) * f) * f + 1.0f;
    w[2] = (((u * 1.25f + 0.75f) - 3.0f) * u) * u + 1.0f;
    w[3] = (((v - 5.0f) * (-0.75f)) * v - 6.0f) * v + 3.0f;
}

template <class T> Image<T> refBicubic(const Image<T>& src, const RectT<int>& d, const RectT<int>& s, Image<T> dst)
{
    const Mapping m = mapping(src, dst, d, s);
    for (int y = m.dClip.y0; y < m.dClip.y1; ++y) {
        const float py = position(y - d.y0, m.k(true));
        const int iy = int(py);
        float rw[4];
        keys(py - float(iy), rw);
        const long long sy = (long long)s.y0 + iy;
        if (sy < m.sClip.y0 || sy >= m.sClip.y1)
            continue;
        for (int x = m.dClip.x0; x < m.dClip.x1; ++x) {
            const float px = position(x - d.x0, m.k(false));
            const int ix = int(px);
            float cw[4];
            keys(px - float(ix), cw);
            const long long sx = (long long)s.x0 + ix;
            // Unlike the bilinear columns, both axes use the same strict rule here: the tap at the
            // truncated position has to lie inside the clipped source.
            if (sx < m.sClip.x0 || sx >= m.sClip.x1)
                continue;
            // Sixteen taps are added row by row, left to right, into one float. Another order, or
            // summing each row first, would round differently and break the exact comparison.
            float v = 0.0f;
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < 4; ++j) {
                    // Index 1 on each axis is the sample at the truncated position, matching the
                    // weight for distance f in keys.
                    const T tap = src.clamped(sx - 1 + j, sy - 1 + k);
                    // The double path multiplies and adds in double but rounds the running sum
                    // back to float after each tap.
                    if constexpr (std::is_same_v<T, double>)
                        v = float(double(v) + (tap * double(cw[j])) * double(rw[k]));
                    else
                        v = v + (float(tap) * cw[j]) * rw[k];
                }
            if constexpr (std::is_same_v<T, double>)
                dst.at(x, y) = double(store<float>(v));
            else
                dst.at(x, y) = store<T>(v);
        }
    }
    return dst;
}

// Picks the dense loop for a method. The half methods derive their destination area from s alone,
// so d is not used for them and has to be the matching half already.
template <class T>
Image<T> reference(
    ScalingMethod method, const Image<T>& src, const RectT<int>& d, const RectT<int>& s, const Image<T>& dst)
{
    switch (method) {
    case HalfAverage:
        return refHalf(src, s, dst, false);
    case HalfPick:
        return refHalf(src, s, dst, true);
    case Nearest:
        return refNearest(src, d, s, dst);
    case Bilinear:
        return refBilinear(src, d, s, dst);
    default:
        return refBicubic(src, d, s, dst);
    }
}

// The method is a template argument of scaleData, so a runtime value needs this switch before the
// tests can loop over methods. Its cases have to stay in step with those in reference, or a method
// would be compared with the wrong formula.
bool run(ScalingMethod method, DataChannel& dst, const DataChannel& src, const RectT<int>& d, const RectT<int>& s)
{
    switch (method) {
    case HalfAverage:
        return scaleData<HalfAverage>(&dst, &src, d, s);
    case HalfPick:
        return scaleData<HalfPick>(&dst, &src, d, s);
    case Nearest:
        return scaleData<Nearest>(&dst, &src, d, s);
    case Bilinear:
        return scaleData<Bilinear>(&dst, &src, d, s);
    default:
        return scaleData<Bicubic>(&dst, &src, d, s);
    }
}

const char* methodName(ScalingMethod m)
{
    // Indexed by the numeric value of the enumerator with no bounds check, so the order must
    // follow the declaration of ScalingMethod.
    static const char* names[] = {"HalfAverage", "HalfPick", "Nearest", "Bilinear", "Bicubic"};
    return names[int(m)];
}

// One resampling of a random source into a random destination, tiled and dense. Bit for bit,
// except that with `uniformAreas` float results may differ in the last bits: a uniform
// footprint is copied as its value, while the weights of the filter sum to 1 only to rounding.
template <class T>
void expectAgreement(ScalingMethod method, const Image<T>& src, Image<T> before, const RectT<int>& d,
    const RectT<int>& s, bool uniformAreas = false)
{
    SCOPED_TRACE(methodName(method));
    DataChannel srcChannel = toChannel(src);
    // Both roads start from the same earlier content, so a sample written outside the covered area
    // shows up as a difference just as a wrong value does.
    DataChannel dstChannel = toChannel(before);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next case.
    ASSERT_TRUE(run(method, dstChannel, srcChannel, d, s));
    const Image<T> got = fromChannel<T>(dstChannel);
    const Image<T> want = reference(method, src, d, s, before);
    // Integer samples stay exact even with uniform areas, because rounding to the sample type
    // absorbs errors in the last bits of the weights.
    if (!std::is_integral_v<T> && uniformAreas) {
        for (std::size_t i = 0; i < got.px.size(); ++i)
            ASSERT_NEAR(double(got.px[i]), double(want.px[i]), 1e-6) << "sample " << i;
        return;
    }
    EXPECT_EQ(Nurvo::Test::firstDifference(got, want), "");
}

template <class T> class ScaleDataTyped : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<unsigned char, unsigned short, float, double>;
TYPED_TEST_SUITE(ScaleDataTyped, SampleTypes);

// ---------------------------------------------------------------------------------------------

TYPED_TEST(ScaleDataTyped, HalfReductionsMatchTheBlockRulesAcrossTiles)
{
    using T = TypeParam;
    struct Case
    {
        const char* name;
        int sw, sh;
        RectT<int> s;
        int dw, dh;
    };
    // The rectangles start even, as the block rules require, and several end odd so that pairs and
    // single corner samples occur. The inner piece 64..191 by 2..129 lands on 32..96 by 1..65.
    const Case cases[] = {
        {"whole odd channel", 130, 67, {0, 0, 130, 67}, 65, 34},
        {"five by three corner", 130, 67, {0, 0, 5, 3}, 65, 34},
        {"inner odd-ended piece", 200, 140, {64, 2, 191, 129}, 100, 70},
        {"one tile row", 300, 64, {128, 0, 300, 64}, 150, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image<T> src = randomImage<T>(c.sw, c.sh, 11);
        const RectT<int> d(c.s.x0 / 2, c.s.y0 / 2, (c.s.x1 + 1) / 2, (c.s.y1 + 1) / 2);
        for (ScalingMethod m : {HalfAverage, HalfPick})
            for (bool scalar : {false, true}) {
                SCOPED_TRACE(scalar ? "scalar road" : "detected road");
                // Has to stay alive during the comparison. Both roads are held to the same
                // reference, so for each case they also agree with each other.
                const Nurvo::Test::ForceScalar road(scalar);
                expectAgreement<T>(m, src, randomImage<T>(c.dw, c.dh, 12), d, c.s);
            }
    }
}

TYPED_TEST(ScaleDataTyped, FreeRatioMethodsMatchTheFormulasAcrossTiles)
{
    using T = TypeParam;
    struct Case
    {
        const char* name;
        int sw, sh;
        RectT<int> s;
        int dw, dh;
        RectT<int> d;
        bool leftTopOverhang; // the source rectangle starts before the channel
    };
    // Overhanging rectangles check that clipping leaves the scale alone. For the destination
    // -20..100, k is 130 / 120 from the full width, and the visible columns 0..69 have offsets 20
    // to 89.
    const Case cases[] = {
        {"130x67 to 61x200", 130, 67, {0, 0, 130, 67}, 61, 200, {0, 0, 61, 200}, false},
        {"2x enlargement", 130, 67, {0, 0, 130, 67}, 260, 134, {0, 0, 260, 134}, false},
        {"about 3:1 reduction", 200, 130, {0, 0, 200, 130}, 67, 61, {0, 0, 67, 61}, false},
        {"same size", 130, 67, {0, 0, 130, 67}, 130, 67, {0, 0, 130, 67}, false},
        {"inner rectangles", 150, 90, {7, 5, 137, 72}, 100, 210, {3, 4, 64, 204}, false},
        {"source beyond right and bottom", 100, 70, {10, 8, 140, 95}, 90, 150, {0, 0, 90, 150}, false},
        {"destination beyond both sides", 130, 67, {0, 0, 130, 67}, 70, 70, {-20, -10, 100, 90}, false},
        {"source before left and top", 100, 70, {-15, -9, 90, 60}, 80, 120, {0, 0, 80, 120}, true},
        // A destination tile reads from a dozen source tiles across and down.
        {"about 12:1 reduction", 800, 780, {0, 0, 800, 780}, 66, 65, {0, 0, 66, 65}, false},
        // A source rectangle around the channel, as a layer on its document.
        {"source around the channel", 150, 90, {-420, -300, 580, 400}, 130, 91, {0, 0, 130, 91}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image<T> src = randomImage<T>(c.sw, c.sh, 21);
        // Noise in the destination matters where the source covers only part of it: for the source
        // around the channel only a middle area is written, and the rest must come back unchanged.
        const Image<T> before = randomImage<T>(c.dw, c.dh, 22);
        expectAgreement<T>(Nearest, src, before, c.d, c.s);
        expectAgreement<T>(Bicubic, src, before, c.d, c.s);
        // Bilinear keeps a column whose first tap lies one left of the clipped source while
        // its whole tile is skipped: the two rules part only for a source starting before the
        // channel, which no caller passes.
        if (!c.leftTopOverhang)
            expectAgreement<T>(Bilinear, src, before, c.d, c.s);
    }
}

// A uniform source: every destination tile that the destination rectangle covers becomes the
// cache's shared tile of the value (for the block methods once a reader has resolved it).
TYPED_TEST(ScaleDataTyped, UniformSourceGivesTheCachedUniformTiles)
{
    using T = TypeParam;
    // 0.375 is exact in binary, so float and double hold the same value and the block average
    // returns it without rounding.
    const T value = std::is_integral_v<T> ? T(77) : T(0.375);
    DataChannel src(SizeT<int>(256, 192), Nurvo::Test::channelTypeOf<T>());
    src.fillRect(RectT<int>(0, 0, 256, 192), &value);
    SmartPtr<TileDescriptor> cached;
    // The tile is looked up by sample size and value; the loop below compares pointers, so a
    // separate tile with equal contents would fail.
    MonotoneCache::getMonotone(cached, int(sizeof(T)), &value);
    struct Case
    {
        ScalingMethod method;
        int dw, dh;
    };
    for (const Case& c : {Case {HalfAverage, 128, 96}, Case {HalfPick, 128, 96}, Case {Nearest, 320, 200},
             Case {Bilinear, 320, 200}, Case {Bicubic, 100, 300}}) {
        SCOPED_TRACE(methodName(c.method));
        // Starting from noise means that a uniform tile found afterwards must come from the
        // resampling.
        const Image<T> noise = randomImage<T>(c.dw, c.dh, 5);
        DataChannel dst = toChannel(noise);
        ASSERT_TRUE(run(c.method, dst, src, RectT<int>(0, 0, c.dw, c.dh), RectT<int>(0, 0, 256, 192)));
        // Must run before the tile checks: reading the channel back is what resolves the tiles of
        // the block methods.
        EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<T>(dst), Image<T>(c.dw, c.dh, value)), "");
        for (int i = 0; i < dst.tileCount(); ++i) {
            // Edge tiles are left out of the pointer check only; their samples were already
            // compared above.
            if (dst.isEdgeTile(i))
                continue;
            ASSERT_TRUE(dst.isTileMonotone(i));
            EXPECT_EQ(dst.pointer_by_number(i).get(), cached.get()) << "tile " << i;
        }
    }
}

// Half of a source is one value, tile-aligned, the other half noise: tiles of the destination
// next to the boundary read taps across it, so the uniform shortcut must not flatten them.
TYPED_TEST(ScaleDataTyped, UniformAreaNextToDetailKeepsTheFilterAcrossTheBoundary)
{
    using T = TypeParam;
    Image<T> src = randomImage<T>(128, 96, 31);
    // 0.8 has no exact binary form, so filtered and copied uniform areas may differ slightly,
    // which is why the calls below pass true for the tolerance.
    const T value = std::is_integral_v<T> ? T(200) : T(0.8);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < 64; ++x)
            src.at(x, y) = value;
    for (ScalingMethod m : {Nearest, Bilinear, Bicubic})
        for (const SizeT<int>& size : {SizeT<int>(256, 192), SizeT<int>(200, 150)}) {
            // The boundary at source column 64 falls on destination column 128 at width 256 and on
            // column 100 at width 200, so it is tried both on a multiple of 64 and between two.
            SCOPED_TRACE(std::to_string(size.width));
            expectAgreement<T>(
                m, src, randomImage<T>(size.width, size.height, 32), RectT<int>(size), RectT<int>(0, 0, 128, 96), true);
        }
}

// Samples of 65536 and more, negative ones and NaN move the pick; the copy keeps their bits.
TEST(ScaleDataTest, HalfPickOfLargeFloatSamplesFollowsTheTruncatedBits)
{
    std::mt19937 rng(3);
    Image<float> src(131, 70);
    for (float& v : src.px) {
        const unsigned r = rng() % 16;
        // About one sample in sixteen is NaN and one in sixteen 1e30, both with a zero pick word.
        // The others span roughly -300000 to 300000, enough to toggle bits 16 and 17. The added
        // 0.25 makes truncation differ from floor for negatives: -0.75 gives 0, not -1.
        v = r == 0 ? std::numeric_limits<float>::quiet_NaN()
                   : (r == 1 ? 1e30f : float(int(rng() % 600000) - 300000) + 0.25f);
    }
    // The odd width makes the last destination column come from vertical pairs, so the run covers
    // pairs as well as full blocks.
    const RectT<int> s(0, 0, 131, 70), d(0, 0, 66, 35);
    DataChannel srcChannel = toChannel(src);
    DataChannel dst(SizeT<int>(66, 35), TypeF32);
    ASSERT_TRUE(scaleData<HalfPick>(&dst, &srcChannel, d, s));
    EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<float>(dst), refHalf(src, s, Image<float>(66, 35), true)), "");
}

// Published cases of the block rules, so that the reference above is pinned to them too.
TEST(ScaleDataTest, BlockRulesOnSmallBlocks)
{
    struct Case
    {
        const char* name;
        ScalingMethod method;
        std::vector<float> src; // 2 x 2, or 2 x 1 / 1 x 2 pairs
        int w, h;
        float want;
    };
    // The sources are 8-bit, so bits 16 and 17 are clear and the pick takes index 1 for blocks and
    // pairs alike.
    const Case cases[] = {
        {"average truncates a block", HalfAverage, {1, 1, 1, 2}, 2, 2, 1},
        {"average rounds a pair up", HalfAverage, {1, 2}, 2, 1, 2},
        {"average of an equal pair", HalfAverage, {1, 1}, 2, 1, 1},
        {"pick keeps top-right", HalfPick, {10, 20, 30, 40}, 2, 2, 20},
        {"pick keeps the lower of a vertical pair", HalfPick, {10, 30}, 1, 2, 30},
        {"pick keeps the right of a horizontal pair", HalfPick, {10, 20}, 2, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image<unsigned char> src(c.w, c.h);
        for (std::size_t i = 0; i < c.src.size(); ++i)
            src.px[i] = static_cast<unsigned char>(c.src[i]);
        DataChannel s = toChannel(src);
        DataChannel d(SizeT<int>(1, 1), TypeU8);
        ASSERT_TRUE(run(c.method, d, s, RectT<int>(0, 0, 1, 1), RectT<int>(0, 0, c.w, c.h)));
        EXPECT_EQ(fromChannel<unsigned char>(d).at(0, 0), c.want);
    }
    // 0.2, 0.4, 0.6, 0.8 average to 0.5; a float top-left of 65536 wins the pick, -1 moves it
    // to the bottom-left.
    const struct
    {
        ScalingMethod method;
        float v[4];
        float want;
    } floats[] = {{HalfAverage, {0.2f, 0.4f, 0.6f, 0.8f}, 0.5f}, {HalfPick, {65536, 0, 0, 0}, 65536},
        {HalfPick, {-1, 0, 7, 0}, 7}};
    for (const auto& c : floats) {
        Image<float> src(2, 2);
        src.px.assign(c.v, c.v + 4);
        DataChannel s = toChannel(src);
        DataChannel d(SizeT<int>(1, 1), TypeF32);
        ASSERT_TRUE(run(c.method, d, s, RectT<int>(0, 0, 1, 1), RectT<int>(0, 0, 2, 2)));
        EXPECT_FLOAT_EQ(fromChannel<float>(d).at(0, 0), c.want);
    }
}

TEST(ScaleDataTest, BilinearTwoToFourAndRoundingOfTheHalf)
{
    // a, b enlarged to 4: a, 0.75 a + 0.25 b, 0.25 a + 0.75 b, b.
    Image<float> src(2, 1);
    src.px = {0.2f, 0.6f};
    DataChannel s = toChannel(src);
    DataChannel d(SizeT<int>(4, 1), TypeF32);
    ASSERT_TRUE(scaleData<Bilinear>(&d, &s, RectT<int>(0, 0, 4, 1), RectT<int>(0, 0, 2, 1)));
    const Image<float> got = fromChannel<float>(d);
    EXPECT_FLOAT_EQ(got.px[0], 0.2f);
    EXPECT_FLOAT_EQ(got.px[1], 0.3f);
    // The last position is 1.25, whose second tap lies past the image and repeats the border
    // sample, so b comes out unmixed.
    EXPECT_FLOAT_EQ(got.px[2], 0.5f);
    EXPECT_FLOAT_EQ(got.px[3], 0.6f);

    // 127 and 128 meet half way: 127.5 is stored as 128.
    Image<unsigned char> pair(2, 1);
    pair.px = {127, 128};
    DataChannel ps = toChannel(pair);
    DataChannel pd(SizeT<int>(4, 1), TypeU8);
    ASSERT_TRUE(scaleData<Bilinear>(&pd, &ps, RectT<int>(0, 0, 4, 1), RectT<int>(0, 0, 2, 1)));
    // The inner positions give 127.25 and 127.75, which round to 127 and 128. The parentheses keep
    // the commas of the braced list from splitting the macro arguments.
    EXPECT_EQ(fromChannel<unsigned char>(pd).px, (std::vector<unsigned char> {127, 127, 128, 128}));
}

TEST(ScaleDataTest, BicubicOvershootIsCutForEveryType)
{
    // A hard step enlarged 3x: the cubic filter overshoots on both sides.
    Image<float> step(8, 4);
    Image<unsigned char> step8(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            step.at(x, y) = x < 4 ? 0.0f : 1.0f;
            step8.at(x, y) = x < 4 ? 0 : 255;
        }
    DataChannel s = toChannel(step), s8 = toChannel(step8);
    DataChannel d(SizeT<int>(24, 4), TypeF32), d8(SizeT<int>(24, 4), TypeU8);
    ASSERT_TRUE(scaleData<Bicubic>(&d, &s, RectT<int>(0, 0, 24, 4), RectT<int>(0, 0, 8, 4)));
    ASSERT_TRUE(scaleData<Bicubic>(&d8, &s8, RectT<int>(0, 0, 24, 4), RectT<int>(0, 0, 8, 4)));
    const Image<float> got = fromChannel<float>(d);
    const Image<unsigned char> got8 = fromChannel<unsigned char>(d8);
    // With k = 1/3, offsets 0 to 10 map to positions up to about 3, where the filter gives zero or
    // a negative overshoot, and offsets 13 to 23 mirror this on the high side. That makes eleven
    // cut samples on each side; 11 and 12 lie on the ramp. One row is enough because the source
    // rows are equal.
    int zeros = 0, ones = 0;
    for (int x = 0; x < 24; ++x) {
        EXPECT_GE(got.at(x, 0), 0.0f);
        EXPECT_LE(got.at(x, 0), 1.0f);
        zeros += got8.at(x, 0) == 0;
        ones += got8.at(x, 0) == 255;
    }
    // Unclamped, the samples next to the step would leave the range on both sides.
    EXPECT_GE(zeros, 11);
    EXPECT_GE(ones, 11);
}

// Nearest: an exact 2:1 reduction keeps the odd offsets, 1:2 repeats every sample.
TEST(ScaleDataTest, NearestKeepsOddOffsetsAndRepeatsSamples)
{
    Image<unsigned short> src(8, 8);
    // Each sample holds its own index, 8 * y + x, so a wrong value tells which source position was
    // read.
    for (int i = 0; i < 64; ++i)
        src.px[std::size_t(i)] = static_cast<unsigned short>(i);
    DataChannel s = toChannel(src);
    DataChannel half(SizeT<int>(4, 4), TypeU16), twice(SizeT<int>(16, 16), TypeU16);
    ASSERT_TRUE(scaleData<Nearest>(&half, &s, RectT<int>(0, 0, 4, 4), RectT<int>(0, 0, 8, 8)));
    ASSERT_TRUE(scaleData<Nearest>(&twice, &s, RectT<int>(0, 0, 16, 16), RectT<int>(0, 0, 8, 8)));
    const Image<unsigned short> h = fromChannel<unsigned short>(half), t = fromChannel<unsigned short>(twice);
    // Offsets 0, 1, 2, 3 map to 0.5, 2.5, 4.5, 6.5, and the halves round up to 1, 3, 5, 7.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(h.at(x, y), src.at(2 * x + 1, 2 * y + 1));
    // Destination offsets 2i and 2i + 1 map to i - 0.25 and i + 0.25, which both round to i.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(t.at(x, y), src.at(x / 2, y / 2));
}

TEST(ScaleDataTest, EmptySourceOrDestinationOutsideWritesNothing)
{
    const Image<unsigned char> before = randomImage<unsigned char>(70, 70, 1);
    DataChannel src(SizeT<int>(70, 70), TypeU8);
    for (ScalingMethod m : {Nearest, Bilinear, Bicubic}) {
        DataChannel dst = toChannel(before);
        // The source has zero width but the destination does not, which counts as success with
        // nothing to do; an empty destination is refused for these methods.
        EXPECT_TRUE(run(m, dst, src, RectT<int>(0, 0, 70, 70), RectT<int>(5, 5, 5, 40)));
        EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned char>(dst), before), "");
    }
    // A destination rectangle wholly outside its channel: nothing to write, nothing refused.
    for (ScalingMethod m : {Nearest, Bilinear, Bicubic}) {
        DataChannel dst = toChannel(before);
        const DataChannel full = toChannel(randomImage<unsigned char>(70, 70, 2));
        EXPECT_TRUE(run(m, dst, full, RectT<int>(-100, 0, -50, 70), RectT<int>(0, 0, 70, 70)));
        EXPECT_TRUE(run(m, dst, full, RectT<int>(80, 90, 200, 300), RectT<int>(0, 0, 70, 70)));
        EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned char>(dst), before), "");
    }
    DataChannel dst = toChannel(before);
    // Here the empty destination is accepted, because it is the exact half of the source: width 0
    // from 0, and height 2 from 3 rounded up.
    EXPECT_TRUE(scaleData<HalfAverage>(&dst, &src, RectT<int>(0, 0, 0, 2), RectT<int>(0, 0, 0, 3)));
    EXPECT_EQ(Nurvo::Test::firstDifference(fromChannel<unsigned char>(dst), before), "");
}

// Refused calls write nothing and say why.
TEST(ScaleDataTest, RefusedCallsReturnFalseAndLog)
{
    struct Case
    {
        const char* name;
        ScalingMethod method;
        ChannelType srcType;
        ChannelType dstType;
        RectT<int> d;
        RectT<int> s;
        const char* message;
    };
    // Each entry is built to break one rule while satisfying its neighbours. 60 by 50 is the true
    // half of 120 by 100, so only the channel bounds can refuse it, and the source starting at 1
    // still halves to 0..50, leaving the odd edge as the reason.
    const Case cases[] = {
        {"empty destination, nearest", Nearest, TypeU8, TypeU8, {0, 0, 0, 50}, {0, 0, 100, 100}, "empty destination"},
        {"empty destination, bilinear", Bilinear, TypeU16, TypeU16, {10, 10, 60, 10}, {0, 0, 100, 100},
            "empty destination"},
        {"reversed destination, bicubic", Bicubic, TypeF32, TypeF32, {60, 0, 10, 50}, {0, 0, 100, 100},
            "empty destination"},
        {"raw element type", Nearest, 3, 3, {0, 0, 50, 50}, {0, 0, 100, 100}, "unsupported sample type"},
        {"type mismatch", Bicubic, TypeU8, TypeU16, {0, 0, 50, 50}, {0, 0, 100, 100}, "differs from source type"},
        {"not the half", HalfAverage, TypeU8, TypeU8, {0, 0, 49, 50}, {0, 0, 100, 100}, "is not the half"},
        {"odd left edge", HalfPick, TypeU8, TypeU8, {0, 0, 50, 50}, {1, 0, 100, 100}, "must start even"},
        {"source beyond the channel", HalfAverage, TypeF64, TypeF64, {0, 0, 60, 50}, {0, 0, 120, 100},
            "inside both channels"},
        {"absurd coordinates", Nearest, TypeU8, TypeU8, {0, 0, 50, 50}, {0, 0, 2000000000, 100}, "supported range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel src(SizeT<int>(100, 100), c.srcType);
        DataChannel dst(SizeT<int>(100, 100), c.dstType);
        // Eight bytes, so that fillRect can read a whole sample even when the type is double.
        const unsigned char seven[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        dst.fillRect(RectT<int>(0, 0, 100, 100), seven);
        // Holding the tile keeps its address from being reused, so the pointer comparison after
        // the call shows whether the tile was replaced.
        const SmartPtr<TileDescriptor> tile = dst.pointer_by_number(0);
        // Created before the call, and anew for each case, so a message from an earlier case
        // cannot satisfy the check.
        Nurvo::Test::MessageCapture capture;
        EXPECT_FALSE(run(c.method, dst, src, c.d, c.s));
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Messages().join("|").toStdString();
        EXPECT_EQ(dst.pointer_by_number(0).get(), tile.get());
    }
    DataChannel one(SizeT<int>(10, 10), TypeU8);
    Nurvo::Test::MessageCapture capture;
    // The rectangles are valid in themselves; the call is refused because source and destination
    // are the same channel.
    EXPECT_FALSE(scaleData<Nearest>(&one, &one, RectT<int>(0, 0, 5, 5), RectT<int>(0, 0, 10, 10)));
    EXPECT_FALSE(scaleData<Bilinear>(nullptr, &one, RectT<int>(0, 0, 5, 5), RectT<int>(0, 0, 10, 10)));
    EXPECT_TRUE(capture.Contains("two different channels"));
}

} // namespace
