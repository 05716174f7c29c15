#pragma once

#include "datastorage/operators/BaseDataProcessing.h"

namespace Nurvo::Document::FileFormat {

// The Radiance reader's tone curve as a one-operand tile operator: every sample x becomes
// (clamp((x - low) / range, 0, 1)) ^ power. A range of 0 or less (low equal to high) saturates:
// samples above low become 1, the others 0. Only the 32-bit float instance exists
// (HdrCorrection.cpp).
template <DataStorage::ChannelType Type>
class HdrCorrection : public DataStorage::BaseDataProcessing
{
public:
    HdrCorrection(float low, float range, float power) : low(low), range(range), power(power) {}

    DataStorage::ChannelType argumentType(int index) const override;
    void process1(void* dst, const void* s1, const DataStorage::SizeT<int>* size, int tileIndex) const override;

    float low;
    float range;
    float power;
};

extern template class HdrCorrection<DataStorage::TypeF32>;

} // namespace Nurvo::Document::FileFormat
