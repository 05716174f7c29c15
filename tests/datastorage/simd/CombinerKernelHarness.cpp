/*
 * Runs the kernels of a mode along two paths. Most checks hand operands straight to a member's
 * kernel and its rule, with opacity and `inverted` packed into a Setting; the process check
 * instead builds the operator through the mode's factory and runs it once per road under
 * ForceScalar. Random operands come from operandsOf with a fixed seed per check, so a failure can
 * be repeated, and the SCOPED_TRACE text names the setting that was running.
 */
#include "CombinerKernelHarness.h"

#include "base/Geometry.h"

#include <random>
#include <string>
#include <vector>

namespace CombinerKernelHarness {

namespace {

SampleType sampleTypeOf(DS::ChannelType t)
{
    // Whatever is neither TypeU8 nor TypeU16 is taken as F32.
    return t == DS::TypeU8 ? SampleType::U8 : t == DS::TypeU16 ? SampleType::U16 : SampleType::F32;
}

// The opacities of the parity tables: the operators pass their working opacity, 0..1.
const float kOpacities[] = {0.0f, 1.0f / 255.0f, 0.5f, 1.0f};

Setting compositing(float opacity, bool inverted) { return {valueOf(opacity), inverted}; }

std::string settingName(float opacity, bool inverted)
{
    return ", opacity " + describe(opacity) + (inverted ? ", inverted" : "");
}

// `count` operand sets x1, a1, x2, a2 drawn from the members' pools (every special float among
// them).
Operands operandsOf(const Member& m, std::size_t count, unsigned seed)
{
    // sources[1] is not consulted: a1 is built with the type of x1, so the member must use one
    // type for both.
    const SampleType t1 = m.sources[0], t2 = m.sources[2], ta = m.sources[3];
    const Samples p1 = pairValues(t1), p2 = pairValues(t2), pa = pairValues(ta);
    Samples x1(t1, count), a1(t1, count), x2(t2, count), a2(ta, count);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < count; ++i) {
        x1.set(i, p1.at(random() % p1.size()));
        // Alphas of 0 and full scale often, so that whole steps and single lanes meet them.
        const unsigned pick = random() % 8;
        // Picks 0 and 1 out of 8 force an end of the range, about a quarter of the alphas. A
        // forced alpha consumes no further random number, so changing these odds shifts the values
        // of all later elements too.
        a1.set(i, pick == 0 ? zeroOf(t1) : pick == 1 ? fullOf(t1) : p1.at(random() % p1.size()));
        x2.set(i, p2.at(random() % p2.size()));
        const unsigned pickTop = random() % 8;
        a2.set(i, pickTop == 0 ? zeroOf(ta) : pickTop == 1 ? fullOf(ta) : pa.at(random() % pa.size()));
    }
    return {x1, a1, x2, a2};
}

// The member whose result is its bottom colour's type, for bottom x1, top colour x2, top alpha a2.
const Member& inPlaceMember(const ModeHarness& mode, SampleType x1, SampleType x2, SampleType a2)
{
    return memberOf(mode.members, x1, {x1, x1, x2, a2});
}

void roadsOfMember(const ModeHarness& mode, const Member& m)
{
    const Operands ops = operandsOf(m, 4096, 53);
    const Nurvo::SmartPtr<DS::BaseDataProcessing> op = operatorOf(mode, m);
    // A failed ASSERT leaves only this function, so the caller's loop goes on with the next
    // member.
    ASSERT_TRUE(op) << m.name;
    for (const Shape shape : {Shape{16, 64}, Shape{32, 7}, Shape{48, 3}, Shape{4096, 1}})
        for (float opacity : kOpacities)
            for (bool inverted : {false, true}) {
                SCOPED_TRACE(m.name + " " + std::to_string(shape.width) + settingName(opacity, inverted));
                op->setOpacity(opacity);
                op->inverted = inverted;
                std::vector<Samples> roads;
                for (int scalar = 0; scalar < 2; ++scalar) {
                    // The guard lives for one pass of the loop. Pass 0 leaves the choice of road
                    // alone and pass 1 forces the scalar one, which is the order the comparison
                    // and its message rely on.
                    const ForceScalar force(scalar == 1);
                    roads.emplace_back(m.result, 4096);
                    const Nurvo::Detail::SizeT<int> size(shape.width, shape.height);
                    op->process4(roads.back().data(), ops[0].data(), ops[1].data(), ops[2].data(), ops[3].data(), &size,
                                 0);
                }
                // All 4096 samples are compared, although the 48 x 3 shape covers only 144, so
                // anything written elsewhere has to agree between the roads as well. An index
                // equal to the count means that no difference was found.
                const std::size_t i = firstUnacceptable(m.result, roads[0].data(), roads[1].data(), 4096, ops, 0);
                ASSERT_EQ(i, 4096u) << i << ": SSE2 " << roads[0].at(i) << ", scalar " << roads[1].at(i);
            }
}

void transparentStepOfMember(const Member& m, const ForbiddenPage& page)
{
    const SampleType t1 = m.sources[0], t2 = m.sources[2], ta = m.sources[3];
    // Float alphas 2 and 2 give (2 + 2) - 4 = 0.
    const bool two = t1 == SampleType::F32 && ta == SampleType::F32;
    // Four rows start 64 elements apart and the last needs only its 48: 3 * 64 + 48 = 240.
    const std::size_t span = 64 * 3 + 48;
    PieceBuffer x1(t1, span, 1), a1(t1, span, 0), a2(ta, span, 0);
    const Samples pool = pairValues(t1);
    for (std::size_t i = 0; i < span; ++i) {
        // Walks the pool in steps of 7, wrapping at its size, to vary the bottom colour that has
        // to pass through.
        x1.set(i, pool.at((i * 7) % pool.size()));
        // With two float alphas, odd elements take 2 and even ones 0, so each step mixes both ways
        // of reaching a union of 0. The other members get zeros only.
        a1.set(i, two && i % 2 ? valueOf(2.0f) : zeroOf(t1));
        a2.set(i, two && i % 2 ? valueOf(2.0f) : zeroOf(ta));
    }
    // The rule takes a top colour of 0 where the kernel must not read one.
    const Samples noTop(t2, span);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(m.name + (inverted ? ", inverted" : ""));
        const Setting setting = compositing(1.0f, inverted);
        PieceBuffer d(m.result, span, 0);
        runKernel(m, setting, KernelSize(48, 4), d.first(), {x1.first(), a1.first(), page.at(0), a2.first()});
        Samples expected(m.result, span);
        const void* rule[] = {x1.first(), a1.first(), noTop.data(), a2.first()};
        m.rule(KernelSize(48, 4), setting, expected.data(), rule);
        for (std::size_t i = 0; i < span; ++i) {
            // Elements 48 to 63 of each 64 are the gap between rows and are left out: i = 50 is
            // skipped, i = 64 starts the next row.
            if (i % 64 >= 48)
                continue;
            ASSERT_TRUE(sameBits(d.get(i), expected.at(i))) << i << ": " << d.get(i) << ", rule " << expected.at(i);
        }
    }
}

} // namespace

