#pragma once

#include "cFastRoad.h"

namespace Nurvo::CMM {

// A processor's use of its transform's fast road: the layout of its format words and the row
// kernel, both chosen once when the processor is built (the forced-scalar switch is read then).
// Empty when the transform has no road. The transform must outlive the runner.
class cRoadRunner
{
public:
    cRoadRunner() = default;
    // storeLab: Lab output samples in the pixel store's encoding rather than the engine's.
    cRoadRunner(const cXForm* xform, bool storeLab);

    explicit operator bool() const { return m_kernel != nullptr; }
    // The kernel chosen (scalar or SSE2), null without a road.
    cFastRoad::Kernel Kernel() const { return m_kernel; }
    void Run(const void* source, void* destination, int count) const
    {
        if (count > 0)
            m_kernel(*m_road, m_layout, static_cast<const uint8_t*>(source), destination, count);
    }

    // True when Run's pixels (three colours, no extras) may also come as planes.
    bool HasPlanar() const { return m_planar != nullptr; }
    // Run over planes, given one per sample of the pixel in memory order (inPlanes[i] holds the
    // samples Run reads at offset i of each pixel, outPlanes[i] those it writes there); the same
    // results. Only when HasPlanar().
    void RunPlanar(const uint8_t* const* inPlanes, void* const* outPlanes, int count) const
    {
        if (count <= 0)
            return;
        const uint8_t* const in[3] = {inPlanes[m_layout.in[0]], inPlanes[m_layout.in[1]], inPlanes[m_layout.in[2]]};
        void* const out[3] = {outPlanes[m_layout.out[0]], outPlanes[m_layout.out[1]], outPlanes[m_layout.out[2]]};
        m_planar(*m_road, in, out, count);
    }

private:
    const cFastRoad* m_road = nullptr;
    cFastRoad::Kernel m_kernel = nullptr;
    cFastRoad::PlanarKernel m_planar = nullptr;
    sRoadLayout m_layout;
};

} // namespace Nurvo::CMM
