/*
 * Paints a swatch's border, its optional inner frame and its colour or image. drawSwatchFrame
 * picks the borderless, square or rounded way from the style. The insets worked out here must
 * agree with insetX() and insetY() of the style, which give the place of the colour area. The
 * painter's pen, brush and antialiasing are not restored afterwards.
 */
#include "gui/colour/SwatchFrame.h"

#include "style/themes/Skin.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace Nurvo::GUI {

using Style::Skin::getColor;
namespace Skin = Style::Skin;

namespace {

// A given but null image paints nothing, not even the fill colour. A valid image is drawn at its
// own size, neither scaled nor clipped to the area.
void fillArea(QPainter& painter, const QRect& area, const QColor& fill, const QImage* image)
{
    if (image) {
        if (!image->isNull())
            painter.drawImage(area.topLeft(), *image);
    } else if (fill.alpha() != 0) {
        painter.fillRect(area, fill);
    }
}

void drawSquare(QPainter& painter, const QWidget* widget, const SwatchFrameStyle& style, const QColor& fill,
                const QImage* image)
{
    const int W = widget->width(), H = widget->height();
    const int bw = style.borderWidth;
    const int h = bw / 2;
    if (style.sunken) {
        // The four lines share no pixel, which matters because the fallback colours are
        // translucent and would show darker or lighter corners where they overlap. The lines stay
        // 1 pixel wide whatever the border width.
        painter.setPen(QPen(getColor(Skin::ColorPalette1, QColor(0, 0, 0, 100)), 1));
        painter.drawLine(h, h, W - 2 - h, h);
        painter.drawLine(h, h + 1, h, H - 2 - h);
        painter.setPen(QPen(getColor(Skin::ColorPalette2, QColor(255, 255, 255, 155)), 1));
        painter.drawLine(W - 1 - h, h, W - 1 - h, H - 1 - h);
        painter.drawLine(h, H - 1 - h, W - 2 - h, H - 1 - h);
    } else {
        painter.setPen(QPen(QBrush(style.borderColor), bw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // An outline reaches one pixel beyond its QRect: with W = 20 and a border of 1 the
        // rectangle spans columns 0 to 18 and the stroke ends on column 19.
        painter.drawRect(QRect(QPoint(h, h), QPoint(W - 2 - h, H - 2 - h)));
    }
    QRect area = QRect(0, 0, W, H).adjusted(bw, bw, -bw, -bw);
    if (style.innerFrame) {
        painter.setPen(QPen(widget->palette().color(QPalette::Window), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    fillArea(painter, area, fill, image);
}

void drawRounded(QPainter& painter, const QWidget* widget, const SwatchFrameStyle& style, const QColor& fill,
                 const QImage* image)
{
    const int W = widget->width(), H = widget->height();
    const int bw = style.borderWidth;
    const qreal r = style.cornerRadius;
    painter.setRenderHint(QPainter::Antialiasing, true);

    QBrush fillBrush(fill);
    if (image) {
        fillBrush = image->isNull() ? QBrush(Qt::NoBrush) : QBrush(*image);
        // A texture brush starts at the widget's origin, so it is moved to put the image's first
        // pixel at the colour area's corner.
        fillBrush.setTransform(QTransform::fromTranslate(style.insetX(), style.insetY()));
    }

    QBrush borderBrush(style.borderColor);
    if (style.sunken) {
        painter.setPen(QPen(getColor(Skin::ColorPaletteInnerFrame, QColor(217, 217, 217, 255)), 1));
        painter.setBrush(style.innerFrame ? QBrush(Qt::NoBrush) : fillBrush);
        painter.drawRoundedRect(QRectF(bw - 0.5, bw + 0.5, W - 2 * bw + 1, H - 2 * bw - 1), r, r);

        QLinearGradient gradient(0, 0, 0, H - 1);
        // The radius as a fraction of the height keeps the shading to the corners: radius 4 and
        // height 20 put the stops at 0, 0.2, 0.8 and 1. The bounds below hold when the radius
        // exceeds the height.
        const qreal t = H > 0 ? r / H : 0;
        const QColor middle = getColor(Skin::ColorPaletteGradient1, QColor(185, 185, 185, 255));
        gradient.setColorAt(0, getColor(Skin::ColorPaletteGradient0, QColor(119, 119, 119, 255)));
        gradient.setColorAt(qBound<qreal>(0, t, 1), middle);
        gradient.setColorAt(qBound<qreal>(0, 1 - t, 1), middle);
        gradient.setColorAt(1, getColor(Skin::ColorPaletteGradient2, QColor(255, 255, 255, 255)));
        borderBrush = QBrush(gradient);
    }

    painter.setPen(QPen(borderBrush, bw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // With a sunken border the fill is already down, and filling again would cover the inner line;
    // with an inner frame the fill comes last.
    painter.setBrush((style.innerFrame || style.sunken) ? QBrush(Qt::NoBrush) : fillBrush);
    painter.drawRoundedRect(QRectF(bw / 2.0, bw / 2.0, W - bw, H - bw), r, r);

    QRect area = QRect(0, 0, W, H).adjusted(bw, bw, -bw, -bw);
    if (style.sunken)
        area.adjust(0, 1, 0, -1);
    if (style.innerFrame) {
        painter.setBrush(fillBrush);
        // The half-pixel offsets centre the 1-pixel pen on pixels, so antialiasing does not blur
        // its straight edges.
        painter.setPen(QPen(getColor(Skin::ColorPaletteDelimiter, QColor(Qt::white)), 1));
        painter.drawRoundedRect(QRectF(area.x() + 0.5, area.y() + 0.5, area.width() - 1, area.height() - 1), r, r);
    }
}

} // namespace

void drawSwatchFrame(QPainter& painter, const QWidget* widget, const SwatchFrameStyle& style, const QColor& fill,
                     const QImage* image)
{
    if (style.borderWidth <= 0) {
        if (image)
            fillArea(painter, QRect(), fill, image);
        else if (fill.alpha() != 0)
            painter.fillRect(widget->rect(), fill);
        return;
    }
    if (style.cornerRadius < 0)
        return;
    if (style.cornerRadius == 0)
        drawSquare(painter, widget, style, fill, image);
    else
        drawRounded(painter, widget, style, fill, image);
}

} // namespace Nurvo::GUI
