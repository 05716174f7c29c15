#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/pixel/ConvertMemory.h"

// How the layer-mode combiners meet their samples, per sample type T (unsigned char, unsigned
// short, float): reading, the complement of subtractive data, the pass-through of a bottom colour
// where nothing covers the element, and the result made from the composite's numerator and alpha.
// Conversions are ConvertMemory's, so float values outside 0..1 saturate into integer samples
// (NaN as 0) rather than wrap.
namespace Nurvo::DataStorage::Combiners {

template <class T>
struct SampleTraits
{
    static constexpr T kMax = Operators::sampleMax<T>();

    // The unit value of a sample: integers times the float nearest 1/255 or 1/65535.
    static float readSample(T x) { return convertSample<float>(x); }

    // Integers as integers (255 - x, 65535 - x); floats as 1 - x, never -0.
    static T complementSample(T x)
    {
        if constexpr (std::is_same_v<T, float>)
            return (1.0f - x) + 0.0f;
        else
            return T(kMax - x);
    }

    // A bottom colour x of type S where the composite alpha is 0, converted into T; with
    // `inverted` it goes through the complemented domain as every computed element does.
    template <class S>
    static T passSample(S x, bool inverted)
    {
        if (!inverted)
            return convertSample<T>(x);
        return complementSample(convertSample<T>(SampleTraits<S>::complementSample(x)));
    }

    // The composite colour num / ar as a T, complemented with `inverted`. Where num reaches ar,
    // or either is NaN (only float operands make one), the result is full scale without a
    // division, as the SSE2 combiners take it.
    static T writeResult(float num, float ar, bool inverted)
    {
        T r = kMax;
        if (num < ar)
            r = convertSample<T>((num / ar) + 0.0f);
        return inverted ? complementSample(r) : r;
    }
};

} // namespace Nurvo::DataStorage::Combiners
