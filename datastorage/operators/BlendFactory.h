#pragma once

#include "base/SmartPtr.h"
#include "datastorage/operators/BaseDataProcessing.h"

// Factories of the Normal blend and of the two interpolation operators for run-time sample types
// (-1 8-bit, -2 16-bit, -3 float). Each returns a new operator at opacity 1, held only by the
// returned holder; for any other type it logs the critical message
// "( %d, %d, %d ) unsupported parameters type" (the first three types given) and returns null.
namespace Nurvo::DataStorage {

// The Normal layer mode on one colour channel, for the four-operand engine: bottom colour x1 and
// alpha a1, top colour x2 and alpha a2 (DataProcessing_blend). x1 and a1 must share a type; a
// caller that breaks this ends the program.
SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);

// a + (b - a) * t * opacity, for the three-operand engine (DataProcessing_ipol3).
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol3(int resultType, int aType, int bType, int tType);

// The colour of the mix of two colour-and-alpha images by a mask times the opacity, for the
// five-operand engine with operands x1, a1 (type t1), x2, a2 (type t2) and the mask
// (DataProcessing_ipol5).
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol5(int resultType, int t1Type, int t2Type, int maskType);

} // namespace Nurvo::DataStorage
