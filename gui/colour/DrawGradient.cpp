/*
 * Paints a gradient as one vertical line per pixel column over a checkerboard that shows through
 * where it is transparent. DrawGradient draws the board and frame, then takes its colours from
 * GradientColumnColors, which converts the gradient points for the widget's screen and
 * interpolates between them. Colour and opacity can have different neighbouring points, so each is
 * bracketed on its own when some points lack one of them. The points must be in ascending order of
 * position, on a scale from 0 to 1.
 */
#include "gui/colour/DrawGradient.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/raster/GradientData.h"
#include "gui/colour/SwatchFrame.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace Nurvo::GUI {

using DataStorage::GradientData;
using DataStorage::GradientPoint;

namespace {

QPixmap checkerboard8()
{
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, ((x < 4) == (y < 4)) ? 0xffc0c0c0u : 0xffffffffu);
    return QPixmap::fromImage(image);
}

// From `from` down to 1 (0 when none): the nearest point before r whose flag is set.
template <class Flag>
int lowerBracket(const std::vector<GradientPoint>& points, int from, float r, Flag flag)
{
    for (int i = from; i >= 1; --i)
        if (points[size_t(i)].position < r && flag(points[size_t(i)]))
            return i;
    return 0;
}

// From `from` up (the last point when none): the nearest point at or after r whose flag is set.
template <class Flag>
int upperBracket(const std::vector<GradientPoint>& points, int from, float r, Flag flag)
{
    const int last = int(points.size()) - 1;
    for (int i = from; i <= last; ++i)
        if (points[size_t(i)].position >= r && flag(points[size_t(i)]))
            return i;
    return last;
}

// The share of the upper point at r, blended by s between the straight line and IpolFn. For r =
// 0.3 between 0.2 and 0.6 the straight share is 0.25. Points at the same position give 1, which
// avoids a division by zero and takes the upper point.
float weight(float r, float from, float to, float s)
{
    const float span = to - from;
    const float w = span > 0 ? (r - from) / span : 1.0f;
    return w * (1 - s) + GradientData::IpolFn(w) * s;
}

// g is the share of b, and the result is cut, not rounded: 0 and 255 at 0.5 give 127.
int mix(int a, int b, float g)
{
    return int(float(b) * g + float(a) * (1 - g));
}

} // namespace

QRgb disabledGradientColor(QRgb c)
{
    const int g = swatchGrey(qRed(c), qGreen(c), qBlue(c));
    // Squeezes the greys 0 to 255 into 51 to 255, so black turns dark grey while white stays
    // white.
    const int v = 8 * g / 10 + 51;
    return qRgba(v, v, v, qAlpha(c));
}

std::vector<QRgb> GradientColumnColors(const QWidget* widget, const GradientData& data, int columns, bool enabled)
{
    // Starts fully transparent, which is also the result for a gradient without points.
    std::vector<QRgb> out(size_t(std::max(columns, 0)), 0);
    const std::vector<GradientPoint>& points = data.points;
    const int count = int(points.size());
    if (count == 0 || columns <= 0)
        return out;

    // Converted once per paint, not per column.
    const CMM::cProfile::ptr_t screen =
        DataStorage::ManagerCMM_Profile()->Get(DataStorage::ManagerCMM_Profile()->ProfileName(widget));
    std::vector<QRgb> colors(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        QColor c = points[size_t(i)].color.GetQColor(screen);
        // The point's opacity in percent replaces the colour's own alpha: 50 gives 127.5, rounded
        // to 128.
        c.setAlpha(qBound(0, qRound(points[size_t(i)].opacity * 255 / 100.0), 255));
        colors[size_t(i)] = c.rgba();
    }

    const bool allColor = data.AllPointsColorEnabled();
    const bool allOpacity = data.AllPointsOpacityEnabled();
    auto colorFlag = [](const GradientPoint& p) { return p.colorEnabled; };
    auto opacityFlag = [](const GradientPoint& p) { return p.opacityEnabled; };
    const float s = data.smoothness / 100.0f;

    int o = 0;
    for (int x = 0; x < columns; ++x) {
        const float r = float(x) / float(columns);
        QRgb result;
        // A single point has no segment, and the search below needs at least two.
        if (r <= 0 || count == 1) {
            result = colors.front();
        } else if (r >= 1) {
            result = colors.back();
        } else {
            // Columns grow monotonically, so the segment search walks on from the last one.
            while (o + 1 <= count - 2 && points[size_t(o + 1)].position < r)
                ++o;
            // The walk stops at count - 2, so k is a valid index. With points at 0, 0.4 and 1 and
            // r = 0.5, o is 1 and k is 2.
            const int k = o + 1;
            int u = o, m = k, i = o, j = k;
            if (!allColor) {
                u = lowerBracket(points, o, r, colorFlag);
                m = upperBracket(points, k, r, colorFlag);
            }
            if (!allOpacity) {
                i = lowerBracket(points, o, r, opacityFlag);
                j = upperBracket(points, k, r, opacityFlag);
            }
            const float g = weight(r, points[size_t(u)].position, points[size_t(m)].position, s);
            const QRgb cu = colors[size_t(u)], cm = colors[size_t(m)];
            int alpha;
            // One weight serves both when the brackets agree. With points at 0, 0.5 and 1, the
            // middle one carrying colour only, and no smoothing, r = 0.3 gives a colour weight of
            // 0.6 but an opacity weight of 0.3.
            if (u == i && m == j) {
                alpha = mix(qAlpha(cu), qAlpha(cm), g);
            } else {
                const float ga = weight(r, points[size_t(i)].position, points[size_t(j)].position, s);
                alpha = mix(qAlpha(colors[size_t(i)]), qAlpha(colors[size_t(j)]), ga);
            }
            result = qRgba(mix(qRed(cu), qRed(cm), g), mix(qGreen(cu), qGreen(cm), g), mix(qBlue(cu), qBlue(cm), g),
                           alpha);
        }
        out[size_t(x)] = enabled ? result : disabledGradientColor(result);
    }
    return out;
}

// Changes the painter's pen, brush and antialiasing hint without restoring them, so a caller that
// needs the old state must save it.
void DrawGradient(QPainter& painter, const QWidget* widget, const GradientData& data, const QRect& rect, bool enabled)
{
    static const QPixmap board = checkerboard8();
    const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::darkGray);
    painter.setBrush(QBrush(board));
    // The outline lies one pixel outside rect on every side: for columns 10 to 19 it runs at 9 and
    // 20, and the gradient does not cover it.
    painter.drawRect(QRect(QPoint(x1 - 1, y1 - 1), QPoint(x2, y2)));

    const std::vector<QRgb> columns = GradientColumnColors(widget, data, x2 + 1 - x1, enabled);
    for (int x = x1; x <= x2; ++x) {
        painter.setPen(QColor::fromRgba(columns[size_t(x - x1)]));
        painter.drawLine(x, y1, x, y2);
    }
}

} // namespace Nurvo::GUI
