#pragma once

// Shared pieces of the tests of the bars and complex controls: a style whose theme folder is
// empty (every theme colour takes its default), a palette of flat, distinct colours per role
// and group, and small image probes.
#include "style/skinned/NurvoStyle.h"

#include "style/SkinFixture.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QStyleOption>

#include <set>
#include <utility>

namespace Nurvo::Test {

// The colours of the test palette. The Disabled group has its own colours, so a probe tells
// the groups apart.
struct RoleColour
{
    QPalette::ColorRole role;
    QRgb active;
    QRgb disabled;
};
inline constexpr RoleColour kRoleColours[] = {
    {QPalette::Window, 0xffc8c8c8, 0xffb4b4b4},   {QPalette::WindowText, 0xff101010, 0xff505050},
    {QPalette::Base, 0xffffffc8, 0xffe0e0b0},     {QPalette::Text, 0xff0000ff, 0xff4040a0},
    {QPalette::Button, 0xff96a0aa, 0xff8c8c8c},   {QPalette::ButtonText, 0xff202020, 0xff606060},
    {QPalette::Light, 0xfffafafa, 0xfff0f0f0},    {QPalette::Midlight, 0xff008000, 0xff206020},
    {QPalette::Mid, 0xff800080, 0xff602060},      {QPalette::Dark, 0xff3c3c3c, 0xff484848},
    {QPalette::Shadow, 0xff282864, 0xff5a5a5a},   {QPalette::BrightText, 0xffff0000, 0xff783c3c},
    {QPalette::Highlight, 0xff3070f0, 0xff7090c0}, {QPalette::HighlightedText, 0xffffffff, 0xffdddddd},
};

inline QPalette testPalette()
{
    QPalette palette;
    for (const RoleColour& c : kRoleColours) {
        palette.setColor(QPalette::Active, c.role, QColor::fromRgba(c.active));
        palette.setColor(QPalette::Inactive, c.role, QColor::fromRgba(c.active));
        palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
    }
    palette.setCurrentColorGroup(QPalette::Active);
    return palette;
}

inline QRgb rgbOf(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return testPalette().color(group, role).rgba();
}

// The image's background before the style draws on it.
inline constexpr QRgb kBackground = 0xff010203;

// A skinned style (of class S) at `scale` whose theme folder holds nothing.
template <class S = Nurvo::Style::NurvoStyle>
class BareStyle
{
public:
    explicit BareStyle(double scale = 1.0)
    {
        folder_.apply(style_);
        style_.setUiScale(scale);
    }
    S& operator*() { return style_; }
    S* operator->() { return &style_; }

private:
    SkinFolder folder_;
    S style_;
};

// An enabled slider or scroll-bar option with every sub-control.
inline QStyleOptionSlider sliderOption(const QRect& rect, Qt::Orientation orientation, int minimum = 0, int maximum = 100)
{
    QStyleOptionSlider slider;
    slider.rect = rect;
    slider.palette = testPalette();
    slider.state = QStyle::State_Enabled;
    slider.orientation = orientation;
    if (orientation == Qt::Horizontal)
        slider.state |= QStyle::State_Horizontal;
    slider.minimum = minimum;
    slider.maximum = maximum;
    slider.singleStep = 1;
    slider.pageStep = 10;
    slider.subControls = QStyle::SC_All;
    return slider;
}

template <class Draw>
QImage paintImage(QSize size, Draw draw)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    draw(painter);
    return image;
}

using Pixels = std::set<std::pair<int, int>>;

// The pixels of exactly the colour `rgb`, as (x, y).
inline Pixels pixelsOf(const QImage& image, QRgb rgb)
{
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == rgb)
                pixels.insert({x, y});
    return pixels;
}

inline Pixels rectPixels(const QRect& r)
{
    Pixels pixels;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            pixels.insert({x, y});
    return pixels;
}

// A solid triangle: line j lies j pixels behind the tip (`forward` -1 points to the start of the
// axis, 1 to its end), `offset` pixels from `centre` toward where it points, and reaches j
// pixels to each side.
inline Pixels arrowModel(QPoint centre, bool horizontal, int forward, int offset, int lines)
{
    Pixels pixels;
    for (int j = 0; j < lines; ++j) {
        const int along = forward * (offset - j);
        for (int k = -j; k <= j; ++k)
            pixels.insert(horizontal ? std::make_pair(centre.x() + along, centre.y() + k)
                                     : std::make_pair(centre.x() + k, centre.y() + along));
    }
    return pixels;
}

} // namespace Nurvo::Test
