/*
 * Finds out once which vector instructions the processor and the system offer. The first
 * Instance() call runs the constructor, which reads CPUID and XCR0, lets fromCpuid() and
 * avx2FromCpuid() judge the raw registers and then reads the environment switches. After that
 * level_ and avx2_ stay fixed; only the two atomic switches change, and Current() and avx2()
 * consult them on each call.
 */
#include "InstructionTraits.h"

#include <cpuid.h>

#include <cstdlib>
#include <cstring>

namespace Nurvo::DataStorage::Simd {

namespace {
constexpr unsigned kSse2Features = (1u << 0)    // x87 FPU
                                   | (1u << 15) // CMOV
                                   | (1u << 23) // MMX
                                   | (1u << 24) // FXSR
                                   | (1u << 25) // SSE
                                   | (1u << 26); // SSE2
static_assert(kSse2Features == 0x07808001u);

// Only the exact text 1 switches on; an unset variable, 0 or true counts as off.
bool environmentSays(const char* name)
{
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}
} // namespace

eInstructionSet InstructionTraits::fromCpuid(unsigned maxBasicLeaf, unsigned leaf1Edx)
{
    if (maxBasicLeaf == 0)
        return InstructionSetNone;
    // Every bit of the mask is needed: 0x03808001 lacks only bit 26 and gives InstructionSetNone.
    return (leaf1Edx & kSse2Features) == kSse2Features ? InstructionSetSse2 : InstructionSetNone;
}

bool InstructionTraits::avx2FromCpuid(unsigned maxBasicLeaf, unsigned leaf1Ecx, unsigned leaf7Ebx, unsigned xcr0)
{
    constexpr unsigned kOsxsaveAvx = (1u << 27) | (1u << 28);
    constexpr unsigned kXmmYmmState = (1u << 1) | (1u << 2);
    return maxBasicLeaf >= 7 && (leaf1Ecx & kOsxsaveAvx) == kOsxsaveAvx && (xcr0 & kXmmYmmState) == kXmmYmmState
           && (leaf7Ebx & (1u << 5)) != 0;
}

InstructionTraits::InstructionTraits()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // This is 0 where CPUID is not available; the registers then stay zero and both rules answer
    // no.
    const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf >= 1)
        __cpuid_count(1, 0, eax, ebx, ecx, edx);
    level_ = fromCpuid(maxLeaf, edx);
    // Kept aside because the query of leaf 7 overwrites ecx.
    const unsigned leaf1Ecx = ecx;
    unsigned xcr0 = 0;
    // xgetbv faults unless the system enabled it (OSXSAVE).
    if (leaf1Ecx & (1u << 27)) {
        unsigned high = 0;
        // ECX = 0 selects XCR0; the bits tested are all in its low half.
        asm volatile("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    }
    unsigned leaf7Ebx = 0;
    if (maxLeaf >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        leaf7Ebx = ebx;
    }
    // AVX2 also requires the SSE2 level, since its kernels are variants of SSE2 ones.
    avx2_ = level_ == InstructionSetSse2 && avx2FromCpuid(maxLeaf, leaf1Ecx, leaf7Ebx, xcr0);
    forceScalar_.store(environmentSays("PALVORINE_FORCE_SCALAR"), std::memory_order_relaxed);
    forceSse2_.store(environmentSays("PALVORINE_FORCE_SSE2"), std::memory_order_relaxed);
}

InstructionTraits& InstructionTraits::Instance()
{
    // A function-local static: the first caller probes, concurrent first callers wait for it.
    static InstructionTraits traits;
    return traits;
}

eInstructionSet InstructionTraits::Current()
{
    const InstructionTraits& traits = Instance();
    // Relaxed order is enough: the switch guards no other data.
    return traits.forceScalar_.load(std::memory_order_relaxed) ? InstructionSetNone : traits.level_;
}

void InstructionTraits::setForceScalar(bool on)
{
    // Instance() completes the probe first, so a value set here replaces the one from the
    // environment.
    Instance().forceScalar_.store(on, std::memory_order_relaxed);
}

bool InstructionTraits::forceScalar()
{
    return Instance().forceScalar_.load(std::memory_order_relaxed);
}

bool InstructionTraits::avx2()
{
    const InstructionTraits& traits = Instance();
    // Either switch turns AVX2 off; forcing SSE2 leaves Current() as it is.
    return traits.avx2_ && !traits.forceScalar_.load(std::memory_order_relaxed)
           && !traits.forceSse2_.load(std::memory_order_relaxed);
}

void InstructionTraits::setForceSse2(bool on)
{
    Instance().forceSse2_.store(on, std::memory_order_relaxed);
}

bool InstructionTraits::forceSse2()
{
    return Instance().forceSse2_.load(std::memory_order_relaxed);
}

} // namespace Nurvo::DataStorage::Simd
