// The pictures the styles draw themselves (skin/, skin/win/ and the old style's folder). They
// are drawn on their own pixel grid so that edges fall on whole pixels; sizes follow the
// metrics that read them: the check box and radio button give the indicator sizes, the size
// grip's picture is 5 pixels taller than the grip, the slider handle gives the old style's
// slider thickness and length.
#include "Motifs.h"
#include "Picture.h"

#include <cmath>

namespace Themes {

namespace {

constexpr double kPi = 3.14159265358979323846;

void hline(SvgPicture& s, double x, double y, double w, const QString& ink)
{
    s.rect(x, y, w, 1, ink);
}

// A groove piece `w` wide: a frame row at the top and bottom and `fill` between them, lit a
// little at the top so the bar reads as a rounded tube.
void tube(SvgPicture& s, int w, int h, const QString& fill, const QString& frame)
{
    s.rect(0, 1, w, h - 2, fill);
    s.rect(0, 1, w, (h - 2) / 2.0, "light@0.22");
    hline(s, 0, 0, w, frame);
    hline(s, 0, h - 1, w, frame);
}

// The rounded end of a groove, `w` wide; `right` mirrors it.
void tubeEnd(SvgPicture& s, int w, int h, const QString& fill, const QString& frame, bool right)
{
    if (right)
        s.begin(QStringLiteral("matrix(-1 0 0 1 %1 0)").arg(w));
    s.rect(1, 1, w - 1, h - 2, fill);
    s.rect(1, 1, w - 1, (h - 2) / 2.0, "light@0.22");
    hline(s, 1, 0, w - 1, frame);
    hline(s, 1, h - 1, w - 1, frame);
    s.rect(0, 1, 1, h - 2, frame);
    if (right)
        s.end();
}

QImage indexed(int w, int h, const QVector<QRgb>& table, std::initializer_list<int> pixels)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(table);
    const int* p = pixels.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, uint(*p++));
    return image;
}

// Entries 1 to 3 of the handle pictures are replaced when the style draws them (shadow with
// alpha 170, half way, light); the file carries the theme's own values so that the picture
// also looks right on its own.
QVector<QRgb> handleColours(const Theme& t, int count)
{
    QVector<QRgb> table(count, qRgba(0, 0, 0, 0));
    QColor shade = t.window.darker(178);
    shade.setAlpha(170);
    table[1] = shade.rgba();
    table[2] = mix(shade, t.light, 50).rgba();
    table[3] = t.light.rgba();
    return table;
}

void checkBox(SvgPicture& s, Form form)
{
    s.gradient("gloss", 0, 1, 0, 13, {{0, "light@0.28"}, {1, "light@0"}});
    s.rect(0.5, 0.5, 13, 13, "base", "dark", 1, 2);
    s.rect(1, 1, 12, 12, "url(#gloss)", "none", 0, 1.5);
    if (form == Form::Checked)
        s.polyline({3.5, 7.2, 6, 9.8, 10.6, 4.2}, "text", 2);
    else if (form == Form::Partial)
        s.rect(3.5, 6, 7, 2, "text");
}

void radioButton(SvgPicture& s, Form form)
{
    s.gradient("gloss", 0, 1, 0, 13, {{0, "light@0.28"}, {1, "light@0"}});
    s.circle(7, 7, 6.5, "base", "dark", 1);
    s.circle(7, 7, 6, "url(#gloss)");
    if (form == Form::Checked)
        s.circle(7, 7, 3, "text");
}

// The size grip: a triangle of raised dots in the lower right corner of a 16 by 16 grip; the
// five rows above it are transparent, because the style draws the picture 5 pixels higher.
void sizeGripDots(SvgPicture& s)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 2 - row; col < 3; ++col) {
            const double x = 4 + 4 * col, y = 9 + 4 * row;
            s.rect(x + 1, y + 1, 2, 2, "light");
            s.rect(x, y, 2, 2, "dark");
        }
}

// The same grip as three diagonal ridges.
void sizeGripLines(SvgPicture& s)
{
    for (int k = 0; k < 3; ++k) {
        const double d = 4.5 + 4 * k;
        s.flatEnds().line(16 - d, 21, 16, 21 - d, "dark", 1.2);
        s.flatEnds().line(17.2 - d, 21, 16, 22.2 - d, "light", 1);
    }
}

