// The per-element rules of the Normal blend, interpolation and alpha union against independent
// references: the exact rational value of each formula on the integer scales, integer closed
// forms, and published figures. Float-to-integer conversions saturate in this project (a value
// above the scale gives the maximum, below it or NaN gives 0) where the original design wrapped;
// the tables of out-of-range values below state the saturated results.
#include "KernelTestSupport.h"

#include "datastorage/simd/BlendRules.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const float kC8 = floatFromBits(0x3B808081u);

U8 blend8(int cb, int ab, int cs, int as) { return Simd::blend_0_rule<U8>(U8(cb), U8(ab), U8(cs), U8(as)); }
float blendF8(int cb, int ab, int cs, int as) { return Simd::blend_0_rule<float>(U8(cb), U8(ab), U8(cs), U8(as)); }
float blendF(float cb, float ab, float cs, float as) { return Simd::blend_0_rule<float>(cb, ab, cs, as); }

} // namespace

// ---- Normal blend ---------------------------------------------------------------------------

// V = ((255 - As) Ab Cb + 255 As Cs) / (255 Ab + 255 As - Ab As) on the 0..255 scale: the
// single-precision steps give one of the two integers next to V, the nearest one wherever V is
// not within 0.0001 of a half.
TEST(BlendRulesTest, NormalBlendEightBitIsNextToTheExactValue)
{
    std::mt19937 random(11);
    for (int ab = 0; ab < 256; ++ab) {
        for (int as = 0; as < 256; ++as) {
            if (ab == 0 && as == 0)
                continue;
            for (int i = 0; i < 24; ++i) {
                const int cb = int(random() % 256), cs = int(random() % 256);
                const std::int64_t num = std::int64_t(255 - as) * ab * cb + std::int64_t(255) * as * cs;
                const std::int64_t den = std::int64_t(255) * ab + std::int64_t(255) * as - std::int64_t(ab) * as;
                const double v = double(num) / double(den);
                const int got = blend8(cb, ab, cs, as);
                ASSERT_TRUE(got == int(std::floor(v)) || got == int(std::ceil(v)))
                    << cb << " " << ab << " " << cs << " " << as << ": " << got << " for " << v;
                if (std::fabs(v - std::floor(v) - 0.5) > 0.0001) {
                    ASSERT_EQ(got, int(std::floor(v + 0.5))) << cb << " " << ab << " " << cs << " " << as;
                }
            }
        }
    }
}

TEST(BlendRulesTest, NormalBlendEightBitClosedForms)
{
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            for (int other = 0; other < 256; other += 5) {
                if (a > 0) {
                    ASSERT_EQ(blend8(c, a, other, 0), c) << "transparent top keeps the bottom colour";
                }
                ASSERT_EQ(blend8(other, a, c, 255), c) << "opaque top gives the top colour";
                if (a > 0) {
                    ASSERT_EQ(blend8(other, 0, c, a), c) << "transparent bottom gives the top colour";
                }
                ASSERT_EQ(blend8(c, 255, other, a), ((255 - a) * c + a * other + 127) / 255) << "opaque bottom";
            }
            ASSERT_EQ(blend8(c, 0, a, 0), c) << "both alphas 0 keep the bottom colour";
        }
    }
}

TEST(BlendRulesTest, NormalBlendPublishedFigures)
{
    EXPECT_EQ(blend8(197, 152, 126, 120), 155) << "exactly 154.5 on the rational scale";
    EXPECT_EQ(blend8(232, 242, 69, 67), 188) << "just below 187.5";
    // 16-bit results.
    EXPECT_EQ((Simd::blend_0_rule<U16>(U16(15952), U16(32768), U16(0), U16(1000))), 15472);
    EXPECT_EQ((Simd::blend_0_rule<U16>(U16(1000), U16(30000), U16(50000), U16(20000))), 24993);
    EXPECT_EQ((Simd::blend_0_rule<U16>(U8(0), U8(255), U8(100), U8(128))), 12900);
    // A 16-bit bottom colour of 129 where both alphas are 0 goes straight to 8 bits ((v + 127) / 257),
    // under an opaque bottom through the float route.
    EXPECT_EQ((Simd::blend_0_rule<U8>(U16(129), U16(0), U16(0), U16(0))), 0);
    EXPECT_EQ((Simd::blend_0_rule<U8>(U16(129), U16(65535), U16(0), U16(0))), 1);
    // Float results.
    EXPECT_EQ(blendF8(200, 0, 17, 0), 200 * kC8);
    EXPECT_EQ(blendF8(255, 255, 255, 255), 1.0f);
    EXPECT_EQ(blendF8(255, 2, 255, 3), 1.0f - 0x1p-23f);
    EXPECT_EQ(blendF8(1, 96, 1, 255), floatFromBits(bitsAs<std::uint32_t>(kC8) + 1)) << "ar rounds to 0.99999994";
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(blendF(0.3f, tiny, 0.7f, tiny), 0.5f) << "subnormal alphas are not zero";
}

