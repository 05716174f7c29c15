#pragma once

#include "datastorage/blend/CombinerLanes_p.h"
#include "datastorage/blend/SampleTraits_p.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/operators/UnionProcessing_p.h"
#include "datastorage/simd/Combiner.h"

namespace Nurvo::DataStorage {

namespace Combiners {

// One element of a separable mode with numerator Fn::numerator, into a TR: the scalar road of
// the operators and the end of a row in the SSE2 combiners, which reproduce it lane by lane.
template <class Fn, class TR, class TX1, class TA1, class TX2, class TA2>
inline TR compositeElement(float op, bool inv, TX1 x1, TA1 a1, TX2 x2, TA2 a2)
{
    using RT = SampleTraits<TR>;
    using XT1 = SampleTraits<TX1>;
    using XT2 = SampleTraits<TX2>;
    const float ab = SampleTraits<TA1>::readSample(a1);
    const float as = scaledAlpha(SampleTraits<TA2>::readSample(a2), op);
    const float ar = unionAlpha(ab, as);
    if (ar == 0.0f)
        return RT::passSample(x1, inv);
    const float cb = XT1::readSample(inv ? XT1::complementSample(x1) : x1);
    const float cs = XT2::readSample(inv ? XT2::complementSample(x2) : x2);
    const float num = modeNumerator<Fn>(cb, cs, ab, as);
    return RT::writeResult(num, ar, inv);
}

} // namespace Combiners

// The operator of every separable layer mode on one colour channel, run on the four-operand
// engine with operands bottom colour x1, bottom alpha a1 (x1's type), top colour x2 and top alpha
// a2; the result is the composited colour (the alphas are united afterwards by another operator).
// A mode supplies only ScalarFn::numerator(bC, sC, ab, as), the composite colour times its alpha
// from the premultiplied colours and the two alphas (or numerator(bC, sC, ab, as, cb, cs) where it
// needs the colours themselves), and SimdFn, its SSE2 functor.
//
// Per element, in single precision in this order: as = a2 * opacity; ar = ab + as - ab * as;
// where ar is 0 the bottom colour passes through; otherwise bC = ab * Cb, sC = as * Cs, and the
// result is num / ar, full scale where num reaches ar. `inverted` complements both colours on the
// way in and the result on the way out (subtractive data); alphas are never complemented.
//
// Configured once (setOpacity, inverted), then only read: one operator may run on many tiles at
// once.
template <class ScalarFn, template <Simd::eInstructionSet> class SimdFn, ChannelType R, ChannelType X1,
          ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_combiner_fn : public BaseDataProcessing, public UnionProcessing
{
    static_assert(X1 == A1, "the bottom colour and alpha share one type");

    using TR = Operators::Sample<R>;
    using TX1 = Operators::Sample<X1>;
    using TA1 = Operators::Sample<A1>;
    using TX2 = Operators::Sample<X2>;
    using TA2 = Operators::Sample<A2>;

public:
    DataProcessing_combiner_fn() { opacity = 1.0f; }

    // `opacity` keeps the value given; every operation reads clampedOpacity, 0..1 with NaN as 0
    // (as the Normal blend takes it).
    void setOpacity(float value) override
    {
        opacity = value;
        clampedOpacity = Operators::unitOpacity(value);
    }

    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, X1, A1, X2, A2}); }

    // At opacity 0 every piece is a copy of the bottom colour, decided without any arithmetic.
    bool forceMonotoneCheck() const override { return clampedOpacity == 0.0f; }

    int checkMonotone4(const void* u1, const void* u2, const void* u3, const void* u4) const override
    {
        if (clampedOpacity == 0.0f)
            return 1;
        // A transparent top leaves the bottom colour: where ar is 0 it passes through, elsewhere
        // the numerator reduces to ab * Cb over ar = ab.
        if (u4 && Operators::isZero(Operators::valueAt<TA2>(u4)))
            return 1;
        return u1 && u2 && u3 && u4 ? TileUniform : TileProcess;
    }

    // Above 0 a piece without uniform tiles is computed by the element rule; at 0 it is a copy.
    // Only the all-8-bit members fuse channels.
    bool unionFactor(float* factor) const override
    {
        *factor = clampedOpacity;
        return kAllU8 && clampedOpacity > 0.0f;
    }

    void processUnion(const Simd::BlendUnionChannels& colour, const std::uint8_t* a1, const std::uint8_t* a2,
                      std::uint8_t* da, const SizeT<int>* size) const override
    {
        if constexpr (kAllU8)
            Simd::runPiece<Simd::combine_union, SimdFn<Simd::InstructionSetSse2>>(
                *size, &unionRows, clampedOpacity, bool(inverted), colour, a1, a2, da);
    }

    void process4(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const SizeT<int>* size,
                  int) const override
    {
        Simd::runPiece<Simd::combine, SimdFn<Simd::InstructionSetSse2>, TR, TX1, TA1, TX2, TA2>(
            *size, &rows, clampedOpacity, bool(inverted), static_cast<TR*>(dst), static_cast<const TX1*>(s1),
            static_cast<const TA1*>(s2), static_cast<const TX2*>(s3), static_cast<const TA2*>(s4));
    }

    float clampedOpacity = 1.0f;

private:
    static constexpr bool kAllU8 = R == TypeU8 && X1 == TypeU8 && X2 == TypeU8 && A2 == TypeU8;

    // The scalar road of processUnion: each channel as process4 computes it, then the union.
    static void unionRows(const Simd::KernelSize& size, float op, bool inv, const Simd::BlendUnionChannels& colour,
                          const std::uint8_t* a1, const std::uint8_t* a2, std::uint8_t* da)
    {
        if constexpr (kAllU8) {
            for (int c = 0; c < colour.count; ++c)
                rows(size, op, inv, colour.d[c], colour.x1[c], a1, colour.x2[c], a2);
            Simd::alpha_blend_ma_scalar(size, op, da, a1, a2);
        }
    }

    // The scalar road: edge pieces and the one-element evaluations of uniform pieces once the
    // SSE2 combiners take whole rows, so the two flags are tested per element to keep one loop.
    static void rows(const Simd::KernelSize& size, float op, bool inv, TR* d, const TX1* x1, const TA1* a1,
                     const TX2* x2, const TA2* a2)
    {
        for (int y = 0; y < size.height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * Simd::kTileRowStride;
            for (int x = 0; x < size.width; ++x) {
                const std::ptrdiff_t i = row + x;
                d[i] = Combiners::compositeElement<ScalarFn, TR>(op, inv, x1[i], a1[i], x2[i], a2[i]);
            }
        }
    }
};

} // namespace Nurvo::DataStorage
