/*
 * Supplies the neutral behaviour of a layer effect, which changes no alpha, spreads no dirty area,
 * needs no extra source pixels and renders nothing until a derived class overrides it.
 */
#include "document/adjust/LayerEffect.h"

namespace Nurvo::Document {

LayerEffect::LayerEffect() = default;

LayerEffect::LayerEffect(const LayerEffect& other)
    : Scriptable(other)
    , m_disabled(other.m_disabled)
{}

LayerEffect::~LayerEffect() = default;

// The argument is not looked at, so null or an effect of another kind also gives true here.
bool LayerEffect::IsEqualParameters(const LayerEffect*) const
{
    return true;
}

bool LayerEffect::IsChangedSourceAlpha() const
{
    return false;
}

void LayerEffect::EvalLayerDirty(const Detail::RectT<int>&, const DataStorage::ChannelSet&,
                                 DataStorage::ChannelsDirty&) const
{}

Detail::RectT<int> LayerEffect::ExpandSourceBounds(const Detail::RectT<int>& area, float) const
{
    return area;
}

// Both out and bounds stay as the caller passed them.
void LayerEffect::Apply(const DataStorage::ChannelsDirty&, const DataStorage::DataChannel&, float,
                        DataStorage::PixelPlane&, Detail::RectT<int>&, volatile int&,
                        tBufferMgr<DataStorage::PixelPlane>&) const
{}

} // namespace Nurvo::Document
