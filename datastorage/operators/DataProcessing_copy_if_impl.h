#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/simd/KernelRules.h"

#include <cstddef>

namespace Nurvo::DataStorage {

// Passes a sample that is not zero: for floats, one that compares unequal to 0 (-0 is zero,
// NaN is not).
struct internalFuncNotZero
{
    template <class T>
    bool operator()(T v) const
    {
        return v != T(0);
    }
};

// Writes A, converted to the result's type, where the predicate passes B; every other result
// element keeps its value, so the result channel carries the background to keep. A uniform B
// tile settles the piece: a copy of A where it passes, untouched where it does not.
template <class Pred, ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_copy_if : public BaseDataProcessing
{
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;
    using TB = Operators::Sample<B>;

public:
    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A, B}); }

    int checkMonotone2(const void*, const void* uB) const override
    {
        if (!uB)
            return TileProcess;
        return Pred()(Operators::valueAt<TB>(uB)) ? 1 : TileKeep;
    }

    void process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        const TB* b = static_cast<const TB*>(s2);
        const Pred pass;
        for (int y = 0; y < size->height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * Simd::kTileRowStride;
            for (int x = 0; x < size->width; ++x)
                if (pass(b[row + x]))
                    d[row + x] = convertSample<TR>(a[row + x]);
        }
    }
};

template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_copy_not_zero : public DataProcessing_copy_if<internalFuncNotZero, R, A, B>
{
};

} // namespace Nurvo::DataStorage
