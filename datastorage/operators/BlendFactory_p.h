#pragma once

#include "base/SmartPtr.h"
#include "datastorage/operators/BaseDataProcessing.h"

#include <QtGlobal>

// The split of the four-operand operators over the factory translation units: one per operator
// family and result type instantiates Operators::newFourTypeOperator for its R (the Normal blend
// and the interpolations in BlendFactory_u8.cpp, _u16.cpp, _f32.cpp, the layer modes in
// datastorage/blend/); the dispatch sees only these declarations.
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

// The four-type dispatch: Op<r, a, b, c> for the requested types, or a critical log line (the
// first three types only) and null.
template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Op>
SmartPtr<BaseDataProcessing> tGetDataProcessing4(int r, int a, int b, int c)
{
    BaseDataProcessing* op = nullptr;
    switch (r) {
    case TypeU8: op = newFourTypeOperator<Op, TypeU8>(a, b, c); break;
    case TypeU16: op = newFourTypeOperator<Op, TypeU16>(a, b, c); break;
    case TypeF32: op = newFourTypeOperator<Op, TypeF32>(a, b, c); break;
    default: break;
    }
    if (!op)
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
    return SmartPtr<BaseDataProcessing>(op);
}

// A layer-mode operator Of<r, x1, x2, a2> (bottom alpha of the bottom colour's type) for the
// five operand types. A bottom alpha of another type is a caller's bug and ends the program,
// before any other type is looked at.
template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Of>
SmartPtr<BaseDataProcessing> tGetLayerModeOperator(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1) {
        qFatal("Assert x1 channelType same as a1 channelType\n");
        return {};
    }
    return tGetDataProcessing4<Of>(r, x1, x2, a2);
}

} // namespace Operators

} // namespace Nurvo::DataStorage
