/*
 * Implements a layer that works through an Adjustment: the property UI comes from it, and
 * validation resets its parameters when they do not fit the document's colour space. The layer
 * reports empty opacity bounds.
 */
#include "document/adjust/AdjustLayer.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"

namespace Nurvo::Document {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

AdjustLayer::AdjustLayer()
{
    setObjectName(QStringLiteral("AdjustLayer"));
}

AdjustLayer::AdjustLayer(const AdjustLayer& other) : Layer(other), m_adjustment(other.m_adjustment) {}

AdjustLayer::~AdjustLayer() = default;

Scriptable* AdjustLayer::Clone() const
{
    return new AdjustLayer(*this);
}

QWidget* AdjustLayer::MakePropertyUI(const void*) const
{
    return m_adjustment ? m_adjustment->MakePropertyUI(this) : nullptr;
}

// The distance and buffers are ignored; a move only has its LayerMoved state bit cleared.
void AdjustLayer::Translate(const PointT<int>&, const SizeT<int>&, Buffers&, XFormStrategy)
{
    clearStateBits(LayerMoved);
}

void AdjustLayer::DoOpacityBounds(const RectT<int>*) const
{
    SetOpacityBounds(RectT<int>(0, 0, 0, 0), true);
}

void AdjustLayer::InitValidation(const DocumentData* document, bool quick) const
{
    Layer::InitValidation(document, quick);
    // The base validation has run by now in every case; a quick pass, a missing document or a
    // missing adjustment skips just the colour-space check.
    if (!document || quick || !m_adjustment)
        return;
    // This method is const, so the reset goes through writable().
    if (!m_adjustment->CompatibleColorSpace(document->GetChannelSet().colorSpace()))
        static_cast<AdjustLayer*>(writable())->m_adjustment.ExclusiveData()->SetDefaultParams();
}

void AdjustLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitAdjustLayer(this);
}

void AdjustLayer::SetAdjustment(const shared_ptr<Adjustment>& adjustment)
{
    m_adjustment = adjustment;
}

} // namespace Nurvo::Document
