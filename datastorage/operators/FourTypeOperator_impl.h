#pragma once

#include "datastorage/operators/BlendFactory_p.h"

// The body of Operators::newFourTypeOperator: a switch per operand type down to the class of the
// four types. Included only by factory translation units, each of which instantiates it for its
// own operator family and result type.
namespace Nurvo::DataStorage::Operators {

template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Op, ChannelType R, ChannelType A,
          ChannelType B>
BaseDataProcessing* newFourTypeOperatorOver(ChannelType c)
{
    switch (c) {
    case TypeU8: return new Op<R, A, B, TypeU8>;
    case TypeU16: return new Op<R, A, B, TypeU16>;
    case TypeF32: return new Op<R, A, B, TypeF32>;
    default: return nullptr;
    }
}

template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Op, ChannelType R, ChannelType A>
BaseDataProcessing* newFourTypeOperatorOver(ChannelType b, ChannelType c)
{
    switch (b) {
    case TypeU8: return newFourTypeOperatorOver<Op, R, A, TypeU8>(c);
    case TypeU16: return newFourTypeOperatorOver<Op, R, A, TypeU16>(c);
    case TypeF32: return newFourTypeOperatorOver<Op, R, A, TypeF32>(c);
    default: return nullptr;
    }
}

template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Op, ChannelType R>
BaseDataProcessing* newFourTypeOperator(ChannelType a, ChannelType b, ChannelType c)
{
    switch (a) {
    case TypeU8: return newFourTypeOperatorOver<Op, R, TypeU8>(b, c);
    case TypeU16: return newFourTypeOperatorOver<Op, R, TypeU16>(b, c);
    case TypeF32: return newFourTypeOperatorOver<Op, R, TypeF32>(b, c);
    default: return nullptr;
    }
}

} // namespace Nurvo::DataStorage::Operators
