// The style bundle's small icons: Qt's standard icons and dialog pictures (std/), anchors and
// roll-up arrows (png/), text style buttons (texttab/), the snapshot button (other/) and the
// dock panels' title buttons (Docking/). All on the 24-unit grid, at the sizes their buttons
// use: 16 pixels for tool buttons, 32 for message boxes, 10 to 12 for title-bar buttons.
#include "Motifs.h"
#include "Picture.h"

namespace Themes {

namespace {

using namespace Motif;

// Rows and tiles are laid out from the loop index, so a picture changes as a whole when its step
// changes. A mode other than 0 or 1 draws the thumbnails.
void viewMode(SvgPicture& s, int mode)
{
    switch (mode) {
    case 0: // details: rows with columns
        for (int i = 0; i < 4; ++i) {
            // The text lines sit 1.25 below the top of the marker, half its 2.5 height, so marker
            // and text share a centre line. With a step of 4.5 the last marker runs from 17.5 to
            // 20, inside the 24 units.
            s.rect(3, 4 + 4.5 * i, 3, 2.5, "acc");
            s.line(8, 5.25 + 4.5 * i, 14, 5.25 + 4.5 * i, "fg", 1.8);
            s.line(16, 5.25 + 4.5 * i, 21, 5.25 + 4.5 * i, "fg", 1.8);
        }
        break;
    case 1: // list: bullets and lines
        for (int i = 0; i < 4; ++i) {
            s.circle(4.5, 5.25 + 4.5 * i, 1.5, "acc");
            // Odd rows stop three units short, so the line ends alternate between 21 and 18 and
            // read as ragged text.
            s.line(8.5, 5.25 + 4.5 * i, 21 - 3 * (i % 2), 5.25 + 4.5 * i, "fg", 1.8);
        }
        break;
    default: // thumbnails
        // Tiles of 8 units at a step of 10 cover 3 to 11 and 13 to 21, which leaves a gap of 2 and
        // equal margins. The diagonal where i equals j takes the softer fill.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                s.rect(3 + 10 * i, 3 + 10 * j, 8, 8, i == j ? "soft" : "acc", "fg", 1.4, 1);
        break;
    }
}

// The nine anchors of a 3 by 3 grid point out from the centre; "arrow_5" is the centre itself
// and "arrow_0" the empty anchor.
void anchor(SvgPicture& s, int k)
{
    // Zero must be caught before the grid arithmetic: it would give column -1 and row 0, a
    // direction outside the grid.
    if (k == 0) {
        s.circle(12, 12, 6, "none", "fg", 2);
        return;
    }
    // The centre has no direction. The general case would give dx = dy = 0 and an arrow whose two
    // ends coincide.
    if (k == 5) {
        s.circle(12, 12, 4, "acc");
        s.circle(12, 12, 7.5, "none", "fg", 1.5);
        return;
    }
    // Anchors count from 1, row by row from the top left. For k = 3 the column is 2 and the row 0,
    // so dx = 1 and dy = -1, and the arrow runs from (8, 16) to (20, 4), towards the upper right.
    const int col = (k - 1) % 3, row = (k - 1) / 3;
    const double dx = col - 1, dy = row - 1;
    arrow(s, 12 - 4 * dx, 12 - 4 * dy, 12 + 8 * dx, 12 + 8 * dy, "fg", 2.2, 5);
    // Drawn after the arrow so that the dot lies over its tail.
    s.circle(12 - 4 * dx, 12 - 4 * dy, 2, "acc");
}

// The unrotated drawing is a triangle pointing down under a bar. SVG angles turn clockwise on
// screen: at 90 the tip (12, 17) moves to (7, 12) and points left.
void expandTo(SvgPicture& s, double angle)
{
    s.begin(QStringLiteral("rotate(%1 12 12)").arg(num(angle)));
    s.polygon({5, 8, 19, 8, 12, 17}, "fg");
    s.line(4, 4, 20, 4, "fg", 2);
    s.end();
}

// The dialog pictures keep their signal colours in every state; a thin rim in the ink colour
// carries the state's tint.
void dialogBadge(SvgPicture& s, int which)
{
    // The rim follows the outline of the badge, a triangle for the warning and a circle for the
    // others. The circular rim covers radii 11.1 to 11.9, just outside the body, whose own stroke
    // ends at 11.
    if (which == 3)
        s.path("M12 0.8 L23.6 21.2 H0.4 Z", "none", "fg@0.45", 0.8);
    else
        s.circle(12, 12, 11.5, "none", "fg@0.45", 0.8);
    // The numbers are positions in the dialogs array of standardIcons, so both must change
    // together. The literal colours bypass the theme's ink table, but a disabled Ink still mixes
    // them towards the window colour.
    switch (which) {
    case 0: // critical
        s.circle(12, 12, 10.5, "#d32f2f", "#8e1c1c", 1);
        cross(s, 12, 12, 4.5, "#ffffff", 2.8);
        break;
    case 1: // information
        s.circle(12, 12, 10.5, "#1e7fd6", "#0d4f8c", 1);
        s.circle(12, 7, 1.7, "#ffffff");
        s.line(12, 11, 12, 18, "#ffffff", 3);
        break;
    case 2: // question
        s.circle(12, 12, 10.5, "#4f8f3a", "#2d5a1f", 1);
        s.path("M8.6 9.2 A3.5 3.5 0 1 1 13.6 12.3 C12.6 12.9 12 13.5 12 15", "none", "#ffffff", 2.6);
        s.circle(12, 18.3, 1.6, "#ffffff");
        break;
    default: // warning
        s.path("M12 2.5 L22.5 20.5 H1.5 Z", "#f2b01e", "#8a5d00", 1.2);
        s.line(12, 8.5, 12, 14.5, "#2b2b2b", 2.6);
        s.circle(12, 17.8, 1.5, "#2b2b2b");
        break;
    }
}

} // namespace

// The strokes are heavier than in dialogBadge because a unit is only 14/24 of a pixel here: the
// bar of 3.2 units comes out just under 2 pixels wide. The colours are literals and the variant
// does not fade them, so the choice of theme does not affect the image; render simply needs an
// Ink.
QImage warningPicture()
{
    SvgPicture s(24, 24);
    s.path("M12 1.5 L23 21.5 H1 Z", "#f2b01e", "#8a5d00", 1.6);
    s.line(12, 8, 12, 14.5, "#2b2b2b", 3.2);
    s.circle(12, 18, 1.8, "#2b2b2b");
    return s.render(QSize(14, 14), Ink(nurvoTheme(), Form::Normal, Variant::None));
}

QVector<Picture> standardIcons()
{
    QVector<Picture> l;
    // Fixes the size at 16 so that an entry gives just its name, its drawing and whether it
    // toggles.
    auto icon16 = [](const QString& name, PlainDraw draw, bool toggles = false) {
        return svgSet(name, 16, std::move(draw), toggles);
    };

    l << icon16("std/arrow_back", [](SvgPicture& s) { arrow(s, 20, 12, 4, 12, "fg", 2.6, 7); })
      << icon16("std/arrow_forward", [](SvgPicture& s) { arrow(s, 4, 12, 20, 12, "fg", 2.6, 7); })
      << icon16("std/new_doc", [](SvgPicture& s) {
        page(s, 4, 2, 14, 19);
        // The badge comes after the page because later elements paint over earlier ones.
        plusBadge(s, 17, 17, 5.5);
    })
      << icon16("std/new_folder", [](SvgPicture& s) {
        folder(s, 2, 4, 18, 14, false);
        plusBadge(s, 18, 18, 5.5);
    })
      << icon16("std/to_parent", [](SvgPicture& s) {
        folder(s, 2, 5, 20, 16, false);
        arrow(s, 12, 19, 12, 9, "acc", 2.2, 3.5);
    })
      << icon16("std/pin", [](SvgPicture& s) {
        // The pin is drawn upright and tilted as a group, which keeps its coordinates simple. The
        // needle's end at (12, 22) lands near (4.9, 19.1), at the lower left. The group must be
        // closed before the drawing ends.
        s.begin("rotate(45 12 12)");
        s.rect(9, 3, 6, 9, "soft", "fg", 1.5, 1);
        s.rect(6, 12, 12, 2.5, "acc", "fg", 1.2, 1);
        s.line(12, 14.5, 12, 22, "fg", 1.8);
        s.end();
    }, true)
      << icon16("std/view_detail", [](SvgPicture& s) { viewMode(s, 0); }, true)
      << icon16("std/view_list", [](SvgPicture& s) { viewMode(s, 1); }, true)
      << icon16("std/view_thumb", [](SvgPicture& s) { viewMode(s, 2); }, true)
      << icon16("std/tabs_thumb", [](SvgPicture& s) {
        s.rect(3, 6, 18, 14, "paper", "fg", 1.5, 1);
        s.rect(3, 3, 8, 3, "acc", "fg", 1.2);
        s.polygon({6, 17, 10, 11, 13, 15, 15, 13, 18, 17}, "soft", "fg", 1);
    })
      << svgSet("std/tabs_arrow_dn", 12, [](SvgPicture& s) { s.polygon({5, 8, 19, 8, 12, 16}, "fg", "fg", 1.5); })
      << svgSet("std/tabs_close", 12, [](SvgPicture& s) { cross(s, 12, 12, 6, "fg", 3); })
      << svgSet("std/small_close_button", 10, [](SvgPicture& s) {
        s.circle(12, 12, 10.5, "soft");
        cross(s, 12, 12, 5, "fg", 3.2);
    })
      << svgSet("std/no_thumbnail", 64, [](SvgPicture& s) {
        // The dash pattern is used up by this rectangle, so the shapes after it have solid
        // outlines. Strokes can be thin because a unit is about 2.7 pixels at size 64.
        s.dashed("1.5 1").rect(2.5, 4.5, 19, 15, "paper@0.6", "fg@0.6", 0.7, 1);
        s.polygon({5, 17, 10, 10, 13, 14, 15, 12, 19, 17}, "soft@0.8");
        s.circle(16.5, 8.5, 1.6, "soft@0.8");
        s.line(4, 6, 20, 18, "acc", 1);
    });
    // The order must match the cases of dialogBadge, since the index selects both the name and the
    // picture.
    const char* dialogs[] = {"MessageBoxCritical", "MessageBoxInformation", "MessageBoxQuestion", "MessageBoxWarning"};
    for (int i = 0; i < 4; ++i)
        l << svgSet(QStringLiteral("std/") + dialogs[i], 32, [i](SvgPicture& s) { dialogBadge(s, i); });
    // Drawn separately from std/new_doc: at 12 pixels a unit is half a pixel, so a plus inside the
    // page takes the place of the corner badge.
    l << png("std/new_doc_small.png", {12, 12}, [](SvgPicture& s) {
        page(s, 5, 2, 14, 20);
        plus(s, 12, 14, 3.5, "acc", 2.5);
    }, kAll, Variant::None, 24);

    // The upper bound is inclusive, giving ten names, arrow_0 to arrow_9. The lambda captures k by
    // value, so it keeps its own number after the loop moves on.
    for (int k = 0; k <= 9; ++k)
        l << svgSet(QStringLiteral("png/arrow_%1").arg(k), 16, [k](SvgPicture& s) { anchor(s, k); }, true);
    const std::pair<const char*, double> expands[] = {
        {"png/expand_to_bottom", 0}, {"png/expand_to_left", 90}, {"png/expand_to_top", 180}, {"png/expand_to_right", 270}};
    for (const auto& e : expands) {
        // A local copy lets the lambda hold the plain number and not a reference into the array.
        const double angle = e.second;
        l << svgSet(e.first, 12, [angle](SvgPicture& s) { expandTo(s, angle); });
    }
    l << pngSet("png/mini_load", 20, [](SvgPicture& s) {
        folder(s, 2, 6, 18, 14, true);
        arrow(s, 17, 13, 17, 2, "acc", 2.2, 3.5);
    })
      << pngSet("png/mini_undo", 20, [](SvgPicture& s) {
        // The arc joins y = 10 to y = 21, a distance of 11, which is exactly twice its radius of
        // 5.5. It is therefore a half circle, and changing either height means changing the radius
        // too.
        s.path("M6 10 H14 A5.5 5.5 0 0 1 14 21 H8", "none", "fg", 2.5);
        s.polyline({10.5, 5.5, 5.5, 10, 10.5, 14.5}, "acc", 2.5);
    });

    l << icon16("texttab/bold", [](SvgPicture& s) {
        // Both bowls are half circles of radius 4, from 4 to 12 and from 12 to 20. The lower one
        // starts one unit further right, which makes it the wider.
        s.path("M7 4 V20 M7 4 H12.5 A4 4 0 0 1 12.5 12 H7 M7 12 H13.5 A4 4 0 0 1 13.5 20 H7", "none", "fg", 3.2);
    }, true)
      << icon16("texttab/italic", [](SvgPicture& s) {
        // The two serifs are centred on the ends of the slanted stem, at x = 14 on top and x = 10
        // below.
        s.line(14, 4, 10, 20, "fg", 2.4);
        s.line(10, 4, 18, 4, "fg", 2.2);
        s.line(6, 20, 14, 20, "fg", 2.2);
    }, true)
      << icon16("texttab/underline", [](SvgPicture& s) {
        s.path("M7 3 V11 A5 5 0 0 0 17 11 V3", "none", "fg", 2.4);
        s.line(5, 21, 19, 21, "acc", 2);
    }, true);

    l << icon16("other/snapshot", [](SvgPicture& s) {
        s.path("M3 8 H7 L9 5 H15 L17 8 H21 V19 H3 Z", "soft", "fg", 1.5);
        s.circle(12, 13, 4, "paper", "fg", 1.5);
        s.circle(12, 13, 1.8, "acc");
    });

    l << pngSet("Docking/close", 12, [](SvgPicture& s) { cross(s, 12, 12, 6.5, "fg", 3); })
      << svgSetForms("Docking/expander", 12, [](SvgPicture& s, Form form) {
             // The shape itself depends on the form, not just the ink: the triangle points right
             // in the normal form and down in the others.
             if (form == Form::Normal)
                 s.polygon({8, 5, 17, 12, 8, 19}, "fg", "fg", 1.5);
             else
                 s.polygon({5, 8, 19, 8, 12, 17}, "fg", "fg", 1.5);
         }, true, kAll, 24)
      << pngSet("Docking/menu_c", 12, [](SvgPicture& s) {
             // The bars lie at y = 6, 11 and 16 and stop at x = 14, leaving room for the triangle
             // that starts at 16.
             for (int i = 0; i < 3; ++i)
                 s.line(3, 6 + 5 * i, 14, 6 + 5 * i, "fg", 2.4);
             s.polygon({16, 10, 22, 10, 19, 14}, "fg");
         });
    return l;
}

} // namespace Themes
