// The SSE2 combiners of the separable layer modes against the scalar element function of their
// operators, bit for bit: directly through Eval (every member, every shape and placement, in
// place) and through the operators' process4 against the forced-scalar road; the transparent
// step; the worked values and the saturated stores.

#include "KernelTestSupport.h"

#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/blend/DataProcessing_darken_impl.h"
#include "datastorage/blend/DataProcessing_lighten_impl.h"
#include "datastorage/blend/DataProcessing_multiply_impl.h"
#include "datastorage/blend/DataProcessing_screen_impl.h"
#include "datastorage/blend/DataProcessing_color_burn_impl.h"
#include "datastorage/blend/DataProcessing_color_dodge_impl.h"
#include "datastorage/blend/DataProcessing_plus_impl.h"
#include "datastorage/blend/DataProcessing_overlay_impl.h"
#include "datastorage/blend/DataProcessing_soft_light_impl.h"
#include "datastorage/blend/DataProcessing_hard_light_impl.h"
#include "datastorage/simd/Sse2Constants.h"

using namespace KernelTest;
namespace DS = Nurvo::DataStorage;
namespace Simd = Nurvo::DataStorage::Simd;
using Nurvo::SmartPtr;
using Simd::InstructionSetSse2;

namespace {

using Factory = SmartPtr<DS::BaseDataProcessing> (*)(int, int, int, int, int);

// The modes that have SSE2 combiners: f(name, Type<functor>, factory). A mode joins by one line.
template <class F>
void forEachMode(F&& f)
{
    f("darken", Type<Simd::DarkenFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_darken);
    f("multiply", Type<Simd::MultiplyFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_multiply);
    f("lighten", Type<Simd::LightenFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_lighten);
    f("screen", Type<Simd::ScreenFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_screen);
    f("colorburn", Type<Simd::ColorBurnFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_color_burn);
    f("colordodge", Type<Simd::ColorDodgeFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_color_dodge);
    f("lineardodge", Type<Simd::PlusFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_plus);
    f("overlay", Type<Simd::OverlayFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_overlay);
    f("soft_light", Type<Simd::SoftLightFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_soft_light);
    f("hard_light", Type<Simd::HardLightFn<InstructionSetSse2>>{}, &DS::GetDataProcessing_hard_light);
}

std::vector<std::string> modeNames()
{
    std::vector<std::string> names;
    forEachMode([&](const char* name, auto, Factory) { names.push_back(name); });
    return names;
}

// Runs f(Type<functor>, factory) for the mode named.
template <class F>
void withMode(const std::string& name, F&& f)
{
    bool found = false;
    forEachMode([&](const char* modeName, auto fn, Factory make) {
        if (name == modeName) {
            found = true;
            f(fn, make);
        }
    });
    ASSERT_TRUE(found) << name;
}

template <class T>
DS::ChannelType channelOf()
{
    return std::is_same_v<T, U8> ? DS::TypeU8 : std::is_same_v<T, U16> ? DS::TypeU16 : DS::TypeF32;
}

// The kernel and the scalar element function of member (Fn, R, X1, X2, A2).
template <class Fn, class R, class X1, class X2, class A2>
auto kernelOf(float opacity, bool inverted)
{
    return [=](const KernelSize& size, R* d, const X1* x1, const X1* a1, const X2* x2, const A2* a2) {
        Simd::Combiner<InstructionSetSse2, Fn, void, R, X1, X1, X2, A2>::Eval(size, opacity, inverted, d, x1, a1, x2,
                                                                              a2);
    };
}

template <class Fn, class R, class X1, class X2, class A2>
auto ruleOf(float opacity, bool inverted)
{
    return [=](X1 x1, X1 a1, X2 x2, A2 a2) {
        return DS::Combiners::compositeElement<Fn, R>(opacity, inverted, x1, a1, x2, a2);
    };
}

// The opacities of the parity tables: the operators pass their working opacity, 0..1.
const float kOpacities[] = {0.0f, 1.0f / 255.0f, 0.5f, 1.0f};

// `count` operand sets drawn from the members' pools (every special float among them).
template <class X1, class X2, class A2>
struct Operands
{
    std::vector<X1> x1, a1;
    std::vector<X2> x2;
    std::vector<A2> a2;

