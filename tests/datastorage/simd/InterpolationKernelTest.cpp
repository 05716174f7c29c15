/*
 * Holds the interpolation kernels to their rules: first the members whose factor is a third
 * operand, then the master members, which take one factor for the whole piece. Loops over the
 * member tables hand operands to checkValues, checkShapes and checkInPlace, while ipolOne runs
 * single steps for values worked by hand. The master members are also compared with the
 * per-element kernels, fed the same factor in every element. Random draws use fixed seeds, so a
 * failure comes back on the next run.
 */
#include "BlendTestSupport.h"

using namespace KernelTest;

namespace {
namespace InterpolationKernelTestFile {

// Random triples from the pools, and for the all-8-bit sources every triple.
Operands triplesOf(const Member& m)
{
    const SampleType ta = m.sources[0], tb = m.sources[1], tt = m.sources[2];
    Operands ops = {Samples(ta), Samples(tb), Samples(tt)};
    // Three 8-bit sources have only 256 * 256 * 256 = 16,777,216 triples, few enough to run them
    // all; any other mix of types falls back to draws.
    if (ta == SampleType::U8 && tb == SampleType::U8 && tt == SampleType::U8) {
        appendAllU8Triples(ops[0], ops[1], ops[2]);
    } else {
        const Samples pa = pairValues(ta), pb = pairValues(tb), pt = pairValues(tt);
        // The draws are made in the order a, b, t from one generator, so reordering the pushes
        // changes the triples.
        std::mt19937 random(29);
        for (int i = 0; i < 60000; ++i) {
            ops[0].push(pa.at(random() % pa.size()));
            ops[1].push(pb.at(random() % pb.size()));
            ops[2].push(pt.at(random() % pt.size()));
        }
    }
    return ops;
}

// The factors of a master member's type K.
Samples masterFactors(SampleType k)
{
    if (k == SampleType::U8)
        return Samples(allU8());
    // The values stand on both sides of the steps of (k + 127) / 257: 129 gives 256 / 257 = 0 and
    // 130 gives 1, 65407 gives 254 and 65408 gives 255.
    if (k == SampleType::U16)
        return Samples(
            std::vector<U16>{0, 1, 127, 128, 129, 130, 256, 16384, 32767, 32768, 65407, 65408, 65534, 65535});
    const float inf = std::numeric_limits<float>::infinity();
    // Order matters here: the shapes test takes the factor at index 4, which is 0.25 in this list
    // and 129 in the 16-bit one.
    return Samples(std::vector<float>{0.0f, -0.0f, 1.0f, 0.5f, 0.25f, 0.501f, 1.0f / 3.0f, 1.5f, -0.25f, 2.0f, 1e6f,
                                      -1e6f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::denorm_min(), 0.99999994f});
}

template <class R, class A, class B, class T>
R ipolOne(A a, B b, T t)
{
    return stepOf<R>(ipolMembers(), {}, 13, a, b, t);
}

TEST(InterpolationKernelTest, EveryMemberEqualsTheRule)
{
    for (const Member& m : ipolMembers()) {
        SCOPED_TRACE(m.name);
        checkValues(m, {}, generatedNaNs(m), triplesOf(m));
    }
}

TEST(InterpolationKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : ipolMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, {}, 0, {finiteValues(m.sources[0]), finiteValues(m.sources[1]), finiteValues(m.sources[2])});
    }
}

// The operators interpolate in place: the destination is a.
TEST(InterpolationKernelTest, InPlaceOverTheFirstSource)
{
    for (const Member& m : ipolMembers()) {
        // Each result overwrites an element of a, so only members that store a's own type can run
        // in place.
        if (m.result != m.sources[0])
            continue;
        SCOPED_TRACE(m.name);
        const Samples pa = pairValues(m.sources[0]), pb = pairValues(m.sources[1]), pt = pairValues(m.sources[2]);
        std::mt19937 random(31);
        Operands ops = {Samples(m.sources[0], 4096), Samples(m.sources[1], 4096), Samples(m.sources[2], 4096)};
        for (std::size_t i = 0; i < 4096; ++i) {
            ops[0].set(i, pa.at(random() % pa.size()));
            ops[1].set(i, pb.at(random() % pb.size()));
            ops[2].set(i, pt.at(random() % pt.size()));
        }
        // The destination starts 3 elements off a 64-byte boundary, and the 4096 elements go
        // through as one run.
        checkInPlace(m, {}, generatedNaNs(m), KernelSize(4096, 1), 3, ops);
    }
}

