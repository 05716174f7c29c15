#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace Nurvo::DataView {

// How a viewport shows its title: Qt alignment flags (only left 0x1, right 0x2, top 0x20 and
// bottom 0x40 are looked at; anything else centres), margins from the widget's edges, colour
// (its alpha becomes the title's opacity) and font.
struct TitleScheme
{
    int alignment = 0x24;
    int marginX = 10;
    int marginY = 2;
    QColor color;
    QFont font;

    bool operator==(const TitleScheme& o) const
    {
        return alignment == o.alignment && marginX == o.marginX && marginY == o.marginY && color == o.color
               && font == o.font;
    }
    bool operator!=(const TitleScheme& o) const { return !(*this == o); }
};

// A new viewport's scheme: the skin's "ViewportTilteScheme" colour (white at alpha 160 without
// the skinned style) and bold 30-pixel Verdana.
TitleScheme DefaultTitleScheme();

} // namespace Nurvo::DataView

namespace Nurvo::GPU {

// The title's text drawn opaque in `colour` (alpha ignored) on transparent ARGB32, 2 pixels in
// from the left and top; the image is the text's size plus 4 on each axis. Null for an empty
// text size.
QImage RenderTitleText(const QString& text, const QFont& font, const QColor& colour);
// Puts a soft black shadow (the alpha blurred with sigma 1.5) under the text of `image`.
void ShadowTitleImage(QImage& image);
// Where a title of `size` goes in a widget of `widget` pixels.
QPoint TitlePlace(const QSize& widget, const QSize& size, const DataView::TitleScheme& scheme);

} // namespace Nurvo::GPU
