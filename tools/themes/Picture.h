#pragma once

#include "SvgPicture.h"
#include "ThemeInk.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

namespace Themes {

// One name of a theme folder and how to draw it. A state set becomes one file per form and
// variant ("-normal", "-normal-hovered", ..., "-checked-disabled"); a single file is written
// once with the ink of its own form and variant.
struct Picture
{
    enum class Kind {
        SvgStates, // name + state + ".svg"
        PngStates, // name + state + ".png"
        Png,       // name as given (with its extension), one picture
        Indexed,   // name as given, an indexed image made by `raster`
    };

    QString name;            // relative to the theme folder
    Kind kind = Kind::SvgStates;
    unsigned themes = kAll;  // ThemeBit mask of the folders that hold the name
    QSize size;              // pixels at scale 1
    double grid = 24;        // view box: grid x grid, or size when grid is 0
    bool toggles = false;    // has "-checked" forms
    bool partial = false;    // has "-partial" forms (the tri-state check box)
    Form form = Form::Normal;        // of a single file
    Variant variant = Variant::None; // of a single file
    std::function<void(SvgPicture&, Form)> draw;
    std::function<QImage(const Theme&)> raster;

    QSizeF view() const { return grid > 0 ? QSizeF(grid, grid) : QSizeF(size); }
};

using Draw = std::function<void(SvgPicture&, Form)>;
using PlainDraw = std::function<void(SvgPicture&)>;

// Shorthands for the lists: a state set of SVG or PNG files drawn on a grid x grid view box,
// and a single PNG drawn on its own pixel grid.
Picture svgSet(const QString& name, int px, PlainDraw draw, bool toggles = false,
               unsigned themes = kAll, double grid = 24);
Picture svgSetForms(const QString& name, int px, Draw draw, bool toggles, unsigned themes,
                    double grid);
Picture pngSet(const QString& name, int px, PlainDraw draw, bool toggles = false,
               unsigned themes = kAll, double grid = 24);
Picture png(const QString& name, QSize px, PlainDraw draw, unsigned themes = kAll,
            Variant variant = Variant::None, double grid = 0);

// The lists, one per group of folders.
QVector<Picture> skinPictures();   // skin/, skin/win/ and the old style's folder
QVector<Picture> toolIcons();      // tools/
QVector<Picture> panelIcons();     // components/, splitmodes/, topbar/, select/,
                                   // DocumentFilters/
QVector<Picture> standardIcons();  // std/, png/, texttab/, other/, Docking/

// The file dialog's lost-data notice badge: one picture in fixed colours for every theme,
// "png/Warning.png" at the root of the style bundle.
QImage warningPicture();

} // namespace Themes
