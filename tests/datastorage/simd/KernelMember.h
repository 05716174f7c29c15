#pragma once

// One member of a kernel family (a tuple of sample types) as the checks see it: its types as
// run-time tags, and two functions over untyped buffers, the library's SSE2 kernel and the scalar
// road of the same piece (the element rule over its rows). Only the kernel and rule thunks are
// instantiated per member (KernelMembers_impl.h); every check is compiled once (KernelChecks.h).

#include "SampleValues.h"

#include "datastorage/simd/KernelRules.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace KernelTest {

using Nurvo::DataStorage::Simd::KernelSize;

// What a kernel takes besides its operands: the master factor k, of the member's factor type (a
// combiner's opacity), and a combiner's `inverted`.
struct Setting
{
    Value k = valueOf(1.0f);
    bool inverted = false;
};

inline Setting factor(Value k) { return {k, false}; }
inline Setting factor(float k) { return {valueOf(k), false}; }

// Runs on a piece of `size`, rows 64 elements apart: the destination d and the sources s[j], in
// the order of the kernel's Eval.
using Thunk = void (*)(const KernelSize& size, const Setting& setting, void* d, const void* const* s);
using PieceFunction =
    std::function<void(const KernelSize& size, const Setting& setting, void* d, const void* const* s)>;

// The types of a member besides its functions.
struct MemberTypes
{
    // The sample types after `void` in the family's template (a master factor's type first where
    // the template names it).
    std::vector<SampleType> named;
    SampleType result = SampleType::U8;
    std::vector<SampleType> sources;
    SampleType factor = SampleType::F32; // the type of Setting::k
};

struct Member : MemberTypes
{
    std::string name; // the family and the named types, as in "blend_ma float u8 u16 u16 float u8"
    PieceFunction kernel;
    PieceFunction rule;
};

using Members = std::vector<Member>;

// The member types of a family's thunk tuple (the types of its thunks' template, in order); false
// where the family has no member of these types.
using Layout = bool (*)(const std::vector<SampleType>& tuple, MemberTypes& member);

// The members of a family whose thunks take `arity` types: kernels[i] and rules[i] are those of
// tuple i, whose types are the digits of i in base 3 (u8, u16, float; the last type the last
// digit). An empty `rules` leaves the rules to the caller.
Members membersOf(const char* family, std::size_t arity, const std::vector<Thunk>& kernels,
                  const std::vector<Thunk>& rules, Layout layout);

// Layouts of the families. The thunks' types are, in order:
// R, S... with the sources S (inv, mul, inv_mul, min, alpha_blend, ipol);
bool resultAndSources(const std::vector<SampleType>& tuple, MemberTypes& member);
// the same with a float master factor first in the family's template (mul_ma, alpha_blend_ma);
bool floatFactorResultAndSources(const std::vector<SampleType>& tuple, MemberTypes& member);
// R, X1, X2, A2 with the sources x1, a1 (X1's type), x2, a2 (blend_0, the combiners);
bool normalBlend(const std::vector<SampleType>& tuple, MemberTypes& member);
// the same with a float master factor (blend_ma, blend_0_ma);
bool masterNormalBlend(const std::vector<SampleType>& tuple, MemberTypes& member);
// K, R, A, B, the members whose K is not narrower than the domain of a and b (ipol_ma);
bool interpolationByFactor(const std::vector<SampleType>& tuple, MemberTypes& member);
// R, A, B, T with the factor of the widest of a, b and t (ipol3_ma).
bool interpolationByWeightedFactor(const std::vector<SampleType>& tuple, MemberTypes& member);

// The member of `family` with these result and source types; a failure (and the first member)
// where there is none.
const Member& memberOf(const Members& family, SampleType result, std::initializer_list<SampleType> sources);

// Typed views of a thunk's buffers.
template <class T>
T* out(void* d)
{
    return static_cast<T*>(d);
}
template <class T>
const T* in(const void* const* s, int j)
{
    return static_cast<const T*>(s[j]);
}

} // namespace KernelTest
