/*
 * Tests the operator factories from both sides. Each supported mix of result and operand types
 * must give a new operator that reports those types and has its starting state, and a mix with an
 * unsupported type must give a null pointer and one logged message. The first test walks the
 * family table, so an entry added there is covered without more code; the second calls the
 * factories directly and compares the whole message text.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "common/MessageCapture.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

using namespace OpTest;

namespace {

const Family* const kFamilies[] = {&kInvert, &kDissolve, &kMin, &kMul, &kInvertMul, &kAlphaBlend, &kCopyNotZero};

TEST(DataProcessingFactoryTest, EveryCombinationStatesItsTypes)
{
    for (const Family* family : kFamilies)
        forEachCombination(family->arity, [&](ChannelType r, ChannelType a, ChannelType b) {
            SCOPED_TRACE(std::string(family->name) + " " + typesName({r, a, b}));
            const SmartPtr<BaseDataProcessing> op = family->make(r, a, b);
            // A failed ASSERT returns from this lambda only, so the remaining combinations still
            // run.
            ASSERT_TRUE(op);
            EXPECT_EQ(op.useCount(), 1);
            EXPECT_EQ(op->argumentType(0), r);
            EXPECT_EQ(op->argumentType(1), a);
            if (family->arity == 2) {
                EXPECT_EQ(op->argumentType(2), b);
            }
            // For a family of one operand this is index 2, so the b passed to make must not show
            // up as a type.
            EXPECT_EQ(op->argumentType(family->arity + 1), 0);
            EXPECT_EQ(op->argumentType(-1), 0);
            EXPECT_FALSE(op->inverted);
            // Only the alpha union starts at full opacity.
            EXPECT_EQ(op->opacity, family == &kAlphaBlend ? 1.0f : 0.0f);
        });
}

TEST(DataProcessingFactoryTest, UnsupportedTypesAreLoggedAndRefused)
{
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a case cannot refer
        // to local variables.
        SmartPtr<BaseDataProcessing> (*make)();
        const char* message;
    } cases[] = {
        {"invert of doubles", [] { return GetDataProcessing_invert(TypeF64, TypeU8); }, "( -4, -1 ) unsupported parameters type\n"},
        {"dissolve of raw bytes", [] { return GetDataProcessing_alpha_dissolve(TypeU8, 3, 5); }, "( -1, 3 ) unsupported parameters type\n"},
        {"mul with type 0", [] { return GetDataProcessing_mul(TypeU8, TypeU8, 0); }, "( -1, -1, 0 ) unsupported parameters type\n"},
        {"min of doubles", [] { return GetDataProcessing_min(TypeF64, TypeU8, TypeU8); }, "( -4, -1, -1 ) unsupported parameters type\n"},
        {"invert_mul", [] { return GetDataProcessing_invert_mul(TypeU8, -5, TypeU8); }, "( -1, -5, -1 ) unsupported parameters type\n"},
        {"alpha_blend", [] { return GetDataProcessing_alpha_blend(TypeU16, TypeU16, TypeF64); }, "( -2, -2, -4 ) unsupported parameters type\n"},
        {"copy_not_zero", [] { return GetDataProcessing_copy_not_zero(1, TypeU8, TypeU8); }, "( 1, -1, -1 ) unsupported parameters type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case and before make runs, so the count of 1 covers this case's
        // message alone.
        const Nurvo::Test::MessageCapture log;
        EXPECT_FALSE(c.make());
        ASSERT_EQ(log.Messages().size(), 1);
        EXPECT_EQ(log.Messages()[0], QString::fromLatin1(c.message));
    }
}

} // namespace
