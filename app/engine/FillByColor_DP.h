#pragma once

#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/Channel.h"

#include <type_traits>

namespace Nurvo {

// Flattens one colour channel onto a fill colour by the alpha channel: operand 1 is the
// channel, operand 2 its alpha, and each result sample moves from the fill component `color`
// toward the channel's sample by the alpha. T is the sample type (TypeU8, TypeU16, TypeF32);
// the three instances live in FillByColor_DP.cpp.
template <DataStorage::ChannelType T>
class FillByColor_DP : public DataStorage::BaseDataProcessing
{
public:
    using Sample = typename std::conditional<T == DataStorage::TypeU8, unsigned char,
                                             typename std::conditional<T == DataStorage::TypeU16, unsigned short,
                                                                       float>::type>::type;

    explicit FillByColor_DP(Sample fill);

    DataStorage::ChannelType argumentType(int index) const override;
    // Alpha uniformly 0: the fill colour; alpha uniformly full: the channel unchanged.
    int checkMonotone2(const void* u1, const void* u2) const override;
    void process2(void* dst, const void* s1, const void* s2, const DataStorage::SizeT<int>* size,
                  int tileIndex) const override;

    Sample color;
};

extern template class FillByColor_DP<DataStorage::TypeU8>;
extern template class FillByColor_DP<DataStorage::TypeU16>;
extern template class FillByColor_DP<DataStorage::TypeF32>;

} // namespace Nurvo
