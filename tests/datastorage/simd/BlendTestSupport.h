#pragma once

// What the tests of the blend, interpolation and alpha union kernels add to KernelTestSupport.h:
// which NaN payloads may differ between the kernel and the rule, operand pools for the shape
// checks, and Normal blend operands whose alphas take every path of a kernel step.

#include "KernelTestSupport.h"

namespace KernelTest {

// Float arithmetic can make a NaN of its own from infinite operands (infinity times 0, infinity
// minus infinity); where it meets a NaN operand, which of the two payloads survives depends on
// the order in which the compiler hands them to the instruction, on either road. One NaN operand
// then suffices for either payload to be right: 1 where a source of the member is float.
int generatedNaNs(const Member& m);

// A factor that is NaN, infinite or zero (zero times an infinite operand) may bring a NaN too.
bool factorMayMakeNaN(const Value& k);

// The pools without NaN and infinities: the shape checks compare whole buffers bytewise, so they
// take the values whose results have exactly one encoding; NaN and infinities are covered by the
// value checks.
Samples finiteValues(SampleType t);

// An alpha pool for the shape checks: pairValues and as many zeros, so that steps mix
// transparent and blended elements.
Samples alphasWithZeros(SampleType t);

// Operands x1, a1 (x1's type), x2, a2 in blocks of 16 elements, so that whole kernel steps see
// one alpha pattern: both alphas 0 throughout (the step's shortcut), in every other element, a
// transparent top, an opaque top, an opaque bottom, a transparent bottom, or anything.
Operands makeBlendOperands(std::size_t n, SampleType x1, SampleType x2, SampleType a2);

} // namespace KernelTest
