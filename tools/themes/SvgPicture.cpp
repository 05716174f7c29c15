/*
 * Collects drawing calls as SVG element strings and keeps their colours as names in braces until
 * an Ink is supplied. The shape methods format their geometry and pass it to add, which attaches
 * the paint and any waiting attributes; call order is painting order. Gradients are kept in a
 * separate list, and groups are plain opening and closing tags among the elements, so begin and
 * end must be balanced by the caller. text assembles the document and replaces the names by
 * colours, and render rasterises that same text. Both leave the picture unchanged, so one picture
 * can serve many sizes and inks.
 */
#include "SvgPicture.h"

#include "StraightPicture.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace Themes {

// Three decimals with the trailing zeros removed: 5.25 gives "5.25" and 90 gives "90".
QString num(double v)
{
    // Fixed precision keeps the text the same from run to run and machine to machine.
    QString s = QString::number(v, 'f', 3);
    // The decimal point stops this loop, so the zeros of a whole number survive: "100.000" becomes
    // "100." and then "100".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // A tiny negative value such as -0.0001 rounds to "-0.000" and is trimmed to "-0", which would
    // otherwise differ from a true zero in the text.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

namespace {
QString points(std::initializer_list<double> xy)
{
    QStringList parts;
    const double* v = xy.begin();
    // Comparing i + 1 with the size avoids an unsigned wrap on an empty list and drops an unpaired
    // last value. {5, 8, 19, 8} gives "5,8 19,8".
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        parts << num(v[i]) + QLatin1Char(',') + num(v[i + 1]);
    return parts.join(QLatin1Char(' '));
}
} // namespace

SvgPicture::SvgPicture(double viewWidth, double viewHeight)
    : viewWidth_(viewWidth)
    , viewHeight_(viewHeight)
{
}

QString SvgPicture::paint(const char* attribute, const QString& colour) const
{
    // These values are not ink names. In braces they would reach Ink::resolve, which aborts on a
    // name it does not know.
    if (colour == QLatin1String("none") || colour.startsWith(QLatin1String("url(")))
        return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(attribute), colour);
    const int at = colour.indexOf(QLatin1Char('@'));
    if (at < 0)
        return QStringLiteral(" %1=\"{%2}\"").arg(QLatin1String(attribute), colour);
    return QStringLiteral(" %1=\"{%2}\" %1-opacity=\"%3\"")
        .arg(QLatin1String(attribute), colour.left(at), colour.mid(at + 1));
}

SvgPicture& SvgPicture::add(const QString& element, const QString& fill, const QString& stroke,
                            double width)
{
    // The fill is written even when it is "none", because SVG fills a shape black when the
    // attribute is absent. A missing stroke already means no stroke, so that one can be left out.
    QString e = QLatin1Char('<') + element + paint("fill", fill);
    if (stroke != QLatin1String("none"))
        e += paint("stroke", stroke) + QStringLiteral(" stroke-width=\"%1\"").arg(num(width));
    // Clearing the waiting attributes here limits dashed and flatEnds to one element. begin and
    // end do not pass through add, so an attribute set before a group waits for the first shape
    // after it.
    e += pending_ + QStringLiteral("/>");
    pending_.clear();
    elements_ << e;
    return *this;
}

