#pragma once

#include "datastorage/cmm/DynamicConverters.h"

#include "cmm/transform/cProcessing.h"
#include "cmm/roads/cRoadRunner.h"
#include "cmm/transform/cXForm.h"
#include "cmm/transform/tDynamicProcessor.h"

namespace Nurvo::DataStorage {

// The general conversion object: any layout a format word can describe (reversed and
// extra-first orders, several extra samples, float on one side and integers on the other).
// Converters are chosen once from the transform's two words and run over rows of pixels; the
// transform's fast road, where it has one, converts whole rows instead. Holds its transform
// shared; immutable, so one object converts on several threads at once.
class cDefCMMProcessing : public CMM::cProcessing,
                          private CMM::tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>
{
public:
    // xform must not be empty.
    explicit cDefCMMProcessing(const SmartPtr<CMM::cXForm>& xform);
    ~cDefCMMProcessing() override;

    void Do(const void* source, void* destination, int count) const override;
    const CMM::cRoadRunner* Road() const override { return m_road ? &m_road : nullptr; }

private:
    CMM::cRoadRunner m_road;
};

} // namespace Nurvo::DataStorage