Nurvo::SmartPtr<DS::BaseDataProcessing> operatorOf(const ModeHarness& mode, const Member& m)
{
    // The inverse of sampleTypeOf, since the factory takes channel types: the result first, then
    // x1, a1, x2 and a2.
    const auto channelOf = [](SampleType t) {
        return t == SampleType::U8 ? DS::TypeU8 : t == SampleType::U16 ? DS::TypeU16 : DS::TypeF32;
    };
    return mode.make(channelOf(m.result), channelOf(m.sources[0]), channelOf(m.sources[1]), channelOf(m.sources[2]),
                     channelOf(m.sources[3]));
}

void eightBitMemberOverEveryColourPair(const ModeHarness& mode)
{
    // One flat operand set of 4 * 4 * 65536 = 1048576 elements, used again for all eight settings.
    // The high byte of `pair` is the bottom colour and the low byte the top: 515 = 2 * 256 + 3
    // gives x1 = 2 and x2 = 3.
    std::vector<U8> x1, a1, x2, a2;
    for (int ab : {0, 1, 128, 255})
        for (int as : {0, 1, 128, 255})
            for (int pair = 0; pair < 65536; ++pair) {
                x1.push_back(U8(pair >> 8));
                x2.push_back(U8(pair & 255));
                a1.push_back(U8(ab));
                a2.push_back(U8(as));
            }
    const Operands ops = {Samples(x1), Samples(a1), Samples(x2), Samples(a2)};
    const SampleType u8 = SampleType::U8;
    const Member& m = memberOf(mode.members, u8, {u8, u8, u8, u8});
    for (float opacity : kOpacities)
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "opacity " << opacity << (inverted ? ", inverted" : ""));
            checkValues(m, compositing(opacity, inverted), 0, ops);
        }
}

void everyMemberOnSampledOperands(const ModeHarness& mode)
{
    for (const Member& m : mode.members) {
        // This member is left to eightBitMemberOverEveryColourPair. The result type belongs to the
        // condition, because members with four U8 sources and a wider result still have to run
        // here.
        if (m.result == SampleType::U8 && m.sources == std::vector<SampleType>(4, SampleType::U8))
            continue;
        const Operands ops = operandsOf(m, 8192, 41);
        for (float opacity : {0.0f, 1.0f / 255.0f, 0.3f, 0.5f, 1.0f})
            for (bool inverted : {false, true}) {
                SCOPED_TRACE(m.name + settingName(opacity, inverted));
                checkValues(m, compositing(opacity, inverted), 0, ops);
            }
    }
}

