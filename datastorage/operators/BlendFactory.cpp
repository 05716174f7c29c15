#include "datastorage/operators/BlendFactory.h"

#include "datastorage/operators/BlendFactory_p.h"

#include <QtGlobal>

namespace Nurvo::DataStorage {

// The four-type dispatch: Op<r, a, b, c> for the requested types, or a critical log line (the
// first three types only) and null.
template <template <ChannelType, ChannelType, ChannelType, ChannelType> class Op>
SmartPtr<BaseDataProcessing> tGetDataProcessing4(int r, int a, int b, int c)
{
    BaseDataProcessing* op = nullptr;
    switch (r) {
    case TypeU8: op = Operators::newFourTypeOperator<Op, TypeU8>(a, b, c); break;
    case TypeU16: op = Operators::newFourTypeOperator<Op, TypeU16>(a, b, c); break;
    case TypeF32: op = Operators::newFourTypeOperator<Op, TypeF32>(a, b, c); break;
    default: break;
    }
    if (!op)
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
    return SmartPtr<BaseDataProcessing>(op);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int resultType, int x1Type, int a1Type, int x2Type, int a2Type)
{
    if (x1Type != a1Type) {
        qFatal("Assert x1 channelType same as a1 channelType\n");
        return {};
    }
    return tGetDataProcessing4<Operators::NormalBlendOf>(resultType, x1Type, x2Type, a2Type);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_ipol3(int resultType, int aType, int bType, int tType)
{
    return tGetDataProcessing4<DataProcessing_ipol3>(resultType, aType, bType, tType);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_ipol5(int resultType, int t1Type, int t2Type, int maskType)
{
    return tGetDataProcessing4<DataProcessing_ipol5>(resultType, t1Type, t2Type, maskType);
}

} // namespace Nurvo::DataStorage
