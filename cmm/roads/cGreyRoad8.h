#pragma once

#include "cFastRoad.h"

#include <cstdint>
#include <memory>

namespace Nurvo::CMM {

// The road of a one-channel 8-bit input, whatever the routine: the transform's output words for
// each of the 256 codes, evaluated through the routine itself when the road is built.
class cGreyRoad8 final : public cFastRoad
{
public:
    // Null when, for some code, the routine leaves one of the first `outputs` (1 to 4) words
    // unwritten: the per-pixel loop would carry the previous pixel's there, which a table cannot.
    static std::unique_ptr<const cGreyRoad8> Tabulate(const cXForm& xform, int outputs);

    // A lookup: the same kernel with and without SSE2.
    Kernel KernelFor(ePack pack, bool sse2) const override;

private:
    cGreyRoad8() = default;

    template <ePack P>
    static void Run(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* source, void* destination,
                    int count);

    uint16_t m_words[256][4] = {};
};

} // namespace Nurvo::CMM
