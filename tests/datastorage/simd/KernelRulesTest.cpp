// The per-element rules of the basic operators against a model built from the published closed
// forms: integer conversions by their definitions, float operations as exact products and sums
// in double rounded once to float (double has more than 2 * 24 + 2 bits, so that single rounding
// equals the float operation's own), saturation by comparison.
#include "KernelTestSupport.h"

#include "datastorage/simd/KernelRules.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

// The floats nearest to 1/255 and 1/65535, widened to double so that an integer times the factor
// is exact and the cast to float rounds once.
const double kC8 = double(floatFromBits(0x3B808081u));
const double kC16 = double(floatFromBits(0x37800080u));

// Rounds a scaled value to an integer in 0..max. Ties go to even in the default rounding mode:
// 127.5 gives 128 and 126.5 gives 126.
unsigned saturated(double product, unsigned max)
{
    // NaN needs its own test: it fails both comparisons and would reach the cast to unsigned,
    // which is undefined for NaN.
    if (std::isnan(product) || product <= 0.0)
        return 0;
    if (product >= max)
        return max;
    return unsigned(std::nearbyint(product));
}

// A value of the domain (8-bit, 16-bit or float) into the destination type.
template <class R>
R modelFrom(U8 v)
{
    // Widening to 16 bits multiplies by 257, so 255 becomes exactly 65535 and 0 stays 0.
    if constexpr (std::is_same_v<R, U8>)
        return v;
    else if constexpr (std::is_same_v<R, U16>)
        return U16(v * 256 + v);
    else
        return float(v * kC8);
}

template <class R>
R modelFrom(U16 v)
{
    // The same as (v + 127) / 257: 129 gives 0 and 130 gives 1. The top value 65535 is 255 * 257
    // with remainder 0, so the increment can't carry past 255.
    if constexpr (std::is_same_v<R, U8>)
        return U8(v / 257 + (v % 257 >= 130 ? 1 : 0)); // nearest, except 257k + 129 goes down
    else if constexpr (std::is_same_v<R, U16>)
        return v;
    else
        return float(v * kC16);
}

template <class R>
R modelFrom(float f)
{
    // The product is rounded to float before it is rounded to an integer, because the float
    // multiplication does so too; rounding the double directly could differ close to a tie.
    if constexpr (std::is_same_v<R, U8>)
        return U8(saturated(double(float(double(f) * 255.0)), 255));
    else if constexpr (std::is_same_v<R, U16>)
        return U16(saturated(double(float(double(f) * 65535.0)), 65535));
    else
        return f;
}

template <class W, class S>
W modelInto(S s)
{
    return modelFrom<W>(s);
}

// -0.0f compares equal to 0.0f, so both zeros leave as +0.0f. NaN compares unequal and passes
// through unchanged.
float plusZero(float f) { return f == 0.0f ? 0.0f : f; }

// A tie can't occur, since 255 is odd: 200 * 100 / 255 = 78.43 gives 78.
U8 modelProduct(U8 a, U8 b) { return U8(std::lround(a * b / 255.0)); }
// The cast to double comes before the multiplication because 65535 * 65535 doesn't fit in an int.
U16 modelProduct(U16 a, U16 b) { return U16(std::lround(double(a) * b / 65535.0)); }
float modelProduct(float a, float b) { return plusZero(float(double(a) * double(b))); }

U8 modelComplement(U8 v) { return U8(255 - v); }
U16 modelComplement(U16 v) { return U16(65535 - v); }
float modelComplement(float v) { return float(1.0 - double(v)); }

// The type in which two operands meet: float if either is float, else 16-bit if either is, else
// 8-bit. The result type has no part in it, so a wide destination gains no precision.
template <class A, class B>
using Domain = std::conditional_t<std::is_same_v<A, float> || std::is_same_v<B, float>, float,
                                  std::conditional_t<sizeof(A) == 2 || sizeof(B) == 2, U16, U8>>;

template <class R, class A, class B>
R modelMul(A a, B b)
{
    using W = Domain<A, B>;
    return modelFrom<R>(modelProduct(modelInto<W>(a), modelInto<W>(b)));
}

template <class R, class A, class B>
R modelMin(A a, B b)
{
    using W = Domain<A, B>;
    const W wa = modelInto<W>(a), wb = modelInto<W>(b);
    // With a NaN on either side the comparison is false and the first operand is taken, so a NaN
    // in a is kept and a NaN in b is dropped.
    return modelFrom<R>(wb < wa ? wb : wa);
}

// Works in float for every source type, unlike the two-operand models, which compute in Domain.
template <class R, class A>
R modelMulMa(float k, A a)
{
    return modelFrom<R>(plusZero(float(double(modelInto<float>(a)) * double(k))));
}

// Applies rule and model to the operands element by element and stops at the first mismatch, so
// one wrong rule reports one line. The first vector sets the count, so the others must be at least
// as long. extraNaN is added to the NaNs counted among the operands.
template <class R, class Rule, class Model, class... S>
void compare(Rule rule, Model model, int extraNaN, const std::vector<S>&... operands)
{
    const std::size_t n = std::get<0>(std::forward_as_tuple(operands...)).size();
    for (std::size_t i = 0; i < n; ++i) {
        const R r = rule(operands[i]...);
        const R m = model(operands[i]...);
        if (!acceptable(r, m, countNaN(operands[i]...) + extraNaN)) {
            ADD_FAILURE() << "operands " << describeOperands(operands[i]...) << ": rule " << describe(r) << ", model " << describe(m);
            return;
        }
    }
}

template <class F>
void forEachTriple(F f)
{
    forEachType([&](auto r) { forEachType([&](auto a) { forEachType([&](auto b) { f(r, a, b); }); }); });
}

} // namespace

