// The fused 8-bit Normal blend with alpha union (blend_ma_union) against the per-element rules it
// must reproduce bit for bit: blend_ma_rule on every colour channel and alpha_blend_ma_rule on
// the alphas (BlendMasterRules.h, BlendRules.h). The rules are the references; the kernel never
// calls them except for the end of a row shorter than a step.

#include "datastorage/simd/BlendMasterRules.h"
#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/MasterBlendKernels.h"

#include "AlphaPairSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <cstring>
#include <string>
#include <vector>

namespace Simd = Nurvo::DataStorage::Simd;
using Simd::BlendUnionChannels;
using Simd::KernelSize;
using U8 = unsigned char;

namespace {

constexpr std::ptrdiff_t kStride = Simd::kTileRowStride;

void evalUnion(const KernelSize& size, float k, const BlendUnionChannels& colour, const U8* a1, const U8* a2, U8* da)
{
    Simd::blend_ma_union<Simd::InstructionSetSse2, void, float, U8>::Eval(size, k, colour, a1, a2, da);
}

// Operands of `channels` colour channels in buffers of rows 64 apart, each buffer starting
// `misalign` bytes past a 16-byte boundary (per operand, so pointers can disagree), with room
// for `rows` rows of 64 and a guard after.
struct Operands
{
    int channels = 0;
    int rows = 0;
    int width = 0;
    std::vector<std::vector<U8>> x1, x2, d;
    std::vector<U8> a1, a2, da;
    std::vector<int> shift;

    // Elements from the first of the rectangle to past its last (a row may be longer than 64).
    std::size_t extent() const { return std::size_t(std::max<std::ptrdiff_t>(rows * kStride, width)); }

    U8* at(std::vector<U8>& v, int which) { return v.data() + 16 - (reinterpret_cast<std::uintptr_t>(v.data()) & 15) + shift[std::size_t(which)]; }
};

Operands makeOperands(int channels, int rows, int width, std::mt19937& random, const std::vector<int>& shift)
{
    Operands o;
    o.channels = channels;
    o.rows = rows;
    o.width = width;
    o.shift = shift;
    const std::size_t bytes = o.extent() + 64;
    auto noise = [&](std::vector<U8>& v) {
        v.resize(bytes);
        for (U8& b : v)
            b = U8(random());
    };
    o.x1.resize(std::size_t(channels));
    o.x2.resize(std::size_t(channels));
    o.d.resize(std::size_t(channels));
    for (int c = 0; c < channels; ++c) {
        noise(o.x1[std::size_t(c)]);
        noise(o.x2[std::size_t(c)]);
        noise(o.d[std::size_t(c)]);
    }
    noise(o.a1);
    noise(o.a2);
    noise(o.da);
    // Alphas at the ends of their scale in runs, so that whole steps and single elements meet
    // transparent (both 0), opaque and one-sided cases.
    for (std::size_t i = 0; i < bytes; ++i) {
        switch ((i / 16 + i % 3) % 7) {
        case 0: o.a1[i] = 0; o.a2[i] = 0; break;
        case 1: o.a2[i] = 255; break;
        case 2: o.a1[i] = 255; break;
        case 3: o.a1[i] = 0; break;
        default: break;
        }
    }
    return o;
}

// Runs the kernel on the operands, out of place or in place (d[c] = x1[c], da = a1), and checks
// every element of the rectangle against the rules and every element outside it unchanged.
void checkAgainstRules(Operands o, const KernelSize& size, float k, bool inPlace)
{
    const int n = o.channels;
    // Expected values first, from unmodified operands.
    std::vector<std::vector<U8>> wantColour(static_cast<std::size_t>(n));
    std::vector<U8> wantAlpha;
    BlendUnionChannels channels;
    channels.count = n;
    const U8* a1 = o.at(o.a1, 0);
    const U8* a2 = o.at(o.a2, 1);
    U8* da = inPlace ? o.at(o.a1, 0) : o.at(o.da, 2);
    for (int c = 0; c < n; ++c) {
        channels.x1[c] = o.at(o.x1[std::size_t(c)], 3 + c);
        channels.x2[c] = o.at(o.x2[std::size_t(c)], 3 + n + c);
        channels.d[c] = inPlace ? o.at(o.x1[std::size_t(c)], 3 + c) : o.at(o.d[std::size_t(c)], 3 + 2 * n + c);
    }
    for (int c = 0; c < n; ++c) {
        const U8* dc = channels.d[c];
        std::vector<U8>& want = wantColour[std::size_t(c)];
        want.assign(dc, dc + o.extent());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const std::ptrdiff_t i = y * kStride + x;
                want[std::size_t(i)] = Simd::blend_ma_rule<U8>(k, channels.x1[c][i], a1[i], channels.x2[c][i], a2[i]);
            }
    }
    wantAlpha.assign(da, da + o.extent());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::ptrdiff_t i = y * kStride + x;
            wantAlpha[std::size_t(i)] = Simd::alpha_blend_ma_rule<U8>(k, a1[i], a2[i]);
        }

    evalUnion(size, k, channels, a1, a2, da);

    for (int c = 0; c < n; ++c)
        for (std::size_t i = 0; i < o.extent(); ++i)
            ASSERT_EQ(int(channels.d[c][i]), int(wantColour[std::size_t(c)][i]))
                << "channel " << c << " element " << i << " x1 " << int(o.at(o.x1[std::size_t(c)], 3 + c)[i]);
    for (std::size_t i = 0; i < o.extent(); ++i)
        ASSERT_EQ(int(da[i]), int(wantAlpha[i])) << "alpha element " << i;
}

