#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

namespace Nurvo::DataStorage {

// Soft Light: B(Cb, Cs) = Cb - (1 - 2 Cs) Cb (1 - Cb) where Cs <= 1/2, else
// Cb + (2 Cs - 1) (D(Cb) - Cb), with D the cubic ((16 Cb - 12) Cb + 4) Cb up to Cb = 1/4 and
// sqrt(Cb) above. The term ab * as * (B - Cb) is K * (D(Cb) - Cb) with K = ab * as * (2 Cs - 1):
//  - as >= 2 * sC (Cs <= 1/2, and every as = 0): (1 - Cb) * (K * Cb);
//  - else ab >= 4 * bC (Cb <= 1/4, and every ab = 0): ((Cb - 1)(16 Cb + 4) + 7) * (K * Cb), the
//    cubic's D(Cb) - Cb over Cb;
//  - else K * (sqrt(Cb) - Cb).
// The cases are chosen by these inclusive tests on both roads (a NaN fails them), which at the
// ties give the neighbouring cases' values or pick the one case that stays finite: a negative
// float Cb at ab = 0 takes the cubic, whose K is 0, not the root of a negative number. All three
// are formed in every lane and selected, so a root of a negative value never reaches a result.
struct internalFuncSoftLight
{
    template <class L>
    // p and q are the premultiplied colours bC and sC.
    static L numerator(L p, L q, L ab, L as, L cb, L /*cs*/)
    {
        const L one(1.0f);
        const L q2 = q + q;
        const L k = (q2 - as) * ab;
        const L kcb = k * cb;
        const L darkened = (one - cb) * kcb;
        const L cubic = (((cb + L(-1.0f)) * ((cb * L(16.0f)) + L(4.0f))) + L(7.0f)) * kcb;
        const L root = k * (Combiners::Lanes::sqrt(cb) - cb);
        const L term = Combiners::Lanes::select(as >= q2, darkened,
                                                Combiners::Lanes::select(ab >= p * L(4.0f), cubic, root));
        return Combiners::sourceOverTerms(p, q, ab, as) + ((p * as) + term);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct SoftLightFn<InstructionSetSse2> : internalFuncSoftLight
{
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_soft_light
    : public DataProcessing_combiner_fn<internalFuncSoftLight, Simd::SoftLightFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