// The quotient is capped at exactly 1 where rounding lifts the numerator to the composite alpha:
// the exact value of white over white is 1, and the uncapped division gave 1 + 2^-23 or
// 1 + 2^-22 for 12,916 alpha pairs (8-bit), a float result above white.
TEST(BlendRulesTest, NormalBlendFloatResultNeverExceedsWhiteInRange)
{
    EXPECT_EQ(blendF8(255, 1, 255, 4), 1.0f) << "n rounds above ar";
    for (int ab = 0; ab < 256; ++ab) {
        for (int as = 0; as < 256; ++as) {
            for (int cb : {0, 128, 255}) {
                const float r = blendF8(cb, ab, 255, as);
                ASSERT_LE(r, 1.0f) << cb << " " << ab << " " << as;
            }
        }
    }
    for (int ab = 0; ab < 65536; ab += 3) {
        const float r = Simd::blend_0_rule<float>(U16(65535), U16(ab), U16(65535), U16(65535 - ab / 2));
        ASSERT_LE(r, 1.0f) << ab;
    }
}

// Values outside 0..1, infinities and NaN. Integer results saturate.
TEST(BlendRulesTest, NormalBlendDomainTable)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case
    {
        float cb, ab, cs, as;
        float f;  // float result (bits compared; NaN by payload below)
        int u8;   // 8-bit result
        int u16;  // 16-bit result
    };
    const Case cases[] = {
        {0.0f, 0.0f, 2.0f, 1.0f, 1.0f, 255, 65535},          // top colour 2: capped at 1
        {0.0f, 0.0f, -0.01f, 1.0f, -0.01f, 0, 0},            // negative passes, then saturates
        {0.0f, 0.0f, -1.0f, 1.0f, -1.0f, 0, 0},              // (wrapped to 253 / 1 before)
        {2.0f, -1.0f, 0.0f, 0.0f, 2.0f, 255, 65535},         // ar = -1, n = -2: q = 2 (wrapped to 254 / 65534)
        {2.0f, 1.0f, 0.0f, 0.0f, 1.0f, 255, 65535},          // n above ar: 1
        {-0.5f, 1.0f, 0.0f, 0.0f, -0.5f, 0, 0},
        {0.5f, 0.0f, 0.5f, -1.0f, 1.0f, 255, 65535},         // ar = -1, n = -0.5: not below ar
        {0.0f, 0.0f, 2.0f, -1.0f, 2.0f, 255, 65535},         // ar = -1, n = -2
        {0.3f, kNaN, 0.7f, 0.5f, 1.0f, 255, 65535},          // NaN alpha: 1
        {0.3f, 0.5f, 0.7f, kNaN, 1.0f, 255, 65535},
        {kNaN, 0.5f, 0.7f, 0.5f, 1.0f, 255, 65535},          // NaN colour where ar is not 0
        {0.3f, kInf, 0.7f, 0.5f, 1.0f, 255, 65535},          // inf - inf
        {-kInf, 0.5f, 0.5f, 0.5f, -kInf, 0, 0},              // n = -inf below ar
        {kInf, 0.5f, 0.5f, 0.5f, 1.0f, 255, 65535},
        {-0.0f, 0.5f, -0.0f, 0.5f, 0.0f, 0, 0},              // -0 stored as +0
        {0.3f, -0.0f, 0.9f, -0.0f, 0.3f, 76, 19660},         // ar = -0: the bottom colour (76.5, 19660.5 to even)
        {0.3f, tiny, 0.9f, 0.0f, 0.0f, 0, 0},                // Ab * Cb rounds to 0
        {0.7f, tiny, 0.9f, 0.0f, 1.0f, 255, 65535},          // Ab * Cb rounds to Ab
        {200.0f, 0.0f, 0.1f, 0.0f, 200.0f, 255, 65535},      // direct bottom colour, saturated
        {-3.0f, 0.0f, 0.1f, 0.0f, -3.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cb << ", " << c.ab << ", " << c.cs << ", " << c.as);
        EXPECT_TRUE(sameBits(blendF(c.cb, c.ab, c.cs, c.as), c.f)) << blendF(c.cb, c.ab, c.cs, c.as);
        EXPECT_EQ((Simd::blend_0_rule<U8>(c.cb, c.ab, c.cs, c.as)), c.u8);
        EXPECT_EQ((Simd::blend_0_rule<U16>(c.cb, c.ab, c.cs, c.as)), c.u16);
    }
    // A NaN bottom colour where both alphas are 0 is kept with its bits; 0 in integer results.
    const float payload = floatFromBits(0x7FC12345u);
    EXPECT_EQ(bitsAs<std::uint32_t>(blendF(payload, 0.0f, 0.5f, 0.0f)), 0x7FC12345u);
    EXPECT_EQ((Simd::blend_0_rule<U8>(payload, 0.0f, 0.5f, 0.0f)), 0);
    EXPECT_EQ((Simd::blend_0_rule<U16>(payload, 0.0f, 0.5f, 0.0f)), 0);
    EXPECT_TRUE(sameBits(blendF(-0.0f, 0.0f, 0.5f, 0.0f), -0.0f)) << "the bottom colour is kept as it is";
}

