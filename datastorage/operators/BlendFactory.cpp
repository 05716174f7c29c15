/*
 * Turns run-time sample types into operators through a shared dispatch that switches on the result
 * type first and leaves the operand types to that type's instantiation.
 */
#include "datastorage/operators/BlendFactory.h"

#include "datastorage/operators/BlendFactory_p.h"

namespace Nurvo::DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int resultType, int x1Type, int a1Type, int x2Type, int a2Type)
{
    // a1Type is only compared with x1Type; the other four types select the operator.
    return Operators::tGetLayerModeOperator<Operators::NormalBlendOf>(resultType, x1Type, a1Type, x2Type, a2Type);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_ipol3(int resultType, int aType, int bType, int tType)
{
    return Operators::tGetDataProcessing4<DataProcessing_ipol3>(resultType, aType, bType, tType);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_ipol5(int resultType, int t1Type, int t2Type, int maskType)
{
    return Operators::tGetDataProcessing4<DataProcessing_ipol5>(resultType, t1Type, t2Type, maskType);
}

} // namespace Nurvo::DataStorage
