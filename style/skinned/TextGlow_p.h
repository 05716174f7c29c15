#pragma once

#include <QImage>

namespace Nurvo {
namespace Style {

// The white ring a hovered text-only tool button shows behind its text. `text` is an ARGB32
// picture of the text alone; a pixel belongs to the text when its alpha is 21 or more. Every
// other pixel whose nearest text pixel, searched in the square of half-size `radius` around
// it, lies at squared distance g with 0 < g < (radius + 1)^2 gets white with alpha
// qRound(128 * (1 - 2|0.5 - t|)^2), t = sqrt(g / (radius + 1)^2) in single precision: 0 on
// the letters, 128 half way out, 0 again from radius + 1 pixels. Everything else is
// transparent white. The result has the size of `text`, in ARGB32.
QImage textGlow(const QImage& text, int radius);

} // namespace Style
} // namespace Nurvo
