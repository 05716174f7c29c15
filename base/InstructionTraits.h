#pragma once

#include <atomic>

namespace Nurvo::DataStorage::Simd {

// Instruction-set level of the vector kernels: 0 runs the callers' scalar loops, 1 the SSE2
// kernels (the only level that has kernels).
enum eInstructionSet : int {
    InstructionSetNone = 0,
    InstructionSetSse2 = 1,
};

// The processor's instruction level, probed once on first use (thread-safe) and kept for the
// life of the process. Callers ask Current() before they run a kernel. A few SSE2 kernels (the
// fused layer modes, the smoothing passes) also have a 256-bit road for processors with AVX2,
// chosen by avx2(); it gives the SSE2 road's bytes.
//
// A switch forces the scalar road so that both roads can be tested on machines with SSE2:
// setForceScalar(true), or PALVORINE_FORCE_SCALAR=1 in the environment when the probe runs,
// makes Current() return InstructionSetNone while it is set. The detected level is unchanged.
class InstructionTraits
{
public:
    static InstructionTraits& Instance();
    static eInstructionSet Current();

    static void setForceScalar(bool on);
    static bool forceScalar();

    // Whether the kernels that have an AVX2 road may take it: the processor and the operating
    // system (which saves the 256-bit registers) support AVX2, and neither the scalar switch nor
    // setForceSse2(true) is set.
    static bool avx2();
    // Keeps those kernels on their SSE2 road, so that both roads can be tested on one machine;
    // PALVORINE_FORCE_SSE2=1 in the environment when the probe runs sets it for the process.
    static void setForceSse2(bool on);
    static bool forceSse2();

    // The probe's AVX2 rule: a highest basic leaf of at least 7, OSXSAVE and AVX (bits 27 and 28
    // of ECX of leaf 1), the XMM and YMM states enabled in XCR0 (bits 1 and 2) and AVX2 (bit 5 of
    // EBX of leaf 7, subleaf 0).
    static bool avx2FromCpuid(unsigned maxBasicLeaf, unsigned leaf1Ecx, unsigned leaf7Ebx, unsigned xcr0);

    // The level the processor reported, regardless of the scalar switch.
    eInstructionSet detected() const { return level_; }

    // The probe's rule: SSE2 needs a highest basic CPUID leaf of at least 1 and, in EDX of
    // leaf 1, the x87 FPU, CMOV, MMX, FXSR, SSE and SSE2 bits (0, 15, 23, 24, 25 and 26).
    static eInstructionSet fromCpuid(unsigned maxBasicLeaf, unsigned leaf1Edx);

    InstructionTraits(const InstructionTraits&) = delete;
    InstructionTraits& operator=(const InstructionTraits&) = delete;

private:
    InstructionTraits();

    eInstructionSet level_ = InstructionSetNone;
    bool avx2_ = false;
    std::atomic<bool> forceScalar_{false};
    std::atomic<bool> forceSse2_{false};
};

} // namespace Nurvo::DataStorage::Simd
