// The fused 8-bit layer-mode kernel with alpha union (combine_union) of every mode against the
// element rules it must reproduce bit for bit: the mode's scalar element function on every colour
// channel (Combiners::compositeElement, the operators' scalar road) and alpha_blend_ma_rule on
// the alphas. The rules are the references; the kernel never calls them except for the end of a
// row shorter than a step. Each case runs on every road of the machine: the SSE2 one and, where
// the processor has AVX2, the 256-bit one.

#include "datastorage/blend/DataProcessing_color_burn_impl.h"
#include "datastorage/blend/DataProcessing_color_dodge_impl.h"
#include "datastorage/blend/DataProcessing_darken_impl.h"
#include "datastorage/blend/DataProcessing_difference_impl.h"
#include "datastorage/blend/DataProcessing_divide_impl.h"
#include "datastorage/blend/DataProcessing_exclusion_impl.h"
#include "datastorage/blend/DataProcessing_hard_light_impl.h"
#include "datastorage/blend/DataProcessing_lighten_impl.h"
#include "datastorage/blend/DataProcessing_multiply_impl.h"
#include "datastorage/blend/DataProcessing_overlay_impl.h"
#include "datastorage/blend/DataProcessing_plus_impl.h"
#include "datastorage/blend/DataProcessing_screen_impl.h"
#include "datastorage/blend/DataProcessing_soft_light_impl.h"
#include "datastorage/blend/DataProcessing_subtract_impl.h"
#include "datastorage/simd/BlendRules.h"
#include "datastorage/simd/Combiner.h"

#include "AlphaPairSweep.h"
#include "common/ForceScalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace DS = Nurvo::DataStorage;
namespace Simd = Nurvo::DataStorage::Simd;
using Simd::BlendUnionChannels;
using Simd::KernelSize;
using U8 = unsigned char;

namespace {

constexpr std::ptrdiff_t kStride = Simd::kTileRowStride;

using Kernel = void (*)(const KernelSize&, float, bool, const BlendUnionChannels&, const U8*, const U8*, U8*);
using Element = U8 (*)(float, bool, U8, U8, U8, U8);

template <template <Simd::eInstructionSet> class Fn, class ScalarFn>
constexpr std::pair<Kernel, Element> roads()
{
    return {&Simd::combine_union<Simd::InstructionSetSse2, void, Fn<Simd::InstructionSetSse2>>::Eval,
            &DS::Combiners::compositeElement<ScalarFn, U8, U8, U8, U8, U8>};
}

struct Mode
{
    const char* name;
    std::pair<Kernel, Element> road;
};

// The kernel's roads on this machine, whatever switch the run's environment set: whether each
// keeps to SSE2.
std::vector<bool> sse2Roads()
{
    const Nurvo::Test::ForceScalar scalar(false);
    const Nurvo::Test::ForceSse2 sse2(false);
    std::vector<bool> roads = {true};
    if (Nurvo::DataStorage::Simd::InstructionTraits::avx2())
        roads.push_back(false);
    return roads;
}

std::string roadName(bool sse2)
{
    return sse2 ? " (SSE2)" : " (AVX2)";
}

const Mode kModes[] = {
    {"darken", roads<Simd::DarkenFn, DS::internalFuncDarken>()},
    {"multiply", roads<Simd::MultiplyFn, DS::internalFuncMultiply>()},
    {"lighten", roads<Simd::LightenFn, DS::internalFuncLighten>()},
    {"screen", roads<Simd::ScreenFn, DS::internalFuncScreen>()},
    {"color burn", roads<Simd::ColorBurnFn, DS::internalFuncColorBurn>()},
    {"color dodge", roads<Simd::ColorDodgeFn, DS::internalFuncColorDodge>()},
    {"linear dodge", roads<Simd::PlusFn, DS::internalFuncPlus>()},
    {"overlay", roads<Simd::OverlayFn, DS::internalFuncOverlay>()},
    {"soft light", roads<Simd::SoftLightFn, DS::internalFuncSoftLight>()},
    {"hard light", roads<Simd::HardLightFn, DS::internalFuncHardLight>()},
    {"difference", roads<Simd::DifferenceFn, DS::internalFuncDifference>()},
    {"exclusion", roads<Simd::ExclusionFn, DS::internalFuncExclusion>()},
    {"subtract", roads<Simd::SubtractFn, DS::internalFuncSubtract>()},
    {"divide", roads<Simd::DivideFn, DS::internalFuncDivide>()},
};

// The operands of up to four channels, rows 64 apart: buffers with room for `rows` rows (or one
// run of `width`) and a guard after; every buffer starts `shift` bytes past a 16-byte boundary.
struct Operands
{
    explicit Operands(int channels, const KernelSize& size, int shift, std::mt19937& random)
        : count(channels), extent(std::size_t(std::max<std::ptrdiff_t>(size.height * kStride, size.width))),
          storage(std::size_t(3 * channels + 3), std::vector<U8>(extent + 64 + 32))
    {
        for (std::vector<U8>& v : storage)
            for (U8& b : v)
                b = U8(random());
        for (std::size_t k = 0; k < storage.size(); ++k)
            base.push_back(storage[k].data() + 16 - (reinterpret_cast<std::uintptr_t>(storage[k].data()) & 15) + shift
                           + int(k % 2));
        // Alphas at the ends of their scale in runs, so that whole steps and single elements meet
        // transparent (both 0), opaque and one-sided cases.
        for (std::size_t i = 0; i < extent; ++i) {
            switch ((i / 16 + i % 3) % 7) {
            case 0: a1()[i] = 0; a2()[i] = 0; break;
            case 1: a2()[i] = 255; break;
            case 2: a1()[i] = 255; break;
            case 3: a1()[i] = 0; break;
            default: break;
            }
        }
    }

