#pragma once

// The parity harness of the SSE2 layer-mode combiners: each check runs one mode's kernel against
// the scalar element function of its operator, bit for bit, over every member. A mode's checks
// are instantiated in a file of its own (CombinerKernel<Mode>.cpp), so that no one translation
// unit holds every mode's 81 members; CombinerKernelTest.cpp lists the modes and runs them.

#include "KernelTestSupport.h"

#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <random>
#include <string>
#include <vector>

namespace CombinerKernelHarness {

using namespace KernelTest;
namespace DS = Nurvo::DataStorage;
namespace Simd = Nurvo::DataStorage::Simd;
using Nurvo::SmartPtr;
using Simd::InstructionSetSse2;

using Factory = SmartPtr<DS::BaseDataProcessing> (*)(int, int, int, int, int);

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

// The all-8-bit member over every colour pair, each alpha from {0, 1, 128, 255}, every opacity
// of the table and both settings of `inverted`.
template <class Fn>
void eightBitMemberOverEveryColourPair(const char* mode, Factory make)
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
    [&] {
        for (float opacity : kOpacities)
            for (bool inverted : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "opacity " << opacity << (inverted ? ", inverted" : ""));
                checkValues<U8>(kernelOf<Fn, U8, U8, U8, U8>(opacity, inverted), ruleOf<Fn, U8, U8, U8, U8>(opacity, inverted), 0,
                                x1, a1, x2, a2);
            }
    }();
}

// Every other member on seeded operand sets, special floats and out-of-range alphas included.
template <class Fn>
void everyMemberOnSampledOperands(const char* mode, Factory make)
{
    [&] {
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            if constexpr (!(std::is_same_v<R, U8> && std::is_same_v<X1, U8> && std::is_same_v<X2, U8> && std::is_same_v<A2, U8>)) {
                const Operands<X1, X2, A2> ops(8192, 41);
                for (float opacity : {0.0f, 1.0f / 255.0f, 0.3f, 0.5f, 1.0f})
                    for (bool inverted : {false, true}) {
                        SCOPED_TRACE((membersOf<R, X1, X2, A2>(mode) + ", opacity " + describe(opacity)
                                     + (inverted ? ", inverted" : "")));
                        checkValues<R>(kernelOf<Fn, R, X1, X2, A2>(opacity, inverted), ruleOf<Fn, R, X1, X2, A2>(opacity, inverted),
                                       0, ops.x1, ops.a1, ops.x2, ops.a2);
                    }
            }
        });
    }();
}

// Widths 1 to 100 and the engine's piece shapes, every placement: nothing outside the piece is
// written (guard bytes, the gaps between rows), and the end of a row is the element function's.
template <class Fn>
void everyMemberOverShapesAndPlacements(const char* mode, Factory make)
{
    [&] {
        int member = 0;
        forEachTypeQuad([&](auto r, auto b, auto s, auto sa) {
            using R = typename decltype(r)::type;
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            const bool inverted = member++ % 2 == 1;
            SCOPED_TRACE((membersOf<R, X1, X2, A2>(mode) + (inverted ? ", inverted" : "")));
            const Operands<X1, X2, A2> pools(512, 43);
            auto kernel = kernelOf<Fn, R, X1, X2, A2>(0.7f, inverted);
            auto rule = ruleOf<Fn, R, X1, X2, A2>(0.7f, inverted);
            // checkShapes draws each operand from its pool; the bottom colour and alpha come from
            // one pool of both.
            std::vector<X1> bottom = pools.x1;
            bottom.insert(bottom.end(), pools.a1.begin(), pools.a1.end());
            checkShapes<R>(kernel, rule, 0, bottom, bottom, pools.x2, pools.a2);
        });
    }();
}

// The operators composite in place: the result is the bottom colour itself.
template <class Fn>
void inPlaceOverTheBottomColour(const char* mode, Factory make)
{
    [&] {
        forEachTypeTriple([&](auto b, auto s, auto sa) {
            using X1 = typename decltype(b)::type;
            using X2 = typename decltype(s)::type;
            using A2 = typename decltype(sa)::type;
            const Operands<X1, X2, A2> ops(64 * 64, 47);
            for (const Shape shape : {Shape{4096, 1}, Shape{40, 5}, Shape{48, 64}})
                for (int misaligned = 0; misaligned < 2; ++misaligned)
                    for (bool inverted : {false, true}) {
                        SCOPED_TRACE((membersOf<X1, X1, X2, A2>(mode) + " " + std::to_string(shape.width) + " x "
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
    }();
}

// process4 of every member on widths 16, 32 and 48 over several rows and on a whole tile as one
// run: the SSE2 road gives the bytes of the forced-scalar road.
template <class Fn>
void processMatchesTheForcedScalarRoad(const char* mode, Factory make)
{
    [&] {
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
                        SCOPED_TRACE((membersOf<R, X1, X2, A2>(mode) + " " + std::to_string(shape.width) + ", opacity "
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
    }();
}

// Sixteen union alphas of 0 in every step (both alphas 0, or float alphas whose union rounds to
// 0): the bottom colour is stored as the element function passes it, and the top colour, in a
// page that may not be read, is not touched.
template <class Fn>
void transparentStepDoesNotReadTheTopColour(const char* mode, Factory make)
{
    const ForbiddenPage page;
    ASSERT_TRUE(page.valid());
    [&] {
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
                SCOPED_TRACE((membersOf<R, X1, X2, A2>(mode) + (inverted ? ", inverted" : "")));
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
    }();
}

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

// Whether some member of mode Fn has the case's types; that member is checked.
template <class Fn>
bool workedCase(const Worked& c)
{
    bool ran = false;
    [&] {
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
    }();
    return ran;
}


// One mode's checks, instantiated for its functor.
struct ModeHarness
{
    const char* name;
    Factory make;
    void (*eightBitMemberOverEveryColourPair)(const char*, Factory);
    void (*everyMemberOnSampledOperands)(const char*, Factory);
    void (*everyMemberOverShapesAndPlacements)(const char*, Factory);
    void (*inPlaceOverTheBottomColour)(const char*, Factory);
    void (*processMatchesTheForcedScalarRoad)(const char*, Factory);
    void (*transparentStepDoesNotReadTheTopColour)(const char*, Factory);
    bool (*worked)(const Worked&);
};

template <class Fn>
ModeHarness harnessOf(const char* name, Factory make)
{
    return {name,
            make,
            &eightBitMemberOverEveryColourPair<Fn>,
            &everyMemberOnSampledOperands<Fn>,
            &everyMemberOverShapesAndPlacements<Fn>,
            &inPlaceOverTheBottomColour<Fn>,
            &processMatchesTheForcedScalarRoad<Fn>,
            &transparentStepDoesNotReadTheTopColour<Fn>,
            &workedCase<Fn>};
}

// The modes with SSE2 combiners, each defined in its own file. A mode joins by a line here, one
// in CombinerKernelTest.cpp's list and its file.
ModeHarness darkenHarness();
ModeHarness multiplyHarness();
ModeHarness lightenHarness();
ModeHarness screenHarness();
ModeHarness colorBurnHarness();
ModeHarness colorDodgeHarness();
ModeHarness linearDodgeHarness();
ModeHarness overlayHarness();
ModeHarness softLightHarness();
ModeHarness hardLightHarness();
ModeHarness differenceHarness();
ModeHarness exclusionHarness();
ModeHarness subtractHarness();
ModeHarness divideHarness();

} // namespace CombinerKernelHarness
