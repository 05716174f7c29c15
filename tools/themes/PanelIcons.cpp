// Pictograms of the later panels: layers and history (components/, 20 pixels), the split view
// modes (splitmodes/, 20 pixels), the top bar (topbar/, 24 pixels; not in MidStyle, which
// borrows DarkStyle's), the selection panel (select/) and the shapes layer and adjustment panels
// (DocumentFilters/, 24 pixels). All on the 24-unit grid. Buttons that stay pressed (visibility,
// locks, draw modes, split modes, wheel modes, fill modes, reversing a gradient, eyedroppers,
// curve modes) have "-checked" forms.
#include "Motifs.h"
#include "Picture.h"

#include <cmath>

namespace Themes {

namespace {

using namespace Motif;

constexpr double kPi = 3.14159265358979323846;
const unsigned kTopBar = kNurvo | kDark;

// Draw-mode pictures: a square of the image with something drawn into it.
void channelSquare(SvgPicture& s, const QString& fill)
{
    s.rect(3, 3, 18, 18, fill, "fg", 1.5, 1.5);
}

void wheel(SvgPicture& s, int colours)
{
    s.circle(12, 12, 9, "soft", "fg", 1.5);
    s.circle(12, 12, 3, "paper", "fg", 1.2);
    for (int i = 0; i < colours; ++i) {
        const double a = (-90 + 360.0 * i / colours) * kPi / 180;
        s.circle(12 + 6 * std::cos(a), 12 + 6 * std::sin(a), 2, "acc", "fg", 0.8);
    }
}

void layerStack(SvgPicture& s)
{
    s.polygon({12, 4, 21, 8.5, 12, 13, 3, 8.5}, "soft", "fg", 1.4);
    s.polyline({3, 12.5, 12, 17, 21, 12.5}, "fg", 1.4);
}

void historyList(SvgPicture& s)
{
    for (int i = 0; i < 3; ++i)
        s.rect(3, 4 + 6 * i, 12, 4, i == 1 ? "acc" : "soft", "fg", 1.2, 1);
}

void undoArrow(SvgPicture& s, bool redo, const QString& ink = "fg")
{
    if (redo)
        s.begin("matrix(-1 0 0 1 24 0)");
    s.path("M6 9 H14 A6 6 0 0 1 14 21 H8", "none", ink, 2.2);
    s.polyline({10, 4.5, 5.5, 9, 10, 13.5}, ink, 2.2);
    if (redo)
        s.end();
}

void rotateArrow(SvgPicture& s, bool right)
{
    s.rect(6, 10, 12, 10, "soft", "fg", 1.4, 1);
    if (right)
        arcArrow(s, 12, 11, 7, 200, 340, "acc", 2, 3);
    else
        arcArrow(s, 12, 11, 7, 340, 200, "acc", 2, 3);
}

// A page with an arrow in (load) or out (save) and an optional menu triangle.
void pageTransfer(SvgPicture& s, bool save, int kind, bool menu)
{
    switch (kind) {
    case 0: // document
        page(s, 3, 3, 13, 17);
        break;
    case 1: // preset: sliders on a card
        s.rect(3, 4, 14, 15, "paper", "fg", 1.4, 1.5);
        sliders(s, 5.5, 8, 9, {0.3, 0.7});
        break;
    default: // stroke
        s.rect(3, 4, 14, 15, "paper", "fg", 1.4, 1.5);
        s.path("M5 15 C8 6 11 18 15 8", "none", "acc", 2);
        break;
    }
    if (save)
        arrow(s, 13, 14, 21, 14, "acc", 2, 3);
    else
        arrow(s, 22, 14, 14, 14, "acc", 2, 3);
    if (menu)
        s.polygon({16, 20, 22, 20, 19, 23}, "fg");
}

void outlines(SvgPicture& s, bool save)
{
    s.dashed("2 1.5").path("M4 18 C2 10 8 3 13 6 C17 2 21 8 18 13", "none", "fg", 1.5);
    if (save)
        arrow(s, 12, 12, 12, 21, "acc", 2, 3);
    else
        arrow(s, 12, 21, 12, 12, "acc", 2, 3);
}

void splitPanes(SvgPicture& s, bool vertical, bool twoViews)
{
    s.rect(3, 4, 18, 16, "paper", "fg", 1.5, 1);
    if (vertical) {
        s.rect(3, 4, 9, 16, twoViews ? "acc@0.6" : "soft", "fg", 1.5, 1);
        s.line(12, 4, 12, 20, "fg", 1.5);
        if (twoViews)
            s.polygon({14, 17, 17.5, 8, 19.5, 17}, "fg");
    } else {
        s.rect(3, 4, 18, 8, twoViews ? "acc@0.6" : "soft", "fg", 1.5, 1);
        s.line(3, 12, 21, 12, "fg", 1.5);
        if (twoViews)
            s.polygon({8, 18.5, 12, 13.5, 16, 18.5}, "fg");
    }
}

void splitBackground(SvgPicture& s, const QString& fill)
{
    s.rect(3, 3, 18, 18, fill, "fg", 1.5, 2);
    s.path("M3 21 L21 3 V21 Z", "none", "fg@0.5", 1);
}

void dimension(SvgPicture& s, bool vertical)
{
    if (vertical)
        s.begin("rotate(90 12 12)");
    s.rect(3, 8, 18, 8, "soft", "fg", 1.2);
    arrow(s, 12, 12, 4.5, 12, "acc", 1.6, 2.5);
    arrow(s, 12, 12, 19.5, 12, "acc", 1.6, 2.5);
    if (vertical)
        s.end();
}

// Brand-free pictures for the publishing services: each a plain mark of its own.
void serviceMark(SvgPicture& s, int which)
{
    switch (which) {
    case 0: // a person in a rounded square
        s.rect(3, 3, 18, 18, "soft", "fg", 1.5, 4);
        s.circle(12, 10, 3, "paper", "fg", 1.2);
        s.path("M6.5 19 C7 14 17 14 17.5 19", "paper", "fg", 1.2);
        break;
    case 1: // two photographs, one over the other
        s.rect(3, 4, 13, 10, "soft", "fg", 1.4, 1);
        s.rect(8, 9, 13, 10, "paper", "fg", 1.4, 1);
        s.polygon({10, 17, 13.5, 12.5, 16, 15, 17.5, 13.5, 19.5, 17}, "acc");
        break;
    case 2: // a globe
        s.circle(12, 12, 9, "soft", "fg", 1.5);
        s.ellipse(12, 12, 4, 9, "none", "fg", 1.2);
        s.line(3, 12, 21, 12, "fg", 1.2);
        s.path("M4.5 7.5 H19.5 M4.5 16.5 H19.5", "none", "fg", 1);
        break;
    case 3: // a blog page: lines of writing and a pen
        s.rect(4, 3, 14, 18, "paper", "fg", 1.5, 1.5);
        for (int i = 0; i < 4; ++i)
            s.line(7, 7 + 3.5 * i, i == 3 ? 11 : 15, 7 + 3.5 * i, "fg", 1.4);
        s.line(13, 20, 21, 12, "acc", 2.5);
        break;
    case 4: // a bird's wing in a speech bubble
        s.path("M4 5 H20 V16 H10 L6 20 V16 H4 Z", "soft", "fg", 1.5);
        s.path("M7 12 C10 12 13 9 17 8 C15 12 12 14 8 13 Z", "paper");
        break;
    default: // an open box
        s.polygon({3, 9, 12, 5, 21, 9, 12, 13}, "acc", "fg", 1.3);
        s.polygon({3, 9, 12, 13, 12, 21, 3, 17}, "soft", "fg", 1.3);
        s.polygon({21, 9, 12, 13, 12, 21, 21, 17}, "paper", "fg", 1.3);
        break;
    }
}

// One frame of the printing animation (48 by 48): a sheet goes into the printer at the back
// and comes out at the front, its lines appearing as it does; the lamp blinks.
void printFrame(SvgPicture& s, int frame)
{
    const double t = frame / 21.0;
    s.rect(14, 4 + 10 * t, 20, 14 - 10 * t, "paper", "fg", 1.5);
    s.rect(6, 16, 36, 16, "soft", "fg", 2, 3);
    s.rect(10, 27, 28, 3, "fg");
    const double out = 2 + 14 * t;
    s.rect(13, 29, 22, out, "paper", "fg", 1.5);
    for (int k = 1; 3 * k + 1 < out; ++k)
        s.line(16, 29 + 3 * k, k % 3 == 0 ? 26 : 32, 29 + 3 * k, "fg@0.7", 1.2);
    s.circle(37, 21, 2, frame % 4 < 2 ? "acc" : "soft", "fg", 1);
}

// The shapes layer's pictures (DocumentFilters/). Gradient types fill a framed square the way
// the gradient spreads: a ramp, rings, wedges round the centre, a mirrored ramp, diamonds.
void gradientSwatch(SvgPicture& s, int type)
{
    s.rect(3, 3, 18, 18, "paper");
    switch (type) {
    case 0: // linear
        s.gradient("ramp", 3, 0, 21, 0, {{0, "acc"}, {1, "acc@0"}});
        s.rect(3, 3, 18, 18, "url(#ramp)");
        break;
    case 1: // radial
        for (double r : {9.0, 7.0, 5.0, 3.0})
            s.circle(12, 12, r, "acc@0.3");
        break;
    case 2: // angle: wedges growing denser clockwise from 12 o'clock
        for (int i = 0; i < 12; ++i) {
            const double a0 = (i * 30 - 90) * kPi / 180, a1 = ((i + 1) * 30 - 90) * kPi / 180;
            s.path(QStringLiteral("M12 12 L%1 %2 A9 9 0 0 1 %3 %4 Z")
                       .arg(num(12 + 9 * std::cos(a0)), num(12 + 9 * std::sin(a0)),
                            num(12 + 9 * std::cos(a1)), num(12 + 9 * std::sin(a1))),
                   QStringLiteral("acc@%1").arg(num((i + 1) / 12.0)));
        }
        break;
    case 3: // reflected
        s.gradient("ramp", 3, 0, 21, 0, {{0, "acc@0"}, {0.5, "acc"}, {1, "acc@0"}});
        s.rect(3, 3, 18, 18, "url(#ramp)");
        break;
    default: // diamond
        for (double h : {9.0, 6.75, 4.5, 2.25})
            s.polygon({12, 12 - h, 12 + h, 12, 12, 12 + h, 12 - h, 12}, "acc@0.3");
        break;
    }
    s.rect(3, 3, 18, 18, "none", "fg", 1.5, 1);
}

// A line style as its dashes: start and length of each, along a line from 3 to 21.
void strokeSegments(SvgPicture& s, std::initializer_list<std::pair<double, double>> segments)
{
    for (const auto& seg : segments)
        s.rect(seg.first, 10.75, seg.second, 2.5, "fg");
}

// A thick stroke ending at a thin path (in the accent colour) with the cap drawn as its outline:
// flat at the path's end, square half the width beyond it, or round.
void capPicture(SvgPicture& s, int cap)
{
    if (cap == 0)
        s.flatEnds().path("M3 7 H15 V17 H3", "soft", "fg", 1.3);
    else if (cap == 1)
        s.flatEnds().path("M3 7 H20 V17 H3", "soft", "fg", 1.3);
    else
        s.path("M3 7 H15 A5 5 0 0 1 15 17 H3", "soft", "fg", 1.3);
    s.line(2, 12, 15, 12, "acc", 1.2);
    s.circle(15, 12, 1.5, "acc");
}

// A thick stroke turning a right angle, its outer corner mitred, bevelled or round, over the
// thin path it follows.
void joinPicture(SvgPicture& s, int join)
{
    const QString corner = join == 0 ? QStringLiteral("H20.5")
        : join == 1 ? QStringLiteral("H16 L20.5 8") : QStringLiteral("H16 A4.5 4.5 0 0 1 20.5 8");
    const QString outer = "M2 3.5 " + corner + " V22";
    // Filled as one shape; outlined without its two cut ends.
    s.path(outer + " H11.5 V12.5 H2 Z", "soft");
    s.flatEnds().path(outer + " M11.5 22 V12.5 H2", "none", "fg", 1.3);
    s.polyline({2, 8, 16, 8, 16, 22}, "acc", 1.2);
    s.circle(16, 8, 1.5, "acc");
}

// The Levels and Curves eyedroppers: the pipette shifted up to make room for a drop of the
// point it picks, outlined so that a white or black drop shows on any theme.
void levelDropper(SvgPicture& s, const QString& liquid)
{
    s.begin("translate(3 -3)");
    eyedropper(s, liquid);
    s.end();
    s.path("M5 13.5 C3.5 16 2 17.8 2 19.5 A3 3 0 0 0 8 19.5 C8 17.8 6.5 16 5 13.5 Z", liquid, "fg",
           1.2);
}

// The Curves edit modes: a curve through control points, or a pencil drawing one by hand.
void curveMode(SvgPicture& s, bool pen)
{
    s.rect(3, 3, 18, 18, "none", "fg@0.45", 1);
    if (pen) {
        s.path("M3.5 20 C5 16 6.5 20.5 7.5 17 S8.5 14 9.5 13.5", "none", "acc", 1.8);
        s.begin("translate(5.5 -1.5) scale(0.72)");
        pencil(s);
        s.end();
        return;
    }
    s.path("M4 19 C8 19 8.5 12 12 12 S16 5 20 5", "none", "fg", 1.8);
    for (double x : {4.0, 12.0, 20.0})
        s.rect(x - 1.75, (x == 4 ? 19 : x == 12 ? 12 : 5) - 1.75, 3.5, 3.5, "acc", "fg", 0.9);
}

// The fill and stroke modes: none (a crossed-out swatch), a solid colour, a gradient.
void paintMode(SvgPicture& s, int mode)
{
    if (mode == 0) {
        s.rect(4, 4, 16, 16, "paper", "fg", 1.5, 1.5);
        s.line(5, 19, 19, 5, "#e53935", 2);
    } else if (mode == 1) {
        s.rect(4, 4, 16, 16, "acc", "fg", 1.5, 1.5);
    } else {
        s.gradient("ramp", 4, 4, 20, 20, {{0, "acc"}, {1, "paper"}});
        s.rect(4, 4, 16, 16, "url(#ramp)", "fg", 1.5, 1.5);
    }
}

} // namespace

QVector<Picture> panelIcons()
{
    QVector<Picture> l;
    auto comp = [](const QString& name, PlainDraw draw, bool toggles = false) {
        return svgSet("components/" + name, 20, std::move(draw), toggles);
    };

    l << comp("add", [](SvgPicture& s) { plus(s, 12, 12, 7, "fg", 2.5); })
      << comp("delete", [](SvgPicture& s) { trash(s, 5, 3, 14, 18); })
      << comp("checkpoint", [](SvgPicture& s) {
        s.line(6, 3, 6, 21, "fg", 2);
        s.path("M6 4 H18 L15 8 L18 12 H6 Z", "acc", "fg", 1.3);
    })
      << comp("load", [](SvgPicture& s) {
        folder(s, 2, 6, 17, 14, true);
        arrow(s, 16, 12, 16, 2, "acc", 2, 3);
    })
      << comp("save", [](SvgPicture& s) { floppy(s, 3, 3, 18); })
      << comp("newdoc", [](SvgPicture& s) {
        page(s, 4, 2, 13, 18);
        plusBadge(s, 17, 17, 5);
    })
      << comp("neweffect", [](SvgPicture& s) {
        sparkle(s, 10, 10, 8, "soft");
        sparkle(s, 10, 10, 4, "fg");
        plusBadge(s, 17, 17, 5);
    })
      << comp("newgroup", [](SvgPicture& s) {
        folder(s, 2, 4, 16, 13, false);
        plusBadge(s, 17, 17, 5);
    })
      << comp("newlayer", [](SvgPicture& s) {
        layerStack(s);
        plusBadge(s, 18, 17, 5);
    })
      << comp("newmask", [](SvgPicture& s) {
        s.rect(2, 3, 15, 15, "fg", "fg", 1, 1.5);
        s.circle(9.5, 10.5, 4.5, "paper");
        plusBadge(s, 17.5, 17.5, 5);
    })
      << comp("notifications", [](SvgPicture& s) {
        s.path("M6 17 V11 A6 6 0 0 1 18 11 V17 L20 19 H4 Z", "soft", "fg", 1.5);
        s.path("M10 20 A2 2 0 0 0 14 20", "none", "fg", 1.5);
        s.circle(17.5, 5.5, 2.5, "acc");
    }, true)
      << comp("play", [](SvgPicture& s) { triangleRight(s, 13, 12, 14); })
      << comp("stop", [](SvgPicture& s) { s.rect(6, 6, 12, 12, "fg", "fg", 1, 1.5); })
      << comp("rec", [](SvgPicture& s) {
        s.circle(12, 12, 8, "none", "fg", 1.5);
        s.circle(12, 12, 5.5, "#e53935");
    }, true)
      << comp("undo", [](SvgPicture& s) { undoArrow(s, false); })
      << comp("redo", [](SvgPicture& s) { undoArrow(s, true); })
      << comp("undo_collapse", [](SvgPicture& s) {
        historyList(s);
        arrow(s, 20, 3, 20, 10, "acc", 1.6, 2.5);
        arrow(s, 20, 21, 20, 14, "acc", 1.6, 2.5);
    })
      << comp("undo_group_up", [](SvgPicture& s) {
        historyList(s);
        arrow(s, 20, 20, 20, 4, "acc", 1.8, 3);
    });

    const std::pair<const char*, int> drawModes[] = {
        {"channels_draw_direct", 0},      {"channels_draw_direct3map", 1}, {"channels_draw_dab_select", 2},
        {"channels_draw_inverted_mask", 3}, {"channels_draw_on_black", 4}, {"channels_draw_on_white", 5},
        {"channels_draw_quick_mask", 6}};
    for (const auto& m : drawModes) {
        const int mode = m.second;
        l << comp(m.first, [mode](SvgPicture& s) {
            switch (mode) {
            case 0:
                channelSquare(s, "paper");
                s.path("M6 17 C9 8 13 16 18 7", "none", "acc", 2.2);
                break;
            case 1:
                for (int i = 0; i < 3; ++i)
                    s.rect(3 + 6.5 * i, 7 + 3 * (i % 2), 5, 8, i == 1 ? "acc" : "soft", "fg", 1.2, 1);
                break;
            case 2:
                channelSquare(s, "paper");
                s.circle(12, 12, 4, "acc");
                s.dashed("2 1.5").circle(12, 12, 7, "none", "fg", 1.2);
                break;
            case 3:
                channelSquare(s, "paper");
                s.path("M3 3 H12 V21 H3 Z", "fg");
                s.circle(12, 12, 4.5, "acc", "fg", 1);
                break;
            case 4:
                channelSquare(s, "#000000");
                s.circle(12, 12, 4.5, "acc");
                break;
            case 5:
                channelSquare(s, "#ffffff");
                s.circle(12, 12, 4.5, "acc");
                break;
            default:
                channelSquare(s, "paper");
                s.circle(12, 12, 6, "#e53935@0.55");
                s.dashed("2 1.5").circle(12, 12, 6, "none", "fg", 1.2);
                break;
            }
        }, true);
    }

    l << comp("layers_group", [](SvgPicture& s) { folder(s, 3, 5, 18, 14, false); })
      << comp("layers_group_open", [](SvgPicture& s) { folder(s, 2, 5, 18, 14, true); })
      << comp("layers_group_empty", [](SvgPicture& s) { folder(s, 3, 5, 18, 14, false, "none", "fg@0.7"); })
      << comp("layers_link", [](SvgPicture& s) { chain(s, 12, 12); }, true)
      << comp("layers_lock_all", [](SvgPicture& s) { padlock(s, 7, 11, false, "fg"); }, true)
      << comp("layers_lock_alpha", [](SvgPicture& s) {
        padlock(s, 4, 11, false);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                s.rect(15 + 3 * i, 13 + 3 * j, 3, 3, (i + j) % 2 ? "fg" : "paper");
    }, true)
      << comp("layers_lock_color", [](SvgPicture& s) {
        padlock(s, 4, 11, false);
        s.path("M18 10 C20 13 21.5 15 21.5 17 A3.5 3.5 0 0 1 14.5 17 C14.5 15 16 13 18 10 Z", "acc", "fg", 1);
    }, true)
      << comp("layers_lock_move", [](SvgPicture& s) {
        padlock(s, 3, 11, false);
        arrow(s, 18, 16, 18, 9, "acc", 1.6, 2.5);
        arrow(s, 14.5, 19, 22, 19, "acc", 1.6, 2.5);
    }, true)
      << comp("layers_unlock", [](SvgPicture& s) { padlock(s, 4, 11, true); })
      << comp("layers_visible", [](SvgPicture& s) { eye(s, 12, 12, 20); }, true)
      << comp("layers_params_adjust", [](SvgPicture& s) { sliders(s, 4, 6, 16, {0.25, 0.7, 0.45}); })
      << comp("layers_params_artistic", [](SvgPicture& s) {
        s.path("M12 3 C4 3 2 10 3 14 C4 18 8 16 9 18 C10 21 13 21 16 20 C21 18 22 12 20 8 C18 4 15 3 12 3 Z", "soft", "fg", 1.4);
        s.circle(8, 9, 1.8, "#e53935").circle(13, 7, 1.8, "#fdd835").circle(17, 11, 1.8, "#1e88e5");
        s.circle(14, 16, 2, "paper", "fg", 1);
    })
      << comp("layers_params_shapes", [](SvgPicture& s) {
        s.circle(8, 8, 5, "soft", "fg", 1.4);
        s.rect(12, 12, 9, 9, "acc", "fg", 1.4);
        s.polygon({4, 21, 8, 14, 12, 21}, "paper", "fg", 1.4);
    })
      << comp("layers_text", [](SvgPicture& s) {
        s.rect(3, 3, 18, 18, "paper", "fg", 1.4, 2);
        s.rect(7, 7, 10, 2.5, "fg");
        s.rect(10.75, 7, 2.5, 10, "fg");
    });

    const char* wheels[] = {"one_color", "two_color", "three_color", "four_color", "five_color"};
    for (int i = 0; i < 5; ++i)
        l << comp(QStringLiteral("ColorWheel/") + wheels[i], [i](SvgPicture& s) { wheel(s, i + 1); }, true);
    l << comp("ColorWheel/square", [](SvgPicture& s) {
        s.gradient("sq", 3, 3, 21, 21, {{0, "paper"}, {1, "acc"}});
        s.rect(3, 3, 18, 18, "url(#sq)", "fg", 1.5, 1);
        s.circle(15, 9, 2, "none", "fg", 1.2);
    }, true);

    l << comp("NewDocument/cancel", [](SvgPicture& s) {
        s.circle(12, 12, 9, "soft", "fg", 1.5);
        cross(s, 12, 12, 4, "fg", 2);
    })
      << comp("NewDocument/Color_mode", [](SvgPicture& s) {
        rgbDiscs(s, 12, 12, 5.5);
        s.circle(12, 12, 10, "none", "fg", 1.2);
    })
      << comp("NewDocument/delete", [](SvgPicture& s) {
        page(s, 4, 2, 14, 19);
        crossBadge(s, 17, 17, 5);
    })
      << comp("NewDocument/Fon", [](SvgPicture& s) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                s.rect(4 + 4 * i, 4 + 4 * j, 4, 4, (i + j) % 2 ? "soft" : "paper");
        s.rect(4, 4, 16, 16, "none", "fg", 1.5);
    })
      << comp("NewDocument/Height", [](SvgPicture& s) { dimension(s, true); })
      << comp("NewDocument/Width", [](SvgPicture& s) { dimension(s, false); })
      << comp("NewDocument/Orientation_Land", [](SvgPicture& s) {
        page(s, 2, 6, 20, 13);
        s.line(5, 15, 15, 15, "acc", 1.5);
    }, true)
      << comp("NewDocument/Orientation_Port", [](SvgPicture& s) {
        page(s, 5, 2, 14, 20);
        s.line(8, 17, 14, 17, "acc", 1.5);
    }, true)
      << comp("NewDocument/Resolution", [](SvgPicture& s) {
        s.rect(3, 3, 18, 18, "paper", "fg", 1.4, 1);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                s.circle(6 + 4 * i, 6 + 4 * j, 0.6 + 0.3 * (i + j) / 2.0, "fg");
    })
      << comp("NewDocument/Save_Preset", [](SvgPicture& s) {
        floppy(s, 2, 2, 16);
        sparkle(s, 18, 18, 5);
    })
      << comp("NewDocument/Unit", [](SvgPicture& s) {
        s.rect(2, 8, 20, 8, "acc@0.6", "fg", 1.4, 1);
        for (int i = 0; i < 7; ++i)
            s.line(4.5 + 2.5 * i, 8, 4.5 + 2.5 * i, i % 2 ? 11 : 13, "fg", 1);
    });
    l << comp("Print/print_portrait", [](SvgPicture& s) {
        s.rect(5, 2, 14, 20, "paper", "fg", 1.4, 1);
        s.circle(12, 9, 2.8, "soft", "fg", 1.2);
        s.path("M7.5 19 C8 14 16 14 16.5 19 Z", "soft", "fg", 1.2);
    });
    for (int frame = 0; frame < 22; ++frame)
        l << png(QStringLiteral("components/Print/Print_%1.png").arg(frame, 5, 10, QLatin1Char('0')), {48, 48},
                 [frame](SvgPicture& s) { printFrame(s, frame); });