    U8* x1(int c) { return base[std::size_t(c)]; }
    U8* x2(int c) { return base[std::size_t(count + c)]; }
    U8* d(int c) { return base[std::size_t(2 * count + c)]; }
    U8* a1() { return base[std::size_t(3 * count)]; }
    U8* a2() { return base[std::size_t(3 * count + 1)]; }
    U8* da() { return base[std::size_t(3 * count + 2)]; }

    int count;
    std::size_t extent;
    std::vector<std::vector<U8>> storage;
    std::vector<U8*> base;
};

// Runs the kernel out of place or in place (d = x1, da = a1) and compares every byte from the
// first element to the guard with the rules applied to the unchanged operands.
void check(const Mode& mode, Operands o, const KernelSize& size, float k, bool inverted, bool inPlace)
{
    BlendUnionChannels colour;
    colour.count = o.count;
    for (int c = 0; c < o.count; ++c) {
        colour.x1[c] = o.x1(c);
        colour.x2[c] = o.x2(c);
        colour.d[c] = inPlace ? o.x1(c) : o.d(c);
    }
    U8* da = inPlace ? o.a1() : o.da();
    const std::size_t span = o.extent + 32;
    std::vector<std::vector<U8>> want(std::size_t(o.count) + 1);
    for (int c = 0; c < o.count; ++c)
        want[std::size_t(c)].assign(colour.d[c], colour.d[c] + span);
    want.back().assign(da, da + span);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::ptrdiff_t i = y * kStride + x;
            for (int c = 0; c < o.count; ++c)
                want[std::size_t(c)][std::size_t(i)] =
                    mode.road.second(k, inverted, colour.x1[c][i], o.a1()[i], colour.x2[c][i], o.a2()[i]);
            want.back()[std::size_t(i)] = Simd::alpha_blend_ma_rule<U8>(k, o.a1()[i], o.a2()[i]);
        }

    mode.road.first(size, k, inverted, colour, o.a1(), o.a2(), da);

