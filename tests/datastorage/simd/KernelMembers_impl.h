#pragma once

// The thunks of a family's members for its *KernelMembers.cpp: Thunks<T...>::kernel and ::rule for
// every tuple of sample types, in the order membersOf reads them (KernelMember.h).

#include "KernelMember.h"

#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

namespace KernelTest {

constexpr std::size_t powerOf3(std::size_t n) { return n == 0 ? 1 : 3 * powerOf3(n - 1); }

template <std::size_t I>
using SampleAt = std::tuple_element_t<I, std::tuple<U8, U16, float>>;

// Tuple I of `sizeof...(D)` types: digit D of I in base 3, the last digit the last type.
template <template <class...> class Thunks, bool Rule, std::size_t I, std::size_t... D>
constexpr Thunk thunkOfTuple(std::index_sequence<D...>)
{
    using Tuple = Thunks<SampleAt<I / powerOf3(sizeof...(D) - 1 - D) % 3>...>;
    if constexpr (Rule)
        return &Tuple::rule;
    else
        return &Tuple::kernel;
}

template <template <class...> class Thunks, std::size_t Arity, bool Rule, std::size_t... I>
std::vector<Thunk> thunksOfTuples(std::index_sequence<I...>)
{
    return {thunkOfTuple<Thunks, Rule, I>(std::make_index_sequence<Arity>())...};
}

// The kernel thunks of every tuple of `Arity` sample types.
template <template <class...> class Thunks, std::size_t Arity>
std::vector<Thunk> kernelsOf()
{
    return thunksOfTuples<Thunks, Arity, false>(std::make_index_sequence<powerOf3(Arity)>());
}

// The rule thunks of every tuple of `Arity` sample types.
template <template <class...> class Thunks, std::size_t Arity>
std::vector<Thunk> rulesOf()
{
    return thunksOfTuples<Thunks, Arity, true>(std::make_index_sequence<powerOf3(Arity)>());
}

// The members of a family with kernel and rule thunks.
template <template <class...> class Thunks, std::size_t Arity>
Members membersOf(const char* family, Layout layout)
{
    return membersOf(family, Arity, kernelsOf<Thunks, Arity>(), rulesOf<Thunks, Arity>(), layout);
}

} // namespace KernelTest
