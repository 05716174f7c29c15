#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/KernelRules.h"

namespace Nurvo::DataStorage {

// A two-operand operator whose rule Family runs on a piece (its SSE2 kernel or its scalar row
// loop, Simd::runPiece); the derived operator decides which tiles need it (checkMonotone2).
template <class Family, ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_kernelPair : public BaseDataProcessing
{
protected:
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;
    using TB = Operators::Sample<B>;

public:
    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A, B}); }

    void process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        const TB* b = static_cast<const TB*>(s2);
        Family::run(*size, d, a, b);
    }
};

// Two-operand operators for which a uniform zero operand makes the piece a copy of that
// operand (operand 1 first): minimum and multiply.
template <class Family, ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_zeroCopy : public DataProcessing_kernelPair<Family, R, A, B>
{
    using Base = DataProcessing_kernelPair<Family, R, A, B>;

public:
    int checkMonotone2(const void* uA, const void* uB) const override
    {
        if (uA && Operators::isZero(Operators::valueAt<typename Base::TA>(uA)))
            return 1;
        if (uB && Operators::isZero(Operators::valueAt<typename Base::TB>(uB)))
            return 2;
        return uA && uB ? TileUniform : TileProcess;
    }
};

} // namespace Nurvo::DataStorage
