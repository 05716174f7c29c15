/*
 * Holds the bodies that turn operand type codes into concrete operator classes, one template
 * argument at a time, and a macro that instantiates them for one result type. A unit that expands
 * the macro for R compiles 51 operator classes: two one-operand families with 3 operand types
 * each, and five two-operand families with 9 pairs each.
 */
#pragma once

#include "datastorage/operators/DataProcessingFactory_p.h"

#include "datastorage/operators/DataProcessing_alpha_blend_impl.h"
#include "datastorage/operators/DataProcessing_alpha_dissolve_impl.h"
#include "datastorage/operators/DataProcessing_copy_if_impl.h"
#include "datastorage/operators/DataProcessing_invert_impl.h"
#include "datastorage/operators/DataProcessing_invert_mul_impl.h"
#include "datastorage/operators/DataProcessing_min_impl.h"
#include "datastorage/operators/DataProcessing_mul_impl.h"

// Included only by the factory translation units of one result type each.
namespace Nurvo::DataStorage::Operators {

// R is already fixed by the caller's switch, so only the operand type is left to choose. The
// caller owns the returned object; null means the type has no case.
template <template <ChannelType, ChannelType> class Op, ChannelType R>
BaseDataProcessing* newUnaryOperator(ChannelType a)
{
    switch (a) {
    case TypeU8: return new Op<R, TypeU8>;
    case TypeU16: return new Op<R, TypeU16>;
    case TypeF32: return new Op<R, TypeF32>;
    default: return nullptr;
    }
}

// Last step for two operands: R and A are compile-time arguments by now, and b picks among the
// three remaining classes.
template <template <ChannelType, ChannelType, ChannelType> class Op, ChannelType R, ChannelType A>
BaseDataProcessing* newBinaryOperatorOver(ChannelType b)
{
    switch (b) {
    case TypeU8: return new Op<R, A, TypeU8>;
    case TypeU16: return new Op<R, A, TypeU16>;
    case TypeF32: return new Op<R, A, TypeF32>;
    default: return nullptr;
    }
}

// Fixes the first operand type, then passes b on. With R = TypeU8, a = -2 and b = -3, the TypeU16
// case calls the helper above, which creates Op<TypeU8, TypeU16, TypeF32>. An unknown a gives null
// without b being looked at; an unknown b gives null one level down.
template <template <ChannelType, ChannelType, ChannelType> class Op, ChannelType R>
BaseDataProcessing* newBinaryOperator(ChannelType a, ChannelType b)
{
    switch (a) {
    case TypeU8: return newBinaryOperatorOver<Op, R, TypeU8>(b);
    case TypeU16: return newBinaryOperatorOver<Op, R, TypeU16>(b);
    case TypeF32: return newBinaryOperatorOver<Op, R, TypeF32>(b);
    default: return nullptr;
    }
}

} // namespace Nurvo::DataStorage::Operators

// Every operator family for result type R.
#define NURVO_OPERATOR_FACTORY_MEMBERS(R)                                                                              \
    template BaseDataProcessing* newUnaryOperator<DataProcessing_invert, R>(ChannelType);                              \
    template BaseDataProcessing* newUnaryOperator<DataProcessing_alpha_dissolve, R>(ChannelType);                      \
    template BaseDataProcessing* newBinaryOperator<DataProcessing_min, R>(ChannelType, ChannelType);                   \
    template BaseDataProcessing* newBinaryOperator<DataProcessing_mul, R>(ChannelType, ChannelType);                   \
    template BaseDataProcessing* newBinaryOperator<DataProcessing_invert_mul, R>(ChannelType, ChannelType);            \
    template BaseDataProcessing* newBinaryOperator<DataProcessing_alpha_blend, R>(ChannelType, ChannelType);           \
    template BaseDataProcessing* newBinaryOperator<DataProcessing_copy_not_zero, R>(ChannelType, ChannelType);