    Operands(std::size_t count, unsigned seed)
    {
        const std::vector<X1> p1 = pairValues<X1>();
        const std::vector<X2> p2 = pairValues<X2>();
        const std::vector<A2> pa = pairValues<A2>();
        std::mt19937 random(seed);
        for (std::size_t i = 0; i < count; ++i) {
            x1.push_back(p1[random() % p1.size()]);
            // Alphas of 0 and full scale often, so that whole steps and single lanes meet them.
            const unsigned pick = random() % 8;
            a1.push_back(pick == 0 ? X1(0) : pick == 1 ? Nurvo::DataStorage::Operators::sampleMax<X1>() : p1[random() % p1.size()]);
            x2.push_back(p2[random() % p2.size()]);
            const unsigned pickTop = random() % 8;
            a2.push_back(pickTop == 0 ? A2(0) : pickTop == 1 ? Nurvo::DataStorage::Operators::sampleMax<A2>() : pa[random() % pa.size()]);
        }
    }
};

class CombinerKernelTest : public ::testing::TestWithParam<std::string>
{
};

// The all-8-bit member over every colour pair, each alpha from {0, 1, 128, 255}, every opacity
// of the table and both settings of `inverted`.
TEST_P(CombinerKernelTest, EightBitMemberOverEveryColourPair)
{
    std::vector<U8> x1, a1, x2, a2;
    for (int ab : {0, 1, 128, 255})
        for (int as : {0, 1, 128, 255})
            for (int pair = 0; pair < 65536; ++pair) {
                x1.push_back(U8(pair >> 8));
                x2.push_back(U8(pair & 255));
                a1.push_back(U8(ab));
                a2.push_back(U8(as));
            }
    withMode(GetParam(), [&](auto fn, Factory) {
        using Fn = typename decltype(fn)::type;
        for (float opacity : kOpacities)
            for (bool inverted : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "opacity " << opacity << (inverted ? ", inverted" : ""));
                checkValues<U8>(kernelOf<Fn, U8, U8, U8, U8>(opacity, inverted), ruleOf<Fn, U8, U8, U8, U8>(opacity, inverted), 0,
                                x1, a1, x2, a2);
            }
    });
}

// Every other member on seeded operand sets, special floats and out-of-range alphas included.
TEST_P(CombinerKernelTest, EveryMemberOnSampledOperands)
{
    withMode(GetParam(), [&](auto fn, Factory) {
        using Fn = typename decltype(fn)::type;
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            if constexpr (!(std::is_same_v<R, U8> && std::is_same_v<X1, U8> && std::is_same_v<X2, U8> && std::is_same_v<A2, U8>)) {
                const Operands<X1, X2, A2> ops(8192, 41);
                for (float opacity : {0.0f, 1.0f / 255.0f, 0.3f, 0.5f, 1.0f})
                    for (bool inverted : {false, true}) {
                        SCOPED_TRACE((membersOf<R, X1, X2, A2>(GetParam().c_str()) + ", opacity " + describe(opacity)
                                     + (inverted ? ", inverted" : "")));
                        checkValues<R>(kernelOf<Fn, R, X1, X2, A2>(opacity, inverted), ruleOf<Fn, R, X1, X2, A2>(opacity, inverted),
                                       0, ops.x1, ops.a1, ops.x2, ops.a2);
                    }
            }
        });
    });
}

