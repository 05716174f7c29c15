/*
 * Renders a viewport title on the CPU and works out where it goes. RenderTitleText draws the text
 * opaque into an image of its own, ShadowTitleImage may then lay a blurred black copy of its alpha
 * underneath, and TitlePlace turns the alignment flags and margins into the image's top left
 * corner.
 */
#include "gpu/viewport/ViewportTitle.h"

#include "datastorage/raster/GaussBlur8.h"
#include "style/themes/Skin.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <vector>

namespace Nurvo::DataView {

TitleScheme DefaultTitleScheme()
{
    TitleScheme s;
    s.color = Style::Skin::getColor(Style::Skin::ViewportTilteScheme, QColor(255, 255, 255, 160));
    s.font = QFont(QStringLiteral("Verdana"));
    s.font.setWeight(75);
    s.font.setPixelSize(30);
    s.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    return s;
}

} // namespace Nurvo::DataView

namespace Nurvo::GPU {

QImage RenderTitleText(const QString& text, const QFont& font, const QColor& colour)
{
    const QFontMetrics metrics(font);
    const QSize s = metrics.size(0, text);
    if (s.width() == 0 && s.height() == 0)
        return QImage();
    // The border of 2 pixels on each side gives the shadow room to spread beyond the text.
    QImage image(s.width() + 4, s.height() + 4, QImage::Format_ARGB32);
    image.fill(0);
    QColor opaque = colour;
    opaque.setAlpha(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(opaque);
    painter.setFont(font);
    // drawText takes the baseline, not the top, so the ascent is added to start the text 2 pixels
    // down.
    painter.drawText(QPointF(2.0, metrics.ascent() + 2), text);
    painter.end();
    return image;
}

void ShadowTitleImage(QImage& image)
{
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return;
    std::vector<unsigned char> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = (unsigned char)qAlpha(row[x]);
    }
    std::vector<float> work(size_t(w) * h);
    const bool on = true;
    // Source and destination are the same plane: afterwards `alpha` holds the shadow's cover,
    // while the image still holds the text's own alpha. The loop below needs both.
    DataStorage::Bluring_fast(w, h, alpha.data(), w, alpha.data(), w, &on, work.data(), 1.5f, nullptr);
    // The text over its black shadow: u the shadow's cover, v the text's own.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int t = alpha[size_t(y) * w + x];
            // Without shadow the pixel stays as it is. This also keeps the division by `a` below
            // away from zero, as `a` is at least `u`.
            if (t == 0)
                continue;
            const QRgb p = row[x];
            const double u = t / 255.0, v = qAlpha(p) / 255.0;
            // Text over shadow, with colours not premultiplied, hence the division by `a`. With t
            // = 51 and a white text pixel of alpha 51, u = v = 0.2 and a = 0.36, giving alpha 92
            // and components of 0.2 / 0.36 * 255 = 142.
            const double a = u + v - u * v;
            const double shadow = 0; // black
            const auto component = [&](int text) {
                return int(std::nearbyint((shadow * u * (1 - v) + text / 255.0 * v) / a * 255));
            };
            row[x] = qRgba(component(qRed(p)), component(qGreen(p)), component(qBlue(p)), int(std::nearbyint(a * 255)));
        }
    }
}

QPoint TitlePlace(const QSize& widget, const QSize& size, const DataView::TitleScheme& scheme)
{
    const int a = scheme.alignment;
    // Left wins when both flags are set, and centring ignores the margin. In a widget 800 wide, a
    // title of 200 with margin 10 lands at 10 (left), 590 (right) or 300 (centred).
    const int x = (a & 0x1)   ? scheme.marginX
                  : (a & 0x2) ? widget.width() - scheme.marginX - size.width()
                              : widget.width() / 2 - size.width() / 2;
    const int y = (a & 0x20)   ? scheme.marginY
                  : (a & 0x40) ? widget.height() - scheme.marginY - size.height()
                               : widget.height() / 2 - size.height() / 2;
    return {x, y};
}

} // namespace Nurvo::GPU