// ---- Interpolation --------------------------------------------------------------------------

TEST(BlendRulesTest, InterpolationIntegerDomainsRoundTheExactValue)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (int t = 0; t < 256; ++t) {
                ASSERT_EQ((Simd::ipol_rule<U8>(U8(a), U8(b), U8(t))), std::lround((b * t + a * (255 - t)) / 255.0))
                    << a << " " << b << " " << t;
            }
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 2000000; ++i) {
        const U16 a = U16(random()), b = U16(random()), t = U16(random());
        const double exact = (double(b) * t + double(a) * (65535 - t)) / 65535.0;
        ASSERT_EQ((Simd::ipol_rule<U16>(a, b, t)), std::lround(exact)) << a << " " << b << " " << t;
    }
    for (int a : {0, 1, 65534, 65535}) {
        for (int b : {0, 1, 65534, 65535}) {
            for (int t : {0, 1, 32767, 32768, 65535})
                EXPECT_EQ((Simd::ipol_rule<U16>(U16(a), U16(b), U16(t))), std::lround((double(b) * t + double(a) * (65535 - t)) / 65535.0));
        }
    }
}

TEST(BlendRulesTest, InterpolationPublishedFigures)
{
    EXPECT_EQ((Simd::ipol_rule<U8>(U8(0), U8(255), U8(127))), 127);
    EXPECT_EQ((Simd::ipol_rule<U8>(U8(10), U8(20), U8(128))), 15);
    EXPECT_EQ((Simd::ipol_rule<U8>(U8(0), U8(1), U8(127))), 0);
    EXPECT_EQ((Simd::ipol_rule<U8>(U8(0), U8(1), U8(128))), 1);
    // A 16-bit t narrows to 8 bits in the 8-bit domain: 129 weighs 0, 130 weighs 1.
    EXPECT_EQ((Simd::ipol_rule<U16>(U8(3), U8(200), U16(129))), 771);
    EXPECT_EQ((Simd::ipol_rule<U16>(U8(3), U8(200), U16(130))), 1028);
    // The domain shows: a 16-bit a makes the 16-bit domain.
    EXPECT_EQ((Simd::ipol_rule<U8>(U16(0), U8(1), U8(128))), 0);
    EXPECT_EQ((Simd::ipol_rule<U8>(U8(0), U8(1), U8(128))), 1);
    EXPECT_EQ((Simd::ipol_rule<float>(U16(0), U8(1), U8(128))), 129 * floatFromBits(0x37800080u));
    EXPECT_EQ((Simd::ipol_rule<U16>(U16(0), U16(65535), U16(32768))), 32768);
    EXPECT_EQ((Simd::ipol_rule<U16>(U8(10), U8(20), U8(128))), 3855);
    EXPECT_EQ((Simd::ipol_rule<float>(U8(0), U8(255), U8(128))), 128 * kC8);
    EXPECT_EQ((Simd::ipol_rule<U16>(0.0f, 1.0f, 0.5f)), 32768);
    const float tenth = 0.1f;
    EXPECT_EQ((Simd::ipol_rule<float>(tenth, tenth, tenth)), std::nextafter(tenth, 0.0f)) << "t*b + (1-t)*a, not a + (b-a)*t";
}

