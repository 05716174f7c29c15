#pragma once

#include "datastorage/operators/DataProcessing_zeroCopy_impl.h"

namespace Nurvo::DataStorage {

// result = the smaller of the operands, compared in the wider operand type (Simd::min_rule).
// A uniform zero operand makes the piece a copy of it (operand 1 first).
struct MinFamily
{
    template <class TR, class TA, class TB>
    static void kernel(const Simd::KernelSize& size, TR* d, const TA* a, const TB* b)
    {
        Simd::min<Simd::InstructionSetSse2, void, TR, TA, TB>::Eval(size, d, a, b);
    }
    template <class TR, class TA, class TB>
    static void scalar(const Simd::KernelSize& size, TR* d, const TA* a, const TB* b)
    {
        Simd::min_scalar(size, d, a, b);
    }
};

template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_min : public DataProcessing_zeroCopy<MinFamily, R, A, B>
{
};

} // namespace Nurvo::DataStorage
