#pragma once

// What the kernel tests share: the member tables and the checks written once over them
// (KernelMembers.h, KernelChecks.h), and typed forms of the sample helpers for tests that name
// one member or one rule by its types.

#include "KernelChecks.h"
#include "KernelMembers.h"
#include "SampleValues.h"

#include "common/ForceScalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace KernelTest {

using Nurvo::Test::ForceScalar;

template <class T>
struct Type
{
    using type = T;
};

// Calls f(Type<T>{}) for the three sample types that have kernels.
template <class F>
void forEachType(F&& f)
{
    f(Type<U8>{});
    f(Type<U16>{});
    f(Type<float>{});
}

template <class T>
const char* typeName()
{
    return nameOf(sampleTypeOf<T>());
}

template <class To, class From>
To bitsAs(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

template <class T>
bool isNaN(T v)
{
    return isNaN(valueOf(v));
}

template <class T>
bool sameBits(T x, T y)
{
    return sameBits(valueOf(x), valueOf(y));
}

template <class T>
std::string describe(T v)
{
    return describe(valueOf(v));
}

template <class R>
bool acceptable(R actual, R expected, int nanOperands)
{
    return acceptable(valueOf(actual), valueOf(expected), nanOperands);
}

template <class... S>
int countNaN(S... s)
{
    return countNaN({valueOf(s)...});
}

template <class... S>
std::string describeOperands(S... s)
{
    return describeOperands({valueOf(s)...});
}

// One step of equal elements (broadcastStep) through the member of `family` whose result is R and
// whose sources are S..., element `lane` of the result.
template <class R, class... S>
R stepOf(const Members& family, const Setting& setting, int lane, S... values)
{
    const Member& m = memberOf(family, sampleTypeOf<R>(), {sampleTypeOf<S>()...});
    return broadcastStep(m, setting, lane, {valueOf(values)...}).template as<R>();
}

// Every combination of the two pools, as two aligned operand arrays.
template <class A, class B>
void makePairs(const std::vector<A>& pa, const std::vector<B>& pb, std::vector<A>& a, std::vector<B>& b)
{
    Samples sa(sampleTypeOf<A>()), sb(sampleTypeOf<B>());
    makePairs(Samples(pa), Samples(pb), sa, sb);
    a = sa.values<A>();
    b = sb.values<B>();
}

} // namespace KernelTest
