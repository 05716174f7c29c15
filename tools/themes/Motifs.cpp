#include "Motifs.h"

#include <cmath>

namespace Themes::Motif {

namespace {
constexpr double kPi = 3.14159265358979323846;

double rad(double degrees) { return degrees * kPi / 180.0; }

// The two strokes of an open arrow head at (x, y) pointing along (dx, dy).
void head(SvgPicture& s, double x, double y, double dx, double dy, double size, const QString& ink,
          double width)
{
    const double len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    const double c = std::cos(rad(38)), n = std::sin(rad(38));
    const double ax = -(dx * c - dy * n) * size, ay = -(dy * c + dx * n) * size;
    const double bx = -(dx * c + dy * n) * size, by = -(dy * c - dx * n) * size;
    s.polyline({x + ax, y + ay, x, y, x + bx, y + by}, ink, width);
}

void badge(SvgPicture& s, double cx, double cy, double r)
{
    s.circle(cx, cy, r, "acc", "win", 1);
}
} // namespace

void page(SvgPicture& s, double x, double y, double w, double h, const QString& fill)
{
    const double f = std::min(w, h) * 0.3;
    s.path(QStringLiteral("M%1 %2 H%3 L%4 %5 V%6 H%1 Z")
               .arg(num(x), num(y), num(x + w - f), num(x + w), num(y + f), num(y + h)),
           fill, "fg", 1.5);
    s.polyline({x + w - f, y, x + w - f, y + f, x + w, y + f}, "fg", 1.2);
}

void folder(SvgPicture& s, double x, double y, double w, double h, bool open,
            const QString& fill, const QString& stroke)
{
    const double tab = w * 0.4;
    s.path(QStringLiteral("M%1 %2 V%3 H%4 L%5 %6 H%7 V%2 Z")
               .arg(num(x), num(y + h), num(y), num(x + tab - 2), num(x + tab), num(y + 2.5),
                    num(x + w)),
           open ? QString("paper") : fill, stroke, 1.5);
    if (open)
        s.polygon({x, y + h, x + 3, y + 6.5, x + w + 2.5, y + 6.5, x + w, y + h}, fill, stroke, 1.5);
    else
        s.line(x, y + 5, x + w, y + 5, stroke, 1.2);
}

void arrow(SvgPicture& s, double x1, double y1, double x2, double y2, const QString& ink,
           double width, double size)
{
    s.line(x1, y1, x2, y2, ink, width);
    head(s, x2, y2, x2 - x1, y2 - y1, size, ink, width);
}

void arcArrow(SvgPicture& s, double cx, double cy, double r, double a0, double a1,
              const QString& ink, double width, double size)
{
    const double x0 = cx + r * std::cos(rad(a0)), y0 = cy + r * std::sin(rad(a0));
    const double x1 = cx + r * std::cos(rad(a1)), y1 = cy + r * std::sin(rad(a1));
    const bool clockwise = a1 > a0;
    const bool large = std::fabs(a1 - a0) > 180;
    s.path(QStringLiteral("M%1 %2 A%3 %3 0 %4 %5 %6 %7")
               .arg(num(x0), num(y0), num(r), large ? "1" : "0", clockwise ? "1" : "0", num(x1),
                    num(y1)),
           "none", ink, width);
    const double tx = -std::sin(rad(a1)), ty = std::cos(rad(a1));
    head(s, x1, y1, clockwise ? tx : -tx, clockwise ? ty : -ty, size, ink, width);
}

void plus(SvgPicture& s, double cx, double cy, double half, const QString& ink, double width)
{
    s.line(cx - half, cy, cx + half, cy, ink, width);
    s.line(cx, cy - half, cx, cy + half, ink, width);
}

void cross(SvgPicture& s, double cx, double cy, double half, const QString& ink, double width)
{
    s.line(cx - half, cy - half, cx + half, cy + half, ink, width);
    s.line(cx - half, cy + half, cx + half, cy - half, ink, width);
}

void tick(SvgPicture& s, double cx, double cy, double half, const QString& ink, double width)
{
    s.polyline({cx - half, cy, cx - half * 0.3, cy + half * 0.7, cx + half, cy - half * 0.8}, ink,
               width);
}

void plusBadge(SvgPicture& s, double cx, double cy, double r)
{
    badge(s, cx, cy, r);
    plus(s, cx, cy, r * 0.55, "win", 1.6);
}

void minusBadge(SvgPicture& s, double cx, double cy, double r)
{
    badge(s, cx, cy, r);
    s.line(cx - r * 0.55, cy, cx + r * 0.55, cy, "win", 1.6);
}

void crossBadge(SvgPicture& s, double cx, double cy, double r)
{
    badge(s, cx, cy, r);
    cross(s, cx, cy, r * 0.4, "win", 1.5);
}

void tickBadge(SvgPicture& s, double cx, double cy, double r)
{
    badge(s, cx, cy, r);
    tick(s, cx, cy, r * 0.55, "win", 1.5);
}

void magnifier(SvgPicture& s, double cx, double cy, double r)
{
    const double d = r * std::sqrt(0.5);
    s.line(cx + d, cy + d, cx + d + r * 0.9, cy + d + r * 0.9, "fg", 3);
    s.circle(cx, cy, r, "paper", "fg", 2);
}

void padlock(SvgPicture& s, double x, double y, bool open, const QString& fill)
{
    const QString shackle = open ? QStringLiteral("M%1 %2 V%3 A3 3 0 0 1 %4 %3 V%5")
                                       .arg(num(x + 7), num(y), num(y - 4), num(x + 13),
                                            num(y - 2))
                                 : QStringLiteral("M%1 %2 V%3 A3 3 0 0 1 %4 %3 V%2")
                                       .arg(num(x + 2), num(y), num(y - 4), num(x + 8));
    s.path(shackle, "none", "fg", 1.8);
    s.rect(x, y, 10, 8, fill, "fg", 1.5, 1);
    s.line(x + 5, y + 3, x + 5, y + 5, "fg", 1.5);
}

void eye(SvgPicture& s, double cx, double cy, double w)
{
    const double h = w * 0.32;
    s.path(QStringLiteral("M%1 %2 Q%3 %4 %5 %2 Q%3 %6 %1 %2 Z")
               .arg(num(cx - w / 2), num(cy), num(cx), num(cy - 2 * h), num(cx + w / 2),
                    num(cy + 2 * h)),
           "paper", "fg", 1.5);
    s.circle(cx, cy, h * 0.85, "fg");
    s.circle(cx - h * 0.3, cy - h * 0.3, h * 0.25, "paper");
}

void marquee(SvgPicture& s, double x, double y, double w, double h)
{
    s.dashed("2.5 2").flatEnds().rect(x, y, w, h, "none", "fg", 1.5);
}

void pencil(SvgPicture& s, const QString& tip, const QString& body)
{
    s.begin("rotate(-45 12 12)");
    s.polygon({1.5, 12, 6, 9.5, 6, 14.5}, "paper", "fg", 1.2);
    s.polygon({1.5, 12, 3.3, 11, 3.3, 13}, tip);
    s.rect(6, 9.5, 13, 5, body, "fg", 1.4);
    s.rect(19, 9.5, 3, 5, "acc", "fg", 1.4, 1);
    s.end();
}

void brush(SvgPicture& s, double scale, double dx, double dy)
{
    s.begin(QStringLiteral("translate(%1 %2) scale(%3)").arg(num(dx), num(dy), num(scale)));
    s.line(13, 11, 21, 3, "fg", 3);
    s.polygon({10, 11, 13, 14, 15, 12, 12, 9}, "acc", "fg", 1);
    s.path("M10.5 11.5 C7 12 8 16 3 20 C8 20 13 18 12.5 13.5 Z", "fg");
    s.end();
}

void bucket(SvgPicture& s, double dx, double dy)
{
    s.begin(QStringLiteral("translate(%1 %2)").arg(num(dx), num(dy)));
    s.polygon({4, 10, 12, 3, 19, 10, 11, 18}, "soft", "fg", 1.6);
    s.line(7, 7, 15, 15, "fg", 1.2);
    s.path("M19 10 C21 12 22 15 21 17 C20 19 18 17 19 14 Z", "acc", "fg", 1);
    s.end();
}

void eyedropper(SvgPicture& s, const QString& liquid)
{
    s.begin("rotate(45 12 12)");
    s.rect(10, 1.5, 4, 6, "fg", "fg", 1, 1.5);
    s.rect(8, 7.5, 8, 2, "fg");
    s.path("M10.5 9.5 H13.5 V19 L12 22 L10.5 19 Z", "paper", "fg", 1.3);
    s.rect(10.5, 14, 3, 5, liquid);
    s.end();
}

void trash(SvgPicture& s, double x, double y, double w, double h)
{
    s.line(x, y + 2, x + w, y + 2, "fg", 1.8);
    s.rect(x + w * 0.35, y, w * 0.3, 2, "none", "fg", 1.2);
    s.path(QStringLiteral("M%1 %2 L%3 %4 H%5 L%6 %2 Z")
               .arg(num(x + 1.5), num(y + 4), num(x + 2.5), num(y + h), num(x + w - 2.5),
                    num(x + w - 1.5)),
           "soft", "fg", 1.5);
    for (double f : {0.38, 0.62})
        s.line(x + w * f, y + 7, x + w * f, y + h - 3, "fg", 1.2);
}

void floppy(SvgPicture& s, double x, double y, double w)
{
    s.path(QStringLiteral("M%1 %2 H%3 L%4 %5 V%6 H%1 Z")
               .arg(num(x), num(y), num(x + w - 4), num(x + w), num(y + 4), num(y + w)),
           "soft", "fg", 1.5);
    s.rect(x + w * 0.25, y + 0.8, w * 0.45, w * 0.3, "paper", "fg", 1);
    s.rect(x + w * 0.2, y + w * 0.55, w * 0.6, w * 0.45 - 1, "paper", "fg", 1);
}

void gear(SvgPicture& s, double cx, double cy, double r)
{
    QString d;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = rad(360.0 * i / (teeth * 2) - 11.25 / 2);
        const double a1 = rad(360.0 * (i + 1) / (teeth * 2) - 11.25 / 2);
        const double rr = i % 2 == 0 ? r : r * 0.72;
        d += QStringLiteral("%1%2 %3 L%4 %5 ")
                 .arg(i == 0 ? "M" : "L", num(cx + rr * std::cos(a0)), num(cy + rr * std::sin(a0)),
                      num(cx + rr * std::cos(a1)), num(cy + rr * std::sin(a1)));
    }
    s.path(d + "Z", "soft", "fg", 1.4);
    s.circle(cx, cy, r * 0.3, "paper", "fg", 1.4);
}

