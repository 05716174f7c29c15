#pragma once

#include <cmath>
#include <type_traits>
#include <utility>

// What the mode numerators are written in, so that one text serves the scalar element function
// (L = float) and the SSE2 combiners (L a lane type with the same operators and a select over
// its compare masks): +, -, *, /, <, >, >=, ==, Lanes::select, Lanes::min, Lanes::max and
// Lanes::sqrt, never a branch.
namespace Nurvo::DataStorage::Combiners {

namespace Lanes {

inline float select(bool mask, float a, float b)
{
    return mask ? a : b;
}

// A lane type brings its own select over its compare masks.
template <class M, class L>
inline L select(const M& mask, const L& a, const L& b)
{
    return L::select(mask, a, b);
}

// min is `a < b ? a : b` and max `a > b ? a : b`, so b where either is NaN and where both are
// zeros of either sign: the one instruction of SSE2 for each, not a compare and a select.
inline float min(float a, float b)
{
    return a < b ? a : b;
}

inline float max(float a, float b)
{
    return a > b ? a : b;
}

template <class L>
inline L min(const L& a, const L& b)
{
    return L::min(a, b);
}

template <class L>
inline L max(const L& a, const L& b)
{
    return L::max(a, b);
}

// The correctly rounded square root (a negative value gives NaN, which a select may drop).
inline float sqrt(float x)
{
    return std::sqrt(x);
}

template <class L>
inline L sqrt(const L& x)
{
    return L::sqrt(x);
}

} // namespace Lanes

// The two source-over terms of a composite numerator, (1 - ab) * sC + (1 - as) * bC, then +0:
// the top colour where the bottom does not cover and the bottom where the top does not.
template <class L>
inline L sourceOverTerms(L bC, L sC, L ab, L as)
{
    const L one(1.0f);
    return (((one - ab) * sC) + ((one - as) * bC)) + L(0.0f);
}

// The numerator of a mode that forms its blend value B from the colours: the source-over terms
// of the premultiplied colours, then the blend term (B * ab) * as, +0, added last.
template <class L>
inline L blendTermNumerator(L blend, L bC, L sC, L ab, L as)
{
    return sourceOverTerms(bC, sC, ab, as) + (((blend * ab) * as) + L(0.0f));
}

// as = a2 * opacity, then +0.
template <class L>
inline L scaledAlpha(L a2, L opacity)
{
    return (a2 * opacity) + L(0.0f);
}

// The composite alpha ar = (ab + as) - ab * as; the product gets +0 before the subtraction.
template <class L>
inline L unionAlpha(L ab, L as)
{
    return (ab + as) - ((ab * as) + L(0.0f));
}

// Whether mode Fn's numerator also takes the colours as read, numerator(bC, sC, ab, as, cb, cs):
// modes whose blend function is no product of the premultiplied colours (quotients, bounded
// sums) read cb and cs themselves rather than divide them back out of bC and sC.
template <class Fn, class L, class = void>
struct ReadsColours : std::false_type
{
};
template <class Fn, class L>
struct ReadsColours<Fn, L,
                    std::void_t<decltype(Fn::numerator(std::declval<L>(), std::declval<L>(), std::declval<L>(),
                                                       std::declval<L>(), std::declval<L>(), std::declval<L>()))>>
    : std::true_type
{
};

// The numerator of mode Fn for colours cb, cs (complemented already where the data is
// subtractive) under alphas ab, as: bC = ab * cb and sC = as * cs, then the mode's text.
template <class Fn, class L>
inline L modeNumerator(L cb, L cs, L ab, L as)
{
    const L bC = ab * cb;
    const L sC = as * cs;
    if constexpr (ReadsColours<Fn, L>::value)
        return Fn::numerator(bC, sC, ab, as, cb, cs);
    else
        return Fn::numerator(bC, sC, ab, as);
}

} // namespace Nurvo::DataStorage::Combiners
