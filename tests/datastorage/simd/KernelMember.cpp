/*
 * Turns the thunk tables of a kernel family into the list of members the checks look through. Each
 * table index is decoded to a tuple of sample types, which the family's layout function either
 * sorts into result, sources and factor or rejects. Accepted tuples get a name and their
 * functions, and tests then look them up by result and source types.
 */
#include "KernelMember.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KernelTest {

Members membersOf(const char* family, std::size_t arity, const std::vector<Thunk>& kernels,
                  const std::vector<Thunk>& rules, Layout layout)
{
    Members members;
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        std::vector<SampleType> tuple(arity);
        // Peels off the base-3 digits from the last type to the first: with arity 3, i = 5 has the
        // digits 0, 1, 2 and gives u8, u16, float.
        for (std::size_t j = 0, rest = i; j < arity; ++j, rest /= 3)
            tuple[arity - 1 - j] = kSampleTypes[rest % 3];
        Member m;
        // A rejected tuple still uses up its index, so kernels[i] and rules[i] stay in step with
        // the tuple.
        if (!layout(tuple, m))
            continue;
        m.name = family;
        for (SampleType t : m.named)
            m.name += std::string(" ") + nameOf(t);
        m.kernel = kernels[i];
        if (!rules.empty())
            m.rule = rules[i];
        members.push_back(std::move(m));
    }
    return members;
}

namespace {

// The order 8-bit < 16-bit < float of the domains: the domain of two operands is the wider.
SampleType widerOf(SampleType a, SampleType b) { return std::max(a, b); }

} // namespace

bool resultAndSources(const std::vector<SampleType>& tuple, MemberTypes& member)
{
    member.named = tuple;
    member.result = tuple[0];
    member.sources.assign(tuple.begin() + 1, tuple.end());
    return true;
}

bool floatFactorResultAndSources(const std::vector<SampleType>& tuple, MemberTypes& member)
{
    resultAndSources(tuple, member);
    // Must follow the call above, which assigns `named` afresh and would drop the factor.
    member.named.insert(member.named.begin(), SampleType::F32);
    return true;
}

bool normalBlend(const std::vector<SampleType>& tuple, MemberTypes& member)
{
    const SampleType r = tuple[0], x1 = tuple[1], x2 = tuple[2], a2 = tuple[3];
    member.named = {r, x1, x1, x2, a2};
    member.result = r;
    member.sources = {x1, x1, x2, a2};
    return true;
}

bool masterNormalBlend(const std::vector<SampleType>& tuple, MemberTypes& member)
{
    normalBlend(tuple, member);
    member.named.insert(member.named.begin(), SampleType::F32);
    return true;
}

bool interpolationByFactor(const std::vector<SampleType>& tuple, MemberTypes& member)
{
    const SampleType k = tuple[0], r = tuple[1], a = tuple[2], b = tuple[3];
    // Of the 81 tuples 42 pass: for each of the three results, 1 pair (a, b) fits a u8 factor, 4
    // fit u16 and 9 fit float.
    if (widerOf(k, widerOf(a, b)) != k)
        return false;
    member.named = tuple;
    member.result = r;
    member.sources = {a, b};
    member.factor = k;
    return true;
}

bool interpolationByWeightedFactor(const std::vector<SampleType>& tuple, MemberTypes& member)
{
    resultAndSources(tuple, member);
    // The factor type is derived, not part of the tuple: R, A, B, T = u8, u8, u16, u8 gives a u16
    // factor.
    member.factor = widerOf(tuple[1], widerOf(tuple[2], tuple[3]));
    member.named.insert(member.named.begin(), member.factor);
    return true;
}

const Member& memberOf(const Members& family, SampleType result, std::initializer_list<SampleType> sources)
{
    for (const Member& m : family)
        if (m.result == result && std::equal(m.sources.begin(), m.sources.end(), sources.begin(), sources.end()))
            return m;
    ADD_FAILURE() << "no member of " << (family.empty() ? std::string("an empty family") : family.front().name)
                  << "'s family with these types";
    return family.front();
}

} // namespace KernelTest
