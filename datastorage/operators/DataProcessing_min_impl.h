#pragma once

#include "datastorage/operators/DataProcessing_zeroCopy_impl.h"

namespace Nurvo::DataStorage {

// result = the smaller of the operands, compared in the wider operand type (Simd::min_rule).
// A uniform zero operand makes the piece a copy of it (operand 1 first).
struct MinFamily
{
    template <class TR, class TA, class TB>
    static void run(const Simd::KernelSize& size, TR* d, const TA* a, const TB* b)
    {
        Simd::runPiece<Simd::min, TR, TA, TB>(size, &Simd::min_scalar<TR, TA, TB>, d, a, b);
    }
};

template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_min : public DataProcessing_zeroCopy<MinFamily, R, A, B>
{
};

} // namespace Nurvo::DataStorage
