// The layer-mode operators against the W3C separable modes in double precision: the all-8-bit
// members over every colour pair, and every member of every mode on a seeded sample.

#include "datastorage/blend/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace CombinerTest;

namespace {

// The reference as the result type stores it: integers rounded to nearest.
double referenceStored(ChannelType r, double unitValue)
{
    // Float results are compared in unit range as they are. Integers are scaled first: 0.5 in 8
    // bits is 127.5 and becomes 128, as ties go to the even number in the default rounding mode.
    return r == TypeF32 ? unitValue : std::nearbyint(unitValue * maxOf(r));
}

// Runs all 256 * 256 colour pairs for four alpha pairs, two opacities and both settings of
// inverted. The allowed difference is one 8-bit step, which leaves room for the operators to round
// differently from the double-precision reference.
TEST(CombinerReferenceTest, EightBitMembersOverEveryColourPairAreWithinOneOfTheReference)
{
    struct Alphas
    {
        int bottom, top;
    };
    const Alphas alphas[] = {{255, 255}, {255, 128}, {128, 255}, {64, 200}};
    const Types t{TypeU8, TypeU8, TypeU8, TypeU8};
    for (const Mode& mode : kModes)
        for (const Alphas& a : alphas)
            for (float opacity : {1.0f, 0.5f})
                for (bool inverted : {false, true}) {
                    SCOPED_TRACE(std::string(mode.name) + " alphas " + std::to_string(a.bottom) + ","
                                 + std::to_string(a.top) + " opacity " + std::to_string(opacity)
                                 + (inverted ? " inverted" : ""));
                    // A new operator for each combination, so that no opacity or inverted setting
                    // carries over from the one before.
                    const SmartPtr<BaseDataProcessing> op = mode.make(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
                    ASSERT_TRUE(op);
                    op->setOpacity(opacity);
                    op->inverted = inverted;
                    // One row of the 256 top colours per bottom colour.
                    Buffer top(TypeU8, 256), bottomAlpha(TypeU8, 256, a.bottom), topAlpha(TypeU8, 256, a.top);
                    for (int cs = 0; cs < 256; ++cs)
                        top.set(std::size_t(cs), cs);
                    for (int cb = 0; cb < 256; ++cb) {
                        // The bottom colour is constant along the row while the top runs through 0
                        // to 255, so the element index is also the top colour.
                        Buffer bottom(TypeU8, 256, cb), result(TypeU8, 256);
                        // A 256 x 1 piece is one continuous run, so it goes past the 64-element
                        // row length without gaps.
                        process(*op, result, bottom, bottomAlpha, top, topAlpha, SizeT<int>(256, 1));
                        for (int cs = 0; cs < 256; ++cs) {
                            const ModesReference::Composite want =
                                referenceOf(mode, t, cb, a.bottom, cs, a.top, opacity, inverted);
                            ASSERT_NEAR(result.at(std::size_t(cs)), referenceStored(TypeU8, want.colour), 1.0) << "bottom " << cb << " top " << cs;
                        }
                    }
                }
}

// Raw samples of one operand: noise over the range with zeros and full scale salted in.
std::vector<double> sampleOf(ChannelType t, std::size_t n, std::mt19937& rng)
{
    std::vector<double> v(n);
    for (double& x : v) {
        // About one sample in ten is 0 and one in ten is full scale. These ends are where division
        // by alpha and clamping matter, and plain 16-bit or float noise would hardly reach them.
        // The float distribution excludes its upper end, so full scale comes from kind 1.
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind == 0)
            x = 0.0;
        else if (kind == 1)
            x = maxOf(t);
        else if (t == TypeF32)
            x = double(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
        else
            x = double(std::uniform_int_distribution<int>(0, int(maxOf(t)))(rng));
    }
    return v;
}

// Takes in the mixed type tuples that the all-8-bit test leaves out, with random alphas per
// element instead of a few fixed pairs. All four operands are drawn once per tuple, so the opacity
// and inverted settings are compared on the same samples.
TEST(CombinerReferenceTest, EveryMemberOfEveryModeFollowsTheReference)
{
    constexpr std::size_t n = 64 * 8;
    for (const Mode& mode : kModes)
        forEachMember([&](const Types& t) {
            // The seed depends on the types alone, so each mode sees the same samples for a given
            // tuple.
            std::mt19937 rng(unsigned(-t.r * 1000 - t.x1 * 100 - t.x2 * 10 - t.a2));
            const std::vector<double> cb = sampleOf(t.x1, n, rng), ab = sampleOf(t.x1, n, rng);
            const std::vector<double> cs = sampleOf(t.x2, n, rng), as = sampleOf(t.a2, n, rng);
            Buffer bottom(t.x1, n), bottomAlpha(t.x1, n), top(t.x2, n), topAlpha(t.a2, n);
            for (std::size_t i = 0; i < n; ++i) {
                bottom.set(i, cb[i]);
                bottomAlpha.set(i, ab[i]);
                top.set(i, cs[i]);
                topAlpha.set(i, as[i]);
            }
            for (float opacity : {1.0f, 0.6f})
                for (bool inverted : {false, true}) {
                    SCOPED_TRACE(std::string(mode.name) + " " + t.name() + " opacity " + std::to_string(opacity)
                                 + (inverted ? " inverted" : ""));
                    const SmartPtr<BaseDataProcessing> op = mode.make(t.r, t.x1, t.x1, t.x2, t.a2);
                    ASSERT_TRUE(op);
                    op->setOpacity(opacity);
                    op->inverted = inverted;
                    Buffer result(t.r, n);
                    // Whole rows as the engine passes a whole-width piece.
                    process(*op, result, bottom, bottomAlpha, top, topAlpha, SizeT<int>(int(n), 1));
                    for (std::size_t i = 0; i < n; ++i) {
                        const ModesReference::Composite want =
                            referenceOf(mode, t, cb[i], ab[i], cs[i], as[i], opacity, inverted);
                        if (t.r == TypeF32) {
                            // The colour is found by dividing by the combined alpha, so a tiny
                            // alpha magnifies rounding errors beyond 1e-6. Such float elements are
                            // left out, while integer results are compared at any alpha.
                            if (want.alpha >= 1e-3) {
                                ASSERT_NEAR(result.at(i), want.colour, 1e-6) << "element " << i;
                            }
                        } else {
                            // The tolerance is one step of the result type, so a 16-bit result is
                            // held to a finer limit than an 8-bit one.
                            ASSERT_NEAR(result.at(i), referenceStored(t.r, want.colour), 1.0) << "element " << i;
                        }
                    }
                }
        });
}

} // namespace