std::vector<float> factors()
{
    return {1.0f, 0.5f, 0.7f, 1.0f / 3.0f, 1e-3f, std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f,
            // Beyond the operators' clamp, which the kernel does not need: the general forms.
            2.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
}

// Every width of one row from 1 to 100 and a whole tile as one run (4096), for 1 to 4 channels,
// aligned and off alignment, in place and not.
TEST(NormalBlendUnionKernel, MatchesRulesForWidthsChannelsAndAlignments)
{
    std::mt19937 random(7);
    struct Case
    {
        std::vector<int> shift;
        const char* name;
    };
    const Case alignments[] = {
        {std::vector<int>(16, 0), "aligned"},
        {std::vector<int>(16, 1), "all off by one"},
        {{0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "one top colour off"},
    };
    for (const Case& a : alignments) {
        for (int channels = 1; channels <= 4; ++channels) {
            for (float k : factors()) {
                for (bool inPlace : {false, true}) {
                    std::vector<int> widths;
                    for (int w = 1; w <= 100; ++w)
                        widths.push_back(w);
                    widths.push_back(4096);
                    for (int w : widths) {
                        SCOPED_TRACE(std::string(a.name) + " channels " + std::to_string(channels) + " k "
                                     + std::to_string(k) + (inPlace ? " in place" : "") + " width "
                                     + std::to_string(w));
                        Operands o = makeOperands(channels, 1, w, random, a.shift);
                        checkAgainstRules(std::move(o), KernelSize(w, 1), k, inPlace);
                        if (HasFatalFailure())
                            return;
                    }
                }
            }
        }
    }
}

// Rectangles of several rows inside a tile: rows 64 apart, the elements between the width and
// the next row untouched, height 0 writes nothing.
TEST(NormalBlendUnionKernel, TileRectanglesKeepTheRowStride)
{
    std::mt19937 random(11);
    const KernelSize shapes[] = {{16, 64}, {64, 64}, {48, 3}, {63, 5}, {1, 7}, {64, 0}, {33, 2}};
    for (const KernelSize& s : shapes) {
        for (int shift : {0, 5}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " shift " + std::to_string(shift));
            Operands o = makeOperands(3, 64, 64, random, std::vector<int>(16, shift));
            checkAgainstRules(std::move(o), s, 1.0f, false);
            if (HasFatalFailure())
                return;
        }
    }
}

// Every pair of alphas with every bottom colour, four top colours each (one per channel), at
// full opacity and at a factor below it: the composite alpha is shared, so each alpha pair is
// where a fault in the shared part would show.
TEST(NormalBlendUnionKernel, EveryAlphaPairAndBottomColour)
{
    for (float k : {1.0f, 0.6f}) {
        SCOPED_TRACE(k);
        alignas(16) U8 x1[4][256], x2[4][256], d[4][256], a1[256], a2[256], da[256];
        for (int ab = 0; ab < 256; ++ab) {
            for (int as = 0; as < 256; ++as) {
                BlendUnionChannels channels;
                channels.count = 4;
                for (int i = 0; i < 256; ++i) {
                    a1[i] = U8(ab);
                    a2[i] = U8(as);
                    for (int c = 0; c < 4; ++c) {
                        x1[c][i] = U8(i);
                        x2[c][i] = U8(i * 37 + c * 64 + ab * 3 + as * 5);
                    }
                }
                for (int c = 0; c < 4; ++c) {
                    channels.x1[c] = x1[c];
                    channels.x2[c] = x2[c];
                    channels.d[c] = d[c];
                }
                evalUnion(KernelSize(256, 1), k, channels, a1, a2, da);
                const U8 alpha = Simd::alpha_blend_ma_rule<U8>(k, U8(ab), U8(as));
                for (int i = 0; i < 256; ++i) {
                    if (da[i] != alpha)
                        FAIL() << "alpha of " << ab << ", " << as;
                    for (int c = 0; c < 4; ++c)
                        if (d[c][i] != Simd::blend_ma_rule<U8>(k, x1[c][i], U8(ab), x2[c][i], U8(as)))
                            FAIL() << "(" << i << ", " << ab << ", " << int(x2[c][i]) << ", " << as << ")";
                }
            }
        }
    }
}

// All 2^32 inputs at full opacity: every colour pair under every alpha pair, as four channels
// of 16384 elements each. The fused kernel and the all-8-bit blend_0 (both by integer weights)
// against the rule's float steps as the master-factor kernel runs them with the factor 1 (blend_ma,
// which matches its rule on every input and never takes the integer route) and against
// alpha_blend for the alpha. Split over threads (AlphaPairSweep.h).
TEST(NormalBlendUnionKernel, EveryInputAtFullOpacity)
{
    constexpr int kRun = KernelTest::kSweepRun;
    const KernelTest::AlphaPairMismatches bad = KernelTest::sweepAlphaPairs([] {
        std::vector<U8> x1(4 * kRun), x2(4 * kRun), got(4 * kRun), gotPerChannel(4 * kRun), want(4 * kRun);
        std::vector<U8> a1(kRun), a2(kRun), gotAlpha(kRun), wantAlpha(kRun);
        KernelTest::fillColourPairs(x1, x2);
        return [=](int ab, int as) mutable {
            std::fill(a2.begin(), a2.end(), U8(as));
            std::fill(a1.begin(), a1.end(), U8(ab));
            BlendUnionChannels channels;
            channels.count = 4;
            for (int c = 0; c < 4; ++c) {
                channels.x1[c] = x1.data() + c * kRun;
                channels.x2[c] = x2.data() + c * kRun;
                channels.d[c] = got.data() + c * kRun;
                Simd::blend_ma<Simd::InstructionSetSse2, void, float, U8, U8, U8, U8, U8>::Eval(
                    KernelSize(kRun, 1), 1.0f, want.data() + c * kRun, x1.data() + c * kRun, a1.data(),
                    x2.data() + c * kRun, a2.data());
                Simd::blend_0<Simd::InstructionSetSse2, void, U8, U8, U8, U8, U8>::Eval(
                    KernelSize(kRun, 1), gotPerChannel.data() + c * kRun, x1.data() + c * kRun, a1.data(),
                    x2.data() + c * kRun, a2.data());
            }
            Simd::alpha_blend<Simd::InstructionSetSse2, void, U8, U8, U8>::Eval(KernelSize(kRun, 1), wantAlpha.data(),
                                                                               a1.data(), a2.data());
            evalUnion(KernelSize(kRun, 1), 1.0f, channels, a1.data(), a2.data(), gotAlpha.data());
            return got == want && gotPerChannel == want && gotAlpha == wantAlpha;
        };
    });
    EXPECT_EQ(bad.count, 0) << "first alpha pair (bottom, top): " << bad.firstBottom << ", " << bad.firstTop;
}

} // namespace
