#include "cmm/colour/mat33fixed_t.h"
#include "cmm/colour/mat33real_t.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

mat33real_t Make(std::initializer_list<float> v)
{
    mat33real_t m;
    auto it = v.begin();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = *it++;
    return m;
}

// Reference product in double, inside the test.
void ExpectInverse(const mat33real_t& m, const mat33real_t& inv, double tol)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += double(m.m[i][k]) * double(inv.m[k][j]);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, tol) << i << "," << j;
        }
}

TEST(mat33real_tTest, InverseWithPivoting)
{
    // A zero in the top-left corner only works thanks to the row exchange.
    const mat33real_t cases[] = {
        Make({0, 1, 0, 1, 0, 0, 0, 0, 1}),
        Make({0, 2, 1, 3, 0, 1, 1, 1, 0}),
        Make({0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f, 0.0367f, 0.0389f, -0.0685f, 1.0296f}),
        Make({4, 0, 0, 0, 0.5f, 0, 0, 0, 2e-3f}),
    };
    for (const mat33real_t& m : cases) {
        mat33real_t inv;
        ASSERT_TRUE(m.InverseTo(inv));
        ExpectInverse(m, inv, 1e-5);
    }
}

TEST(mat33real_tTest, SingularMatrixIsRefused)
{
    const mat33real_t cases[] = {
        Make({1, 2, 3, 2, 4, 6, 0, 0, 1}),                // dependent rows
        Make({1e-6f, 0, 0, 0, 1, 0, 0, 0, 1}),            // pivot of exactly 1e-6
        Make({0, 0, 0, 0, 1, 0, 1e-6f, 0, 1}),            // 1e-6 after the row exchange... largest is 1e-6
        Make({0, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    for (const mat33real_t& m : cases) {
        mat33real_t inv;
        EXPECT_FALSE(m.InverseTo(inv));
    }
}

TEST(mat33fixed_tTest, FromFloatRoundsHalfAwayFromZero)
{
    mat33fixed_t f;
    f = Make({1.0f, -1.0f, 0.5f / 65536.0f, -0.5f / 65536.0f, 0.9642f, -2.25f, 32767.0f, 1e10f, -1e10f});
    EXPECT_EQ(f.m[0][0], 65536);
    EXPECT_EQ(f.m[0][1], -65536);
    EXPECT_EQ(f.m[0][2], 1);
    EXPECT_EQ(f.m[1][0], -1);
    EXPECT_EQ(f.m[1][1], 63190); // s15Fixed16 of 0.9642 is 0x0000F6D6
    EXPECT_EQ(f.m[1][2], -147456);
    EXPECT_EQ(f.m[2][0], 32767 * 65536);
    EXPECT_EQ(f.m[2][1], INT32_MAX); // saturated, not wrapped
    EXPECT_EQ(f.m[2][2], INT32_MIN);
}

TEST(mat33fixed_tTest, ProductRoundsHalfUp)
{
    mat33fixed_t identity;
    vec3fixed_t v;
    v[0] = 65536;
    v[1] = -1;
    v[2] = 3;
    vec3fixed_t r = identity * v;
    EXPECT_EQ(r[0], 65536);
    EXPECT_EQ(r[1], -1);
    EXPECT_EQ(r[2], 3);

    // Row sums of exactly -0x8000 and -0x8001 (in 16.32 before the shift).
    mat33fixed_t m;
    m.m[0][0] = -1; m.m[0][1] = 0; m.m[0][2] = 0;
    m.m[1][0] = -1; m.m[1][1] = -1; m.m[1][2] = 0;
    vec3fixed_t w;
    w[0] = 0x8000;
    w[1] = 1;
    w[2] = 0;
    r = m * w;
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], -1);

    // Large operands: a plain 64-bit reference within the exact range.
    mat33fixed_t big;
    big.m[2][0] = INT32_MAX; big.m[2][1] = INT32_MIN; big.m[2][2] = 12345;
    vec3fixed_t x;
    x[0] = 3; x[1] = 2; x[2] = -7;
    const int64_t sum = int64_t(INT32_MAX) * 3 + int64_t(INT32_MIN) * 2 + 12345 * -7 + 0x8000;
    EXPECT_EQ((big * x)[2], int32_t(uint32_t(uint64_t(sum) >> 16)));
}

TEST(mat33fixed_tTest, IsEqualUsesTheTolerance)
{
    mat33fixed_t a, b;
    b.m[1][2] = 6; // 6 / 65536 = 9.2e-5
    EXPECT_TRUE(a.IsEqual(b, 1e-4f));
    b.m[1][2] = 7; // 1.07e-4
    EXPECT_FALSE(a.IsEqual(b, 1e-4f));
    EXPECT_TRUE(a.IsEqual(b, 2e-4f));
}

} // namespace
