#pragma once

// What the tests of the blend, interpolation and alpha union kernels add to KernelTestSupport.h:
// which NaN payloads may differ between the kernel and the rule, operand pools for the shape
// checks, and Normal blend operands whose alphas take every path of a kernel step.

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

// The full-scale sample of a type: 255, 65535 or 1.0.
template <class T>
T fullOf()
{
    if constexpr (std::is_same_v<T, U8>)
        return 255;
    else if constexpr (std::is_same_v<T, U16>)
        return 65535;
    else
        return 1.0f;
}

// Operands in blocks of 16 elements, so that whole kernel steps see one alpha pattern: both
// alphas 0 throughout (the step's shortcut), in every other element, a transparent top, an
// opaque top, an opaque bottom, a transparent bottom, or anything.
template <class X1, class X2, class A2>
void makeBlendOperands(std::size_t n, std::vector<X1>& x1, std::vector<X1>& a1, std::vector<X2>& x2, std::vector<A2>& a2)
{
    const std::vector<X1> p1 = pairValues<X1>();
    const std::vector<X2> p2 = pairValues<X2>();
    const std::vector<A2> pa = pairValues<A2>();
    std::mt19937 random(23);
    x1.resize(n);
    a1.resize(n);
    x2.resize(n);
    a2.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        x1[i] = p1[random() % p1.size()];
        a1[i] = p1[random() % p1.size()];
        x2[i] = p2[random() % p2.size()];
        a2[i] = pa[random() % pa.size()];
        switch ((i / 16) % 8) {
        case 0: a1[i] = X1(0); a2[i] = A2(0); break;
        case 1: if (i % 2 == 0) { a1[i] = X1(0); a2[i] = A2(0); } break;
        case 2: a2[i] = A2(0); break;
        case 3: a2[i] = fullOf<A2>(); break;
        case 4: a1[i] = fullOf<X1>(); break;
        case 5: a1[i] = X1(0); break;
        default: break;
        }
    }
}

// makeBlendOperands' four operand arrays, to be taken apart as
// `const auto& [x1, a1, x2, a2] = BlendOperands<X1, X2, A2>(n);`.
template <class X1, class X2, class A2>
struct BlendOperands
{
    explicit BlendOperands(std::size_t n) { makeBlendOperands(n, x1, a1, x2, a2); }

    std::vector<X1> x1;
    std::vector<X1> a1;
    std::vector<X2> x2;
    std::vector<A2> a2;
};

} // namespace KernelTest