void windowButton(SvgPicture& s, int which)
{
    s.rect(0.5, 0.5, 13, 13, "soft@0.35", "fg@0.6", 1, 3);
    switch (which) {
    case 0: // close
        Motif::cross(s, 7, 7, 3, "fg", 1.6);
        break;
    case 1: // maximise
        s.flatEnds().rect(3.5, 3.5, 7, 7, "none", "fg", 1.2);
        s.rect(3.5, 3.5, 7, 1.5, "fg");
        break;
    case 2: // minimise
        s.rect(3.5, 9, 7, 1.6, "fg");
        break;
    default: // restore
        s.flatEnds().rect(5.5, 3, 5.5, 5.5, "none", "fg", 1.1);
        s.flatEnds().rect(3, 5.5, 5.5, 5.5, "soft", "fg", 1.1);
        break;
    }
}

// A question mark drawn as a path: a hook and a dot.
void questionMark(SvgPicture& s, double cx, double cy, double h, const QString& ink, double width)
{
    const double r = h * 0.22;
    s.path(QStringLiteral("M%1 %2 A%3 %3 0 1 1 %4 %5 C%6 %7 %8 %9 %8 %10")
               .arg(num(cx - r), num(cy - h * 0.25), num(r), num(cx + r * 0.3),
                    num(cy - h * 0.25 + r * 0.95), num(cx), num(cy - h * 0.05), num(cx),
                    num(cy), num(cy + h * 0.12)),
           "none", ink, width);
    s.circle(cx, cy + h * 0.36, width * 0.65, ink);
}

// The parameter link between two rows: two chain links, joined, broken apart, or just touching
// (the neutral picture under the mouse and while disabled).
void parameterLink(SvgPicture& s, int kind)
{
    if (kind == 0) {
        s.rect(3, 2, 6, 9, "none", "fg", 1.5, 3);
        s.rect(3, 9, 6, 9, "none", "acc", 1.5, 3);
    } else if (kind == 1) {
        s.rect(3, 1, 6, 7.5, "none", "fg", 1.5, 3);
        s.rect(3, 11.5, 6, 7.5, "none", "acc", 1.5, 3);
        s.line(1, 9, 3, 10, "fg", 1);
        s.line(11, 9, 9, 10.5, "fg", 1);
    } else {
        s.rect(3.5, 1.5, 5, 8, "none", "fg", 1.2, 2.5);
        s.rect(3.5, 10.5, 5, 8, "none", "fg", 1.2, 2.5);
    }
}

void chevrons(SvgPicture& s, double angle)
{
    s.begin(QStringLiteral("rotate(%1 5.5 5.5)").arg(num(angle)));
    s.polyline({2.5, 2.5, 5, 5.5, 2.5, 8.5}, "fg", 1.5);
    s.polyline({6.5, 2.5, 9, 5.5, 6.5, 8.5}, "fg", 1.5);
    s.end();
}

void colourWheel(SvgPicture& s)
{
    const char* hues[] = {"#e53935", "#fdd835", "#43a047", "#00acc1", "#1e88e5", "#8e24aa"};
    for (int i = 0; i < 6; ++i) {
        const double a0 = (i * 60 - 90) * kPi / 180, a1 = ((i + 1) * 60 - 90) * kPi / 180;
        s.path(QStringLiteral("M8 8 L%1 %2 A7 7 0 0 1 %3 %4 Z")
                   .arg(num(8 + 7 * std::cos(a0)), num(8 + 7 * std::sin(a0)),
                        num(8 + 7 * std::cos(a1)), num(8 + 7 * std::sin(a1))),
               hues[i]);
    }
    s.circle(8, 8, 7, "none", "fg", 1);
    s.circle(8, 8, 2.5, "paper", "fg", 1);
}

// A folder on the 16-pixel grid, with a zip fastener down its front for archives; `grey`
// draws it in the ink colours only.
void zipFolder(SvgPicture& s, bool open, bool grey)
{
    const QString body = grey ? "soft" : "#d9b45a";
    const QString edge = grey ? "fg" : "#8a6a22";
    s.begin("scale(0.6667)");
    Motif::folder(s, 2, 4, 19, 15, open, body, edge);
    s.end();
    for (int i = 0; i < 4; ++i)
        s.rect(i % 2 == 0 ? 7 : 8, 6.5 + 1.8 * i, 1, 1.2, grey ? "fg" : "#5a4512");
}

} // namespace

