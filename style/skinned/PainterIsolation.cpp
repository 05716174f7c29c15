/*
 * Records a painter's state on construction and writes it back on destruction, so a drawing branch
 * may return from any point.
 */
#include "style/skinned/PainterIsolation.h"

#include <QPainter>

namespace Nurvo {
namespace Style {

PainterIsolation::PainterIsolation(QPainter* painter, bool full)
    : painter_(painter)
    , full_(full)
{
    if (full_) {
        painter_->save();
        return;
    }
    pen_ = painter_->pen();
    brush_ = painter_->brush();
    hadClipping_ = painter_->hasClipping();
    if (hadClipping_)
        clip_ = painter_->clipRegion();
}

PainterIsolation::~PainterIsolation()
{
    if (full_) {
        painter_->restore();
        return;
    }
    painter_->setPen(pen_);
    painter_->setBrush(brush_);
    // Without clipping beforehand no region was kept, so a clip set in between is only switched
    // off.
    if (hadClipping_)
        painter_->setClipRegion(clip_, Qt::ReplaceClip);
    else
        painter_->setClipping(false);
}

} // namespace Style
} // namespace Nurvo
