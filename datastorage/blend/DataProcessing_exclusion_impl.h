#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

namespace Nurvo::DataStorage {

// Exclusion: B(Cb, Cs) = Cb + Cs - 2 * Cb * Cs, built from the premultiplied colours alone:
// the source-over terms, then (sC * -2) * bC + (ab * sC + as * bC). The shorter bC + sC -
// 2 * bC * sC rounds differently, and ab * as is never formed.
struct internalFuncExclusion
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L zero(0.0f);
        const L b = bC + zero;
        const L s = sC + zero;
        const L mixed = ((ab * s) + zero) + ((as * b) + zero);
        return Combiners::sourceOverTerms(b, s, ab, as) + (((s * L(-2.0f)) * b) + mixed);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct ExclusionFn<InstructionSetSse2> : internalFuncExclusion
{
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_exclusion
    : public DataProcessing_combiner_fn<internalFuncExclusion, Simd::ExclusionFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
