/*
 * Pins down what an operator inherits from BaseDataProcessing when it overrides argumentType
 * alone: the uniformity decisions for one to five operands, the starting settings, and process
 * calls that leave the destination untouched.
 */
#include "datastorage/operators/BaseDataProcessing.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Nurvo::DataStorage;

namespace {

// The smallest operator: states its types and nothing else.
class TypesOnly : public BaseDataProcessing
{
public:
    // Index 0 alone has a type; any other index gives 0.
    ChannelType argumentType(int index) const override { return index == 0 ? TypeU8 : 0; }
};

TEST(BaseDataProcessingTest, DefaultDecisionIsUniformOnlyWhenEveryOperandIs)
{
    const TypesOnly op;
    const unsigned char v = 7;
    const void* u = &v;
    EXPECT_EQ(op.checkMonotone1(u), TileUniform);
    EXPECT_EQ(op.checkMonotone1(nullptr), TileProcess);

    EXPECT_EQ(op.checkMonotone2(u, u), TileUniform);
    EXPECT_EQ(op.checkMonotone2(u, nullptr), TileProcess);
    EXPECT_EQ(op.checkMonotone2(nullptr, u), TileProcess);
    EXPECT_EQ(op.checkMonotone2(nullptr, nullptr), TileProcess);

    // Three to five operands: uniform only with no null among them, wherever the null sits.
    for (int missing = -1; missing < 5; ++missing) {
        // At -1 no pointer is null, which is the case where all three checks expect TileUniform.
        SCOPED_TRACE(missing);
        const void* p[5];
        for (int i = 0; i < 5; ++i)
            p[i] = i == missing ? nullptr : u;
        // With missing = 3, checkMonotone3 sees only p[0] to p[2] and stays uniform, while the
        // checks of four and five operands meet the null and expect TileProcess.
        const int expect3 = missing >= 0 && missing < 3 ? TileProcess : TileUniform;
        const int expect4 = missing >= 0 && missing < 4 ? TileProcess : TileUniform;
        const int expect5 = missing >= 0 ? TileProcess : TileUniform;
        EXPECT_EQ(op.checkMonotone3(p[0], p[1], p[2]), expect3);
        EXPECT_EQ(op.checkMonotone4(p[0], p[1], p[2], p[3]), expect4);
        EXPECT_EQ(op.checkMonotone5(p[0], p[1], p[2], p[3], p[4]), expect5);
    }
}

TEST(BaseDataProcessingTest, DefaultsWriteNothingAndForceNothing)
{
    TypesOnly op;
    EXPECT_FALSE(op.forceMonotoneCheck());
    EXPECT_EQ(op.opacity, 0.0f);
    EXPECT_FALSE(op.inverted);
    // A value above 1 shows that the setter stores it unclamped.
    op.setOpacity(1.75f);
    EXPECT_EQ(op.opacity, 1.75f);

    unsigned char dst[64 * 64];
    // The fill differs from the zeros in src, so a copied sample would show.
    std::memset(dst, 0x5A, sizeof dst);
    const unsigned char src[64 * 64] = {};
    // One row of 4096 elements, as many as the 64 * 64 buffers hold.
    const SizeT<int> size(4096, 1);
    op.process1(dst, src, &size, 0);
    op.process2(dst, src, src, &size, 0);
    op.process3(dst, src, src, src, &size, 0);
    op.process4(dst, src, src, src, src, &size, 0);
    op.process5(dst, src, src, src, src, src, &size, 0);
    // One pass after all five calls is enough, and ASSERT stops at the first changed byte.
    for (unsigned char b : dst)
        ASSERT_EQ(b, 0x5A);
}

} // namespace
