#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelRules.h"

namespace Nurvo::DataStorage {

// result = a * (max - b): a masked by the complement of b (Simd::inv_mul_rule). A uniform zero
// in either operand makes the piece a copy of a (0 * anything, a * 1); a uniform full-scale b
// makes it uniformly zero whatever a holds.
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_invert_mul : public BaseDataProcessing
{
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;
    using TB = Operators::Sample<B>;

public:
    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A, B}); }

    int checkMonotone2(const void* uA, const void* uB) const override
    {
        if (uA && Operators::isZero(Operators::valueAt<TA>(uA)))
            return 1;
        if (uB && Operators::isZero(Operators::valueAt<TB>(uB)))
            return 1;
        if (uB && Operators::isMax(Operators::valueAt<TB>(uB)))
            return TileUniform;
        return uA && uB ? TileUniform : TileProcess;
    }

    void process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        const TB* b = static_cast<const TB*>(s2);
        if (Operators::useKernel(*size))
            Simd::inv_mul<Simd::InstructionSetSse2, void, TR, TA, TB>::Eval(*size, d, a, b);
        else
            Simd::inv_mul_scalar(*size, d, a, b);
    }
};

} // namespace Nurvo::DataStorage