// Widths 1 to 100 and the engine's piece shapes, every placement: nothing outside the piece is
// written (guard bytes, the gaps between rows), and the end of a row is the element function's.
TEST_P(CombinerKernelTest, EveryMemberOverShapesAndPlacements)
{
    withMode(GetParam(), [&](auto fn, Factory) {
        using Fn = typename decltype(fn)::type;
        int member = 0;
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            const bool inverted = member++ % 2 == 1;
            SCOPED_TRACE((membersOf<R, X1, X2, A2>(GetParam().c_str()) + (inverted ? ", inverted" : "")));
            const Operands<X1, X2, A2> pools(512, 43);
            auto kernel = kernelOf<Fn, R, X1, X2, A2>(0.7f, inverted);
            auto rule = ruleOf<Fn, R, X1, X2, A2>(0.7f, inverted);
            // checkShapes draws each operand from its pool; the bottom colour and alpha come from
            // one pool of both.
            std::vector<X1> bottom = pools.x1;
            bottom.insert(bottom.end(), pools.a1.begin(), pools.a1.end());
            checkShapes<R>(kernel, rule, 0, bottom, bottom, pools.x2, pools.a2);
        });
    });
}

// The operators composite in place: the result is the bottom colour itself.
TEST_P(CombinerKernelTest, InPlaceOverTheBottomColour)
{
    withMode(GetParam(), [&](auto fn, Factory) {
        using Fn = typename decltype(fn)::type;
        forEachTypeTriple([&](auto b, auto s, auto sa) {
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            const Operands<X1, X2, A2> ops(64 * 64, 47);
            for (const Shape shape : {Shape{4096, 1}, Shape{40, 5}, Shape{48, 64}})
                for (int misaligned = 0; misaligned < 2; ++misaligned)
                    for (bool inverted : {false, true}) {
                        SCOPED_TRACE((membersOf<X1, X1, X2, A2>(GetParam().c_str()) + " " + std::to_string(shape.width) + " x "
                                     + std::to_string(shape.height) + (misaligned ? ", off" : "") + (inverted ? ", inverted" : "")));
                        PieceBuffer<X1> d(ops.x1.size(), misaligned);
                        for (std::size_t i = 0; i < ops.x1.size(); ++i)
                            d.set(i, ops.x1[i]);
                        kernelOf<Fn, X1, X1, X2, A2>(0.5f, inverted)(KernelSize(shape.width, shape.height), d.first(), d.first(),
                                                                      ops.a1.data(), ops.x2.data(), ops.a2.data());
                        const auto rule = ruleOf<Fn, X1, X1, X2, A2>(0.5f, inverted);
                        for (std::size_t i = 0; i < ops.x1.size(); ++i) {
                            const bool inside = shape.width == 4096 || (int(i % 64) < shape.width && int(i / 64) < shape.height);
                            const X1 expected = inside ? rule(ops.x1[i], ops.a1[i], ops.x2[i], ops.a2[i]) : ops.x1[i];
                            ASSERT_TRUE(acceptable(d.get(i), expected, countNaN(ops.x1[i], ops.a1[i], ops.x2[i], ops.a2[i])))
                                << i << ": " << describe(d.get(i)) << ", rule " << describe(expected);
                        }
                    }
        });
    });
}

// process4 of every member on widths 16, 32 and 48 over several rows and on a whole tile as one
// run: the SSE2 road gives the bytes of the forced-scalar road.
TEST_P(CombinerKernelTest, ProcessMatchesTheForcedScalarRoad)
{
    withMode(GetParam(), [&](auto, Factory make) {
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            const Operands<X1, X2, A2> ops(4096, 53);
            const SmartPtr<DS::BaseDataProcessing> op = make(channelOf<R>(), channelOf<X1>(), channelOf<X1>(), channelOf<X2>(), channelOf<A2>());
            ASSERT_TRUE(op);
            for (const Shape shape : {Shape{16, 64}, Shape{32, 7}, Shape{48, 3}, Shape{4096, 1}})
                for (float opacity : kOpacities)
                    for (bool inverted : {false, true}) {
                        SCOPED_TRACE((membersOf<R, X1, X2, A2>(GetParam().c_str()) + " " + std::to_string(shape.width) + ", opacity "
                                     + describe(opacity) + (inverted ? ", inverted" : "")));
                        op->setOpacity(opacity);
                        op->inverted = inverted;
                        std::vector<R> roads[2];
                        for (int scalar = 0; scalar < 2; ++scalar) {
                            const ForceScalar force(scalar == 1);
                            roads[scalar].assign(4096, R(0));
                            const Nurvo::Detail::SizeT<int> size(shape.width, shape.height);
                            op->process4(roads[scalar].data(), ops.x1.data(), ops.a1.data(), ops.x2.data(), ops.a2.data(), &size, 0);
                        }
                        for (std::size_t i = 0; i < 4096; ++i)
                            ASSERT_TRUE(acceptable(roads[0][i], roads[1][i], countNaN(ops.x1[i], ops.a1[i], ops.x2[i], ops.a2[i])))
                                << i << ": SSE2 " << describe(roads[0][i]) << ", scalar " << describe(roads[1][i]);
                    }
        });
    });
}