    auto split = [](const QString& name, PlainDraw draw, bool toggles) {
        return svgSet("splitmodes/" + name, 20, std::move(draw), toggles);
    };
    l << split("split_tabs", [](SvgPicture& s) {
        s.rect(3, 8, 18, 12, "paper", "fg", 1.5, 1);
        s.rect(3, 4, 7, 4, "acc", "fg", 1.2);
        s.rect(10, 5, 7, 3, "soft", "fg", 1.2);
    }, true)
      << split("split_vert1", [](SvgPicture& s) { splitPanes(s, true, false); }, true)
      << split("split_vert2", [](SvgPicture& s) { splitPanes(s, true, true); }, true)
      << split("split_hor1", [](SvgPicture& s) { splitPanes(s, false, false); }, true)
      << split("split_hor2", [](SvgPicture& s) { splitPanes(s, false, true); }, true)
      << split("split_back_white", [](SvgPicture& s) { splitBackground(s, "#ffffff"); }, true)
      << split("split_back_gray", [](SvgPicture& s) { splitBackground(s, "#808080"); }, true)
      << split("split_back_black", [](SvgPicture& s) { splitBackground(s, "#000000"); }, true)
      << split("split_back_custom", [](SvgPicture& s) {
        s.gradient("hues", 3, 3, 21, 21, {{0, "#e53935"}, {0.5, "#43a047"}, {1, "#1e88e5"}});
        splitBackground(s, "url(#hues)");
    }, true)
      << split("split_swap", [](SvgPicture& s) {
        arrow(s, 4, 8, 20, 8, "fg", 1.8, 3.5);
        arrow(s, 20, 16, 4, 16, "acc", 1.8, 3.5);
    }, false);

