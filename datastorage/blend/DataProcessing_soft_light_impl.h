#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

namespace Nurvo::DataStorage {

// Soft Light: B(Cb, Cs) = Cb - (1 - 2 Cs) Cb (1 - Cb) where Cs <= 1/2, else
// Cb + (2 Cs - 1) (D(Cb) - Cb), with D the cubic ((16 Cb - 12) Cb + 4) Cb up to Cb = 1/4 and
// sqrt(Cb) above. With K = ab * as * (2 Cs - 1) the term ab * as * (B - Cb) is, by case:
//  - as >= 2 * sC (Cs <= 1/2, and every as = 0): (1 - Cb) * (K * Cb);
//  - else ab >= 4 * bC (Cb <= 1/4, and every ab = 0): ((Cb - 1)(16 Cb + 4) + 7) * (K * Cb), the
//    cubic's D(Cb) - Cb being that factor times Cb;
//  - else K * (sqrt(Cb) - Cb).
// Both roads choose by these inclusive tests (a NaN fails them). At the ties the neighbouring
// cases agree, and at ab = 0 a negative float Cb takes the cubic, whose K is 0, rather than the
// root of a negative number. All three are formed in every lane and one is selected, so a NaN
// root that no case selects leaves no trace.
struct internalFuncSoftLight
{
    // p and q are the premultiplied colours bC and sC.
    template <class L>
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

// The SSE2 combiners run the same numerator on four lanes at a time; the fused kernel reads
// B - Cb from a table of every colour pair made by it.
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
