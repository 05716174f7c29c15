#pragma once

#include "base/InstructionTraits.h"

namespace Nurvo::Test {

// Sets one of InstructionTraits' road switches for the scope and puts the earlier setting back.
template <bool (*Get)(), void (*Set)(bool)>
class ScopedRoadSwitch
{
public:
    explicit ScopedRoadSwitch(bool on)
        : old_(Get())
    {
        Set(on);
    }
    ~ScopedRoadSwitch() { Set(old_); }
    ScopedRoadSwitch(const ScopedRoadSwitch&) = delete;
    ScopedRoadSwitch& operator=(const ScopedRoadSwitch&) = delete;

private:
    bool old_;
};

// The scalar road of every kernel family.
using ForceScalar = ScopedRoadSwitch<&DataStorage::Simd::InstructionTraits::forceScalar,
                                     &DataStorage::Simd::InstructionTraits::setForceScalar>;
// The SSE2 road of the kernels that also have an AVX2 one.
using ForceSse2 = ScopedRoadSwitch<&DataStorage::Simd::InstructionTraits::forceSse2,
                                   &DataStorage::Simd::InstructionTraits::setForceSse2>;

} // namespace Nurvo::Test