void everyMemberOverShapesAndPlacements(const ModeHarness& mode)
{
    int member = 0;
    for (const Member& m : mode.members) {
        // Alternates by position in the table, so a member meets just one of the two settings
        // here; reordering the table changes which one.
        const bool inverted = member++ % 2 == 1;
        SCOPED_TRACE(m.name + (inverted ? ", inverted" : ""));
        const Operands pools = operandsOf(m, 512, 43);
        // checkShapes draws each operand from its pool; the bottom colour and alpha come from
        // one pool of both.
        Samples bottom = pools[0];
        // Both pools have the type of x1, so they can be joined: 512 colours and 512 alphas make
        // 1024 values, which then serve x1 and a1 alike.
        bottom.append(pools[1]);
        checkShapes(m, compositing(0.7f, inverted), 0, {bottom, bottom, pools[2], pools[3]});
    }
}

void inPlaceOverTheBottomColour(const ModeHarness& mode)
{
    // Three types are enough to fix the member, as the result type has to equal that of x1 for the
    // result to overwrite it.
    for (SampleType t1 : kSampleTypes)
        for (SampleType t2 : kSampleTypes)
            for (SampleType ta : kSampleTypes) {
                const Member& m = inPlaceMember(mode, t1, t2, ta);
                // The 4096 x 1 shape needs all 64 * 64 samples.
                const Operands ops = operandsOf(m, 64 * 64, 47);
                for (const Shape shape : {Shape{4096, 1}, Shape{40, 5}, Shape{48, 64}})
                    for (int misaligned = 0; misaligned < 2; ++misaligned)
                        for (bool inverted : {false, true}) {
                            SCOPED_TRACE(m.name + " " + std::to_string(shape.width) + " x "
                                         + std::to_string(shape.height) + (misaligned ? ", off" : "")
                                         + (inverted ? ", inverted" : ""));
                            checkInPlace(m, compositing(0.5f, inverted), 0, KernelSize(shape.width, shape.height),
                                         misaligned, ops);
                        }
            }
}

void processMatchesTheForcedScalarRoad(const ModeHarness& mode)
{
    for (const Member& m : mode.members)
        roadsOfMember(mode, m);
}

void transparentStepDoesNotReadTheTopColour(const ModeHarness& mode)
{
    const ForbiddenPage page;
    // Without a page that faults on reading, the members' runs would prove nothing, so the whole
    // check ends here.
    ASSERT_TRUE(page.valid());
    for (const Member& m : mode.members)
        transparentStepOfMember(m, page);
}

// The return value tells only whether a member was found. A wrong result is reported through
// EXPECT_TRUE and still returns true, while a missing member reports nothing, so the caller has to
// test for false.
bool workedCase(const ModeHarness& mode, const Worked& c)
{
    const SampleType tr = sampleTypeOf(c.r), t1 = sampleTypeOf(c.x1), t2 = sampleTypeOf(c.x2), ta = sampleTypeOf(c.a2);
    const std::vector<SampleType> sources = {t1, t1, t2, ta};
    const Member* m = nullptr;
    for (const Member& candidate : mode.members)
        if (candidate.result == tr && candidate.sources == sources)
            m = &candidate;
    if (!m)
        return false;
    const int lane = 5;
    Samples x1(t1, 16), a1(t1, 16), x2(t2, 16), a2(ta, 16);
    for (std::size_t i = 0; i < 16; ++i) {
        // Only lane 5 carries the case. The other fifteen have colours of 0 and full alphas, which
        // keeps the step off the transparent shortcut even when c.ab and c.as are both 0.
        const bool here = int(i) == lane;
        x1.set(i, valueOf(t1, here ? c.cb : 0.0));
        a1.set(i, here ? valueOf(t1, c.ab) : fullOf(t1));
        x2.set(i, valueOf(t2, here ? c.cs : 0.0));
        a2.set(i, here ? valueOf(ta, c.as) : fullOf(ta));
    }
    const Setting setting = compositing(c.opacity, c.inverted);
    Samples d(tr, 16), scalar(tr, 1);
    runKernel(*m, setting, KernelSize(16, 1), d.data(), {x1.data(), a1.data(), x2.data(), a2.data()});
    // The sources are untyped, so the lane is reached by a byte offset: 5 * 2 = 10 bytes for U16.
    // The rule then sees the same element as a piece of size 1 x 1.
    const void* one[] = {static_cast<const unsigned char*>(x1.data()) + lane * sizeOf(t1),
                         static_cast<const unsigned char*>(a1.data()) + lane * sizeOf(t1),
                         static_cast<const unsigned char*>(x2.data()) + lane * sizeOf(t2),
                         static_cast<const unsigned char*>(a2.data()) + lane * sizeOf(ta)};
    m->rule(KernelSize(1, 1), setting, scalar.data(), one);
    const Value want = valueOf(tr, c.want);
    // EXPECT rather than ASSERT lets both comparisons report, which shows whether the kernel, the
    // element function or both miss the wanted value.
    EXPECT_TRUE(sameBits(d.at(lane), want)) << m->name << ": kernel " << d.at(lane) << ", want " << want;
    EXPECT_TRUE(sameBits(scalar.at(0), want)) << m->name << ": element function " << scalar.at(0) << ", want " << want;
    return true;
}

} // namespace CombinerKernelHarness