    auto top = [](const QString& name, PlainDraw draw, bool toggles = false) {
        return svgSet("topbar/" + name, 24, std::move(draw), toggles, kTopBar);
    };
    l << top("batch", [](SvgPicture& s) {
        sheets(s, 3, 5, 12, 15, 3);
        gear(s, 17, 17, 5);
    })
      << top("button", [](SvgPicture& s) {
        s.rect(2, 7, 20, 10, "soft", "fg", 1.5, 5);
        s.circle(8, 12, 2, "acc");
    })
      << top("facebook", [](SvgPicture& s) { serviceMark(s, 0); })
      << top("flickr", [](SvgPicture& s) { serviceMark(s, 1); })
      << top("google", [](SvgPicture& s) { serviceMark(s, 2); })
      << top("tumblr", [](SvgPicture& s) { serviceMark(s, 3); })
      << top("twitter", [](SvgPicture& s) { serviceMark(s, 4); })
      << top("dropbox", [](SvgPicture& s) { serviceMark(s, 5); })
      << top("help", [](SvgPicture& s) {
        s.circle(12, 12, 9.5, "soft", "fg", 1.5);
        s.path("M8.8 9.5 A3.3 3.3 0 1 1 13.5 12.4 C12.5 13 12 13.5 12 15", "none", "fg", 2);
        s.circle(12, 18, 1.3, "fg");
    })
      << top("info", [](SvgPicture& s) {
        s.circle(12, 12, 9.5, "soft", "fg", 1.5);
        s.circle(12, 7.5, 1.4, "fg");
        s.line(12, 11, 12, 17.5, "fg", 2.4);
    })
      << top("learning", [](SvgPicture& s) {
        s.polygon({12, 4, 22, 9, 12, 14, 2, 9}, "soft", "fg", 1.4);
        s.path("M6 11 V16 C8 19 16 19 18 16 V11", "none", "fg", 1.4);
        s.polyline({21, 9.5, 21, 16}, "acc", 1.5);
    })
      << top("load_outlines", [](SvgPicture& s) { outlines(s, false); })
      << top("save_outlines", [](SvgPicture& s) { outlines(s, true); })
      << top("load_preset", [](SvgPicture& s) { pageTransfer(s, false, 1, false); })
      << top("save_preset", [](SvgPicture& s) { pageTransfer(s, true, 1, false); })
      << top("menu_load_doc", [](SvgPicture& s) { pageTransfer(s, false, 0, true); })
      << top("menu_load_preset", [](SvgPicture& s) { pageTransfer(s, false, 1, true); })
      << top("menu_load_stroke", [](SvgPicture& s) { pageTransfer(s, false, 2, true); })
      << top("menu_save_doc", [](SvgPicture& s) { pageTransfer(s, true, 0, true); })
      << top("menu_save_preset", [](SvgPicture& s) { pageTransfer(s, true, 1, true); })
      << top("menu_save_stroke", [](SvgPicture& s) { pageTransfer(s, true, 2, true); })
      << top("newdoc", [](SvgPicture& s) {
        page(s, 4, 3, 14, 18);
        plus(s, 11, 14, 3.5, "acc", 2);
    })
      << top("ok", [](SvgPicture& s) { tick(s, 12, 12, 8, "fg", 2.8); })
      << top("open", [](SvgPicture& s) { folder(s, 2, 5, 18, 15, true); })
      << top("open_m", [](SvgPicture& s) {
        folder(s, 1, 4, 16, 13, true);
        s.polygon({15, 19, 23, 19, 19, 23}, "fg");
    })
      << top("print", [](SvgPicture& s) { printer(s, 2, 3, 20); })
      << top("undo", [](SvgPicture& s) { undoArrow(s, false, "fg"); s.circle(18, 6, 1.5, "acc"); })
      << top("redo", [](SvgPicture& s) { undoArrow(s, true, "fg"); s.circle(6, 6, 1.5, "acc"); })
      << top("rotate_left", [](SvgPicture& s) { rotateArrow(s, false); })
      << top("rotate_right", [](SvgPicture& s) { rotateArrow(s, true); })
      << top("rulers", [](SvgPicture& s) {
        s.path("M3 3 H21 V8 H8 V21 H3 Z", "soft", "fg", 1.4);
        for (int i = 0; i < 4; ++i) {
            s.line(10 + 3 * i, 3, 10 + 3 * i, i % 2 ? 5 : 6.5, "fg", 1);
            s.line(3, 10 + 3 * i, i % 2 ? 5 : 6.5, 10 + 3 * i, "fg", 1);
        }
    }, true)
      << top("run", [](SvgPicture& s) {
        s.rect(3, 3, 18, 18, "soft", "fg", 1.5, 4);
        triangleRight(s, 12.8, 12, 10, "acc");
    })
      << top("save", [](SvgPicture& s) {
        floppy(s, 3, 3, 18);
        s.line(8, 18, 16, 18, "acc", 1.5);
    })
      << top("settings", [](SvgPicture& s) { gear(s, 12, 12, 9.5); })
      << top("share", [](SvgPicture& s) {
        s.line(6, 12, 17, 6, "fg", 1.6);
        s.line(6, 12, 17, 18, "fg", 1.6);
        s.circle(6, 12, 3, "acc", "fg", 1.2);
        s.circle(17, 6, 3, "soft", "fg", 1.2);
        s.circle(17, 18, 3, "soft", "fg", 1.2);
    })
      << top("stages", [](SvgPicture& s) {
        s.path("M3 20 V15 H8 V10 H13 V5 H21 V20 Z", "soft", "fg", 1.5);
        s.circle(10.5, 7.5, 1.5, "acc");
    }, true)
      << top("strokes", [](SvgPicture& s) {
        s.path("M3 8 C7 3 10 13 14 8 S19 4 21 7", "none", "fg", 2);
        s.path("M3 16 C7 11 10 21 14 16 S19 12 21 15", "none", "acc", 2);
    }, true);
    l << png("topbar/rollupbar_background.png", {8, 24},
             [](SvgPicture& s) {
                 plate(s, 8, 24, "soft@0.5", "win");
                 s.rect(0, 23, 8, 1, "shade");
             },
             kTopBar);

