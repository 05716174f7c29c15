#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

namespace Nurvo::DataStorage {

// Color Burn: B(Cb, Cs) = 1 - min(1, (1 - Cb) / Cs) where the premultiplied top sC is not 0 (NaN
// counts as not 0), else 1 for a white bottom (bC exactly ab) and 0 otherwise. The B term is
// formed as p - m * p after the other terms (p = ab * as), not folded into p * (1 - m).
struct internalFuncColorBurn
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        using Combiners::Lanes::select;
        const L zero(0.0f);
        const L one(1.0f);
        const L p = ab * as;
        const auto noTop = sC == zero;
        // Lanes that take no quotient divide by 1, so none makes an infinity or a NaN.
        const L q = (one - cb) / select(noTop, one, cs);
        const L m = Combiners::Lanes::min(one, q);
        const L covered = (Combiners::sourceOverTerms(bC, sC, ab, as) + p) - (m * p);
        const L bottom = (one - as) * bC;
        return select(noTop, select(bC == ab, bottom + p, bottom), covered);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time; the fused kernel reads
// B - Cb from a table of every colour pair made by it.
template <>
struct ColorBurnFn<InstructionSetSse2> : internalFuncColorBurn
{
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_burn
    : public DataProcessing_combiner_fn<internalFuncColorBurn, Simd::ColorBurnFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