SvgPicture& SvgPicture::line(double x1, double y1, double x2, double y2, const QString& stroke,
                             double width)
{
    return add(QStringLiteral("line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                   .arg(num(x1), num(y1), num(x2), num(y2)),
               QStringLiteral("none"), stroke, width);
}

SvgPicture& SvgPicture::rect(double x, double y, double w, double h, const QString& fill,
                             const QString& stroke, double width, double radius)
{
    QString e = QStringLiteral("rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                    .arg(num(x), num(y), num(w), num(h));
    if (radius > 0)
        e += QStringLiteral(" rx=\"%1\" ry=\"%1\"").arg(num(radius));
    return add(e, fill, stroke, width);
}

SvgPicture& SvgPicture::circle(double cx, double cy, double r, const QString& fill,
                               const QString& stroke, double width)
{
    return add(QStringLiteral("circle cx=\"%1\" cy=\"%2\" r=\"%3\"").arg(num(cx), num(cy), num(r)),
               fill, stroke, width);
}

SvgPicture& SvgPicture::ellipse(double cx, double cy, double rx, double ry, const QString& fill,
                                const QString& stroke, double width)
{
    return add(QStringLiteral("ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"")
                   .arg(num(cx), num(cy), num(rx), num(ry)),
               fill, stroke, width);
}

SvgPicture& SvgPicture::polyline(std::initializer_list<double> xy, const QString& stroke,
                                 double width)
{
    return add(QStringLiteral("polyline points=\"%1\"").arg(points(xy)), QStringLiteral("none"),
               stroke, width);
}

SvgPicture& SvgPicture::polygon(std::initializer_list<double> xy, const QString& fill,
                                const QString& stroke, double width)
{
    return add(QStringLiteral("polygon points=\"%1\"").arg(points(xy)), fill, stroke, width);
}

SvgPicture& SvgPicture::path(const QString& d, const QString& fill, const QString& stroke,
                             double width)
{
    return add(QStringLiteral("path d=\"%1\"").arg(d), fill, stroke, width);
}

// The end points are in user space, not relative to the painted shape, so shapes sharing a
// gradient under the same transform show parts of one continuous ramp. The id must be unique
// within the picture.
SvgPicture& SvgPicture::gradient(const QString& id, double x1, double y1, double x2, double y2,
                                 std::initializer_list<std::pair<double, QString>> stops)
{
    QString g = QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                               "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">")
                    .arg(id, num(x1), num(y1), num(x2), num(y2));
    for (const auto& stop : stops) {
        // For a colour with an opacity, paint derives the name "stop-color-opacity". SVG calls
        // this attribute "stop-opacity", hence the replacement.
        g += QStringLiteral("<stop offset=\"%1\"").arg(num(stop.first))
             + paint("stop-color", stop.second).replace(QLatin1String("stop-color-opacity"),
                                                        QLatin1String("stop-opacity"))
             + QStringLiteral("/>");
    }
    defs_ << g + QStringLiteral("</linearGradient>");
    return *this;
}

SvgPicture& SvgPicture::dashed(const QString& pattern)
{
    if (pattern.isEmpty())
        return *this;
    // Appending lets dashed and flatEnds be combined on the same element.
    pending_ += QStringLiteral(" stroke-dasharray=\"%1\"").arg(pattern);
    return *this;
}

SvgPicture& SvgPicture::flatEnds()
{
    // Attributes on the element itself override the round caps and joins inherited from the outer
    // group that text writes.
    pending_ += QStringLiteral(" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"");
    return *this;
}

SvgPicture& SvgPicture::begin(const QString& transform)
{
    elements_ << QStringLiteral("<g transform=\"%1\">").arg(transform);
    return *this;
}

SvgPicture& SvgPicture::end()
{
    elements_ << QStringLiteral("</g>");
    return *this;
}

QString SvgPicture::text(QSize size, const Ink& ink) const
{
    // Width and height are pixels while the view box is in drawing units, and the ratio sets the
    // scale: 24 units at 16 pixels make 1.5 units to a pixel.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" "
                                 "baseProfile=\"tiny\" width=\"%1\" height=\"%2\" "
                                 "viewBox=\"0 0 %3 %4\">\n")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(num(viewWidth_), num(viewHeight_));
    if (!defs_.isEmpty())
        out += QStringLiteral("<defs>\n") + defs_.join(QLatin1Char('\n')) + QStringLiteral("\n</defs>\n");
    out += QStringLiteral("<g stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
    for (const QString& e : elements_)
        out += e + QLatin1Char('\n');
    out += QStringLiteral("</g>\n</svg>\n");

    static const QRegularExpression token(QStringLiteral("\\{([^}]*)\\}"));
    QString resolved;
    int from = 0;
    // The result is built in a second string, so the match positions, which refer to the original
    // text, stay valid although names and colours differ in length.
    for (auto it = token.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resolved += out.midRef(from, m.capturedStart() - from);
        // The colour is written without alpha; opacity travels in its own attribute.
        resolved += ink.resolve(m.captured(1)).name(QColor::HexRgb);
        from = m.capturedEnd();
    }
    resolved += out.midRef(from);
    return resolved;
}

QImage SvgPicture::render(QSize size, const Ink& ink) const
{
    QSvgRenderer renderer(text(size, ink).toUtf8());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the drawing need not cover every pixel.
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    // Painting must be finished before the image is passed on.
    p.end();
    return straightPicture(image);
}

} // namespace Themes
