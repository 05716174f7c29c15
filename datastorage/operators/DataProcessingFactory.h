#pragma once

#include "base/SmartPtr.h"
#include "datastorage/operators/BaseDataProcessing.h"

// Factories of the simple tile operators for run-time sample types (-1 8-bit, -2 16-bit,
// -3 float, for the result first, then each operand). Each returns a new operator held only by
// the returned holder, or, for any other type (the 64-bit float -4 included), logs a critical
// message and returns a null holder. Invert and dissolve run on the one-operand engine, the
// others on the two-operand engine (DataProcessing.h).
namespace Nurvo::DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_invert(int resultType, int operandType);
// Seed 0 keeps the default seed 1.
SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_dissolve(int resultType, int operandType, int seed);
SmartPtr<BaseDataProcessing> GetDataProcessing_min(int resultType, int operand1Type, int operand2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int resultType, int operand1Type, int operand2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_invert_mul(int resultType, int operand1Type, int operand2Type);
// Made with opacity 1.
SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_blend(int resultType, int operand1Type, int operand2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_copy_not_zero(int resultType, int operand1Type, int operand2Type);

} // namespace Nurvo::DataStorage
