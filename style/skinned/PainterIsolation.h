#pragma once

#include <QBrush>
#include <QPen>
#include <QRegion>

class QPainter;

namespace Nurvo {
namespace Style {

// Puts a painter back when a drawing branch ends. The light form keeps only pen, brush and
// clip, which is all the style's frequent branches change and much cheaper than a full
// save/restore; the full form saves and restores the whole painter state.
class PainterIsolation
{
public:
    PainterIsolation(QPainter* painter, bool full);
    ~PainterIsolation();

    PainterIsolation(const PainterIsolation&) = delete;
    PainterIsolation& operator=(const PainterIsolation&) = delete;

private:
    QPainter* painter_;
    QPen pen_;
    QBrush brush_;
    QRegion clip_;
    bool hadClipping_ = false;
    bool full_;
};

} // namespace Style
} // namespace Nurvo
