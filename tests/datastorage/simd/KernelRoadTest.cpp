// The choice between a family's SSE2 kernel and its scalar road (KernelRoad.h), which every
// operator and the sample conversion make: the scalar switch sends every family to its scalar
// road, pieces the kernels don't take stay scalar, and members kept scalar never reach their
// kernel, whatever the processor has.
#include "KernelTestSupport.h"

#include "base/InstructionTraits.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/Combiner.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/MasterBlendKernels.h"

#include <functional>

using KernelTest::ForceScalar;
using KernelTest::KernelSize;
using KernelTest::U16;
using KernelTest::U8;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {
namespace KernelRoadTestFile {

// The expectations below are built on this, so the tests also hold on a processor where no
// instruction set is detected and the scalar road is the right answer.
bool hasSse2() { return Simd::InstructionTraits::Instance().detected() > Simd::InstructionSetNone; }

// One operand of a piece up to a whole tile row run: 4096 zeros, 16-byte aligned.
template <class T>
struct Operand
{
    // Aligned and streaming SSE stores fault on an address that is not a multiple of 16. The
    // widest piece used here, 4096, fills the array exactly, so a wider one would run past its
    // end.
    alignas(16) T v[4096] = {};
};

// Runs Family<T...> on a piece `width` x 1 through runPiece, whose scalar road is replaced by one
// that only records its call; true when that road ran.
template <template <Simd::eInstructionSet, class...> class Family, class... T, class... Args>
bool scalarRoadRan(int width, Args... args)
{
    bool ran = false;
    Simd::runPiece<Family, T...>(KernelSize(width, 1), [&ran](const KernelSize&, auto...) { ran = true; }, args...);
    return ran;
}

// Buffers shared by all the families, with enough of each type for the members chosen below.
// Together they take 132 KiB, which is why the tests put them on the heap. Their contents don't
// matter, as only the road taken is checked.
struct Operands
{
    Operand<U8> d8, a8, b8, c8, e8;
    Operand<U16> d16, a16, b16, c16;
    Operand<float> df, af, bf, cf, ef;
};

struct FamilyCase
{
    // Shown in the trace of a failure, since the loop over the families has a single set of
    // expectations.
    const char* family;
    // The std::function hides the member's template arguments, so families with different types
    // and operand counts fit in one vector.
    std::function<bool(Operands&, int width)> scalarRoadRan;
};

// One member of every family of tile pieces, 8-bit, 16-bit and float among them.
std::vector<FamilyCase> everyFamily()
{
    // In each entry the explicit types pick the member and the arguments are what its kernel
    // takes: a master factor first where there is one, then the destination, then the sources.
    return {
        {"inv", [](Operands& o, int w) { return scalarRoadRan<Simd::inv, float, U16>(w, o.df.v, o.a16.v); }},
        {"mul", [](Operands& o, int w) { return scalarRoadRan<Simd::mul, U8, U8, U8>(w, o.d8.v, o.a8.v, o.b8.v); }},
        {"mul_ma", [](Operands& o, int w) { return scalarRoadRan<Simd::mul_ma, float, float, float>(w, 0.5f, o.df.v, o.af.v); }},
        {"inv_mul", [](Operands& o, int w) { return scalarRoadRan<Simd::inv_mul, U16, U16, U8>(w, o.d16.v, o.a16.v, o.b8.v); }},
        {"min", [](Operands& o, int w) { return scalarRoadRan<Simd::min, float, float, float>(w, o.df.v, o.af.v, o.bf.v); }},
        {"blend_0",
         [](Operands& o, int w) {
             return scalarRoadRan<Simd::blend_0, U8, U8, U8, U8, U8>(w, o.d8.v, o.a8.v, o.b8.v, o.c8.v, o.e8.v);
         }},
        {"ipol",
         [](Operands& o, int w) { return scalarRoadRan<Simd::ipol, U16, U16, U16, U16>(w, o.d16.v, o.a16.v, o.b16.v, o.c16.v); }},
        {"ipol_ma",
         [](Operands& o, int w) { return scalarRoadRan<Simd::ipol_ma, U16, U8, U8, U16>(w, U16(30000), o.d8.v, o.a8.v, o.b16.v); }},
        {"alpha_blend",
         [](Operands& o, int w) { return scalarRoadRan<Simd::alpha_blend, float, float, float>(w, o.df.v, o.af.v, o.bf.v); }},
        {"alpha_blend_ma",
         [](Operands& o, int w) { return scalarRoadRan<Simd::alpha_blend_ma, float, U8, U8, U8>(w, 0.7f, o.d8.v, o.a8.v, o.b8.v); }},
        {"blend_ma",
         [](Operands& o, int w) {
             return scalarRoadRan<Simd::blend_ma, float, float, float, float, float, float>(w, 0.5f, o.df.v, o.af.v, o.bf.v, o.cf.v,
                                                                                             o.ef.v);
         }},
        {"blend_0_ma",
         [](Operands& o, int w) {
             // a16 is passed twice, as the first and the last source, because Operands has only
             // four 16-bit buffers and one of them is the destination.
             return scalarRoadRan<Simd::blend_0_ma, float, U16, U16, U16, U16, U16>(w, 0.5f, o.d16.v, o.a16.v, o.b16.v, o.c16.v,
                                                                                     o.a16.v);
         }},
        {"combine",
         [](Operands& o, int w) {
             // The first type here is the combine function instead of a sample type. The five that
             // follow belong to the buffers in order, while 0.5f and true are the opacity and the
             // `inverted` flag.
             return scalarRoadRan<Simd::combine, Simd::ScreenFn<Simd::InstructionSetSse2>, U16, U8, U8, float, U16>(
                 w, 0.5f, true, o.d16.v, o.a8.v, o.b8.v, o.af.v, o.a16.v);
         }},
        {"ipol3_ma",
         [](Operands& o, int w) {
             return scalarRoadRan<Simd::ipol3_ma, float, U8, U8, U8, float>(w, 0.5f, o.d8.v, o.a8.v, o.b8.v, o.af.v);
         }},
        {"blend_ma_union",
         [](Operands& o, int w) {
             // This family takes its colour channels as one struct of pointers. With a count of 1
             // only index 0 has to be filled in.
             Simd::BlendUnionChannels colour;
             colour.count = 1;
             colour.d[0] = o.d8.v;
             colour.x1[0] = o.a8.v;
             colour.x2[0] = o.b8.v;
             return scalarRoadRan<Simd::blend_ma_union, float, U8>(w, 0.5f, colour, o.c8.v, o.e8.v, o.c8.v);
         }},
    };
}

TEST(KernelRoadTest, ScalarSwitchSendsEveryFamilyToItsScalarRoad)
{
    auto operands = std::make_unique<Operands>();
    for (const FamilyCase& c : everyFamily()) {
        SCOPED_TRACE(c.family);
        {
            // The inner block ends this switch before the second ForceScalar below is made, so the
            // two don't overlap. Both widths are multiples of 16, which the kernels take, so a
            // scalar run can only come from the switch.
            ForceScalar scalar(true);
            EXPECT_TRUE(c.scalarRoadRan(*operands, 64));
            EXPECT_TRUE(c.scalarRoadRan(*operands, 4096));
        }
        ForceScalar kernels(false);
        // With SSE2 present the recording road must not run; without it, it must.
        EXPECT_EQ(c.scalarRoadRan(*operands, 64), !hasSse2()) << "no family of tile pieces is kept scalar";
    }
}

TEST(KernelRoadTest, OnlyWholeGroupsOfSixteenTakeTheKernel)
{
    ForceScalar kernels(false);
    auto o = std::make_unique<Operands>();
    const struct
    {
        // A remainder sends the whole piece to the scalar road, not just its tail: 40 is two
        // groups of sixteen and 8 over, and none of it reaches the kernel. Zero and -16 divide
        // evenly by 16 but are not positive, so they stay scalar too.
        int width;
        bool kernel;
    } cases[] = {{0, false}, {-16, false}, {1, false}, {8, false}, {15, false}, {17, false}, {40, false}, {63, false},
                 {16, true}, {32, true},   {48, true}, {64, true}, {4096, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The extra parentheses keep the macro from splitting its argument at the commas of the
        // template list.
        EXPECT_EQ((scalarRoadRan<Simd::mul, U8, U8, U8>(c.width, o->d8.v, o->a8.v, o->b8.v)), !(c.kernel && hasSse2()));
    }
}

// The sample conversion asks kernelAllowed for its transform kernel once per run.
TEST(KernelRoadTest, ConversionsThatWidenKeepTheScalarRoad)
{
    // The `allowed` values are worked out here, under whatever switch setting the test was started
    // with, so this table has to come before the ForceScalar at the end.
    const struct
    {
        const char* pair;
        bool allowed;
        // True for the pairs whose destination is wider than the source; these must be refused
        // even with SSE2 present and the switch off.
        bool kept;
    } cases[] = {
        {"u16 <- u8", Simd::kernelAllowed<Simd::transform, U16, U8>(), true},
        {"float <- u8", Simd::kernelAllowed<Simd::transform, float, U8>(), true},
        {"float <- u16", Simd::kernelAllowed<Simd::transform, float, U16>(), true},
        {"u8 <- u16", Simd::kernelAllowed<Simd::transform, U8, U16>(), false},
        {"u8 <- float", Simd::kernelAllowed<Simd::transform, U8, float>(), false},
        {"u16 <- float", Simd::kernelAllowed<Simd::transform, U16, float>(), false},
    };
    // If the whole run is forced to scalar, the narrowing pairs are refused as well, and the
    // expectation has to allow for that.
    const bool forced = Simd::InstructionTraits::forceScalar();
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, !c.kept && hasSse2() && !forced) << c.pair;

    // Both pairs checked from here on narrow, so the table above allows them on SSE2; a refusal
    // now shows that kernelAllowed reads the switch at each call.
    ForceScalar scalar(true);
    EXPECT_FALSE((Simd::kernelAllowed<Simd::transform, U8, U16>()));
    EXPECT_FALSE((Simd::kernelAllowed<Simd::transform, U16, float>()));
}

}  // namespace KernelRoadTestFile
} // namespace