// Sixteen union alphas of 0 in every step (both alphas 0, or float alphas whose union rounds to
// 0): the bottom colour is stored as the element function passes it, and the top colour, in a
// page that may not be read, is not touched.
TEST_P(CombinerKernelTest, TransparentStepDoesNotReadTheTopColour)
{
    const ForbiddenPage page;
    ASSERT_TRUE(page.valid());
    withMode(GetParam(), [&](auto fn, Factory) {
        using Fn = typename decltype(fn)::type;
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            // Float alphas 2 and 2 give (2 + 2) - 4 = 0.
            const bool two = std::is_same_v<X1, float> && std::is_same_v<A2, float>;
            const std::size_t span = 64 * 3 + 48;
            PieceBuffer<X1> x1(span, 1), a1(span, 0);
            PieceBuffer<A2> a2(span, 0);
            const std::vector<X1> pool = pairValues<X1>();
            for (std::size_t i = 0; i < span; ++i) {
                x1.set(i, pool[(i * 7) % pool.size()]);
                a1.set(i, two && i % 2 ? X1(2.0f) : X1(0));
                a2.set(i, two && i % 2 ? A2(2.0f) : A2(0));
            }
            for (bool inverted : {false, true}) {
                SCOPED_TRACE((membersOf<R, X1, X2, A2>(GetParam().c_str()) + (inverted ? ", inverted" : "")));
                PieceBuffer<R> d(span, 0);
                kernelOf<Fn, R, X1, X2, A2>(1.0f, inverted)(KernelSize(48, 4), d.first(), x1.first(), a1.first(), page.at<X2>(0),
                                                             a2.first());
                const auto rule = ruleOf<Fn, R, X1, X2, A2>(1.0f, inverted);
                for (std::size_t i = 0; i < span; ++i) {
                    if (i % 64 >= 48)
                        continue;
                    const R expected = rule(x1.get(i), a1.get(i), X2(0), a2.get(i));
                    ASSERT_TRUE(sameBits(d.get(i), expected)) << i << ": " << describe(d.get(i)) << ", rule " << describe(expected);
                }
            }
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, CombinerKernelTest, ::testing::ValuesIn(modeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// ---- Worked values ---------------------------------------------------------------------------------

// One element of a member: the case's operands in lane `lane` of a step whose other lanes hold an
// opaque filler (so the step is never wholly transparent), through the kernel, and alone through
// the element function; both must give `want`.
struct Worked
{
    const char* mode;
    DS::ChannelType r, x1, x2, a2;
    double cb, ab, cs, as;
    float opacity;
    bool inverted;
    double want;
};

template <class T>
T sampleOf(double v)
{
    return std::is_same_v<T, float> ? T(float(v)) : T(v);
}

void checkWorked(const Worked& c)
{
    bool ran = false;
    withMode(c.mode, [&](auto fn, Factory) {
        using Fn = typename decltype(fn)::type;
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            if (channelOf<R>() != c.r || channelOf<X1>() != c.x1 || channelOf<X2>() != c.x2 || channelOf<A2>() != c.a2)
                return;
            ran = true;
            const int lane = 5;
            alignas(16) X1 x1[16], a1[16];
            alignas(16) X2 x2[16];
            alignas(16) A2 a2[16];
            for (int i = 0; i < 16; ++i) {
                x1[i] = sampleOf<X1>(i == lane ? c.cb : 0.0);
                a1[i] = i == lane ? sampleOf<X1>(c.ab) : DS::Operators::sampleMax<X1>();
                x2[i] = sampleOf<X2>(i == lane ? c.cs : 0.0);
                a2[i] = i == lane ? sampleOf<A2>(c.as) : DS::Operators::sampleMax<A2>();
            }
            alignas(16) R d[16];
            kernelOf<Fn, R, X1, X2, A2>(c.opacity, c.inverted)(KernelSize(16, 1), d, x1, a1, x2, a2);
            const R scalar = ruleOf<Fn, R, X1, X2, A2>(c.opacity, c.inverted)(x1[lane], a1[lane], x2[lane], a2[lane]);
            const R want = sampleOf<R>(c.want);
            EXPECT_TRUE(sameBits(d[lane], want)) << "kernel " << describe(d[lane]) << ", want " << describe(want);
            EXPECT_TRUE(sameBits(scalar, want)) << "element function " << describe(scalar) << ", want " << describe(want);
        });
    });
    EXPECT_TRUE(ran);
}

constexpr DS::ChannelType U8T = DS::TypeU8, U16T = DS::TypeU16, F32T = DS::TypeF32;

TEST(CombinerKernelValuesTest, WorkedValues)
{
    const Worked cases[] = {
        {"multiply", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, false, 64},
        {"multiply", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, true, 192},
        {"multiply", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 0.5f, false, 96},
        {"multiply", U8T, U8T, U8T, U8T, 200, 255, 100, 128, 1.0f, false, 139},
        {"darken", U8T, U8T, U8T, U8T, 200, 255, 100, 128, 1.0f, false, 150},
        {"multiply", U8T, U8T, U8T, U8T, 200, 128, 100, 255, 1.0f, false, 89},
        {"darken", U8T, U8T, U8T, U8T, 200, 128, 100, 255, 1.0f, false, 100},
        {"screen", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, false, 192},
        {"screen", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, true, 64},
        {"screen", U16T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, false, 49279},
        {"screen", U16T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, true, 16512},
        {"lighten", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, false, 150},
        {"screen", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, false, 161},
        {"lighten", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, true, 100},
        {"screen", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, true, 89},
        // The grouping of the short Screen numerator shows here.
        {"screen", U8T, U8T, U8T, U8T, 51, 100, 95, 204, 1.0f, false, 103},
        {"multiply", F32T, F32T, F32T, F32T, 0.6, 1.0, 0.3, 1.0, 1.0f, false, double(0.180000007f)},
        {"darken", F32T, F32T, F32T, F32T, 0.6, 1.0, 0.3, 1.0, 1.0f, false, double(0.3f)},
        // Transparent lanes beside covered ones keep the bottom colour converted.
        {"multiply", U16T, U8T, U8T, U8T, 200, 0, 17, 0, 1.0f, false, 51400},
        {"multiply", U16T, U8T, U8T, U8T, 200, 0, 17, 0, 1.0f, true, 51400},
        {"darken", U16T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, false, 32768},
        {"darken", U16T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, true, 32767},
        {"lighten", U8T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, false, 128},
        {"lighten", U8T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, true, 127},
        {"screen", U8T, U16T, U8T, U8T, 128, 0, 17, 0, 1.0f, false, 0},
        {"screen", U8T, U16T, U8T, U8T, 128, 0, 17, 0, 1.0f, true, 1},
        {"colorburn", U8T, U8T, U8T, U8T, 128, 255, 192, 255, 1.0f, false, 86},
        {"colorburn", U8T, U8T, U8T, U8T, 200, 128, 100, 64, 1.0f, true, 191},
        {"colordodge", U16T, U16T, U16T, U16T, 16384, 65535, 32768, 65535, 1.0f, false, 32768},
        {"colordodge", F32T, F32T, F32T, F32T, 0.5, 0.5, 0.5, 0.5, 1.0f, false, double(0.5f / 0.75f)},
        {"lineardodge", U8T, U8T, U8T, U8T, 60, 128, 90, 200, 1.0f, true, 47},
        // The sum is bounded below on this road too: +0, not -0.4.
        {"lineardodge", F32T, F32T, F32T, F32T, -0.6, 1.0, 0.2, 1.0, 1.0f, false, 0.0},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.cb << "/" << c.ab << " under " << c.cs << "/" << c.as
                                          << ", opacity " << c.opacity << (c.inverted ? ", inverted" : ""));
        checkWorked(c);
    }
}

// Float values outside 0..1 stored into integer results saturate on both roads, as the sample
// conversion does (not the low byte or word of a narrowed integer); a NaN bottom colour passes
// as 0 (full scale with `inverted`), and a computed float zero is +0.
TEST(CombinerKernelValuesTest, OutOfRangeFloatsSaturateIntoIntegerResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Worked cases[] = {
        // A quotient above 1 through a negative union alpha: -0.5 under a transparent top.
        {"multiply", U8T, F32T, U8T, U8T, 1.5, -0.5, 0, 0, 1.0f, false, 255},
        {"darken", U16T, F32T, U8T, U8T, 1.5, -0.5, 0, 0, 1.0f, false, 65535},
        // A quotient below 0: a float top colour of -0.25 over nothing.
        {"multiply", U8T, U8T, F32T, U8T, 0, 0, -0.25, 255, 1.0f, false, 0},
        {"lighten", U16T, U8T, F32T, U8T, 0, 0, -0.25, 255, 1.0f, false, 0},
        // Bottom colours passed where nothing covers.
        {"screen", U8T, F32T, U8T, U8T, 1.5, 0, 9, 0, 1.0f, false, 255},
        {"screen", U8T, F32T, U8T, U8T, -0.25, 0, 9, 0, 1.0f, false, 0},
        {"darken", U16T, F32T, U8T, U8T, 1.5, 0, 9, 0, 1.0f, false, 65535},
        {"darken", U8T, F32T, U8T, U8T, 1.5, 0, 9, 0, 1.0f, true, 255},
        {"multiply", U8T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, false, 0},
        {"multiply", U8T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, true, 255},
        {"lighten", U16T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, false, 0},
        {"lighten", U16T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, true, 65535},
        // Computed zeros: -0 colours composite to +0, and 1 - 1 under `inverted` is +0.
        {"darken", F32T, F32T, F32T, F32T, -0.0, 1.0, -0.0, 1.0, 1.0f, false, 0.0},
        {"multiply", F32T, F32T, F32T, F32T, -0.0, 1.0, -0.0, 1.0, 1.0f, false, 0.0},
        {"multiply", F32T, F32T, F32T, F32T, 0.0, 1.0, 0.0, 1.0, 1.0f, true, 0.0},
        {"lighten", F32T, F32T, F32T, F32T, -0.0, 1.0, 0.0, 0.0, 1.0f, false, 0.0},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.cb << "/" << c.ab << " under " << c.cs << "/" << c.as
                                          << (c.inverted ? ", inverted" : ""));
        checkWorked(c);
    }
}

// The constants are constant-initialised, so a combiner gives its values even when it runs from
// a static initialiser.
static_assert(Simd::Sse2::Constants.float_one.lanes[0] == 0x3F800000u);

std::vector<U8> multiplyBeforeMain()
{
    std::vector<U8> x1(32, 128), a1(32, 255), x2(32, 128), a2(32, 255), d(32, 0);
    Simd::Combiner<InstructionSetSse2, Simd::MultiplyFn<InstructionSetSse2>, void, U8, U8, U8, U8, U8>::Eval(
        KernelSize(32, 1), 0.5f, false, d.data(), x1.data(), a1.data(), x2.data(), a2.data());
    return d;
}

const std::vector<U8> kMultipliedBeforeMain = multiplyBeforeMain();

TEST(CombinerKernelValuesTest, RunsFromAStaticInitialiser)
{
    for (U8 v : kMultipliedBeforeMain)
        EXPECT_EQ(v, 96);
}

} // namespace
