// The tool palette's pictograms (tools/), 24 pixels on the 24-unit grid. Tools are checked
// while they are the current tool, so their sets carry "-checked" forms; the commands among
// them (alignment, stacking order, point conversion, run, pause, undo) do not.
#include "Motifs.h"
#include "Picture.h"

namespace Themes {

namespace {

using namespace Motif;

// Draws one of the six alignment pictures. Here vertical means that the bars run along y and the
// guide lies flat across the picture; otherwise the bars run along x against an upright guide. The
// guide goes in first, so the bars are painted over it where they cross, which happens only in the
// centred case.
void alignBars(SvgPicture& s, bool vertical, int edge)
{
    // edge: 0 start, 1 centre, 2 end; bars 14 and 8 long against a guide line.
    const double lengths[2] = {14, 8};
    // An edge of 2 or anything above it lands on 21, so callers have to keep to 0, 1 or 2.
    const double guide = edge == 0 ? 3 : edge == 1 ? 12 : 21;
    if (vertical)
        s.dashed(edge == 1 ? "2 2" : "").line(3, guide, 21, guide, "acc", 1.5);
    else
        s.dashed(edge == 1 ? "2 2" : "").line(guide, 3, guide, 21, "acc", 1.5);
    // Index 0 is the long bar and index 1 the short one. Both use the same start formula, so only
    // their lengths make the alignment visible.
    for (int i = 0; i < 2; ++i) {
        const double len = lengths[i];
        // A bar against an edge keeps 1.5 units clear of the guide, while a centred one straddles
        // it. The 14-long bar runs from 4.5 to 18.5 for start, 5 to 19 for centre and 5.5 to 19.5
        // for end; the 8-long bar then ends at the same 19.5 but begins at 11.5.
        const double start = edge == 0 ? guide + 1.5 : edge == 1 ? guide - len / 2 : guide - 1.5 - len;
        // Bars are 6 thick, so they take 5 to 11 and 13 to 19 with a gap of 2 between them.
        const double across = 5 + 8 * i;
        if (vertical)
            s.rect(across, start, 6, len, "soft", "fg", 1.4, 1);
        else
            s.rect(start, across, len, 6, "soft", "fg", 1.4, 1);
    }
}

// Two overlapping squares with an arrow beside them. The accent colour marks the square being
// moved, and the arrow points up for front and down for back, as y grows downwards.
void stacking(SvgPicture& s, bool toFront, bool oneStep)
{
    // Paint order decides which square is behind: this one is covered by the next in the shared
    // area from 8 to 13. Only the fills swap with toFront, so the two calls must stay in this
    // order.
    s.rect(3, 3, 10, 10, toFront ? "soft" : "acc", "fg", 1.4, 1);
    s.rect(8, 8, 10, 10, toFront ? "acc" : "soft", "fg", 1.4, 1);
    if (oneStep)
        arrow(s, 20, toFront ? 11 : 4, 20, toFront ? 4 : 11, "fg", 1.6, 3);
    else {
        // The full move has a longer arrow, 10 units against 7, and ends at a stop bar. The bar
        // sits 1.5 beyond the tip: at 1.5 for a tip at 3, and at 14.5 for a tip at 13.
        arrow(s, 20, toFront ? 13 : 3, 20, toFront ? 3 : 13, "fg", 1.6, 3);
        s.line(17, toFront ? 1.5 : 14.5, 23, toFront ? 1.5 : 14.5, "fg", 1.6);
    }
}

// Outlines for the selection tools: 0 is the rectangle and 1 the ellipse. Any value outside 0 to 2
// falls through to the polygon lasso.
void selectionShape(SvgPicture& s, int which)
{
    switch (which) {
    case 0:
        marquee(s, 3.5, 5.5, 17, 13);
        break;
    case 1:
        s.dashed("2.5 2").flatEnds().ellipse(12, 12, 9, 6.5, "none", "fg", 1.5);
        break;
    case 2: // freehand lasso
        s.dashed("2.5 2").flatEnds().path("M6 17 C1 12 4 4 12 4 C20 4 22 11 16 14 C12 16 9 13 11 11", "none", "fg", 1.5);
        // The loose end of the rope starts at 6,17, the same point as the loop above, so the two
        // paths have to move together.
        s.path("M6 17 C5 19 7 21 9 20", "none", "fg", 1.5);
        break;
    default: // polygon lasso
        s.dashed("2.5 2").flatEnds().polygon({4, 18, 6, 5, 14, 9, 20, 4, 19, 19}, "none", "fg", 1.5);
        // One 2-unit square per corner of the polygon, each placed 1 left of and 1 above its
        // corner: corner 4,18 gives the square at 3,17. Moving a corner means moving its square as
        // well.
        s.rect(3, 17, 2, 2, "acc").rect(5, 4, 2, 2, "acc").rect(13, 8, 2, 2, "acc").rect(19, 3, 2, 2, "acc").rect(18, 18, 2, 2, "acc");
        break;
    }
}

// The mode picks what is added to a plain marquee: a fill for 0, a plus for 1, a minus for 2.
// Intersect needs two frames, so it is drawn separately and returns early.
void selectMode(SvgPicture& s, int mode)
{
    // New, add, subtract, intersect.
    if (mode == 3) {
        s.dashed("2 2").flatEnds().rect(3.5, 3.5, 11, 11, "none", "fg", 1.4);
        s.dashed("2 2").flatEnds().rect(9.5, 9.5, 11, 11, "none", "fg", 1.4);
        // This is exactly the overlap of the two frames: they cover 3.5 to 14.5 and 9.5 to 20.5,
        // which leaves 9.5 to 14.5, a side of 5. It needs recomputing if either frame moves.
        s.rect(9.5, 9.5, 5, 5, "acc");
        return;
    }
    // The fill uses the same box as the marquee that follows, and comes first so that the outline
    // stays on top.
    s.rect(3.5, 3.5, 13, 11, mode == 0 ? "soft@0.6" : "none");
    marquee(s, 3.5, 3.5, 13, 11);
    if (mode == 1)
        plusBadge(s, 17.5, 17.5, 5);
    else if (mode == 2)
        minusBadge(s, 17.5, 17.5, 5);
}

// Passed to the tool list by name, as wand and letterT are, so it must take the picture as its
// sole parameter. Even a defaulted extra parameter would stop that from compiling.
void hand(SvgPicture& s)
{
    // One closed outline, starting with the thumb. The four fingers have their sides at x 8, 10.5,
    // 13, 15.5 and 18, and neighbours share a side, so changing one of the inner values reshapes
    // two fingers.
    s.path("M7 21 C5 18 3 15 3.5 12.5 C4 11 5.5 11.5 6.5 13 L8 15 V5.5 C8 4 10.5 4 10.5 5.5 V11 "
           "V3.5 C10.5 2 13 2 13 3.5 V11 V4.5 C13 3 15.5 3 15.5 4.5 V11.5 V7 C15.5 5.5 18 5.5 18 7 "
           "V15 C18 18.5 16.5 21 14 21 Z",
           "paper", "fg", 1.4);
}

// Either a sticking plaster, for healing, or a rubber stamp with the line it has printed.
void stamp(SvgPicture& s, bool healing)
{
    if (healing) {
        // The plaster is laid out level and tilted 40 degrees anticlockwise about the centre of
        // the picture. The matching end() has to run before the early return below.
        s.begin("rotate(-40 12 12)");
        s.rect(2, 8, 20, 8, "soft", "fg", 1.5, 4);
        s.rect(8.5, 8, 7, 8, "paper", "fg", 1.2);
        for (double x : {10.5, 13.5})
            for (double y : {10.5, 13.5})
                s.circle(x, y, 0.7, "fg");
        s.end();
        return;
    }
    s.path("M9 3 H15 V9 C15 11 19 11 19 14 V16 H5 V14 C5 11 9 11 9 9 Z", "soft", "fg", 1.5);
    s.rect(4, 16, 16, 3, "paper", "fg", 1.5, 0.5);
    s.line(5, 21.5, 19, 21.5, "acc", 2);
}

// The shaft, its accent tip and the large sparkle all lie on the diagonal where x + y is 24. The
// tip overlaps the shaft by one unit and is drawn after it, so no gap shows between them.
void wand(SvgPicture& s)
{
    s.line(4, 20, 14, 10, "fg", 3);
    s.line(13, 11, 15, 9, "acc", 3);
    sparkle(s, 17.5, 6.5, 5);
    sparkle(s, 8, 5, 2.5, "fg");
    sparkle(s, 20, 15, 2, "fg");
}

void spray(SvgPicture& s, bool can)
{
    if (can) {
        s.rect(9, 8, 8, 13, "soft", "fg", 1.5, 2);
        s.rect(11, 5, 4, 3, "fg");
        s.line(11, 12, 15, 12, "acc", 2);
        // Six droplets in two columns that lean left on the way down: the column for p = 4 goes
        // from x 3.4 at y 3 to x 2.2 at y 9.
        for (double p : {4.0, 6.5})
            for (double q : {3.0, 6.0, 9.0})
                s.circle(p - q * 0.2, q, 0.8, "acc");
        return;
    }
    // Airbrush: a pen-shaped body with its trigger, spraying a cone of dots from its tip.
    s.begin("rotate(-45 12 12)");
    s.path("M9 10 L13 10.5 H21 V13.5 H13 L9 14 Z", "soft", "fg", 1.4);
    s.rect(15, 7, 3, 3.5, "acc", "fg", 1);
    s.end();
    // These dots come after end(), so their coordinates are not turned with the body. The rotation
    // takes the body's tip from 9,12 to about 9.9,14.1, and the dots lie to the lower left of
    // that. One row runs left from x 6.5 to 2.9, the other climbs from y 20.5 to 15.1.
    for (int i = 0; i < 4; ++i) {
        s.circle(6.5 - 1.2 * i, 17.5 + 0.2 * i, 0.9, "fg");
        s.circle(5 + 0.3 * i, 20.5 - 1.8 * i, 0.8, "acc");
    }
}

// The turn points the nozzle to the upper right. The drop is drawn unrotated near it, while the
// sparkle goes in the free upper left corner.
void tube(SvgPicture& s, bool magic)
{
    s.begin("rotate(-45 12 12)");
    s.path("M4 9 H15 L19 10.5 V13.5 L15 15 H4 Z", "soft", "fg", 1.5);
    s.rect(19, 10.5, 3, 3, "fg");
    s.line(6, 9, 6, 15, "fg", 1.2);
    s.end();
    if (magic)
        sparkle(s, 6, 6, 4.5);
    else
        s.path("M20.5 4 C22 6 22 8 20.5 8.5 C19 8 19 6 20.5 4 Z", "acc", "fg", 1);
}

// dx and dy give the upper left corner of a box 6 wide and 11 high that holds the whole bolt. An
// offset of 3,2 therefore covers 3 to 9 across and 2 to 13 down.
void bolt(SvgPicture& s, double dx, double dy)
{
    s.polygon({dx + 4, dy, dx, dy + 6, dx + 3, dy + 6, dx + 1, dy + 11, dx + 6, dy + 4, dx + 3, dy + 4},
              "acc", "fg", 0.8);
}

// An "fg" tip is paired with "soft" as the second colour; any other tip colour is used for both,
// so the red, green and blue pencils are told apart by more than their points.
void pencilTool(SvgPicture& s, const QString& tip)
{
    pencil(s, tip, tip == "fg" ? QString("soft") : tip);
}

// A letter T made of two bars: a pictogram, not text.
void letterT(SvgPicture& s)
{
    // The crossbar, stem and foot are each centred on x = 12, and the stem overlaps both others so
    // that no seam shows.
    s.rect(4, 3.5, 16, 3.5, "fg");
    s.rect(10.25, 3.5, 3.5, 17, "fg");
    s.rect(7.5, 19, 9, 1.8, "fg");
    s.line(20, 13, 20, 21, "acc", 1.5);
}

// Three parallel waves, 3 units apart, starting at height y. The baseline fills both %1 places: y
// = 16 gives "M3 16 C7 14 10 18 14 16" for the first. Callers draw this before the tool, which
// then covers the strokes where they meet.
void smear(SvgPicture& s, double y)
{
    for (int i = 0; i < 3; ++i)
        s.path(QStringLiteral("M3 %1 C7 %2 10 %3 14 %1").arg(num(y + 3 * i), num(y + 3 * i - 2), num(y + 3 * i + 2)),
               "none", "acc", 1.4);
}

} // namespace

// Builds the list of pictures, each a name together with the function that draws it. Later shapes
// in a drawing cover earlier ones, so the order of calls within each function matters.
QVector<Picture> toolIcons()
{
    // The last argument is the only difference from command below, and it is what asks for the
    // checked forms. An entry that can be the current tool belongs here.
    auto tool = [](const QString& name, PlainDraw draw) { return svgSet("tools/" + name, 24, std::move(draw), true); };
    auto command = [](const QString& name, PlainDraw draw) { return svgSet("tools/" + name, 24, std::move(draw)); };
    QVector<Picture> l;

    l << tool("new_select", [](SvgPicture& s) { selectMode(s, 0); })
      << tool("add_select", [](SvgPicture& s) { selectMode(s, 1); })
      << tool("sub_select", [](SvgPicture& s) { selectMode(s, 2); })
      << tool("and_select", [](SvgPicture& s) { selectMode(s, 3); })
      << tool("rectangle_selection", [](SvgPicture& s) { selectionShape(s, 0); })
      << tool("ellipse_selection", [](SvgPicture& s) { selectionShape(s, 1); })
      << tool("freelines_selection", [](SvgPicture& s) { selectionShape(s, 2); })
      << tool("polylines_selection", [](SvgPicture& s) { selectionShape(s, 3); });
    Picture magnetic = pngSet("tools/magnetic-selection", 24, [](SvgPicture& s) {
        s.dashed("2.5 2").flatEnds().path("M5 18 C2 12 5 4 12 4 C18 4 21 9 19 13", "none", "fg", 1.5);
        // The arms are 7 apart, so the bend needs a radius of 3.5. The two short lines after it
        // recolour the ends of the arms and must keep the same x values and width.
        s.path("M14 14 V19 A3.5 3.5 0 0 0 21 19 V14", "none", "acc", 3);
        s.line(14, 14, 14, 15.5, "fg", 3);
        s.line(21, 14, 21, 15.5, "fg", 3);
    }, true);
    l << magnetic;

    // The order matters, because the loop derives the drawing from the index: the last three are
    // vertical, and the remainder by 3 is the edge. Index 4, "align_centr_vert", becomes vertical
    // with edge 1.
    const char* alignNames[] = {"align_left", "align_centr_horz", "align_right", "align_top", "align_centr_vert", "align_bottom"};
    // The index is captured by value, so each drawing keeps its own number after the loop has
    // moved on.
    for (int i = 0; i < 6; ++i)
        l << command(alignNames[i], [i](SvgPicture& s) { alignBars(s, i >= 3, i % 3); });
    l << command("send_to_back", [](SvgPicture& s) { stacking(s, false, false); })
      << command("send_to_back_one_step", [](SvgPicture& s) { stacking(s, false, true); })
      << command("send_to_front", [](SvgPicture& s) { stacking(s, true, false); })
      << command("send_to_front_one_step", [](SvgPicture& s) { stacking(s, true, true); });

    l << tool("artchalk", [](SvgPicture& s) {
        s.begin("rotate(-40 12 12)");
        s.rect(8, 9, 13, 6, "paper", "fg", 1.4, 1);
        s.polygon({8, 9, 4, 10.5, 4, 13.5, 8, 15}, "acc", "fg", 1.2);
        s.end();
        for (int i = 0; i < 4; ++i)
            s.circle(3 + 2.2 * i, 21 - 0.6 * i, 0.9, "fg");
    })
      << tool("artfelt", [](SvgPicture& s) {
        s.begin("rotate(-45 12 12)");
        s.rect(8, 8.5, 14, 7, "soft", "fg", 1.5, 2);
        s.polygon({8, 10, 3, 11, 3, 13, 8, 14}, "acc", "fg", 1.2);
        s.line(12, 8.5, 12, 15.5, "fg", 1.2);
        s.end();
    })
      << tool("artpen", [](SvgPicture& s) {
        // The nib is drawn upright with its point at 12,22; the turn brings the point to about
        // 4.9,19.1, at the lower left.
        s.begin("rotate(45 12 12)");
        s.path("M12 22 L7.5 13 L9 6 H15 L16.5 13 Z", "soft", "fg", 1.5);
        s.line(12, 22, 12, 14, "fg", 1.2);
        s.circle(12, 13, 1.3, "acc");
        s.rect(9, 2, 6, 4, "fg");
        s.end();
    })
      << tool("artspray", [](SvgPicture& s) { spray(s, true); })
      << tool("spray", [](SvgPicture& s) { spray(s, false); })
      << tool("blur", [](SvgPicture& s) {
        s.path("M12 3 C15 8 19 11 19 15 A7 7 0 0 1 5 15 C5 11 9 8 12 3 Z", "soft", "fg", 1.5);
        s.path("M8.5 15 A3.5 3.5 0 0 0 12 18.5", "none", "paper", 1.5);
    })
      << tool("sharpen", [](SvgPicture& s) {
        s.polygon({12, 3, 19, 20, 5, 20}, "soft", "fg", 1.5);
        s.line(12, 3, 12, 20, "acc", 1.2);
    })
      << tool("brush", [](SvgPicture& s) { brush(s); })
      << tool("history_brush", [](SvgPicture& s) {
        brush(s, 0.8, 5, 0);
        arcArrow(s, 7, 8, 5, 200, 40, "acc", 1.6, 2.5);
    })
      << tool("magic_brush", [](SvgPicture& s) {
        brush(s);
        sparkle(s, 6, 6, 4);
    })
      << tool("smart_brush", [](SvgPicture& s) {
        brush(s);
        bolt(s, 3, 2);
    })
      << tool("oilbrush", [](SvgPicture& s) {
        s.begin("rotate(-45 12 12)");
        s.rect(12, 10.5, 10, 3, "soft", "fg", 1.3, 1);
        s.rect(9, 8.5, 3, 7, "acc", "fg", 1.2);
        s.rect(4, 8, 5, 8, "fg", "fg", 1, 1);
        s.end();
        s.path("M3 21 C6 19 9 21 12 19", "none", "acc", 2.5);
    })
      << tool("smudge", [](SvgPicture& s) {
        smear(s, 16);
        s.begin("rotate(-35 12 12)");
        s.rect(11, 5, 6, 13, "paper", "fg", 1.5, 3);
        s.line(12.5, 8, 15.5, 8, "fg", 1);
        s.end();
    })
      << tool("smudge_oilbrush", [](SvgPicture& s) {
        smear(s, 15);
        s.begin("rotate(-45 12 12)");
        s.rect(13, 10.5, 9, 3, "soft", "fg", 1.3, 1);
        s.rect(8, 9, 5, 6, "fg", "fg", 1, 1);
        s.end();
    })
      << tool("burn", [](SvgPicture& s) {
        s.path("M12 21 C6 21 4 16 6 12 C7 14 8 14 9 13 C8 9 11 5 13 3 C13 7 18 9 18 14 C18 18 15 21 12 21 Z", "acc", "fg", 1.5);
        s.path("M12 20 C10 20 9 18 10 16 C11 17 12 15 12 13 C14 15 15 17 14 19 Z", "paper");
    })
      << tool("dodge", [](SvgPicture& s) {
        s.line(12, 13, 12, 22, "fg", 2.5);
        // Painted after the handle, whose first unit, from 13 to 14, is hidden under the disc.
        s.circle(12, 8, 6, "paper", "fg", 1.5);
        s.path("M12 2 A6 6 0 0 0 12 14 Z", "acc");
    })
      << tool("sponge", [](SvgPicture& s) {
        s.path("M4 7 C4 5 6 5 8 6 C10 4 14 4 16 6 C18 5 20 5 20 7 V17 C20 19 18 19 16 18 C14 20 10 20 8 18 C6 19 4 19 4 17 Z", "soft", "fg", 1.5);
        s.circle(8, 10, 1.4, "paper").circle(13, 9, 1, "paper").circle(16, 13, 1.5, "paper");
        s.circle(10, 15, 1.1, "paper").circle(7, 13.5, 0.8, "paper").circle(14.5, 16.5, 0.9, "paper");
    })
      << tool("clone_stamp", [](SvgPicture& s) { stamp(s, false); })
      << tool("healing_stamp", [](SvgPicture& s) { stamp(s, true); })
      << tool("spot_remover", [](SvgPicture& s) {
        s.circle(12, 12, 8, "none", "fg", 1.5);
        s.circle(12, 12, 3.5, "acc");
        // The stroke ends 5.7 from the centre on both axes, which is about 8 along the diagonal,
        // so it just reaches the ring.
        s.line(6.3, 6.3, 17.7, 17.7, "fg", 2);
    })
      << tool("ns_patch", [](SvgPicture& s) {
        s.rect(5, 5, 14, 14, "soft", "fg", 1.5, 2);
        s.dashed("1.5 1.5").flatEnds().rect(8, 8, 8, 8, "none", "acc", 1.2);
    })
      << tool("colorize", [](SvgPicture& s) {
        brush(s, 0.85, 3.5, 3.5);
        rgbDiscs(s, 7, 7, 3.2);
    })
      << tool("Change_color", [](SvgPicture& s) {
        s.rect(3, 3, 9, 9, "fg", "fg", 1, 1.5);
        s.rect(12, 12, 9, 9, "acc", "fg", 1.2, 1.5);
        // The two arcs share a circle, and their angles differ by 180, so the arrows sit opposite
        // each other around the squares.
        arcArrow(s, 12, 12, 8, 200, 250, "fg", 1.5, 2.5);
        arcArrow(s, 12, 12, 8, 20, 70, "fg", 1.5, 2.5);
    })
      << tool("create_shape", [](SvgPicture& s) {
        s.polygon({10, 3, 12.5, 8, 18, 8.5, 14, 12.5, 15, 18, 10, 15.5, 5, 18, 6, 12.5, 2, 8.5, 7.5, 8}, "soft", "fg", 1.4);
        plusBadge(s, 18.5, 18.5, 4.5);
    })
      << tool("edit_shape", [](SvgPicture& s) {
        s.path("M3 18 C6 6 14 4 21 8", "none", "fg", 1.5);
        s.rect(10, 5.5, 3, 3, "paper", "fg", 1);
        s.polygon({12, 11, 12, 22, 15, 19, 18, 22.5, 19.5, 21.5, 17, 18, 20.5, 17}, "acc", "fg", 1);
    })
      << command("convert_points_corner", [](SvgPicture& s) {
        s.polyline({3, 20, 12, 5, 21, 20}, "fg", 1.5);
        s.rect(10, 3, 4, 4, "acc", "fg", 1);
        s.rect(2, 19, 3, 3, "paper", "fg", 1).rect(19, 19, 3, 3, "paper", "fg", 1);
    })
      << command("convert_points_smooth", [](SvgPicture& s) {
        s.path("M3 20 C5 5 19 5 21 20", "none", "fg", 1.5);
        // 8.75 is the top of the curve: halfway along, its height is (20 + 3·5 + 3·5 + 20) / 8.
        // The handle line is therefore tangent there, and all four uses of 8.75 must follow any
        // change to the curve.
        s.line(4, 8.75, 20, 8.75, "acc", 1.2);
        s.circle(4, 8.75, 1.5, "acc").circle(20, 8.75, 1.5, "acc");
        s.circle(12, 8.75, 2, "paper", "fg", 1);
    })
      << tool("crop", [](SvgPicture& s) {
        // Two corner pieces that cross to frame the square from 6 to 18, each arm running 4 units
        // past it.
        s.polyline({6, 2, 6, 18, 22, 18}, "fg", 2.2);
        s.polyline({2, 6, 18, 6, 18, 22}, "fg", 2.2);
        s.line(8, 16, 16, 8, "acc", 1.2);
    })
      << tool("rotate_crop", [](SvgPicture& s) {
        s.polyline({6, 4, 6, 18, 20, 18}, "fg", 2);
        s.polyline({4, 6, 18, 6, 18, 20}, "fg", 2);
        arcArrow(s, 12, 12, 10, 200, 250, "acc", 1.5, 2.5);
    })
      << tool("erase", [](SvgPicture& s) {
        s.begin("rotate(-45 12 12)");
        s.rect(4, 8, 16, 8, "paper", "fg", 1.5, 1.5);
        s.rect(4, 8, 6, 8, "acc", "fg", 1.5, 1.5);
        s.end();
        s.line(10, 21, 21, 21, "fg", 1.2);
    })
      << tool("eyedropper", [](SvgPicture& s) { eyedropper(s); })
      << tool("gradient", [](SvgPicture& s) {
        // The id has to match the url(#ramp) in the next call, and the ramp runs from 3 to 21, the
        // full width of that rectangle.
        s.gradient("ramp", 3, 0, 21, 0, {{0, "fg"}, {1, "fg@0"}});
        s.rect(3, 5, 18, 14, "url(#ramp)", "fg", 1.5, 1);
        s.line(6, 12, 18, 12, "acc", 1.5);
        s.circle(6, 12, 1.6, "acc").circle(18, 12, 1.6, "paper", "acc", 1.2);
    })
      << tool("hand", hand)
      << tool("magic_wand", wand)
      << tool("move", [](SvgPicture& s) {
        arrow(s, 12, 12, 12, 2.5, "fg", 1.8, 3.5);
        arrow(s, 12, 12, 12, 21.5, "fg", 1.8, 3.5);
        arrow(s, 12, 12, 2.5, 12, "fg", 1.8, 3.5);
        arrow(s, 12, 12, 21.5, 12, "fg", 1.8, 3.5);
        // Drawn last to cover the point where the four shafts meet.
        s.circle(12, 12, 2, "acc");
    })
      << tool("ns_linepen", [](SvgPicture& s) {
        s.line(3, 21, 21, 21, "acc", 1.5);
        pencil(s);
    })
      << tool("ns_locrun", [](SvgPicture& s) {
        s.path("M12 22 C7 15 5 12 5 9 A7 7 0 0 1 19 9 C19 12 17 15 12 22 Z", "soft", "fg", 1.5);
        triangleRight(s, 12.5, 9, 6, "acc");
    })
      << tool("ns_magic_tube", [](SvgPicture& s) { tube(s, true); })
      << tool("ns_tube", [](SvgPicture& s) { tube(s, false); })
      << tool("ns_preview", [](SvgPicture& s) { eye(s, 12, 12, 19); })
      << tool("ns_shield", [](SvgPicture& s) {
        s.path("M12 2.5 L20 5.5 V11 C20 16 16.5 19.5 12 21.5 C7.5 19.5 4 16 4 11 V5.5 Z", "soft", "fg", 1.5);
        // Repeats the left side of the outline above and closes along x = 12, so both paths need
        // the same edits.
        s.path("M12 2.5 V21.5 C7.5 19.5 4 16 4 11 V5.5 Z", "acc");
    })
      << tool("paint_bucket", [](SvgPicture& s) { bucket(s, 0, 2); })
      << tool("paint_bucket_shape", [](SvgPicture& s) {
        bucket(s, -1, 0);
        s.polygon({18, 16, 19.2, 18.8, 22, 19, 19.8, 20.8, 20.5, 23.5, 18, 22, 15.5, 23.5, 16.2, 20.8, 14, 19, 16.8, 18.8}, "acc", "fg", 0.8);
    })
      << tool("param_angle", [](SvgPicture& s) {
        s.polyline({20, 19, 4, 19, 16, 5}, "fg", 1.8);
        // A circle of radius 7 around the corner at 4,19. It starts 7 to the right on the base,
        // and 8.6,13.7 is the point 7 along the slanted arm.
        s.path("M11 19 A7 7 0 0 0 8.6 13.7", "none", "acc", 1.8);
    })
      << tool("param_pressure", [](SvgPicture& s) {
        s.polygon({3, 19, 21, 12, 21, 19}, "soft", "fg", 1.4);
        s.line(12, 3, 12, 11, "acc", 2);
        s.polyline({9, 8, 12, 11, 15, 8}, "acc", 2);
    })
      << tool("param_rotate", [](SvgPicture& s) {
        arcArrow(s, 12, 12, 8, -60, 230, "fg", 2, 3.5);
        s.circle(12, 12, 2, "acc");
    })
      << tool("pencil", [](SvgPicture& s) { pencilTool(s, "fg"); })
      << tool("pencil_red", [](SvgPicture& s) { pencilTool(s, "#e53935"); })
      << tool("pencil_green", [](SvgPicture& s) { pencilTool(s, "#43a047"); })
      << tool("pencil_blue", [](SvgPicture& s) { pencilTool(s, "#1e88e5"); })
      << tool("roller", [](SvgPicture& s) {
        s.rect(3, 3, 15, 6, "acc", "fg", 1.5, 2);
        s.polyline({18, 6, 21, 6, 21, 12, 12, 12, 12, 15}, "fg", 1.5);
        s.rect(10.5, 15, 3, 7, "fg", "fg", 1, 1);
    })
      << command("run", [](SvgPicture& s) {
        s.circle(12, 12, 9, "soft", "fg", 1.5);
        triangleRight(s, 12.8, 12, 9, "acc");
    })
      << tool("text", letterT)
      << tool("tilt_blur", [](SvgPicture& s) {
        s.polygon({7, 5, 22, 5, 17, 19, 2, 19}, "soft", "fg", 1.5);
        // The band follows the slant of the sheet, whose sides move 5 left over 14 down. At y 9
        // the left edge is 7 - 4·5/14, about 5.6, and at y 13 about 4.1; the right edge is 15
        // further on.
        s.polygon({5.6, 9, 20.6, 9, 19.1, 13, 4.1, 13}, "acc@0.7");
        s.line(4.8, 11, 19.8, 11, "fg", 1);
    })
      << tool("transform", [](SvgPicture& s) {
        s.rect(5, 5, 14, 14, "soft@0.5", "fg", 1.4);
        for (double x : {5.0, 19.0})
            for (double y : {5.0, 19.0})
                s.rect(x - 2, y - 2, 4, 4, "paper", "acc", 1.4);
        s.rect(10.5, 3, 3, 3, "paper", "fg", 1).line(12, 3, 12, 0.5, "fg", 1);
    })
      << tool("zoom", [](SvgPicture& s) { magnifier(s, 10, 10, 7); })
      << tool("zoom_in", [](SvgPicture& s) {
        magnifier(s, 10, 10, 7);
        plus(s, 10, 10, 3.5, "acc", 2);
    })
      << tool("zoom_out", [](SvgPicture& s) {
        magnifier(s, 10, 10, 7);
        // Reaches 3.5 to either side of the lens centre at 10,10, the same figure zoom_in passes
        // to its plus.
        s.line(6.5, 10, 13.5, 10, "acc", 2);
    });
    // These two are PNG sets like the magnetic selection, but they leave out its final true
    // because they are commands.
    l << pngSet("tools/pause", 24, [](SvgPicture& s) {
        s.rect(6, 4, 4, 16, "fg", "fg", 1, 1);
        s.rect(14, 4, 4, 16, "fg", "fg", 1, 1);
    })
      << pngSet("tools/undo", 24, [](SvgPicture& s) {
        s.path("M6 10 H15 A5 5 0 0 1 15 20 H9", "none", "fg", 2.2);
        s.polyline({10, 5, 5, 10, 10, 15}, "acc", 2.2);
    });
    return l;
}

} // namespace Themes
