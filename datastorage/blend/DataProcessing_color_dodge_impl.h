#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

namespace Nurvo::DataStorage {

// Color Dodge: B(Cb, Cs) = min(1, Cb / (1 - Cs)) where as > sC (for as > 0, Cs below 1; false on
// NaN); elsewhere B is 0 for a black bottom (bC exactly 0), whose numerator is the top term
// alone, and 1 otherwise. The B term is added last.
struct internalFuncColorDodge
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        using Combiners::Lanes::select;
        const L zero(0.0f);
        const L one(1.0f);
        const L p = ab * as;
        const auto quotient = as > sC;
        // Lanes that take no quotient divide by 1, so none makes an infinity or a NaN.
        const L t = cb / select(quotient, one - cs, one);
        const L b = Combiners::Lanes::min(one, t);
        const L terms = Combiners::sourceOverTerms(bC, sC, ab, as);
        const L full = select(bC == zero, (one - ab) * sC, p + terms);
        return select(quotient, terms + (p * b), full);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time; the fused kernel reads
// B - Cb from a table of every colour pair made by it.
template <>
struct ColorDodgeFn<InstructionSetSse2> : internalFuncColorDodge
{
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_dodge
    : public DataProcessing_combiner_fn<internalFuncColorDodge, Simd::ColorDodgeFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
