// Worked values of the layer-mode operators, bit for bit: one table per result type, the
// pass-through of the bottom colour where nothing covers an element, and what float values
// outside 0..1 or NaN give.

#include "datastorage/blend/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CombinerTest;

namespace {

// Runs small tables of operand samples through the layer-mode operators and compares the stored
// results with literal wants. Most tables are lists of Case rows that expectCases evaluates as a
// single element, in one lane among opaque neighbours, and as sixteen equal elements, so a row
// must hold however its element is grouped. The pass-through test has its own row type, because
// its wants do not depend on the mode, and it adds a sweep over every 16-bit bottom colour. Each
// row builds a fresh operator and buffers, so rows can be added or reordered freely.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Byte results hide small differences in the arithmetic, so the rows aim at values where rounding,
// opacity or alpha decides the code.
TEST(CombinerValuesTest, EightBitResults)
{
    // A row reads mode, types, bottom colour and alpha, top colour and alpha, opacity, inverted,
    // want. Multiply of 200 and 100 is 200 * 100 / 255 = 78.4, stored as 78; inverted it works on
    // 55 and 155, giving 33, and 255 - 33 = 222. With a bottom alpha of 0 the top alpha cancels
    // out, so 200 at alpha 77 still gives 200. The 16-bit bottom 129 gives 1 here because the
    // composite computes 129 / 65535 * 255 = 0.502; the integer pass-through tested below gives 0
    // for the same sample.
    const Case cases[] = {
        {&kDarken, kU8, 200, 255, 100, 255, 1.0f, false, 100},
        {&kDarken, kU8, 200, 255, 100, 255, 1.0f, true, 200},
        // f * 255 = 127.5: ties to even.
        {&kDarken, kU8, 255, 255, 0, 255, 0.5f, false, 128},
        {&kDarken, kU8, 0, 255, 255, 255, 0.5f, true, 127},
        {&kDarken, kU8, 200, 255, 100, 128, 1.0f, false, 150},
        {&kDarken, kU8, 200, 255, 100, 255, 0.5f, false, 150},
        {&kMultiply, kU8, 200, 255, 100, 255, 1.0f, false, 78},
        {&kMultiply, kU8, 200, 255, 100, 255, 1.0f, true, 222},
        {&kMultiply, kU8, 128, 255, 128, 255, 1.0f, false, 64},
        {&kMultiply, kU8, 200, 255, 255, 255, 1.0f, false, 200},
        {&kMultiply, kU8, 200, 255, 0, 255, 1.0f, false, 0},
        {&kMultiply, kU8, 255, 1, 255, 15, 1.0f, false, 255},
        {&kMultiply, kU8, 200, 255, 100, 128, 1.0f, false, 139},
        {&kMultiply, kU8, 200, 255, 100, 255, 0.5f, false, 139},
        {&kMultiply, {TypeU8, TypeU16, TypeU16, TypeU16}, 200 * 257, 65535, 100 * 257, 65535, 1.0f, false, 78},
        {&kMultiply, {TypeU8, TypeU16, TypeU16, TypeU16}, 200 * 257, 65535, 100 * 257, 65535, 1.0f, true, 222},
        {&kMultiply, {TypeU8, TypeF32, TypeF32, TypeF32}, 0.8, 1, 0.9, 1, 1.0f, false, 184},
        {&kMultiply, {TypeU8, TypeU8, TypeF32, TypeF32}, 200, 255, 0.5, 1, 1.0f, false, 100},
        {&kLighten, kU8, 100, 255, 200, 255, 1.0f, false, 200},
        {&kLighten, kU8, 100, 255, 200, 255, 1.0f, true, 100},
        {&kLighten, kU8, 100, 255, 200, 128, 1.0f, false, 150},
        {&kLighten, kU8, 100, 128, 200, 128, 1.0f, false, 167},
        {&kLighten, kU8, 200, 128, 100, 128, 1.0f, false, 167},
        {&kLighten, kU8, 100, 255, 200, 255, 0.5f, false, 150},
        {&kLighten, kU8, 100, 0, 200, 77, 1.0f, false, 200},
        {&kLighten, {TypeU8, TypeU16, TypeU16, TypeU16}, 129, 65535, 0, 65535, 1.0f, false, 1},
        {&kScreen, kU8, 173, 255, 0, 255, 1.0f, false, 173},
        {&kScreen, kU8, 173, 255, 255, 255, 1.0f, false, 255},
        {&kScreen, kU8, 255, 255, 31, 90, 0.3f, false, 255},
        {&kScreen, kU8, 0, 0, 99, 200, 0.01f, false, 99},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Since 65535 = 255 * 257, the byte c and the word c * 257 are the same unit value, which lets
// these rows reuse the 8-bit colours.
TEST(CombinerValuesTest, SixteenBitResults)
{
    // Multiply of 200 and 100 is 78.431 in bytes and 78.431 * 257 = 20157 in words, whereas
    // widening the rounded byte would give 20046. Inverted Screen equals Multiply of the stored
    // colours: 32768 and 16384 give 32768 * 16384 / 65535 = 8192.
    const Case cases[] = {
        // f * 65535 falls halfway in single precision: the even neighbour.
        {&kDarken, {TypeU16, TypeF32, TypeF32, TypeF32}, 0.3, 1, 0.7, 1, 1.0f, false, 19660},
        {&kDarken, kU16, 200 * 257, 65535, 100 * 257, 65535, 1.0f, false, 100 * 257},
        {&kDarken, kU16, 200 * 257, 65535, 100 * 257, 65535, 1.0f, true, 200 * 257},
        {&kDarken, {TypeU16, TypeU8, TypeU8, TypeU8}, 200, 255, 100, 255, 1.0f, false, 100 * 257},
        {&kDarken, {TypeU16, TypeU8, TypeU8, TypeU8}, 200, 255, 100, 255, 1.0f, true, 200 * 257},
        {&kDarken, kU16, 200 * 257, 65535, 100 * 257, 32768, 1.0f, false, 150 * 257},
        {&kDarken, kU16, 200 * 257, 65535, 100 * 257, 65535, 0.5f, false, 150 * 257},
        // The product is scaled to 16 bits, not widened from 8: not 78 * 257.
        {&kMultiply, {TypeU16, TypeU8, TypeU8, TypeU8}, 200, 255, 100, 255, 1.0f, false, 20157},
        {&kMultiply, {TypeU16, TypeU8, TypeU8, TypeU8}, 200, 255, 255, 255, 1.0f, false, 200 * 257},
        {&kMultiply, kU16, 200 * 257, 65535, 100 * 257, 65535, 1.0f, false, 20157},
        {&kMultiply, kU16, 32768, 65535, 32768, 65535, 1.0f, false, 16384},
        {&kMultiply, kU16, 12345, 65535, 65535, 65535, 1.0f, false, 12345},
        {&kMultiply, kU16, 200 * 257, 65535, 100 * 257, 32768, 1.0f, false, 35778},
        {&kMultiply, kU16, 200 * 257, 65535, 100 * 257, 65535, 0.5f, false, 35778},
        {&kMultiply, kU16, 65535, 1, 65535, 15, 1.0f, false, 65535},
        {&kMultiply, kU16, 200 * 257, 65535, 100 * 257, 0, 1.0f, false, 200 * 257},
        {&kMultiply, kU16, 200 * 257, 0, 100 * 257, 65535, 1.0f, false, 100 * 257},
        {&kLighten, kU16, 100 * 257, 65535, 200 * 257, 65535, 1.0f, false, 200 * 257},
        {&kLighten, {TypeU16, TypeU8, TypeU8, TypeU8}, 100, 255, 200, 255, 1.0f, false, 200 * 257},
        {&kScreen, kU16, 32768, 65535, 16384, 65535, 1.0f, false, 40960},
        {&kScreen, kU16, 32768, 65535, 16384, 65535, 0.5f, false, 36864},
        {&kScreen, kU16, 32768, 65535, 16384, 65535, 1.0f, true, 8192},
        {&kScreen, {TypeU16, TypeU8, TypeU8, TypeU8}, 0, 0, 77, 255, 0.3f, false, 77 * 257},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Float results show the last bit of the arithmetic, so these rows also pin the order in which
// products and sums are rounded. Regrouping a formula can break them while the integer tables
// still pass.
TEST(CombinerValuesTest, FloatResults)
{
    // Bytes are read as the code times the float nearest 1/255, so 100 gives 0.39215690 and not
    // the closer 0.39215687.
    const Types u8ToF32{TypeF32, TypeU8, TypeU8, TypeU8};
    // A want is narrowed to float and compared by bits, so its decimal only has to lie nearer to
    // the intended float than to that float's neighbours. The quotient is limited to 1 from above
    // but not to 0 from below: Lighten of 1.5 and 0.2 gives 1, while Darken keeps -0.5.
    const Case cases[] = {
        {&kDarken, u8ToF32, 200, 255, 100, 255, 1.0f, false, 0.39215690},
        // Complemented in and out: two units in the last place below 200 * k8.
        {&kDarken, u8ToF32, 200, 255, 100, 255, 1.0f, true, 0.78431368},
        {&kDarken, u8ToF32, 200, 255, 100, 255, 0.5f, false, 0.5882354},
        // The clamped quotient complemented is +0, never -0.
        {&kDarken, u8ToF32, 0, 255, 0, 255, 1.0f, true, 0.0},
        {&kDarken, kF32, 0.25, 1, 0.75, 1, 1.0f, false, 0.25},
        {&kDarken, kF32, 0.8, 1, 0.2, 1, 0.5f, false, 0.5},
        {&kDarken, kF32, 0.6, 0.5, 0.3, 0.5, 1.0f, false, 0.40000001},
        {&kDarken, kF32, 0.8, 1, 0.2, 0.5, 1.0f, false, 0.5},
        {&kDarken, kF32, -0.5, 1, 0.2, 1, 1.0f, false, -0.5},
        {&kMultiply, kF32, 0.5, 1, 0.5, 1, 1.0f, false, 0.25},
        {&kMultiply, kF32, 0.8, 1, 0.9, 1, 1.0f, false, 0.71999997},
        // bC * sC, not (ab * as) * (Cb * Cs), which gives 0.874545336.
        {&kMultiply, kF32, 0.8, 0.1, 0.9, 0.5, 1.0f, false, 0.874545395},
        {&kMultiply, kF32, 0.8, 0.1, 0.9, 0.5, 1.0f, true, 0.898181796},
        // num and ar round apart: just below 1 under partial alphas.
        {&kMultiply, u8ToF32, 255, 1, 255, 15, 1.0f, false, 0.99999988},
        {&kMultiply, u8ToF32, 255, 255, 255, 255, 1.0f, false, 1.0},
        {&kLighten, kF32, 0.25, 0.5, 0.75, 0.5, 1.0f, false, 0.5833333},
        {&kLighten, kF32, 0.25, 0.5, 0.75, 0.5, 1.0f, true, 0.41666669},
        {&kLighten, kF32, 0.25, 1, 0.75, 1, 1.0f, false, 0.75},
        {&kLighten, kF32, 0.75, 1, 0.25, 1, 1.0f, false, 0.75},
        {&kLighten, kF32, 0.25, 1, 0.75, 1, 0.5f, false, 0.5},
        {&kLighten, {TypeF32, TypeU8, TypeF32, TypeU8}, 64, 255, 0.75, 255, 1.0f, false, 0.75},
        {&kLighten, kF32, 1.5, 1, 0.2, 1, 1.0f, false, 1.0},
        {&kLighten, kF32, -0.5, 1, -0.2, 1, 1.0f, false, -0.2},
        {&kScreen, u8ToF32, 128, 255, 64, 255, 1.0f, false, 0.626958907},
        {&kScreen, u8ToF32, 128, 255, 64, 255, 0.5f, false, 0.56445986},
        {&kScreen, u8ToF32, 128, 255, 64, 255, 1.0f, true, 0.125982285},
        {&kScreen, kF32, 0.5, 0.5, 0.5, 0.5, 1.0f, false, 0.583333313},
        {&kScreen, kF32, 0.5, 0.5, 0.5, 0.5, 1.0f, true, 0.416666687},
        {&kScreen, kF32, 1.5, 1, 0.5, 1, 1.0f, false, 1.0},
        {&kScreen, kF32, -0.5, 1, 0.5, 0, 1.0f, false, -0.5},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Both alphas 0: the bottom colour converted into the result, by integer arithmetic for
// integer samples, through the complemented domain with `inverted`.
TEST(CombinerValuesTest, UncoveredElementsPassTheBottomColourThrough)
{
    // One bottom sample and its two wants, which hold for every mode because the blend function
    // has no part in an uncovered element.
    struct PassCase
    {
        // The bottom type comes first here, the reverse of Types, which starts with the result
        // type.
        ChannelType x1, r;
        // The raw bottom sample, then the wanted result without and with inverted.
        double bottom, plain, inverted;
    };
    // The inverted wants differ where rounding happens before the second complement. Float 0.5
    // into bytes is 127.5, stored as 128, and 255 - 128 = 127. For 2^-30 the complement already
    // rounds to 1, so complementing back gives 0 and the small value is lost.
    const PassCase cases[] = {
        {TypeU8, TypeU8, 200, 200, 200},
        {TypeU8, TypeU16, 200, 200 * 257, 200 * 257},
        {TypeU8, TypeU16, 128, 32896, 32896},
        {TypeU8, TypeF32, 1, double(0.003921569f), double(0.0039215088f)},
        {TypeU8, TypeF32, 255, 1.0, 1.0},
        {TypeU16, TypeU8, 128, 0, 1},
        {TypeU16, TypeU8, 129, 0, 1},
        {TypeU16, TypeU8, 130, 1, 1},
        {TypeU16, TypeU16, 12345, 12345, 12345},
        {TypeU16, TypeF32, 65535, 1.0, 1.0},
        {TypeF32, TypeU8, 0.5, 128, 127},
        {TypeF32, TypeU16, 0.5, 32768, 32767},
        {TypeF32, TypeU16, 1.0, 65535, 65535},
        {TypeF32, TypeF32, std::ldexp(1.0, -30), std::ldexp(1.0, -30), 0.0},
        {TypeF32, TypeF32, -0.0, -0.0, 0.0},
        {TypeU16, TypeU8, 385, 1, 2},
        {TypeF32, TypeU16, 1.5, 65535, 65535},
        {TypeF32, TypeU16, -0.25, 0, 0},
        {TypeF32, TypeU16, std::numeric_limits<double>::quiet_NaN(), 0, 65535},
        {TypeF32, TypeF32, 0.1, double(0.1f), 0.100000024},
    };
    for (const Mode& mode : kModes)
        for (const PassCase& c : cases)
            for (bool inverted : {false, true}) {
                SCOPED_TRACE(std::string(mode.name) + " " + typesName({c.x1, c.r}) + " " + std::to_string(c.bottom)
                             + (inverted ? " inverted" : ""));
                // Both alphas are 0. The top colour is 99 so that a top layer leaking into the
                // result would show.
                const double got = evalOne(mode, {c.r, c.x1, TypeU8, TypeU8}, c.bottom, 0, 99, 0, 1.0f, inverted);
                // Narrowing makes a decimal such as 0.100000024 the exact float that was stored;
                // integer wants up to 65535 survive it unchanged.
                const float want = float(inverted ? c.inverted : c.plain);
                if (c.r == TypeF32) {
                    // EXPECT_EQ takes -0 and +0 as equal, so the sign needs its own check: -0
                    // passes through as -0 but becomes +0 with inverted.
                    EXPECT_EQ(std::signbit(got), std::signbit(want));
                }
                // Plain equality is enough because the one NaN bottom goes into an integer result,
                // never into a float one.
                EXPECT_EQ(got, double(want));
            }

    // Every 16-bit bottom into 8 bits: (x + 127) div 257, and with `inverted` the same on the
    // complement, complemented back.
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_darken(TypeU8, TypeU16, TypeU16, TypeU8, TypeU8);
    ASSERT_TRUE(op);
    for (bool inverted : {false, true}) {
        // The same operator serves both passes, so the flag has to be set before each process
        // call.
        op->inverted = inverted;
        // Buffers fill with 0 by default, which makes both alphas 0 and leaves all 65536 elements
        // uncovered.
        Buffer bottom(TypeU16, 65536), bottomAlpha(TypeU16, 65536), top(TypeU8, 65536), topAlpha(TypeU8, 65536);
        for (int x = 0; x < 65536; ++x)
            bottom.set(std::size_t(x), x);
        Buffer result(TypeU8, 65536);
        process(*op, result, bottom, bottomAlpha, top, topAlpha, SizeT<int>(65536, 1));
        for (int x = 0; x < 65536; ++x) {
            // The division truncates, so the plain result first reaches 1 at x = 130, since (129 +
            // 127) / 257 is 0. The inverted one reaches it at 128: (65407 + 127) / 257 = 254, and
            // 255 - 254 = 1. For 385 the two give 1 and 2.
            const int want = inverted ? 255 - ((65535 - x) + 127) / 257 : (x + 127) / 257;
            // ASSERT stops at the first wrong sample instead of reporting up to 65536 of them; the
            // index printed is the bottom sample itself.
            ASSERT_EQ(result.at(std::size_t(x)), want) << x << (inverted ? " inverted" : "");
        }
    }
}

// Float values outside 0..1 saturate into integer results, as every float-to-integer conversion
// here does (the arithmetic of the composite would wrap them: 1.5 into 8 bits as 126); a NaN
// numerator or composite alpha gives full scale, as the SSE2 combiners take it.
TEST(CombinerValuesTest, FloatValuesOutOfRangeSaturateAndNaNGivesFullScale)
{
    // Only float operands can carry values outside 0..1 or NaN, so the operands here are all float
    // and just the result type varies.
    const Types f32ToU8{TypeU8, TypeF32, TypeF32, TypeF32};
    const Types f32ToU16{TypeU16, TypeF32, TypeF32, TypeF32};
    // Coverage decides what a NaN bottom colour becomes: 0 when passed through with both alphas 0,
    // full scale once the composite is computed. Full scale is set before the final complement, so
    // inverted rows want 0. The last row shows that a NaN top colour counts even at alpha 0,
    // because NaN times 0 is still NaN.
    const Case cases[] = {
        // Passed through (both alphas 0) and computed (opaque bottom, transparent top).
        {&kDarken, f32ToU8, 1.5, 0, 0.3, 0, 1.0f, false, 255},
        {&kDarken, f32ToU8, 1.5, 1, 0.3, 0, 1.0f, false, 255},
        {&kDarken, f32ToU16, 1.5, 0, 0.3, 0, 1.0f, false, 65535},
        {&kDarken, f32ToU16, 1.5, 1, 0.3, 0, 1.0f, false, 65535},
        {&kMultiply, f32ToU8, -0.25, 0, 0.3, 0, 1.0f, false, 0},
        {&kMultiply, f32ToU8, -0.25, 1, 0.3, 0, 1.0f, false, 0},
        {&kMultiply, f32ToU16, -0.25, 0, 0.3, 0, 1.0f, false, 0},
        {&kMultiply, f32ToU16, -0.25, 1, 0.3, 0, 1.0f, false, 0},
        {&kLighten, f32ToU8, kNaN, 0, 0.3, 0, 1.0f, false, 0},
        {&kLighten, f32ToU16, kNaN, 0, 0.3, 0, 1.0f, false, 0},
        // A NaN numerator (a NaN colour) or composite alpha (a NaN alpha).
        {&kScreen, f32ToU8, 0.4, 1, kNaN, 1, 1.0f, false, 255},
        {&kScreen, f32ToU8, 0.4, 1, kNaN, 1, 1.0f, true, 0},
        {&kDarken, f32ToU16, kNaN, 1, 0.2, 0.5, 1.0f, false, 65535},
        {&kDarken, f32ToU16, 0.4, kNaN, 0.2, 0.5, 1.0f, true, 0},
        {&kMultiply, kF32, 0.4, 1, 0.2, kNaN, 1.0f, false, 1.0},
        {&kMultiply, kF32, 0.4, 1, 0.2, kNaN, 1.0f, true, 0.0},
        {&kLighten, kF32, 0.4, 1, kNaN, 0, 1.0f, false, 1.0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

} // namespace
