#pragma once

#include "cProcessing.h"
#include "cmm/roads/cRoadRunner.h"
#include "sConv.h"
#include "tDynamicProcessor.h"

namespace Nurvo::CMM {

// The processor of the engine's own short-lived transforms (device-link sampling, proof and
// gamut tables, black points): converters from the transform's format words as they are when
// the processor is built; the transform is borrowed and must outlive the processor. The
// transform's fast road, where it has one, converts whole rows instead of the buffer loop.
class cInternalProcessing : public cProcessing,
                            private tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>
{
public:
    explicit cInternalProcessing(const cXForm* transform);
    ~cInternalProcessing() override;

    void Do(const void* source, void* destination, int count) const override;
    const cRoadRunner* Road() const override { return m_road ? &m_road : nullptr; }

private:
    cRoadRunner m_road;
};

extern template class tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>;

} // namespace Nurvo::CMM
