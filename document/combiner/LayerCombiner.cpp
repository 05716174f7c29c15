/*
 * Keeps a blend mode, the compose function looked up for it and a clamped opacity in step, and
 * lays one plane over another by calling that function. SetMode resolves the function once through
 * the mode table, so Apply needs only a null test before the call. Cloning carries all three
 * values over without a new lookup.
 */
#include "document/combiner/LayerCombiner.h"

#include "document/combiner/BlendModeTable.h"
#include "document/panels/CombinerUI.h"

namespace Nurvo::Document {

LayerCombiner::LayerCombiner()
{
    setObjectName(QStringLiteral("LayerCombiner"));
}

LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), m_opacity(other.m_opacity), m_mode(other.m_mode), m_compose(other.m_compose)
{
}

LayerCombiner::~LayerCombiner() = default;

Scriptable* LayerCombiner::Clone() const
{
    return new LayerCombiner(*this);
}

QWidget* LayerCombiner::MakePropertyUI(const void* layer) const
{
    return layer ? new CombinerUI(static_cast<const Layer*>(layer), nullptr) : nullptr;
}

bool LayerCombiner::IsEqualParameters(const LayerCombiner* other) const
{
    return other && m_mode == other->m_mode && m_opacity == other->m_opacity;
}

void LayerCombiner::SetOpacityCoeff(float opacity)
{
    // Written as a negated test because a comparison with NaN is false: NaN lands here and becomes
    // 0, where a plain "below zero" test would let it through both branches.
    if (!(opacity > 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    m_opacity = opacity;
}

void LayerCombiner::SetMode(eMode mode)
{
    // Skipping the lookup is sound because the mode and its function start as a matching pair and
    // change only together.
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_compose = BlendModeTable::ComposeOf(mode);
}

void LayerCombiner::Apply(DataStorage::PixelPlane& dst, const Detail::tRegion<int>& region,
                          const DataStorage::PixelPlane& src, const Detail::PointT<int>& offset,
                          const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* alpha,
                          bool alphaFromSource) const
{
    if (m_compose)
        m_compose(dst, region, src, offset, channels, alpha, m_opacity, alphaFromSource);
}

void LayerCombiner::ModesToComboBox(QComboBox* box, bool passThrough, eMode mode)
{
    ModesToComboBox(box, passThrough, false, mode);
}

} // namespace Nurvo::Document
