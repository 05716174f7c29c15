/*
 * Holds the transform a pixel processor runs, either borrowed or shared, hands out the borrowed
 * one first, and reports no fast road by default.
 */
#include "cProcessing.h"

#include "cXForm.h"

namespace Nurvo::CMM {

cProcessing::cProcessing(const cXForm* borrowed)
    : m_borrowed(borrowed)
{
}

cProcessing::cProcessing(SmartPtr<cXForm> shared)
    : m_shared(std::move(shared))
{
}

cProcessing::~cProcessing()
{
    m_shared.reset();
}

const cRoadRunner* cProcessing::Road() const
{
    return nullptr;
}

const cXForm* cProcessing::XForm() const
{
    return m_borrowed ? m_borrowed : m_shared.get();
}

} // namespace Nurvo::CMM
