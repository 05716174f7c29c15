#pragma once

#include "datastorage/operators/DataProcessing_zeroCopy_impl.h"

namespace Nurvo::DataStorage {

// result = a * b on fractions of full scale, in the wider operand type (Simd::mul_rule).
// A uniform zero operand makes the piece a copy of it (zeros).
struct MulFamily
{
    template <class TR, class TA, class TB>
    static void run(const Simd::KernelSize& size, TR* d, const TA* a, const TB* b)
    {
        Simd::runPiece<Simd::mul, TR, TA, TB>(size, &Simd::mul_scalar<TR, TA, TB>, d, a, b);
    }
};

template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_mul : public DataProcessing_zeroCopy<MulFamily, R, A, B>
{
};

} // namespace Nurvo::DataStorage
