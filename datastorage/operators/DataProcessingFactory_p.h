#pragma once

#include "datastorage/operators/BaseDataProcessing.h"

// The split of the operator instances over the factory translation units: one per result type
// (DataProcessingFactory_u8.cpp, _u16.cpp, _f32.cpp) instantiates the makers below for its R;
// the dispatch (DataProcessingFactory.cpp) sees only these declarations.
namespace Nurvo::DataStorage {

template <ChannelType R, ChannelType A>
class DataProcessing_invert;
template <ChannelType R, ChannelType A>
class DataProcessing_alpha_dissolve;
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_min;
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_mul;
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_invert_mul;
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_alpha_blend;
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_copy_not_zero;

namespace Operators {

// A new Op<R, a> (Op<R, a, b>) for operand types -1, -2 and -3, null for any other.
template <template <ChannelType, ChannelType> class Op, ChannelType R>
BaseDataProcessing* newUnaryOperator(ChannelType a);
template <template <ChannelType, ChannelType, ChannelType> class Op, ChannelType R>
BaseDataProcessing* newBinaryOperator(ChannelType a, ChannelType b);

} // namespace Operators

} // namespace Nurvo::DataStorage
