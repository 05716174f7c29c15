/*
 * Runs a colour transform over pixel runs, by its fast road or by the format converters the base
 * class holds.
 */
#include "datastorage/cmm/cDefCMMProcessing.h"

namespace Nurvo::CMM {
template class tDynamicProcessor<DataStorage::Detail::sInputConv, DataStorage::Detail::sOutputConv>;
}

namespace Nurvo::DataStorage {

cDefCMMProcessing::cDefCMMProcessing(const SmartPtr<CMM::cXForm>& xform)
    : cProcessing(xform)
    , tDynamicProcessor(xform->InputFormat(), xform->OutputFormat())
    , m_road(xform.get(), true)
{
}

cDefCMMProcessing::~cDefCMMProcessing() = default;

void cDefCMMProcessing::Do(const void* source, void* destination, int count) const
{
    // The road takes the whole run by itself; the converters serve only transforms that have none.
    if (m_road)
        m_road.Run(source, destination, count);
    else
        _Do(source, destination, count, m_shared.get());
}

} // namespace Nurvo::DataStorage
