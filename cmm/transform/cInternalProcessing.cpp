/*
 * Runs pixels through the transform's fast road when m_road tests true, otherwise through the
 * generic converter loop; the choice is made on each call.
 */
#include "cInternalProcessing.h"

namespace Nurvo::CMM {

template class tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>;

// A null transform gives format word 0 on both sides.
cInternalProcessing::cInternalProcessing(const cXForm* transform)
    : cProcessing(transform)
    , tDynamicProcessor(transform ? transform->InputFormat() : 0u, transform ? transform->OutputFormat() : 0u)
    , m_road(transform, false)
{
}

cInternalProcessing::~cInternalProcessing() = default;

void cInternalProcessing::Do(const void* source, void* destination, int count) const
{
    if (m_road)
        m_road.Run(source, destination, count);
    else
        _Do(source, destination, count, m_borrowed);
}

} // namespace Nurvo::CMM
