/*
 * Stores, copies and compares one blend mode and one opacity; the opacity is clamped when set, the
 * mode is taken unchecked.
 */
#include "document/LayerCombiner.h"

namespace Nurvo::Document {

LayerCombiner::LayerCombiner()
{
    setObjectName(QStringLiteral("LayerCombiner"));
}

LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), m_opacity(other.m_opacity), m_mode(other.m_mode)
{
}

LayerCombiner::~LayerCombiner() = default;

Scriptable* LayerCombiner::Clone() const
{
    return new LayerCombiner(*this);
}

bool LayerCombiner::IsEqualParameters(const LayerCombiner* other) const
{
    return other && m_mode == other->m_mode && m_opacity == other->m_opacity;
}

void LayerCombiner::SetOpacityCoeff(float opacity)
{
    // The negated test also catches NaN, for which every comparison is false; opacity <= 0.0f
    // would let it through.
    if (!(opacity > 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    m_opacity = opacity;
}

void LayerCombiner::SetMode(eMode mode)
{
    m_mode = mode;
}

} // namespace Nurvo::Document