QVector<Picture> skinPictures()
{
    const unsigned DM = kDark | kMid;
    QVector<Picture> list;

    Picture check = svgSetForms("skin/checkbox", 14, checkBox, true, kAll, 0);
    check.partial = true;
    list << check << svgSetForms("skin/radiobutton", 14, radioButton, true, kAll, 0);

    for (const char* folder : {"skin/", "skin/win/"}) {
        const bool win = QLatin1String(folder) == QLatin1String("skin/win/");
        const auto grip = win ? sizeGripLines : sizeGripDots;
        const QString base = QString::fromLatin1(folder) + "statusbar-resizeico";
        list << png(base + ".png", {16, 21}, grip)
             << png(base + "-hover.png", {16, 21}, grip, kAll, Variant::Hovered)
             << png(base + "-clicked.png", {16, 21}, grip, kAll, Variant::Clicked)
             << png(base + "-disabled.png", {16, 21}, grip, kAll, Variant::Disabled);
    }

    // The tool-bar handle: a 6 by 6 tile of two raised dots, stacked along the handle.
    Picture handle;
    handle.name = "skin/toolbar-handle.png";
    handle.kind = Picture::Kind::Indexed;
    handle.raster = [](const Theme& t) {
        return indexed(6, 6, handleColours(t, 16),
                       {1, 1, 0, 0, 0, 0, //
                        1, 2, 3, 0, 0, 0, //
                        0, 3, 3, 0, 0, 0, //
                        0, 0, 0, 1, 1, 0, //
                        0, 0, 0, 1, 2, 3, //
                        0, 0, 0, 0, 3, 3});
    };
    Picture simple = handle;
    simple.name = "skin/toolbar-handle-simple.png";
    simple.raster = [](const Theme& t) {
        return indexed(3, 3, handleColours(t, 4), {1, 1, 0, 1, 2, 3, 0, 3, 3});
    };
    list << handle << simple;

    // Grooves and bars. The old style's slider: a 6-pixel groove (its height is the control
    // thickness), 3-pixel end caps and an 11 by 18 handle (slider length by thickness).
    const unsigned sliderThemes = DM | kOld;
    list << png("skin/slider_grey_brush.png", {4, 6}, [](SvgPicture& s) { tube(s, 4, 6, "track", "sframe"); }, sliderThemes)
         << png("skin/slider_blue_brush.png", {4, 6}, [](SvgPicture& s) { tube(s, 4, 6, "blue", "sframe"); }, sliderThemes)
         << png("skin/slider_left_brush.png", {3, 6}, [](SvgPicture& s) { tubeEnd(s, 3, 6, "track", "sframe", false); }, sliderThemes)
         << png("skin/slider_right_brush.png", {3, 6}, [](SvgPicture& s) { tubeEnd(s, 3, 6, "track", "sframe", true); }, sliderThemes)
         << png("skin/slider_brush.png", {11, 18},
                [](SvgPicture& s) {
                    s.gradient("knob", 0, 0, 0, 18, {{0, "light"}, {1, "base"}});
                    s.rect(0.5, 0.5, 10, 17, "url(#knob)", "sframe", 1, 2.5);
                    for (int y : {6, 9, 12}) {
                        hline(s, 3, y, 5, "sframe@0.7");
                        hline(s, 3, y + 1, 5, "light");
                    }
                },
                sliderThemes);
    list << png("skin/progress_bar_bar.png", {4, 10}, [](SvgPicture& s) { tube(s, 4, 10, "blue", "sframe"); }, sliderThemes)
         << png("skin/progress_bar_no_bar.png", {4, 10}, [](SvgPicture& s) { tube(s, 4, 10, "track", "sframe"); }, sliderThemes)
         << png("skin/progress_bar_left.png", {3, 10}, [](SvgPicture& s) { tubeEnd(s, 3, 10, "blue", "sframe", false); }, sliderThemes)
         << png("skin/progress_bar_right.png", {3, 10}, [](SvgPicture& s) { tubeEnd(s, 3, 10, "track", "sframe", true); }, sliderThemes);

    // The palette panels' flat progress bar, 8 pixels high.
    list << png("skin/palette-progressbar-bar.png", {4, 8}, [](SvgPicture& s) { tube(s, 4, 8, "bar", "dark"); })
         << png("skin/palette-progressbar-no-bar.png", {4, 8}, [](SvgPicture& s) { tube(s, 4, 8, "track", "dark"); })
         << png("skin/palette-progressbar-left.png", {2, 8}, [](SvgPicture& s) { tubeEnd(s, 2, 8, "bar", "dark", false); })
         << png("skin/palette-progressbar-right.png", {2, 8}, [](SvgPicture& s) { tubeEnd(s, 2, 8, "track", "dark", true); });

    // The work bar: an endless bar with diagonal stripes that tile every 12 pixels.
    list << png("skin/workbar_no_bar.png", {12, 12},
                [](SvgPicture& s) {
                    s.rect(0, 1, 12, 10, "track");
                    for (int k = -12; k <= 12; k += 12)
                        s.polygon({k + 0.0, 11, k + 10.0, 1, k + 16.0, 1, k + 6.0, 11}, "bar");
                    s.rect(0, 1, 12, 5, "light@0.15");
                    hline(s, 0, 0, 12, "sframe");
                    hline(s, 0, 11, 12, "sframe");
                })
         << png("skin/workbar_left.png", {4, 12}, [](SvgPicture& s) { tubeEnd(s, 4, 12, "track", "sframe", false); })
         << png("skin/workbar_right.png", {4, 12}, [](SvgPicture& s) { tubeEnd(s, 4, 12, "track", "sframe", true); });

    // The mini slider of the parameter rows: a 4-pixel groove and a pointer-shaped handle.
    list << png("skin/minislider_empty.png", {4, 4}, [](SvgPicture& s) { tube(s, 4, 4, "track", "sframe"); })
         << png("skin/minislider_filled.png", {4, 4}, [](SvgPicture& s) { tube(s, 4, 4, "acc", "sframe"); })
         << png("skin/minislider_left.png", {2, 4}, [](SvgPicture& s) { tubeEnd(s, 2, 4, "acc", "sframe", false); })
         << png("skin/minislider_right.png", {2, 4}, [](SvgPicture& s) { tubeEnd(s, 2, 4, "track", "sframe", true); })
         << png("skin/minislider_handler.png", {7, 9},
                [](SvgPicture& s) {
                    s.flatEnds().polygon({0.5, 0.5, 6.5, 0.5, 6.5, 5.5, 3.5, 8.5, 0.5, 5.5}, "light", "sframe", 1);
                });
    list << png("skin/palette-dualslider-inner.png", {4, 6},
                [](SvgPicture& s) {
                    s.rect(0, 0, 4, 6, "middle");
                    hline(s, 0, 0, 4, "light@0.4");
                    hline(s, 0, 5, 4, "sframe@0.5");
                });
    list << png("skin/palette-plate-vscale.png", {8, 32},
                [](SvgPicture& s) {
                    Motif::plate(s, 8, 32, "light@0.35", "shade@0.6");
                    s.rect(0, 0, 1, 32, "shade");
                    s.rect(7, 0, 1, 32, "shade");
                },
                DM);
    list << png("skin/buttonbar-plate-htint.png", {4, 28},
                [](SvgPicture& s) {
                    Motif::plate(s, 4, 28, "light", "win@0");
                    hline(s, 0, 27, 4, "dark@0.5");
                },
                kNurvo);
    list << png("skin/nurvo_background.png", {32, 32}, [](SvgPicture& s) {
        s.rect(0, 0, 32, 32, "win");
        for (int k = -32; k < 32; k += 8)
            s.flatEnds().line(k, 32, k + 32, 0, "shade@0.18", 1);
    });

    // Small pictures of lists and trees (16 by 16).
    list << png("skin/all-xpm-colorsel.png", {16, 16}, colourWheel)
         << png("skin/all-xpm-folder_normal.png", {16, 16},
                [](SvgPicture& s) {
                    s.begin("scale(0.6667)");
                    Motif::folder(s, 2, 4, 19, 15, false);
                    s.end();
                })
         << png("skin/all-xpm-folder_open.png", {16, 16},
                [](SvgPicture& s) {
                    s.begin("scale(0.6667)");
                    Motif::folder(s, 2, 4, 19, 15, true);
                    s.end();
                })
         << png("skin/all-xpm-list_param.png", {16, 16}, [](SvgPicture& s) {
                for (int i = 0; i < 3; ++i) {
                    s.rect(2, 3.5 + 4 * i, 2, 2, "acc");
                    s.line(6, 4.5 + 4 * i, 14 - 2 * (i % 2), 4.5 + 4 * i, "fg", 1.2);
                }
            });
    list << png("skin/zip_folder_normal.png", {16, 16}, [](SvgPicture& s) { zipFolder(s, false, false); })
         << png("skin/zip_folder_open.png", {16, 16}, [](SvgPicture& s) { zipFolder(s, true, false); })
         << png("skin/zip_folder_normal_bw.png", {16, 16}, [](SvgPicture& s) { zipFolder(s, false, true); })
         << png("skin/zip_folder_open_bw.png", {16, 16}, [](SvgPicture& s) { zipFolder(s, true, true); });

    const QString link = "skin/palette-icons-parameter-link-";
    list << png(link + "linked.png", {12, 20}, [](SvgPicture& s) { parameterLink(s, 0); })
         << png(link + "linked-hover.png", {12, 20}, [](SvgPicture& s) { parameterLink(s, 0); }, kAll, Variant::Hovered)
         << png(link + "broken.png", {12, 20}, [](SvgPicture& s) { parameterLink(s, 1); })
         << png(link + "broken-hover.png", {12, 20}, [](SvgPicture& s) { parameterLink(s, 1); }, kAll, Variant::Hovered)
         << png(link + "hover.png", {12, 20}, [](SvgPicture& s) { parameterLink(s, 2); }, kAll, Variant::Hovered)
         << png(link + "disabled.png", {12, 20}, [](SvgPicture& s) { parameterLink(s, 2); }, kAll, Variant::Disabled);

    // Buttons drawn from state sets.
    list << svgSet("skin/palette-button-minus", 16, [](SvgPicture& s) {
                s.circle(8, 8, 7, "base", "dark", 1);
                s.line(4.5, 8, 11.5, 8, "fg", 1.8);
            }, false, kAll, 16)
         << svgSet("skin/palette-button-plus", 16, [](SvgPicture& s) {
                s.circle(8, 8, 7, "base", "dark", 1);
                Motif::plus(s, 8, 8, 3.5, "fg", 1.8);
            }, false, kAll, 16);
    const char* windowButtons[] = {"skin/top-icon-closew", "skin/top-icon-maxw", "skin/top-icon-minw",
                                   "skin/top-icon-restoresize"};
    for (int i = 0; i < 4; ++i)
        list << svgSet(windowButtons[i], 14, [i](SvgPicture& s) { windowButton(s, i); }, false, kAll, 14);
    list << png("skin/top-icon-help.png", {14, 14}, [](SvgPicture& s) {
        s.rect(0.5, 0.5, 13, 13, "soft@0.35", "fg@0.6", 1, 3);
        questionMark(s, 7, 7, 9, "fg", 1.6);
    });
    const std::pair<const char*, double> toolbarArrows[] = {
        {"skin/toolbar-right", 0}, {"skin/toolbar-down", 90}, {"skin/toolbar-left", 180}, {"skin/toolbar-up", 270}};
    for (const auto& a : toolbarArrows) {
        const double angle = a.second;
        list << pngSet(a.first, 11, [angle](SvgPicture& s) { chevrons(s, angle); }, false, kNurvo, 11);
    }
    list << svgSet("skin/layers_lock_move", 12, [](SvgPicture& s) {
        Motif::padlock(s, 2, 10, false);
        Motif::arrow(s, 16, 9, 22, 9, "acc", 1.6, 2.5);
        Motif::arrow(s, 19, 12, 19, 4, "acc", 1.6, 2.5);
    }, true, DM, 24);
    return list;
}

} // namespace Themes
