// Draws the application's cursor images (resources/cursors/*.png):
//   make_cursors <output folder>
//
// Every cursor is a white shape with a black outline on a transparent background, so it reads
// on light and dark images alike. Each shape is placed so that the hot spot the tools ask for
// (LoadResourceCursor callers) falls on the point that acts: the tip of the arrow, pipette or
// pen, the centre of the lens or of the "no" sign, the middle of the hand.
#include "StraightPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);

// The white body of the union of `parts` with a black rim of `rim` pixels around the outside:
// the rim is laid first as a wide black outline of every part, then every part is filled white
// over it, so overlapping parts show no inner edges whatever their fill rules.
void drawShape(QPainter& p, const QVector<QPainterPath>& parts, qreal rim = 1.0)
{
    p.setPen(QPen(kInk, 2.0 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    for (const QPainterPath& part : parts)
        p.drawPath(part);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    for (const QPainterPath& part : parts)
        p.drawPath(part);
}

// A plus (vertical too) or minus sign of black bars with a white halo, centred on c.
void drawSign(QPainter& p, QPointF c, qreal half, qreal width, bool plus)
{
    p.setBrush(Qt::NoBrush);
    for (const QColor& colour : {kPaper, kInk}) {
        const qreal w = colour == kPaper ? width + 2.0 : width;
        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c - QPointF(half, 0), c + QPointF(half, 0));
        if (plus)
            p.drawLine(c - QPointF(0, half), c + QPointF(0, half));
    }
}

// The classic pointer with its tip at `tip`, `height` pixels tall.
QPainterPath arrowPath(QPointF tip, qreal height)
{
    const qreal s = height / 16.0;
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip + QPointF(0, 15.0 * s));
    path.lineTo(tip + QPointF(3.6 * s, 11.6 * s));
    path.lineTo(tip + QPointF(6.2 * s, 16.8 * s));
    path.lineTo(tip + QPointF(8.4 * s, 15.8 * s));
    path.lineTo(tip + QPointF(5.9 * s, 10.8 * s));
    path.lineTo(tip + QPointF(10.6 * s, 10.8 * s));
    path.closeSubpath();
    return path;
}

// 16 x 16, hot spot (1, 1): a small pointer over a dashed selection frame.
void moveSelect(QPainter& p)
{
    drawShape(p, {arrowPath(QPointF(1.5, 1.5), 10.0)}, 0.75);
    const QRectF frame(8.5, 8.5, 6.0, 6.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPaper, 1.0));
    p.drawRect(frame);
    QPen dashed(kInk, 1.0);
    dashed.setDashPattern({2.0, 2.0});
    p.setPen(dashed);
    p.drawRect(frame);
}

// Hot spot (9, 9): a "no entry" sign centred on it.
void disabledTool(QPainter& p)
{
    const QPointF c(9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(c, 9.5, 9.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 2.5));
    p.drawEllipse(c, 7.0, 7.0);
    const qreal d = 7.0 * std::sqrt(0.5);
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
}

// Hot spot (2, 15): a pipette lying from the tip up to the right, its bulb at the far end.
// `badge` is 0, +1 (a plus sign) or -1 (a minus sign) drawn below the body.
void eyeDrop(QPainter& p, int badge)
{
    const QPointF tip(2.5, 15.5);
    QTransform t;
    t.translate(tip.x(), tip.y()).rotate(-22);
    QPainterPath body;
    // Along +x from the tip: the narrow glass tube, the collar, the bulb.
    body.moveTo(0, 0);
    body.lineTo(5, -1.5);
    body.lineTo(14, -1.5);
    body.lineTo(14, -3.5);
    body.lineTo(17, -3.5);
    body.lineTo(17, -2.5);
    body.lineTo(19, -2.5);
    body.cubicTo(22, -4.5, 26, -3.5, 26, 0);
    body.cubicTo(26, 3.5, 22, 4.5, 19, 2.5);
    body.lineTo(17, 2.5);
    body.lineTo(17, 3.5);
    body.lineTo(14, 3.5);
    body.lineTo(14, 1.5);
    body.lineTo(5, 1.5);
    body.closeSubpath();
    drawShape(p, {t.map(body)});
    // The liquid inside the tube.
    QPainterPath liquid;
    liquid.moveTo(1.5, 0);
    liquid.lineTo(5, -0.5);
    liquid.lineTo(12, -0.5);
    liquid.lineTo(12, 0.5);
    liquid.lineTo(5, 0.5);
    liquid.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(t.map(liquid));
    if (badge != 0) {
        const QPointF c(23.5, 24.5);
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawEllipse(c, 6.0, 6.0);
        drawSign(p, c, 3.5, 2.0, badge > 0);
    }
}

QPainterPath roundedBar(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), w / 2.0, w / 2.0);
    return path;
}

