#pragma once

#include <QImage>

#include <algorithm>

// A premultiplied picture as straight ARGB32, unpremultiplied here in integers (to nearest):
// Qt's own conversion takes processor-specific roads (approximate reciprocals whose last bit
// differs between makers), and a generator's committed pictures are to come out the same
// wherever it runs.
inline QImage straightPicture(const QImage& picture)
{
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage straight(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int a = qAlpha(in[x]);
            const auto undo = [a](int c) { return a == 0 ? 0 : std::min((c * 255 + a / 2) / a, 255); };
            out[x] = qRgba(undo(qRed(in[x])), undo(qGreen(in[x])), undo(qBlue(in[x])), a);
        }
    }
    return straight;
}