// Float factors and results outside 0..1. A float t entering an integer domain saturates to its
// scale (it wrapped before: 1.5 weighed 126, -0.002 weighed 255, 1.002 weighed 0).
TEST(BlendRulesTest, InterpolationDomainTable)
{
    struct Case
    {
        float t;
        int weighted8;  // 8-bit a = 100, b = 200
        int weighted16; // 16-bit a = 1000, b = 50000
    };
    const Case cases[] = {
        {0.5f, 150, 25500},   {1.5f, 200, 50000}, {-0.002f, 100, 1000}, {1.002f, 200, 50000},
        {kNaN, 100, 1000},    {kInf, 200, 50000}, {-kInf, 100, 1000},   {1e6f, 200, 50000},
        {-1e6f, 100, 1000},   {-1.0f / 65535.0f, 100, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ((Simd::ipol_rule<U8>(U8(100), U8(200), c.t)), c.weighted8);
        EXPECT_EQ((Simd::ipol_rule<U16>(U16(1000), U16(50000), c.t)), c.weighted16);
        EXPECT_EQ((Simd::ipol_ma_rule<U8>(c.t, U8(100), U8(200))), c.weighted8);
    }
    // The float domain extrapolates and propagates, the integer results saturate.
    EXPECT_EQ((Simd::ipol_rule<float>(0.0f, 1.0f, 2.0f)), 2.0f);
    EXPECT_EQ((Simd::ipol_rule<float>(0.0f, 1.0f, -1.0f)), -1.0f);
    EXPECT_EQ((Simd::ipol_rule<U8>(0.0f, 1.002f, 1.0f)), 255) << "wrapped to 0 before";
    EXPECT_EQ((Simd::ipol_rule<U16>(0.0f, 2.0f, 1.0f)), 65535) << "wrapped to 65534 before";
    EXPECT_TRUE(std::isnan(Simd::ipol_rule<float>(0.0f, kInf, 0.0f))) << "0 * infinity";
    EXPECT_TRUE(std::isnan(Simd::ipol_rule<float>(kNaN, 1.0f, 0.5f)));
    EXPECT_EQ((Simd::ipol_rule<U8>(kNaN, 1.0f, 0.5f)), 0);
    EXPECT_TRUE(sameBits(Simd::ipol_rule<float>(-0.0f, -0.0f, 0.5f), 0.0f)) << "-0 stored as +0";
}

TEST(BlendRulesTest, MasterInterpolationPublishedFigures)
{
    EXPECT_EQ((Simd::ipol_ma_rule<U8>(U8(128), U8(0), U8(255))), 128);
    EXPECT_EQ((Simd::ipol_ma_rule<U8>(U8(64), U8(10), U8(200))), 58);
    EXPECT_EQ((Simd::ipol_ma_rule<U8>(U16(128), U8(7), U8(99))), 7);
    EXPECT_EQ((Simd::ipol_ma_rule<U8>(U16(130), U8(0), U8(255))), 1);
    EXPECT_EQ((Simd::ipol_ma_rule<U16>(U16(16384), U16(1000), U16(60000))), 15750);
    EXPECT_EQ((Simd::ipol_ma_rule<U16>(U16(32767), U16(0), U16(1))), 0);
    EXPECT_EQ((Simd::ipol_ma_rule<U16>(U16(32768), U16(0), U16(1))), 1);
    EXPECT_EQ((Simd::ipol_ma_rule<U8>(0.5f, U8(0), U8(255))), 128);
    EXPECT_EQ((Simd::ipol_ma_rule<U16>(0.5f, U16(0), U16(65535))), 32768);
    EXPECT_EQ((Simd::ipol_ma_rule<float>(0.25f, 0.2f, 0.6f)), 0.3f);
    EXPECT_EQ((Simd::ipol_ma_rule<float>(1.5f, 0.2f, 0.6f)), 0.8f);
    EXPECT_EQ((Simd::ipol_ma_rule<U8>(0.0f, 200.0f, 0.5f)), 255);
}

// ---- Alpha union ----------------------------------------------------------------------------

TEST(BlendRulesTest, AlphaUnionEightBitIsTheIntegerUnion)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ((Simd::alpha_blend_rule<U8>(U8(a), U8(b))), a + b - (a * b + 127) / 255) << a << " " << b;
    }
}

TEST(BlendRulesTest, AlphaUnionSixteenBitIsWithinOneOfTheExactValue)
{
    std::mt19937 random(3);
    for (int i = 0; i < 2000000; ++i) {
        const U16 a = U16(random()), b = U16(random());
        const double exact = a + b - double(a) * b / 65535.0;
        ASSERT_LE(std::fabs(double(Simd::alpha_blend_rule<U16>(a, b)) - exact), 1.0) << a << " " << b;
    }
    // The float route, not the integer rule a + b - mul_div_65535(a, b): one below it here.
    EXPECT_EQ((Simd::alpha_blend_rule<U16>(U16(52570), U16(22567))), 52570 + 22567 - Simd::mul_div_65535(52570, 22567) - 1);
}

