#pragma once

#include "base/InstructionTraits.h"

namespace Nurvo::Test {

// Sets the scalar-road switch for the scope and puts the earlier setting back.
class ForceScalar
{
public:
    explicit ForceScalar(bool on)
        : old_(DataStorage::Simd::InstructionTraits::forceScalar())
    {
        DataStorage::Simd::InstructionTraits::setForceScalar(on);
    }
    ~ForceScalar() { DataStorage::Simd::InstructionTraits::setForceScalar(old_); }
    ForceScalar(const ForceScalar&) = delete;
    ForceScalar& operator=(const ForceScalar&) = delete;

private:
    bool old_;
};

} // namespace Nurvo::Test
