/*
 * Turns sample types known only at run time into operators whose types are fixed at compile time.
 * Each public function names one operator template and hands its type codes to the dispatcher for
 * one or two operands. The switch there fixes the result type, and a helper template then fixes
 * the operand types and creates the object. Nothing is kept between calls.
 */
#include "datastorage/operators/DataProcessingFactory.h"

#include "datastorage/operators/AlphaDissolveProcessing.h"
#include "datastorage/operators/DataProcessingFactory_p.h"

#include <QtGlobal>

namespace Nurvo::DataStorage {

// The dispatch behind each factory: the operator of exactly the requested types, or a critical
// log line and null.
template <template <ChannelType, ChannelType> class Op>
SmartPtr<BaseDataProcessing> tGetDataProcessing(int resultType, int operandType)
{
    // Null stands for failure from either level: a result type with no case here, or an operand
    // type the helper turns down. For (-1, -4) the TypeU8 case is taken, the helper returns null,
    // and the message shows both codes.
    BaseDataProcessing* op = nullptr;
    switch (resultType) {
    case TypeU8: op = Operators::newUnaryOperator<Op, TypeU8>(operandType); break;
    case TypeU16: op = Operators::newUnaryOperator<Op, TypeU16>(operandType); break;
    case TypeF32: op = Operators::newUnaryOperator<Op, TypeF32>(operandType); break;
    default: break;
    }
    if (!op)
        qCritical("( %d, %d ) unsupported parameters type\n", resultType, operandType);
    return SmartPtr<BaseDataProcessing>(op);
}

// The same dispatch for two operands, chosen over the one above by the template's three type
// parameters. Argument order matters: (-3, -1, -2) gives Op<TypeF32, TypeU8, TypeU16>, while
// swapping the last two codes gives a different class.
template <template <ChannelType, ChannelType, ChannelType> class Op>
SmartPtr<BaseDataProcessing> tGetDataProcessing(int resultType, int operand1Type, int operand2Type)
{
    BaseDataProcessing* op = nullptr;
    switch (resultType) {
    case TypeU8: op = Operators::newBinaryOperator<Op, TypeU8>(operand1Type, operand2Type); break;
    case TypeU16: op = Operators::newBinaryOperator<Op, TypeU16>(operand1Type, operand2Type); break;
    case TypeF32: op = Operators::newBinaryOperator<Op, TypeF32>(operand1Type, operand2Type); break;
    default: break;
    }
    if (!op)
        qCritical("( %d, %d, %d ) unsupported parameters type\n", resultType, operand1Type, operand2Type);
    return SmartPtr<BaseDataProcessing>(op);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_invert(int resultType, int operandType)
{
    return tGetDataProcessing<DataProcessing_invert>(resultType, operandType);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_dissolve(int resultType, int operandType, int seed)
{
    SmartPtr<BaseDataProcessing> op = tGetDataProcessing<DataProcessing_alpha_dissolve>(resultType, operandType);
    // The dispatch creates operators without constructor arguments, so the seed has to be stored
    // afterwards, and only if an operator was made. The cast has no run-time check: it relies on
    // every DataProcessing_alpha_dissolve type deriving from AlphaDissolveProcessing.
    if (op && seed != 0)
        static_cast<AlphaDissolveProcessing*>(op.get())->seed = seed;
    return op;
}

SmartPtr<BaseDataProcessing> GetDataProcessing_min(int resultType, int operand1Type, int operand2Type)
{
    return tGetDataProcessing<DataProcessing_min>(resultType, operand1Type, operand2Type);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int resultType, int operand1Type, int operand2Type)
{
    return tGetDataProcessing<DataProcessing_mul>(resultType, operand1Type, operand2Type);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_invert_mul(int resultType, int operand1Type, int operand2Type)
{
    return tGetDataProcessing<DataProcessing_invert_mul>(resultType, operand1Type, operand2Type);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_blend(int resultType, int operand1Type, int operand2Type)
{
    return tGetDataProcessing<DataProcessing_alpha_blend>(resultType, operand1Type, operand2Type);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_copy_not_zero(int resultType, int operand1Type, int operand2Type)
{
    return tGetDataProcessing<DataProcessing_copy_not_zero>(resultType, operand1Type, operand2Type);
}

} // namespace Nurvo::DataStorage
