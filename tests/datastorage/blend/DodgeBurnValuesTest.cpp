// Worked values of Color Burn, Color Dodge and Linear Dodge, bit for bit: the divisions' special
// cases (a black top in Color Burn, a white top in Color Dodge), ties, partial alphas, opacity,
// `inverted`, and what float colours outside 0..1 give.

#include "datastorage/blend/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace CombinerTest;

namespace {

constexpr Types kU8ToU16{TypeU16, TypeU8, TypeU8, TypeU8};

TEST(DodgeBurnValuesTest, ColorBurn)
{
    const Case cases[] = {
        // A black top leaves only a white bottom white.
        {&kColorBurn, kU8, 255, 255, 0, 255, 1.0f, false, 255},
        {&kColorBurn, kU8, 254, 255, 0, 255, 1.0f, false, 0},
        {&kColorBurn, kU8, 255, 255, 1, 255, 1.0f, false, 255},
        {&kColorBurn, kU8, 100, 255, 255, 255, 1.0f, false, 100},
        {&kColorBurn, kU8, 100, 255, 100, 255, 1.0f, false, 0},
        {&kColorBurn, kU8, 128, 255, 128, 255, 1.0f, false, 2},
        {&kColorBurn, kU8, 200, 255, 150, 255, 1.0f, false, 162},
        {&kColorBurn, kU8, 200, 255, 150, 128, 1.0f, false, 181},
        {&kColorBurn, kU8, 200, 255, 150, 255, 0.5f, false, 181},
        {&kColorBurn, kU8, 200, 128, 150, 255, 1.0f, false, 156},
        {&kColorBurn, kU8, 128, 255, 192, 255, 1.0f, false, 86},
        {&kColorBurn, kU8, 128, 255, 192, 255, 1.0f, true, 255},
        {&kColorBurn, kU8, 128, 255, 192, 255, 0.5f, false, 107},
        {&kColorBurn, kU8, 200, 128, 100, 64, 1.0f, false, 163},
        {&kColorBurn, kU8, 200, 128, 100, 64, 1.0f, true, 191},
        {&kColorBurn, kU8ToU16, 200, 128, 100, 64, 1.0f, false, 41874},
        {&kColorBurn, kU8, 77, 0, 200, 255, 1.0f, false, 200},
        {&kColorBurn, kU8, 77, 0, 0, 255, 1.0f, false, 0},
        {&kColorBurn, kU8, 0, 255, 50, 255, 1.0f, true, 0},
        {&kColorBurn, kU16, 65535, 65535, 0, 65535, 1.0f, false, 65535},
        {&kColorBurn, kU16, 65534, 65535, 0, 65535, 1.0f, false, 0},
        {&kColorBurn, kU16, 32768, 65535, 65535, 65535, 1.0f, false, 32768},
        {&kColorBurn, kU16, 30000, 65535, 0, 32768, 1.0f, false, 15000},
        {&kColorBurn, kU8ToU16, 255, 255, 0, 255, 1.0f, false, 65535},
        {&kColorBurn, kF32, 0.75, 1, 0.5, 1, 1.0f, false, 0.5},
        // The quotient 2 is held to 1.
        {&kColorBurn, kF32, 0.5, 1, 0.25, 1, 1.0f, false, 0.0},
        // The uncovered half of the bottom; the covered half black.
        {&kColorBurn, kF32, 0.6, 1, 0, 0.5, 1.0f, false, double(0.3f)},
        {&kColorBurn, kF32, 1, 0.5, 0, 0.5, 1.0f, false, double(0.5f / 0.75f)},
        {&kColorBurn, kF32, 0.5, 0.5, 0.5, 0.5, 1.0f, false, double(0.25f / 0.75f)},
        {&kColorBurn, kF32, 1, 1, 0, 1, 1.0f, true, 1.0},
        {&kColorBurn, kF32, 0, 1, 1, 1, 1.0f, true, 0.0},
        // Float colours outside 0..1: B has no bound but the minimum of the quotient.
        {&kColorBurn, kF32, 1.5, 1, 0, 1, 1.0f, false, 0.0},
        {&kColorBurn, kF32, 1.5, 1, 0, 0.5, 1.0f, false, 0.75},
        {&kColorBurn, kF32, 1.5, 1, 0.5, 1, 1.0f, false, 1.0},
        {&kColorBurn, kF32, 0.5, 1, -0.5, 1, 1.0f, false, 1.0},
        {&kColorBurn, kF32, 0, 1, 2, 1, 1.0f, false, 0.5},
        {&kColorBurn, kF32, -1, 1, 0.5, 0.5, 1.0f, false, -0.5},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(DodgeBurnValuesTest, ColorDodge)
{
    const Case cases[] = {
        // A white top leaves only a black bottom black.
        {&kColorDodge, kU8, 0, 255, 255, 255, 1.0f, false, 0},
        {&kColorDodge, kU8, 1, 255, 255, 255, 1.0f, false, 255},
        {&kColorDodge, kU8, 100, 255, 100, 255, 1.0f, false, 165},
        {&kColorDodge, kU8, 64, 255, 128, 255, 1.0f, false, 129},
        {&kColorDodge, kU8, 200, 255, 50, 255, 1.0f, false, 249},
        {&kColorDodge, kU8, 100, 255, 200, 255, 1.0f, false, 255},
        {&kColorDodge, kU8, 128, 255, 128, 255, 1.0f, true, 2},
        {&kColorDodge, kU8, 255, 255, 0, 255, 1.0f, true, 255},
        {&kColorDodge, kU8, 0, 255, 255, 255, 1.0f, true, 0},
        // 32768.5 in single precision: the even code.
        {&kColorDodge, kU16, 16384, 65535, 32768, 65535, 1.0f, false, 32768},
        {&kColorDodge, kU16, 16384, 32768, 32768, 32768, 1.0f, false, 27307},
        {&kColorDodge, kU16, 16384, 65535, 32768, 65535, 0.5f, false, 24576},
        {&kColorDodge, kU16, 1, 65535, 65535, 65535, 1.0f, false, 65535},
        {&kColorDodge, kU16, 30000, 65535, 0, 65535, 1.0f, false, 30000},
        {&kColorDodge, kF32, 0.5, 0.5, 0.5, 0.5, 1.0f, false, double(0.5f / 0.75f)},
        {&kColorDodge, kF32, 0.5, 0.5, 0.5, 0.5, 1.0f, true, double(1.0f - 0.5f / 0.75f)},
        {&kColorDodge, kF32, 0.25, 1, 0.5, 1, 1.0f, false, 0.5},
        {&kColorDodge, kF32, 0.6, 1, 0.5, 1, 1.0f, false, 1.0},
        {&kColorDodge, kF32, 0.7, 0, 1, 1, 1.0f, false, 1.0},
        // Float colours outside 0..1: a top above 1 counts as white, a bottom below 0 is unbounded.
        {&kColorDodge, kF32, 0.2, 1, 1.5, 1, 1.0f, false, 1.0},
        {&kColorDodge, kF32, 0.5, 1, -1, 1, 1.0f, false, 0.25},
        {&kColorDodge, kF32, -0.5, 1, 0.5, 1, 1.0f, false, -1.0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(DodgeBurnValuesTest, LinearDodge)
{
    const Case cases[] = {
        {&kPlus, kU8, 100, 255, 50, 255, 0.5f, false, 125},
        {&kPlus, kU8, 100, 255, 50, 255, 0.5f, true, 50},
        {&kPlus, kU8, 60, 128, 90, 200, 1.0f, false, 113},
        {&kPlus, kU8, 60, 128, 90, 200, 1.0f, true, 47},
        {&kPlus, kU8, 77, 255, 200, 0, 1.0f, true, 77},
        {&kPlus, kU8, 10, 0, 123, 255, 1.0f, true, 123},
        // 32767.5: the even code.
        {&kPlus, kU16, 0, 65535, 65535, 65535, 0.5f, false, 32768},
        {&kPlus, kU16, 0, 65535, 65535, 65535, 0.5f, true, 0},
        {&kPlus, kU16, 25700, 65535, 12850, 65535, 0.5f, false, 32125},
        {&kPlus, kU16, 25700, 65535, 12850, 65535, 0.5f, true, 12850},
        {&kPlus, kF32, 0.25, 1, 0.5, 1, 1.0f, false, 0.75},
        {&kPlus, kF32, 0.7, 1, 0.6, 1, 1.0f, false, 1.0},
        // The sum is bounded below too: a negative float sum gives +0, not -0.4.
        {&kPlus, kF32, -0.6, 1, 0.2, 1, 1.0f, false, 0.0},
        {&kPlus, kF32, -0.2, 1, 0.2, 1, 1.0f, false, 0.0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Opaque 8-bit and 16-bit colours: the sum held at full scale, and with `inverted` the sum of the
// complements, which is Cb + Cs - full scale held at 0.
TEST(DodgeBurnValuesTest, LinearDodgeOfOpaqueColoursIsTheBoundedSum)
{
    for (ChannelType t : {TypeU8, TypeU16}) {
        const SmartPtr<BaseDataProcessing> op = GetDataProcessing_plus(t, t, t, t, t);
        ASSERT_TRUE(op);
        const int max = int(maxOf(t));
        // Every pair for 8 bits; for 16 bits codes a prime step apart, the ends included.
        std::vector<int> codes;
        for (int c = 0; c < max; c += t == TypeU8 ? 1 : 251)
            codes.push_back(c);
        codes.push_back(max);
        const std::size_t n = codes.size();
        Buffer top(t, n), opaque(t, n, max);
        for (std::size_t i = 0; i < n; ++i)
            top.set(i, codes[i]);
        for (bool inverted : {false, true}) {
            op->inverted = inverted;
            for (int cb : codes) {
                Buffer bottom(t, n, cb), result(t, n);
                process(*op, result, bottom, opaque, top, opaque, SizeT<int>(int(n), 1));
                for (std::size_t i = 0; i < n; ++i) {
                    const int want = inverted ? std::max(cb + codes[i] - max, 0) : std::min(cb + codes[i], max);
                    ASSERT_EQ(result.at(i), want) << typesName({t}) << " " << cb << " + " << codes[i]
                                                  << (inverted ? " inverted" : "");
                }
            }
        }
    }
}

} // namespace
