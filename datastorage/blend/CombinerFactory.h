#pragma once

#include "base/SmartPtr.h"
#include "datastorage/operators/BaseDataProcessing.h"

// Factories of the layer-mode operators (DataProcessing_combiner_fn) for the four-operand engine:
// operand types result, bottom colour x1, bottom alpha a1, top colour x2, top alpha a2, each -1
// (8-bit), -2 (16-bit) or -3 (float). Each call returns a new operator at opacity 1 with
// `inverted` false, held only by the returned holder. x1 and a1 must share a type: a caller that
// breaks this ends the program ("Assert x1 channelType same as a1 channelType"). Any other type
// logs "( %d, %d, %d ) unsupported parameters type" (result, x1, x2) and returns null.
// They share GetDataProcessing_blend's signature, so the layer compositing picks them by mode.
namespace Nurvo::DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_darken(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_multiply(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_lighten(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_screen(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_color_burn(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_color_dodge(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
// Linear Dodge.
SmartPtr<BaseDataProcessing> GetDataProcessing_plus(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_overlay(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_soft_light(int resultType, int x1Type, int a1Type, int x2Type,
                                                          int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_hard_light(int resultType, int x1Type, int a1Type, int x2Type,
                                                          int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_difference(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_exclusion(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_subtract(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);
SmartPtr<BaseDataProcessing> GetDataProcessing_divide(int resultType, int x1Type, int a1Type, int x2Type, int a2Type);

} // namespace Nurvo::DataStorage
