#include "document/effects/ColorOverlay.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorOverlayUI.h"
#include "document/effects/EffectKernels.h"

#include <QColor>

namespace Nurvo::Document {

QWidget* ColorOverlay::MakePropertyUI(const void* target) const
{
    return target ? new ColorOverlayUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

ColorOverlayParams::ColorOverlayParams()
    : EffectBlock(DataStorage::ColorExchange(QColor(Qt::red)))
{}

void ColorOverlay::Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel&, float,
                         DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int&,
                         tBufferMgr<DataStorage::PixelPlane>&) const
{
    if (dirty.channels.isEmpty() || bounds.isEmpty())
        return;
    // Every channel takes the colour, Alpha its alpha: the combiner then lays the colour where the
    // layer is, at the colour's own coverage.
    EffectDetail::FillColour(out, dirty.TotalDirty() & bounds, m_params.color, DataStorage::FilterAll);
}

} // namespace Nurvo::Document