TEST(BlendRulesTest, AlphaUnionPublishedFigures)
{
    EXPECT_EQ((Simd::alpha_blend_rule<U8>(U8(128), U8(128))), 192);
    EXPECT_EQ((Simd::alpha_blend_rule<U8>(U8(100), U8(100))), 161);
    EXPECT_EQ((Simd::alpha_blend_rule<U16>(U16(32768), U16(32768))), 49152);
    EXPECT_EQ((Simd::alpha_blend_rule<U16>(U8(1), U8(192))), 257 * 192 + 64);
    EXPECT_EQ((Simd::alpha_blend_rule<float>(U8(255), U8(0))), 1.0f);
    EXPECT_EQ((Simd::alpha_blend_rule<float>(U8(255), U8(96))), 0.99999994f);
    EXPECT_EQ((Simd::alpha_blend_rule<float>(U8(128), U8(128))), 0.75195694f);
    // The operator's figures.
    EXPECT_EQ((Simd::alpha_blend_ma_rule<U8>(0.5f, U8(100), U8(200))), 161);
    EXPECT_EQ((Simd::alpha_blend_ma_rule<U8>(0.5f, U8(0), U8(255))), 128);
    EXPECT_EQ((Simd::alpha_blend_ma_rule<float>(0.5f, 0.25f, 0.5f)), 0.4375f);
    EXPECT_EQ((Simd::alpha_blend_ma_rule<U8>(0.5f, U16(32768), 0.5f)), 159);
    EXPECT_EQ((Simd::alpha_blend_ma_rule<U8>(0.5f, U8(128), U8(128))), 160);
    EXPECT_EQ((Simd::alpha_blend_ma_rule<float>(1.0f, 1.0f, 0.3f)), 0.99999994f);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ((Simd::alpha_blend_ma_rule<U8>(1.0f, U8(a), U8(b))), (Simd::alpha_blend_rule<U8>(U8(a), U8(b))));
    }
}

TEST(BlendRulesTest, AlphaUnionDomainTable)
{
    struct Case
    {
        float k, a, b;
        float f;
        int u8, u16;
    };
    const Case cases[] = {
        {1.0f, 2.0f, 0.5f, 1.5f, 255, 65535},   // wrapped to 126 before
        {1.0f, -1.0f, 0.5f, 0.0f, 0, 0},
        {1.0f, 200.0f, 0.0f, 200.0f, 255, 65535},
        {1.0f, kInf, -0.5f, kInf, 255, 65535},
        {1.0f, -0.0f, 0.0f, 0.0f, 0, 0},
        {1.0f, -0.0f, -0.0f, 0.0f, 0, 0},        // -0 stored as +0
        {2.0f, 0.0f, 1.0f, 2.0f, 255, 65535},    // wrapped to 254 / 65534 before
        {-1.0f, 0.0f, 1.0f, -1.0f, 0, 0},        // wrapped to 1 before
        {0.5f, -0.0f, -0.0f, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.k << ", " << c.a << ", " << c.b);
        EXPECT_TRUE(sameBits((Simd::alpha_blend_ma_rule<float>(c.k, c.a, c.b)), c.f));
        EXPECT_EQ((Simd::alpha_blend_ma_rule<U8>(c.k, c.a, c.b)), c.u8);
        EXPECT_EQ((Simd::alpha_blend_ma_rule<U16>(c.k, c.a, c.b)), c.u16);
        if (c.k == 1.0f) {
            EXPECT_TRUE(sameBits((Simd::alpha_blend_rule<float>(c.a, c.b)), c.f));
            EXPECT_EQ((Simd::alpha_blend_rule<U8>(c.a, c.b)), c.u8);
        }
    }
    const float payload = floatFromBits(0x7FC12345u);
    EXPECT_EQ(bitsAs<std::uint32_t>(Simd::alpha_blend_rule<float>(payload, 0.5f)), 0x7FC12345u);
    EXPECT_EQ((Simd::alpha_blend_rule<U8>(payload, U8(7))), 0);
    EXPECT_TRUE(std::isnan(Simd::alpha_blend_rule<float>(kInf, 0.5f)));
    EXPECT_TRUE(std::isnan(Simd::alpha_blend_rule<float>(kInf, 0.0f)));
    EXPECT_TRUE(std::isnan(Simd::alpha_blend_ma_rule<float>(kNaN, 0.2f, 0.3f)));
    EXPECT_EQ((Simd::alpha_blend_ma_rule<U8>(kNaN, U8(200), U8(100))), 0);
    EXPECT_EQ((Simd::alpha_blend_ma_rule<U16>(kNaN, U8(200), U8(100))), 0);
}