    l << svgSet("select/select_apply", 20, [](SvgPicture& s) {
        marquee(s, 3.5, 3.5, 14, 12);
        tickBadge(s, 17.5, 17.5, 5);
    }, false, kTopBar);

    auto filters = [](const QString& name, PlainDraw draw, bool toggles = false) {
        return svgSet("DocumentFilters/" + name, 24, std::move(draw), toggles);
    };
    const char* gradients[] = {"linear", "radial", "angle", "reflected", "diamond"};
    for (int i = 0; i < 5; ++i)
        l << filters(QStringLiteral("Gradient/gradient_") + gradients[i],
                     [i](SvgPicture& s) { gradientSwatch(s, i); });
    l << filters("Gradient/reverse_gradient", [](SvgPicture& s) {
        s.gradient("ramp", 3, 0, 21, 0, {{0, "acc"}, {1, "acc@0"}});
        s.rect(3, 3, 18, 8, "url(#ramp)", "fg", 1.4, 1);
        arrow(s, 4, 15, 20, 15, "fg", 1.6, 3);
        arrow(s, 20, 20.5, 4, 20.5, "fg", 1.6, 3);
    }, true);
    const char* modes[] = {"select_no_color_mode", "select_solid_mode", "select_gradient_mode"};
    for (int i = 0; i < 3; ++i)
        l << filters(modes[i], [i](SvgPicture& s) { paintMode(s, i); }, true);
    l << filters("stroke_line", [](SvgPicture& s) { strokeSegments(s, {{3, 18}}); })
      << filters("stroke_dash", [](SvgPicture& s) { strokeSegments(s, {{3, 5}, {9.5, 5}, {16, 5}}); })
      << filters("stroke_dot", [](SvgPicture& s) {
        strokeSegments(s, {{3, 2}, {7, 2}, {11, 2}, {15, 2}, {19, 2}});
    })
      << filters("stroke_dash_dot", [](SvgPicture& s) { strokeSegments(s, {{3, 6}, {11, 2}, {15, 6}}); })
      << filters("stroke_dash_dot_dot", [](SvgPicture& s) {
        strokeSegments(s, {{3, 5}, {9.5, 1.5}, {12.5, 1.5}, {15.5, 5.5}});
    });
    const char* caps[] = {"flat_cap", "square_cap", "round_cap"};
    const char* joins[] = {"miter_join", "bevel_join", "round_join"};
    for (int i = 0; i < 3; ++i)
        l << filters(caps[i], [i](SvgPicture& s) { capPicture(s, i); })
          << filters(joins[i], [i](SvgPicture& s) { joinPicture(s, i); });
    // The Levels and Curves panels: the eyedroppers and the edit modes stay pressed while
    // active; the preset buttons act at once.
    const std::pair<const char*, const char*> droppers[] = {
        {"white-eyedropper", "#ffffff"}, {"gray-eyedropper", "#808080"}, {"black-eyedropper", "#000000"}};
    for (const auto& d : droppers) {
        const QString liquid = d.second;
        l << filters(d.first, [liquid](SvgPicture& s) { levelDropper(s, liquid); }, true);
    }
    l << filters("point-eyedropper", [](SvgPicture& s) {
        eyedropper(s);
        plusBadge(s, 18, 18, 5);
    }, true)
      << filters("preset_save", [](SvgPicture& s) {
        floppy(s, 2, 2, 16);
        plusBadge(s, 18, 18, 5);
    })
      << filters("preset_delete", [](SvgPicture& s) {
        trash(s, 2, 2, 14, 17);
        minusBadge(s, 18, 18, 5);
    })
      << filters("Curves/spline_mode", [](SvgPicture& s) { curveMode(s, false); }, true)
      << filters("Curves/pen_mode", [](SvgPicture& s) { curveMode(s, true); }, true);
    return l;
}

} // namespace Themes
