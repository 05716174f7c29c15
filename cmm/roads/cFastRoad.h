#pragma once

#include <cstdint>
#include <memory>

namespace Nurvo::CMM {

class cXForm;

// How a road stores its output colour words: plain 8-bit or 16-bit samples, or Lab samples in
// the pixel store's encoding (SamplePacking.h).
enum class ePack : uint8_t { U8, LabU8, U16, LabU16 };

// One processor's pixels as a road reads and writes them: the memory index of every sample
// inside a pixel, taken from the two format words.
struct sRoadLayout
{
    static constexpr int kMaxExtras = 7;

    int inStep = 0; // samples per input pixel
    int in[3] = {}; // input colour k (a grey input uses in[0] only)
    int outStep = 0;
    int outChannels = 0;
    int out[4] = {};
    // Output extra e takes the input sample inExtra[e], or is opaque when that is -1.
    int extras = 0;
    int inExtra[kMaxExtras] = {};
    int outExtra[kMaxExtras] = {};
    ePack pack = ePack::U8;
};

// An exact shortcut of one transform for 8-bit input: tables derived from the transform's own
// per-pixel arithmetic, so that a row converted through them has the bytes the routine and the
// pixel adapters give. Decided and built with the transform, for its format words; read-only
// afterwards, so any number of threads may run it.
class cFastRoad
{
public:
    // Converts count pixels laid out as `layout` says; pixels are read and written in order,
    // one whole pixel before the next.
    using Kernel = void (*)(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* source,
                            void* destination, int count);
    // Converts count pixels held one colour per plane: in[k] is input colour k, out[k] output
    // colour k, both in working order, sample i of every plane being pixel i. No extras.
    using PlanarKernel = void (*)(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count);

    virtual ~cFastRoad();

    // The road of a finished transform for its own format words, or null when none applies.
    static std::unique_ptr<const cFastRoad> Build(const cXForm& xform);

    // The row kernel for a pack rule, the SSE2 copy when sse2 is set and the road has one; null
    // when the road was not prepared for that rule.
    virtual Kernel KernelFor(ePack pack, bool sse2) const = 0;
    // The planar kernel for three colours in and out, on the same terms; null where the road has
    // none (a caller then interleaves the planes for KernelFor's kernel).
    virtual PlanarKernel PlanarKernelFor(ePack pack, bool sse2) const;
};

} // namespace Nurvo::CMM