TEST(InterpolationKernelTest, PublishedValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int v = 0; v < 256; ++v) {
        // The extra parentheses keep the commas between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((ipolOne<U8, U8, U8, U8>(U8(v), U8(255 - v), U8(0))), v);
        EXPECT_EQ((ipolOne<U8, U8, U8, U8>(U8(v), U8(255 - v), U8(255))), 255 - v);
        EXPECT_EQ((ipolOne<U8, U8, U8, U8>(0, 255, U8(v))), v);
    }
    EXPECT_EQ((ipolOne<U8, U8, U8, U8>(10, 20, 128)), 15);
    // The 16-bit factor is first brought down to 8 bits: (129 + 127) / 257 = 0 leaves a, while 130
    // gives 1 and so 255 * 1 / 255 = 1.
    EXPECT_EQ((ipolOne<U8, U8, U8, U16>(100, 200, 129)), 100);
    EXPECT_EQ((ipolOne<U8, U8, U8, U16>(0, 255, 130)), 1);
    EXPECT_EQ((ipolOne<U8, U8, U8, U16>(0, 255, 65408)), 255);
    // A NaN factor acts as 0, so a comes back.
    EXPECT_EQ((ipolOne<U8, U8, U8, float>(100, 200, nan)), 100);
    EXPECT_EQ((ipolOne<U8, U8, U8, float>(100, 200, 1.5f)), 200) << "saturated weight (126 before)";
    // In 16 bits b is 257, 257 * 128 / 255 rounds to 129, and (129 + 127) / 257 = 0. Worked in 8
    // bits, 128 / 255 would round to 1.
    EXPECT_EQ((ipolOne<U8, U16, U8, U8>(0, 1, 128)), 0) << "the 16-bit domain";
    EXPECT_EQ((ipolOne<U16, U16, U16, U16>(0, 65535, 32768)), 32768);
    EXPECT_EQ((ipolOne<U16, U16, U16, U16>(1000, 50000, 65535)), 50000);
    // With both sources 8-bit the step is done in 8 bits and widened last: factor 130 becomes 1, 3
    // + 197 / 255 rounds to 4, and 4 * 257 = 1028.
    EXPECT_EQ((ipolOne<U16, U8, U8, U16>(3, 200, 130)), 1028);
    EXPECT_EQ((ipolOne<U16, U16, U16, float>(1000, 50000, nan)), 1000);
    EXPECT_EQ((ipolOne<U16, float, float, float>(0.0f, 1.0f, 0.5f)), 32768);
    EXPECT_EQ((ipolOne<float, U8, U8, U8>(0, 255, 128)), 128 * floatFromBits(0x3B808081u));
    EXPECT_EQ((ipolOne<float, U8, U16, float>(3, 60000, nan)), 771 * floatFromBits(0x37800080u));
    const float tenth = 0.1f;
    // Equal ends need not come back unchanged: a * (1 - t) and b * t are rounded separately and
    // here add up to one float step less. The form a + (b - a) * t would give 0.1 exactly.
    EXPECT_EQ((ipolOne<float, float, float, float>(tenth, tenth, tenth)), std::nextafter(tenth, 0.0f));
    // Infinity times a factor of 0 is NaN, so factor 0 does not shield the result from an infinite
    // b.
    EXPECT_TRUE(std::isnan(ipolOne<float, float, float, float>(0.0f, std::numeric_limits<float>::infinity(), 0.0f)));
    EXPECT_TRUE(sameBits((ipolOne<float, float, float, float>(-0.0f, -0.0f, 0.5f)), 0.0f));
}

TEST(InterpolationMasterKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    for (const Member& m : ipolMaMembers()) {
        Operands pairs = pairOperands(m);
        // The same pairs run again for each factor, 256 times for an 8-bit one, so the list is
        // capped. Both operands must be cut alike, as they are read by a common index.
        if (pairs[0].size() > 40000) {
            pairs[0].resize(40000);
            pairs[1].resize(40000);
        }
        const Samples factors = masterFactors(m.factor);
        for (std::size_t f = 0; f < factors.size(); ++f) {
            const Value k = factors.at(f);
            SCOPED_TRACE(m.name + ", k " + describe(k));
            // The factor is in no operand array, so a NaN it brings must be allowed for here; max
            // keeps it from being added to one generatedNaNs already counts.
            checkValues(m, factor(k), std::max(generatedNaNs(m), factorMayMakeNaN(k) ? 1 : 0), pairs);
        }
    }
}

// Every member stores what the per-element member stores with a factor operand of K's type that
// holds k everywhere.
TEST(InterpolationMasterKernelTest, EqualsTheInterpolationWithAUniformFactor)
{
    for (const Member& m : ipolMaMembers()) {
        const Member& perElement = memberOf(ipolMembers(), m.result, {m.sources[0], m.sources[1], m.factor});
        const Samples pa = pairValues(m.sources[0]), pb = pairValues(m.sources[1]);
        std::mt19937 random(37);
        Operands ops = {Samples(m.sources[0], 4096), Samples(m.sources[1], 4096)};
        for (std::size_t i = 0; i < 4096; ++i) {
            ops[0].set(i, pa.at(random() % pa.size()));
            ops[1].set(i, pb.at(random() % pb.size()));
        }
        Samples master(m.result, 4096), uniform(m.result, 4096);
        const Samples factors = masterFactors(m.factor);
        for (std::size_t f = 0; f < factors.size(); ++f) {
            const Value k = factors.at(f);
            SCOPED_TRACE(m.name + ", k " + describe(k));
            Samples t(m.factor, 4096);
            for (std::size_t i = 0; i < 4096; ++i)
                t.set(i, k);
            runKernel(m, factor(k), KernelSize(64, 64), master.data(), {ops[0].data(), ops[1].data()});
            runKernel(perElement, {}, KernelSize(64, 64), uniform.data(), {ops[0].data(), ops[1].data(), t.data()});
            // ops holds only a and b, so a NaN factor is added to the count by hand. The expected
            // side is the per-element kernel's output, not the rule's.
            const std::size_t i =
                firstUnacceptable(m.result, master.data(), uniform.data(), 4096, ops, countNaN({k}) + generatedNaNs(m));
            if (i < 4096) {
                ADD_FAILURE() << i << ": " << master.at(i) << " against " << uniform.at(i);
                break;
            }
        }
    }
}

TEST(InterpolationMasterKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : ipolMaMembers()) {
        const Value k = masterFactors(m.factor).at(4);
        SCOPED_TRACE(m.name);
        checkShapes(m, factor(k), 0, {finiteValues(m.sources[0]), finiteValues(m.sources[1])});
    }
}

}  // namespace InterpolationKernelTestFile
} // namespace