TEST(KernelRulesTest, RoundedProductsAreTheNearestInteger)
{
    // All 65536 pairs of 8-bit operands.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b)
            ASSERT_EQ(Simd::mul_div_255(a, b), std::lround(a * b / 255.0)) << a << " " << b;
    // All 16-bit pairs would be 2^32, so each a meets the ends, the middle and two values
    // scattered by multiplication. The larger product can pass 2^32, but unsigned wrapping leaves
    // the low 16 bits intact.
    for (unsigned a = 0; a < 65536; ++a)
        for (unsigned b : {0u, 1u, 2u, 257u, 32767u, 32768u, 65534u, 65535u, (a * 7919u) & 0xFFFFu, (a * 104729u) & 0xFFFFu})
            ASSERT_EQ(Simd::mul_div_65535(a, b), std::lround(double(a) * b / 65535.0)) << a << " " << b;
    EXPECT_EQ(Simd::mul_div_255(255, 255), 255);
    // Either side of one half: 127 / 255 = 0.498 goes down, 128 / 255 = 0.502 goes up.
    EXPECT_EQ(Simd::mul_div_255(1, 127), 0);
    EXPECT_EQ(Simd::mul_div_255(1, 128), 1);
    EXPECT_EQ(Simd::mul_div_65535(65535, 65535), 65535);
    EXPECT_EQ(Simd::mul_div_65535(1, 32767), 0);
    EXPECT_EQ(Simd::mul_div_65535(1, 32768), 1);
}

TEST(KernelRulesTest, InvertMatchesModel)
{
    forEachType([](auto r) {
        forEachType([](auto a) {
            using R = typename decltype(r)::type;
            using A = typename decltype(a)::type;
            SCOPED_TRACE(::testing::Message() << typeName<R>() << " <- " << typeName<A>());
            // The model complements in the source type and converts afterwards.
            compare<R>([](A v) { return Simd::inv_rule<R>(v); }, [](A v) { return modelFrom<R>(modelComplement(v)); }, 0,
                       unaryValues<A>());
        });
    });
}

TEST(KernelRulesTest, TwoOperandRulesMatchModel)
{
    forEachTriple([](auto r, auto a, auto b) {
        using R = typename decltype(r)::type;
        using A = typename decltype(a)::type;
        using B = typename decltype(b)::type;
        SCOPED_TRACE(::testing::Message() << typeName<R>() << " <- " << typeName<A>() << ", " << typeName<B>());
        std::vector<A> as;
        std::vector<B> bs;
        makePairs(pairValues<A>(), pairValues<B>(), as, bs);
        {
            SCOPED_TRACE("mul");
            compare<R>([](A va, B vb) { return Simd::mul_rule<R>(va, vb); }, [](A va, B vb) { return modelMul<R>(va, vb); }, 0, as, bs);
        }
        {
            SCOPED_TRACE("inv_mul");
            // Only the second operand is complemented, in its own type B, before it is widened to
            // the common type.
            compare<R>([](A va, B vb) { return Simd::inv_mul_rule<R>(va, vb); },
                       [](A va, B vb) { return modelMul<R>(va, modelComplement(vb)); }, 0, as, bs);
        }
        {
            SCOPED_TRACE("min");
            compare<R>([](A va, B vb) { return Simd::min_rule<R>(va, vb); }, [](A va, B vb) { return modelMin<R>(va, vb); },
                       kExactNaNPayloads, as, bs);
        }
    });
}

TEST(KernelRulesTest, MasterMultiplyMatchesModel)
{
    forEachType([](auto r) {
        forEachType([](auto a) {
            using R = typename decltype(r)::type;
            using A = typename decltype(a)::type;
            for (float k : {0.0f, -0.0f, 1.0f, 0.5f, 2.0f, -0.5f, 1.0f / 3.0f, 1e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
                SCOPED_TRACE(::testing::Message() << typeName<R>() << " <- " << typeName<A>() << ", k " << k);
                // The factor is captured by the lambdas and not seen as an operand, so a NaN
                // factor has to be counted through extraNaN.
                compare<R>([k](A v) { return Simd::mul_ma_rule<R>(k, v); }, [k](A v) { return modelMulMa<R>(k, v); },
                           isNaN(k) ? 1 : 0, pairValues<A>());
            }
        });
    });
}

TEST(KernelRulesTest, DomainIsChosenByTheSourcesAlone)
{
    // A 16-bit destination from two 8-bit sources stores 257 times the 8-bit product.
    EXPECT_EQ(Simd::mul_rule<U16>(U8(200), U8(100)), 257 * 78);
    // 255 - 100 = 155, and 200 * 155 / 255 = 121.57 rounds to 122 before widening.
    EXPECT_EQ(Simd::inv_mul_rule<U16>(U8(200), U8(100)), 257 * 122);
    // 16-bit a = 129 and 8-bit b = 1: the minimum 129 narrows to 0, where float would give 1.
    EXPECT_EQ(Simd::min_rule<U8>(U16(129), U8(1)), 0);
    EXPECT_EQ(Simd::min_rule<U8>(U8(100), U16(25700)), 100);
    // 128 / 255 = 0.50196 is above 0.5, so the minimum is 0.5, and 127.5 rounds to the even 128.
    EXPECT_EQ(Simd::min_rule<U8>(U8(128), 0.5f), 128);
    EXPECT_EQ(Simd::min_rule<U16>(U16(300), U8(1)), 257);
    EXPECT_EQ(Simd::mul_rule<U8>(U8(255), U16(129)), 0);
    // 65535 - 128 = 65407 = 254 * 257 + 129, and a remainder of 129 goes down.
    EXPECT_EQ(Simd::inv_mul_rule<U8>(U8(255), U16(128)), 254);
}