    for (int c = 0; c <= o.count; ++c) {
        const U8* got = c < o.count ? colour.d[c] : da;
        for (std::size_t i = 0; i < span; ++i)
            ASSERT_EQ(int(got[i]), int(want[std::size_t(c)][i]))
                << (c < o.count ? "channel " + std::to_string(c) : std::string("alpha")) << ", element " << i;
    }
}

// Every mode over row widths around the 16-element step and a whole tile as one run, 1 to 4
// channels, with and without `inverted`, in place and not, on and off alignment; the factors of
// every road: exactly 1, within 0..1 (the zeros and the smallest subnormal included) and those
// the operators never pass (above 1, negative, infinite, NaN).
TEST(CombinerUnionKernel, MatchesTheRulesForEveryMode)
{
    const float factors[] = {1.0f, 0.5f, 1.0f / 3.0f, 1e-3f, std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f,
                             2.0f, -1.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    const int widths[] = {1, 7, 15, 16, 17, 33, 48, 63, 64, 100};
    std::mt19937 random(3);
    for (const bool sse2 : sse2Roads()) {
        const Nurvo::Test::ForceScalar kernels(false);
        const Nurvo::Test::ForceSse2 road(sse2);
        for (const Mode& mode : kModes) {
            for (int channels : {1, 3, 4}) {
                for (float k : factors) {
                    for (bool inverted : {false, true}) {
                        for (int w : widths) {
                            const bool inPlace = (w + channels) % 2 == 0;
                            const int shift = w % 3 == 0 ? 0 : 3;
                            SCOPED_TRACE(std::string(mode.name) + roadName(sse2) + " channels " + std::to_string(channels)
                                         + " k "
                                         + std::to_string(k) + (inverted ? " inverted" : "") + " width "
                                         + std::to_string(w) + (inPlace ? " in place" : "") + " shift "
                                         + std::to_string(shift));
                            check(mode, Operands(channels, KernelSize(w, 1), shift, random), KernelSize(w, 1), k,
                                  inverted, inPlace);
                            if (HasFatalFailure())
                                return;
                        }
                    }
                }
                // A whole tile as one run and a rectangle of rows 64 apart with a partial step.
                for (const KernelSize& shape : {KernelSize(4096, 1), KernelSize(40, 5)}) {
                    for (float k : {1.0f, 0.6f}) {
                        SCOPED_TRACE(std::string(mode.name) + roadName(sse2) + " channels " + std::to_string(channels)
                                     + " shape "
                                     + std::to_string(shape.width) + "x" + std::to_string(shape.height) + " k "
                                     + std::to_string(k));
                        check(mode, Operands(channels, shape, 0, random), shape, k, false, true);
                        if (HasFatalFailure())
                            return;
                    }
                }
            }
        }
    }
}

// Every bottom alpha under top alphas at the ends of the scale, around its middle and spread over
// it, with colours that vary from element to element in four channels, at full opacity and below
// it: the composite alpha and its transparent lanes are shared by the channels, so each alpha pair
// is where a fault in the shared part would show.
TEST(CombinerUnionKernel, SharedAlphasForEveryBottomAlpha)
{
    constexpr int kRun = 32;
    std::vector<int> topAlphas = {0, 1, 2, 3, 127, 128, 129, 200, 253, 254, 255};
    for (int as = 8; as < 250; as += 16)
        topAlphas.push_back(as);
    alignas(16) U8 x1[4][kRun], x2[4][kRun], d[4][kRun], a1[kRun], a2[kRun], da[kRun];
    for (const bool sse2 : sse2Roads()) {
        const Nurvo::Test::ForceScalar kernels(false);
        const Nurvo::Test::ForceSse2 road(sse2);
        for (const Mode& mode : kModes) {
            for (float k : {1.0f, 0.6f}) {
                SCOPED_TRACE(std::string(mode.name) + roadName(sse2) + " k " + std::to_string(k));
                for (int as : topAlphas) {
                    for (int ab = 0; ab < 256; ++ab) {
                        BlendUnionChannels colour;
                        colour.count = 4;
                        for (int i = 0; i < kRun; ++i) {
                            a1[i] = U8(ab);
                            a2[i] = U8(as);
                            for (int c = 0; c < 4; ++c) {
                                x1[c][i] = U8(i * 8 + c * 2 + ab * 7);
                                x2[c][i] = U8(i * 37 + c * 64 + ab * 3 + as * 5);
                            }
                        }
                        for (int c = 0; c < 4; ++c) {
                            colour.x1[c] = x1[c];
                            colour.x2[c] = x2[c];
                            colour.d[c] = d[c];
                        }
                        mode.road.first(KernelSize(kRun, 1), k, false, colour, a1, a2, da);
                        const U8 alpha = Simd::alpha_blend_ma_rule<U8>(k, U8(ab), U8(as));
                        for (int i = 0; i < kRun; ++i) {
                            if (da[i] != alpha)
                                FAIL() << "alpha of " << ab << ", " << as;
                            for (int c = 0; c < 4; ++c)
                                if (d[c][i] != mode.road.second(k, false, x1[c][i], U8(ab), x2[c][i], U8(as)))
                                    FAIL() << "colours " << int(x1[c][i]) << ", " << int(x2[c][i]) << " under alphas "
                                           << ab << ", " << as;
                        }
                    }
                }
            }
        }
    }
}

// Every pair of colours under alpha pairs at the ends and in the middle of the scale, plain and
// complemented, at full and half opacity: the modes composite by per-pixel weights (integers at
// full opacity, the rule's float alphas below it) with B - Cb from integer offsets or a table of
// every colour pair, round most values from them and send a channel's sixteen with one near a
// half to the float steps, so every table entry and both sides of that choice meet the rule here.
TEST(CombinerUnionKernel, EveryColourPair)
{
    constexpr int kPairs = 256 * 256;
    const int alphas[] = {0, 1, 2, 91, 128, 254, 255};
    std::vector<U8> x1(kPairs), x2(kPairs), d(kPairs), a1(kPairs), a2(kPairs), da(kPairs);
    for (int i = 0; i < kPairs; ++i) {
        x1[std::size_t(i)] = U8(i);
        x2[std::size_t(i)] = U8(i >> 8);
    }
    for (const bool sse2 : sse2Roads()) {
        const Nurvo::Test::ForceScalar kernels(false);
        const Nurvo::Test::ForceSse2 road(sse2);
        for (const Mode& mode : kModes) {
            for (float k : {1.0f, 0.5f}) {
                for (int ab : alphas) {
                    for (int as : alphas) {
                        for (bool inverted : {false, true}) {
                            SCOPED_TRACE(std::string(mode.name) + roadName(sse2) + " k " + std::to_string(k)
                                         + " alphas "
                                         + std::to_string(ab) + ", " + std::to_string(as)
                                         + (inverted ? " inverted" : ""));
                            std::fill(a1.begin(), a1.end(), U8(ab));
                            std::fill(a2.begin(), a2.end(), U8(as));
                            BlendUnionChannels colour;
                            colour.count = 1;
                            colour.x1[0] = x1.data();
                            colour.x2[0] = x2.data();
                            colour.d[0] = d.data();
                            mode.road.first(KernelSize(kPairs, 1), k, inverted, colour, a1.data(), a2.data(),
                                            da.data());
                            const U8 alpha = Simd::alpha_blend_ma_rule<U8>(k, U8(ab), U8(as));
                            for (std::size_t i = 0; i < std::size_t(kPairs); ++i) {
                                ASSERT_EQ(int(d[i]), int(mode.road.second(k, inverted, x1[i], U8(ab), x2[i], U8(as))))
                                    << "colours " << int(x1[i]) << ", " << int(x2[i]);
                                ASSERT_EQ(int(da[i]), int(alpha));
                            }
                        }
                    }
                }
            }
        }
    }
}

using PerChannel = void (*)(const KernelSize&, float, bool, U8*, const U8*, const U8*, const U8*, const U8*);

// A mode's fused kernel and its per-channel SSE2 combiner on 8-bit operands.
template <template <Simd::eInstructionSet> class Fn>
constexpr std::pair<Kernel, PerChannel> perChannelRoads()
{
    using F = Fn<Simd::InstructionSetSse2>;
    return {&Simd::combine_union<Simd::InstructionSetSse2, void, F>::Eval,
            &Simd::Combiner<Simd::InstructionSetSse2, F, void, U8, U8, U8, U8, U8>::Eval};
}

// All 2^32 inputs of the modes whose B - Cb the weights road forms apart from their numerators
// (Color Burn, Color Dodge and Divide on float lanes, Soft Light from a table of Cb alone), at full
// and half opacity, on each road: every colour pair under every alpha pair, as four channels of
// 16384 elements each, against the mode's per-channel SSE2 combiner, which gives its element
// rule's bits (the combiner tests). A B - Cb off by more than the tie window allows shows here as a byte. Split
// over threads (AlphaPairSweep.h).
TEST(CombinerUnionKernel, EveryInputOfTheQuotientAndRootModes)
{
    constexpr int kRun = KernelTest::kSweepRun;
    const struct
    {
        const char* name;
        std::pair<Kernel, PerChannel> road;
    } modes[] = {
        {"color burn", perChannelRoads<Simd::ColorBurnFn>()},
        {"color dodge", perChannelRoads<Simd::ColorDodgeFn>()},
        {"soft light", perChannelRoads<Simd::SoftLightFn>()},
        {"divide", perChannelRoads<Simd::DivideFn>()},
    };
    const std::vector<bool> roadsHere = sse2Roads();
    for (std::size_t r = 0; r < roadsHere.size(); ++r) {
        const bool sse2 = roadsHere[r];
        const Nurvo::Test::ForceScalar kernels(false);
        const Nurvo::Test::ForceSse2 road(sse2);
        for (const auto& mode : modes) {
            for (float k : {1.0f, 0.5f}) {
                SCOPED_TRACE(std::string(mode.name) + roadName(sse2) + " k " + std::to_string(k));
                const KernelTest::AlphaPairMismatches bad = KernelTest::sweepAlphaPairs([&mode, k] {
                    std::vector<U8> x1(4 * kRun), x2(4 * kRun), got(4 * kRun), want(4 * kRun);
                    std::vector<U8> a1(kRun), a2(kRun), gotAlpha(kRun);
                    KernelTest::fillColourPairs(x1, x2);
                    return [=, &mode](int ab, int as) mutable {
                        std::fill(a1.begin(), a1.end(), U8(ab));
                        std::fill(a2.begin(), a2.end(), U8(as));
                        BlendUnionChannels colour;
                        colour.count = 4;
                        for (int c = 0; c < 4; ++c) {
                            colour.x1[c] = x1.data() + c * kRun;
                            colour.x2[c] = x2.data() + c * kRun;
                            colour.d[c] = got.data() + c * kRun;
                            mode.road.second(KernelSize(kRun, 1), k, false, want.data() + c * kRun,
                                             x1.data() + c * kRun, a1.data(), x2.data() + c * kRun, a2.data());
                        }
                        mode.road.first(KernelSize(kRun, 1), k, false, colour, a1.data(), a2.data(), gotAlpha.data());
                        return got == want;
                    };
                }, int(r), int(roadsHere.size()));
                EXPECT_EQ(bad.count, 0)
                    << "first alpha pair (bottom, top): " << bad.firstBottom << ", " << bad.firstTop;
            }
        }
    }
}

} // namespace
