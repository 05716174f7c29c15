#pragma once

// The progress chunk of the skinned style's progress bars, given the busy animation's step
// directly, so that the busy chunk's course can be drawn at any step.
class QPainter;
class QStyleOptionProgressBar;

namespace Nurvo {
namespace Style {

void drawProgressChunk(const QStyleOptionProgressBar& bar, QPainter* painter, int animationStep, double scale);

} // namespace Style
} // namespace Nurvo
