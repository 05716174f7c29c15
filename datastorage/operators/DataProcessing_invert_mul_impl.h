#pragma once

#include "datastorage/operators/DataProcessing_zeroCopy_impl.h"

namespace Nurvo::DataStorage {

// The piece road of DataProcessing_invert_mul.
struct InvMulFamily
{
    template <class TR, class TA, class TB>
    static void run(const Simd::KernelSize& size, TR* d, const TA* a, const TB* b)
    {
        Simd::runPiece<Simd::inv_mul, TR, TA, TB>(size, &Simd::inv_mul_scalar<TR, TA, TB>, d, a, b);
    }
};

// result = a * (max - b): a masked by the complement of b (Simd::inv_mul_rule). A uniform zero
// in either operand makes the piece a copy of a (0 * anything, a * 1); a uniform full-scale b
// makes it uniformly zero whatever a holds.
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_invert_mul : public DataProcessing_kernelPair<InvMulFamily, R, A, B>
{
    using Base = DataProcessing_kernelPair<InvMulFamily, R, A, B>;

public:
    int checkMonotone2(const void* uA, const void* uB) const override
    {
        using TA = typename Base::TA;
        using TB = typename Base::TB;
        if (uA && Operators::isZero(Operators::valueAt<TA>(uA)))
            return 1;
        if (uB && Operators::isZero(Operators::valueAt<TB>(uB)))
            return 1;
        if (uB && Operators::isMax(Operators::valueAt<TB>(uB)))
            return TileUniform;
        return uA && uB ? TileUniform : TileProcess;
    }
};

} // namespace Nurvo::DataStorage