void chain(SvgPicture& s, double cx, double cy)
{
    s.begin(QStringLiteral("rotate(-45 %1 %2)").arg(num(cx), num(cy)));
    s.rect(cx - 9, cy - 3, 10, 6, "none", "fg", 2, 3);
    s.rect(cx - 1, cy - 3, 10, 6, "none", "acc", 2, 3);
    s.end();
}

void printer(SvgPicture& s, double x, double y, double w)
{
    const double h = w * 0.45;
    s.rect(x + w * 0.2, y, w * 0.6, h * 0.6, "paper", "fg", 1.4);
    s.rect(x, y + h * 0.5, w, h, "soft", "fg", 1.6, 1.5);
    s.rect(x + w * 0.2, y + h * 1.2, w * 0.6, h * 0.7, "paper", "fg", 1.4);
    s.circle(x + w * 0.82, y + h * 0.8, 0.9, "acc");
}

void sparkle(SvgPicture& s, double cx, double cy, double r, const QString& ink)
{
    const double k = r * 0.28;
    s.polygon({cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r, cx - k, cy + k,
               cx - r, cy, cx - k, cy - k},
              ink);
}

void sheets(SvgPicture& s, double x, double y, double w, double h, double offset)
{
    s.rect(x + offset, y, w, h, "soft", "fg", 1.4, 1);
    s.rect(x, y + offset, w, h, "paper", "fg", 1.5, 1);
}

