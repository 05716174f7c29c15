#pragma once

// What the tests of the blend, interpolation and alpha union kernels add to KernelTestSupport.h:
// which NaN payloads may differ between the kernel and the rule, and operand pools for the shape
// checks.

#include "KernelTestSupport.h"

namespace KernelTest {

// Float arithmetic can make a NaN of its own from infinite operands (infinity times 0, infinity
// minus infinity); where it meets a NaN operand, which of the two payloads survives depends on
// the order in which the compiler hands them to the instruction, on either road. One NaN operand
// then suffices for either payload to be right.
template <class... T>
constexpr int generatedNaNs()
{
    return (std::is_same_v<T, float> || ...) ? 1 : 0;
}

// A factor that is NaN, infinite or zero (zero times an infinite operand) may bring a NaN too.
template <class K>
bool factorMayMakeNaN(K k)
{
    if constexpr (std::is_same_v<K, float>)
        return std::isnan(k) || std::isinf(k) || k == 0.0f;
    else
        return false;
}

// The pools without NaN and infinities: the shape checks compare whole buffers bytewise, so they
// take the values whose results have exactly one encoding; NaN and infinities are covered by the
// value checks.
template <class T>
std::vector<T> finiteValues()
{
    std::vector<T> values = pairValues<T>();
    if constexpr (std::is_same_v<T, float>) {
        std::vector<T> finite;
        for (T v : values)
            if (std::isfinite(v))
                finite.push_back(v);
        values.swap(finite);
    }
    return values;
}

} // namespace KernelTest
