#pragma once

#include "datastorage/operators/BaseDataProcessing.h"

#include <initializer_list>

// What the simple operators share: the C++ sample of a ChannelType and the tests of zero and
// full scale that their tile decisions make. Kernel or row loop is chosen by Simd::runPiece.
namespace Nurvo::DataStorage::Operators {

template <ChannelType T>
struct SampleOf;
template <>
struct SampleOf<TypeU8>
{
    using type = unsigned char;
};
template <>
struct SampleOf<TypeU16>
{
    using type = unsigned short;
};
template <>
struct SampleOf<TypeF32>
{
    using type = float;
};

template <ChannelType T>
using Sample = typename SampleOf<T>::type;

template <class T>
constexpr T sampleMax()
{
    if constexpr (sizeof(T) == 1)
        return T(255);
    else if constexpr (sizeof(T) == 2)
        return T(65535);
    else
        return T(1);
}

// Float samples compare: -0 counts as zero, NaN as neither zero nor full scale.
template <class T>
inline bool isZero(T v)
{
    return v == T(0);
}

template <class T>
inline bool isMax(T v)
{
    return v == sampleMax<T>();
}

// The value behind a uniform-value pointer of the engine.
template <class T>
inline T valueAt(const void* p)
{
    return *static_cast<const T*>(p);
}

// The opacity as the blend operators use it: limited to 0..1 once, NaN and -0 as +0, so that
// every form of a rule (and every tile) sees the same factor.
inline float unitOpacity(float opacity)
{
    return opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f;
}

// argumentType of an operator over (result, operand 1, ...): 0 for any other index, negative
// ones included.
inline ChannelType typeAt(int index, std::initializer_list<ChannelType> types)
{
    return unsigned(index) < types.size() ? types.begin()[index] : 0;
}

} // namespace Nurvo::DataStorage::Operators
