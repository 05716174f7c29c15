#pragma once

#include "datastorage/operators/BaseDataProcessing.h"

// The split of the blend and interpolation operators over the factory translation units: one
// per result type (BlendFactory_u8.cpp, _u16.cpp, _f32.cpp) instantiates the maker below for its
// R; the dispatch (BlendFactory.cpp) sees only these declarations.
namespace Nurvo::DataStorage {

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_blend;
template <ChannelType R, ChannelType A, ChannelType B, ChannelType T>
class DataProcessing_ipol3;
template <ChannelType R, ChannelType T1, ChannelType T2, ChannelType M>
class DataProcessing_ipol5;

namespace Operators {

// The blend keyed like the interpolations, by result and three operand types: its bottom alpha
// has the bottom colour's type.
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using NormalBlendOf = DataProcessing_blend<R, X1, X1, X2, A2>;

// A new Op<R, a, b, c> for operand types -1, -2 and -3, null for any other.
template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Op, ChannelType R>
BaseDataProcessing* newFourTypeOperator(ChannelType a, ChannelType b, ChannelType c);

} // namespace Operators

} // namespace Nurvo::DataStorage
