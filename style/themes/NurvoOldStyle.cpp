/*
 * Draws the groove and handle of horizontal sliders from pictures and passes controls other than
 * sliders to the base style. The metrics are measured from the same pictures that the drawing
 * uses, and the base style asks for them again when it lays out the slider, so drawing, layout and
 * size hint have to agree. Drawing fetches its pictures through getPixmap() and the
 * application-wide pixmap cache, while measuring goes through picture().
 */
#include "style/themes/NurvoOldStyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSlider>
#include <QStyleOptionSlider>

#include <algorithm>

namespace Nurvo {
namespace Style {

namespace {

const char* const kFilledPart = "skin/slider_blue_brush.png";
const char* const kEmptyPart = "skin/slider_grey_brush.png";
const char* const kLeftCap = "skin/slider_left_brush.png";
const char* const kRightCap = "skin/slider_right_brush.png";
const char* const kHandle = "skin/slider_brush.png";

} // namespace

// Fusion by name, not the platform's default style, which on Linux follows the desktop.
NurvoOldStyle::NurvoOldStyle() : QProxyStyle(QStringLiteral("Fusion"))
{
    setObjectName(QStringLiteral("NurvoOldStyle"));
    // Needs its closing slash, since file names are appended to it directly.
    setProperty("ResourcePath", QStringLiteral(":/OldStyle/"));
}

QString NurvoOldStyle::prefix() const { return property("ResourcePath").toString(); }

bool NurvoOldStyle::getPixmap(const char* name, QPixmap& pixmap) const
{
    // Unlike the skinned themes' keys, this one carries no folder.
    const QString key = QString::fromUtf8(name);
    // The cache is asked first, so a cached name is served without looking at the folder again,
    // even if ResourcePath has changed since.
    if (QPixmapCache::find(key, &pixmap))
        return true;
    // prefix() is virtual, so a subclass may name another folder to be searched first; the
    // property's own folder is the second try.
    if (pixmap.load(prefix() + key) || pixmap.load(property("ResourcePath").toString() + key)) {
        QPixmapCache::insert(key, pixmap);
        return true;
    }
    return false;
}

// Does not go through getPixmap(), so an override of that method changes what is drawn but not
// what is measured. A missing file gives a null pixmap, whose width and height are 0.
QPixmap NurvoOldStyle::picture(const char* name) const { return QPixmap(prefix() + QString::fromUtf8(name)); }

// A size measured from the pictures that comes out as -1 is left to the base style.
int NurvoOldStyle::pictureMetric(int value, PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const
{
    return value == -1 ? QProxyStyle::pixelMetric(metric, option, widget) : value;
}

void NurvoOldStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const
{
    if (control != CC_Slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // A null option or one of another type ends the call here with nothing drawn.
    if (!slider)
        return;
    // subControlRect() is not overridden: the base style computes both rectangles and takes the
    // handle's size from pixelMetric() below.
    const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
    const bool horizontal = slider->orientation == Qt::Horizontal;

    if (horizontal && (slider->subControls & SC_SliderGroove) && groove.isValid()) {
        QPixmap filled, empty, left, right;
        // The results need no check, because a picture that fails to load leaves a null pixmap and
        // QPainter draws nothing for it.
        getPixmap(kFilledPart, filled);
        getPixmap(kEmptyPart, empty);
        getPixmap(kLeftCap, left);
        getPixmap(kRightCap, right);
        // Filled from the groove's start to the handle, empty from the handle to the groove's
        // end, both at the groove's top. A width of 0 draws nothing (a negative one would make
        // QPainter draw the picture at its own width).
        const qreal grooveEnd = groove.left() + groove.width();
        // With a groove at 10 of width 100 and a handle at 40, the filled part covers 10 to 40 and
        // the empty part 40 to 110. The empty source rectangle stands for the whole picture, which
        // is stretched to the target.
        painter->drawPixmap(QRectF(groove.left(), groove.top(), std::max(0, handle.left() - groove.left()),
                                   groove.height()),
                            filled, QRectF());
        painter->drawPixmap(QRectF(handle.left(), groove.top(), std::max<qreal>(0, grooveEnd - handle.left()),
                                   groove.height()),
                            empty, QRectF());
        // The caps come after the two parts, so that they lie over the ends, and they keep their
        // own size.
        painter->drawPixmap(QPointF(groove.left(), groove.top()), left);
        // QRect::right() is left + width - 1: for a groove at 10 of width 100 it is 109, so the
        // cap starts at 108, two columns before the end.
        painter->drawPixmap(QPointF(groove.right() - 1, groove.top()), right);
    }

    if ((slider->subControls & SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
        QStyleOptionSlider ticks = *slider;
        // Working on a copy with this single sub-control makes the base style draw the ticks
        // without its own groove and handle, and leaves the caller's option unchanged.
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);
    }

    // The handle is drawn last, so that it covers the groove and the ticks beneath it.
    if (horizontal && (slider->subControls & SC_SliderHandle) && handle.isValid()) {
        QPixmap knob;
        getPixmap(kHandle, knob);
        painter->drawPixmap(handle.topLeft(), knob);
    }
}

int NurvoOldStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Null when the caller passes no slider option; the cases that read it must test it first.
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    switch (metric) {
    case PM_SliderThickness:
        return pictureMetric(picture(kHandle).height(), metric, option, widget);
    case PM_SliderControlThickness:
        return pictureMetric(picture(kEmptyPart).height(), metric, option, widget);
    case PM_SliderLength:
        return pictureMetric(picture(kHandle).width(), metric, option, widget);
    case PM_SliderTickmarkOffset:
        return slider ? QProxyStyle::pixelMetric(metric, option, widget) : 0;
    case PM_SliderSpaceAvailable: {
        if (!slider)
            return 0;
        // The distance the handle can travel: a slider 200 long with a handle picture 16 wide
        // leaves 184. The picture's width is also what PM_SliderLength reports, for both
        // orientations.
        const int span = slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
        return pictureMetric(span - picture(kHandle).width(), metric, option, widget);
    }
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize NurvoOldStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                      const QWidget* widget) const
{
    if (type != CT_Slider)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider)
        return contentsSize;
    int thickness = pixelMetric(PM_SliderThickness, slider, widget);
    // tickPosition is a set of bits and TicksBothSides contains both, so such a slider gets the
    // offset twice: a thickness of 20 with an offset of 5 becomes 30.
    if (slider->tickPosition & QSlider::TicksBelow)
        thickness += pixelMetric(PM_SliderTickmarkOffset, slider, widget);
    if (slider->tickPosition & QSlider::TicksAbove)
        thickness += pixelMetric(PM_SliderTickmarkOffset, slider, widget);
    // Only the size across the slider is replaced; the length along it stays as the contents gave
    // it.
    return slider->orientation == Qt::Horizontal ? QSize(contentsSize.width(), thickness)
                                                 : QSize(thickness, contentsSize.height());
}

int NurvoOldStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    // A left click on the groove moves the handle there.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace Style
} // namespace Nurvo
