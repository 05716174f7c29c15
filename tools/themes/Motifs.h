#pragma once

#include "SvgPicture.h"

namespace Themes::Motif {

// Shapes several pictograms share, on the 24-unit grid of the icon sets. Each takes the place
// it occupies so that pictures can combine them (a folder with a badge, a page with an arrow).

// A page with a folded top-right corner.
void page(SvgPicture& s, double x, double y, double w, double h, const QString& fill = "paper");
// A folder, closed or with its lid open towards the viewer.
void folder(SvgPicture& s, double x, double y, double w, double h, bool open,
            const QString& fill = "soft", const QString& stroke = "fg");
// A straight arrow from (x1, y1) to its head at (x2, y2).
void arrow(SvgPicture& s, double x1, double y1, double x2, double y2,
           const QString& ink = "fg", double width = 2, double head = 4);
// An arc of radius r around (cx, cy) from angle a0 to a1 (degrees, clockwise from 3 o'clock,
// y down) with its head at a1.
void arcArrow(SvgPicture& s, double cx, double cy, double r, double a0, double a1,
              const QString& ink = "fg", double width = 2, double head = 3.5);
// Round badges in the accent colour at a corner of a picture.
void plusBadge(SvgPicture& s, double cx, double cy, double r = 5);
void minusBadge(SvgPicture& s, double cx, double cy, double r = 5);
void crossBadge(SvgPicture& s, double cx, double cy, double r = 5);
void tickBadge(SvgPicture& s, double cx, double cy, double r = 5);
// Plain signs without a badge.
void plus(SvgPicture& s, double cx, double cy, double half, const QString& ink = "fg",
          double width = 2);
void cross(SvgPicture& s, double cx, double cy, double half, const QString& ink = "fg",
           double width = 2);
void tick(SvgPicture& s, double cx, double cy, double half, const QString& ink = "fg",
          double width = 2);
// A magnifying glass whose lens is centred on (cx, cy).
void magnifier(SvgPicture& s, double cx, double cy, double r);
// A padlock with its body at (x, y), 10 wide.
void padlock(SvgPicture& s, double x, double y, bool open, const QString& fill = "soft");
void eye(SvgPicture& s, double cx, double cy, double w);
// A dashed selection outline.
void marquee(SvgPicture& s, double x, double y, double w, double h);
// Writing and painting tools lying from the lower left (tip) to the upper right.
void pencil(SvgPicture& s, const QString& tip = "fg", const QString& body = "soft");
void brush(SvgPicture& s, double scale = 1, double dx = 0, double dy = 0);
void bucket(SvgPicture& s, double dx = 0, double dy = 0);
// A pipette from its bulb at the upper right to its tip at the lower left, holding `liquid`.
void eyedropper(SvgPicture& s, const QString& liquid = "acc");
void trash(SvgPicture& s, double x, double y, double w, double h);
void floppy(SvgPicture& s, double x, double y, double w);
void gear(SvgPicture& s, double cx, double cy, double r);
void chain(SvgPicture& s, double cx, double cy);
void printer(SvgPicture& s, double x, double y, double w);
// A small star (four points) for "magic" and "new effect" pictures.
void sparkle(SvgPicture& s, double cx, double cy, double r, const QString& ink = "acc");
// A pair of sheets, the back one offset, for layers and stacking.
void sheets(SvgPicture& s, double x, double y, double w, double h, double offset);
// Horizontal slider rows with their knobs at the given fractions.
void sliders(SvgPicture& s, double x, double y, double w, std::initializer_list<double> knobs);
// Three overlapping red, green and blue discs of radius r around (cx, cy).
void rgbDiscs(SvgPicture& s, double cx, double cy, double r);
// A w by h plate of the window colour shaded from `top` to `bottom` (ink names with opacity),
// as the background strips of bars and panels.
void plate(SvgPicture& s, double w, double h, const QString& top, const QString& bottom);
void triangleRight(SvgPicture& s, double cx, double cy, double h, const QString& fill = "fg");

} // namespace Themes::Motif