// Hot spot at the centre (16, 16): an open hand, fingers spread, or a closed grabbing hand.
void hand(QPainter& p, bool open)
{
    QVector<QPainterPath> parts;
    QPainterPath palm;
    palm.addRoundedRect(QRectF(9, 13, 15, 14), 5, 5);
    parts << palm;
    if (open) {
        parts << roundedBar(9.0, 6.0, 3.6, 14.0) << roundedBar(12.6, 3.0, 3.6, 15.0)
              << roundedBar(16.2, 4.0, 3.6, 14.0) << roundedBar(19.8, 7.0, 3.6, 12.0);
        // The thumb, reaching out to the left.
        parts << QTransform().translate(10.0, 22.0).rotate(-50).map(roundedBar(-1.8, -8.0, 3.6, 11.0));
    } else {
        // Curled fingers: short knuckles on top of the palm.
        for (int i = 0; i < 4; ++i)
            parts << roundedBar(9.0 + 3.6 * i, 9.5, 3.6, 7.0);
        parts << QTransform().translate(10.0, 19.0).rotate(-70).map(roundedBar(-1.8, -5.0, 3.6, 7.0));
    }
    drawShape(p, parts);
    // Creases between the fingers.
    p.setPen(QPen(kInk, 1.0));
    const qreal top = open ? 12.0 : 10.5;
    for (int i = 1; i < 4; ++i) {
        const qreal x = 9.0 + 3.6 * i;
        p.drawLine(QPointF(x, top), QPointF(x, open ? 16.0 : 15.0));
    }
}

// Hot spot (6, 6): a magnifier whose lens is centred on it; `sign` is +1, -1 or 0.
void zoom(QPainter& p, int sign)
{
    const QPointF c(6.5, 6.5);
    // The handle first, so the lens rim covers its end.
    QPainterPath handle = roundedBar(-2.0, 0.0, 4.0, 10.0);
    handle = QTransform().translate(c.x(), c.y()).rotate(-45).translate(0, 6.5).map(handle);
    drawShape(p, {handle});
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(c, 6.5, 6.5);
    p.setBrush(kInk);
    QPainterPath rim;
    rim.addEllipse(c, 5.5, 5.5);
    rim.addEllipse(c, 4.0, 4.0);
    p.drawPath(rim);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(c, 4.0, 4.0);
    if (sign != 0) {
        p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
        if (sign > 0)
            p.drawLine(c - QPointF(0, 2.5), c + QPointF(0, 2.5));
    }
}

// Hot spot (2, 19): a pen whose nib touches it, the body rising to the upper right.
void pen(QPainter& p)
{
    QTransform t;
    t.translate(2.5, 19.5).rotate(-45);
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(6, -2.5);
    nib.lineTo(6, 2.5);
    nib.closeSubpath();
    QPainterPath body;
    body.addRect(QRectF(6, -2.5, 16, 5));
    QPainterPath cap;
    cap.addRoundedRect(QRectF(20, -2.5, 4, 5), 1.5, 1.5);
    drawShape(p, {t.map(body), t.map(cap)});
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    p.drawPath(t.map(nib));
    // The band where the cap meets the body.
    p.setPen(QPen(kInk, 1.0));
    p.drawLine(t.map(QPointF(20, -2.5)), t.map(QPointF(20, 2.5)));
}

// Hot spot (0, 0): the pointer of a colour being dragged, with a swatch below its tail.
void dragging(QPainter& p)
{
    QPainterPath swatch;
    swatch.addRect(QRectF(13.5, 17.5, 12, 10));
    drawShape(p, {arrowPath(QPointF(0.5, 0.5), 17.0), swatch});
    // The swatch's inner square, so the shape reads as a colour chip.
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(15.5, 19.5, 8, 6));
}

struct Cursor
{
    const char* name;
    int size;
    std::function<void(QPainter&)> draw;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursors <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "make_cursors: cannot create %s\n", argv[1]);
        return 1;
    }
    const Cursor cursors[] = {
        {"move_select_16x16.png", 16, moveSelect},
        {"disabled_tool.png", 32, disabledTool},
        {"EyeDrop_32x32.png", 32, [](QPainter& p) { eyeDrop(p, 0); }},
        {"EyeDropAdd_32x32.png", 32, [](QPainter& p) { eyeDrop(p, 1); }},
        {"EyeDropSub_32x32.png", 32, [](QPainter& p) { eyeDrop(p, -1); }},
        {"HandOpen.png", 32, [](QPainter& p) { hand(p, true); }},
        {"HandClose.png", 32, [](QPainter& p) { hand(p, false); }},
        {"ZoomIn.png", 32, [](QPainter& p) { zoom(p, 1); }},
        {"ZoomOut.png", 32, [](QPainter& p) { zoom(p, -1); }},
        {"ZoomNone.png", 32, [](QPainter& p) { zoom(p, 0); }},
        {"pen_cursor.png", 32, pen},
        {"Dragging_32x32.png", 32, dragging},
    };
    for (const Cursor& c : cursors) {
        QImage image(c.size, c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            c.draw(p);
        }
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (!straightPicture(image).save(path, "PNG")) {
            std::fprintf(stderr, "make_cursors: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