void sliders(SvgPicture& s, double x, double y, double w, std::initializer_list<double> knobs)
{
    double row = y;
    for (double k : knobs) {
        s.line(x, row, x + w, row, "fg", 1.5);
        s.rect(x + k * w - 1.8, row - 2.5, 3.6, 5, "acc", "fg", 1.2, 1);
        row += 6;
    }
}

void rgbDiscs(SvgPicture& s, double cx, double cy, double r)
{
    const double d = r * 0.6;
    s.circle(cx - d, cy - d * 0.6, r, "#e53935@0.75");
    s.circle(cx + d, cy - d * 0.6, r, "#43a047@0.75");
    s.circle(cx, cy + d * 0.9, r, "#1e88e5@0.75");
}

void plate(SvgPicture& s, double w, double h, const QString& top, const QString& bottom)
{
    s.gradient("plate", 0, 0, 0, h, {{0, top}, {1, bottom}});
    s.rect(0, 0, w, h, "win");
    s.rect(0, 0, w, h, "url(#plate)");
}

void triangleRight(SvgPicture& s, double cx, double cy, double h, const QString& fill)
{
    s.polygon({cx - h * 0.4, cy - h / 2, cx + h * 0.5, cy, cx - h * 0.4, cy + h / 2}, fill, fill,
              1);
}

} // namespace Themes::Motif
