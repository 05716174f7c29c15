#include "document/effects/ColorOverlay.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectKernels.h"

#include <QColor>

namespace Nurvo::Document {

ColorOverlay::EffectParams::EffectParams()
    : EffectBlock(DataStorage::ColorExchange(QColor(Qt::red)))
{}

ColorOverlay::ColorOverlay() = default;
ColorOverlay::ColorOverlay(const ColorOverlay& other) = default;
ColorOverlay::~ColorOverlay() = default;

Scriptable* ColorOverlay::Clone() const
{
    return new ColorOverlay(*this);
}

bool ColorOverlay::IsEqualParameters(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const ColorOverlay*>(other);
    return o && o->m_params == m_params;
}

void ColorOverlay::Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel&, float,
                         DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int&,
                         tBufferMgr<DataStorage::PixelPlane>&) const
{
    if (dirty.channels.isEmpty() || bounds.isEmpty())
        return;
    // Every channel takes the colour, Alpha its alpha: the combiner then lays the
    // colour where the layer is, at the colour's own coverage.
    EffectDetail::FillColour(out, dirty.TotalDirty() & bounds, m_params.color, DataStorage::FilterAll);
}

} // namespace Nurvo::Document
