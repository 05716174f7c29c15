#pragma once

#include "ThemeInk.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace Themes {

// A picture as a list of SVG elements whose colours are ink names, written out as SVG text or
// rendered into an image once a theme and state decide the ink. Coordinates are in the units
// of the view box; the written picture has the pixel size asked for.
//
// A colour argument is an ink name ("fg", "acc", ...; see Ink), a literal "#rrggbb", either
// followed by "@opacity", a gradient reference "url(#id)", or "none". Only what Qt's SVG
// renderer (SVG Tiny) draws is used: no clipping, masks, filters or markers.
class SvgPicture
{
public:
    SvgPicture(double viewWidth, double viewHeight);

    SvgPicture& line(double x1, double y1, double x2, double y2, const QString& stroke = "fg",
                     double width = 2);
    SvgPicture& rect(double x, double y, double w, double h, const QString& fill,
                     const QString& stroke = "none", double width = 1, double radius = 0);
    SvgPicture& circle(double cx, double cy, double r, const QString& fill,
                       const QString& stroke = "none", double width = 1);
    SvgPicture& ellipse(double cx, double cy, double rx, double ry, const QString& fill,
                        const QString& stroke = "none", double width = 1);
    // Points as x, y pairs.
    SvgPicture& polyline(std::initializer_list<double> xy, const QString& stroke = "fg",
                         double width = 2);
    SvgPicture& polygon(std::initializer_list<double> xy, const QString& fill,
                        const QString& stroke = "none", double width = 1);
    SvgPicture& path(const QString& d, const QString& fill, const QString& stroke = "none",
                     double width = 1);
    // A linear gradient usable as "url(#id)"; stops as offset and colour.
    SvgPicture& gradient(const QString& id, double x1, double y1, double x2, double y2,
                         std::initializer_list<std::pair<double, QString>> stops);

    // Applies to the next element only.
    SvgPicture& dashed(const QString& pattern);
    // Butt caps and mitred joins, for edges that must end on pixel boundaries.
    SvgPicture& flatEnds();

    // Groups take an SVG transform ("rotate(45 12 12)", "translate(2 0)") for what follows.
    SvgPicture& begin(const QString& transform);
    SvgPicture& end();

    QString text(QSize size, const Ink& ink) const;
    QImage render(QSize size, const Ink& ink) const;

    QSizeF view() const { return {viewWidth_, viewHeight_}; }

private:
    SvgPicture& add(const QString& element, const QString& fill, const QString& stroke,
                    double width);
    QString paint(const char* attribute, const QString& colour) const;

    double viewWidth_;
    double viewHeight_;
    QStringList defs_;
    QStringList elements_;
    QString pending_;
};

QString num(double v);

} // namespace Themes
