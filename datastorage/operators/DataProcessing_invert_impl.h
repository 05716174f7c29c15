#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/KernelRules.h"

namespace Nurvo::DataStorage {

// result = max - operand: the complement in the operand's own type, then converted to the
// result's (Simd::inv_rule). A uniform operand tile gives a uniform result (base decision).
template <ChannelType R, ChannelType A>
class DataProcessing_invert : public BaseDataProcessing
{
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;

public:
    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A}); }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        Simd::runPiece<Simd::inv, TR, TA>(*size, &Simd::inv_scalar<TR, TA>, d, a);
    }
};

} // namespace Nurvo::DataStorage
