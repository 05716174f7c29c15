#pragma once

#include "cmm/cFastRoad.h"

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

private:
    const cFastRoad* m_road = nullptr;
    cFastRoad::Kernel m_kernel = nullptr;
    sRoadLayout m_layout;
};

} // namespace Nurvo::CMM
