/*
 * Holds the colours of four themes and derives from them the named inks that pictures are drawn
 * with. The Ink constructor combines a theme with a form and a variant into a table of colours,
 * and resolve looks names up in it and fades the result for the disabled variant. The themes are
 * constants built on first use and handed out by reference.
 */
#include "ThemeInk.h"

namespace Themes {

// The percentage is the share of a and must stay within 0 to 100 to keep the channels in range.
// Division truncates: 255 mixed with 45 at 40 percent gives (10200 + 2700) / 100 = 129. Alpha
// comes from a alone.
QColor mix(const QColor& a, const QColor& b, int percent)
{
    QColor c = a;
    c.setRgb((percent * a.red() + (100 - percent) * b.red()) / 100,
             (percent * a.green() + (100 - percent) * b.green()) / 100,
             (percent * a.blue() + (100 - percent) * b.blue()) / 100, a.alpha());
    return c;
}

// The palette values below are those of the themes' palette files (PaletteFiles.cpp), taken
// where a picture stands in for the thing the role colours.
const Theme& nurvoTheme()
{
    // The values are matched to the fields of Theme by position, so reordering those fields would
    // silently swap colours of the same type.
    static const Theme t{"NurvoStyle", kNurvo, {230, 230, 230}, {246, 246, 246}, {10, 10, 10},
                         {85, 85, 85}, {245, 245, 245}, {64, 64, 68}, {0, 160, 255},
                         {106, 106, 106}, {200, 200, 200}, {100, 100, 100}, {81, 81, 91}, {40, 130, 215}};
    return t;
}

const Theme& darkTheme()
{
    static const Theme t{"DarkStyle", kDark, {45, 45, 45}, {66, 66, 66}, {255, 255, 255},
                         {32, 32, 32}, {147, 147, 147}, {208, 208, 210}, {255, 160, 0},
                         {136, 136, 136}, {74, 74, 74}, {41, 41, 41}, {129, 130, 133}, {52, 112, 170}};
    return t;
}

const Theme& midTheme()
{
    static const Theme t{"MidStyle", kMid, {74, 74, 74}, {106, 106, 106}, {255, 255, 255},
                         {41, 41, 41}, {137, 137, 137}, {224, 225, 227}, {255, 160, 0},
                         {136, 136, 136}, {74, 74, 74}, {41, 41, 41}, {165, 165, 165}, {66, 128, 188}};
    return t;
}

// The old style sits over Fusion, so its slider pictures take Fusion-like light greys and a
// plain blue for the filled part, whatever theme is around.
const Theme& oldTheme()
{
    static const Theme t{"OldStyle", kOld, {239, 239, 239}, {252, 252, 252}, {0, 0, 0},
                         {120, 120, 120}, {255, 255, 255}, {60, 60, 60}, {48, 140, 198},
                         {48, 140, 198}, {206, 206, 206}, {140, 140, 140}, {160, 190, 220}, {48, 140, 198}};
    return t;
}

Ink::Ink(const Theme& theme, Form form, Variant variant)
    : window_(theme.window)
    , faded_(variant == Variant::Disabled)
{
    // Whether a theme counts as dark is judged from its window colour, which decides the direction
    // in which hovering shifts the ink.
    const bool darkTheme = theme.window.lightness() < 128;
    QColor fg = theme.fg;
    QColor acc = theme.accent;
    QColor frame = theme.dark;
    QColor base = theme.base;
    switch (variant) {
    case Variant::Hovered:
        // Hovering raises contrast, moving the ink towards white on a dark window and towards
        // black on a light one.
        fg = darkTheme ? mix(QColor(255, 255, 255), fg, 60) : mix(QColor(0, 0, 0), fg, 45);
        frame = mix(theme.accent, frame, 55);
        base = darkTheme ? base.lighter(112) : base;
        break;
    case Variant::Clicked:
        fg = mix(theme.accent, fg, 65);
        frame = theme.accent.darker(125);
        base = base.darker(112);
        break;
    case Variant::None:
    case Variant::Disabled:
        break;
    }
    // This replaces the ink chosen in the switch above, which is why hovering and clicking are
    // handled again here. The frame and base colours from the switch still apply.
    if (form != Form::Normal) {
        // An "on" button shows its ink in the accent colour and its accents in the plain ink.
        acc = theme.fg;
        fg = theme.accent;
        if (variant == Variant::Hovered)
            fg = darkTheme ? theme.accent.lighter(118) : theme.accent.darker(115);
        else if (variant == Variant::Clicked)
            fg = theme.accent.darker(130);
    }
    // Built last because "soft" is derived from the final ink, at 40 percent over the window
    // colour.
    colours_ = {
        {"fg", fg},
        {"acc", acc},
        {"soft", mix(fg, theme.window, 40)},
        {"paper", base},
        {"win", theme.window},
        {"base", base},
        {"text", theme.text},
        {"dark", frame},
        {"light", theme.light},
        {"bar", theme.bar},
        {"track", theme.track},
        {"sframe", theme.sliderFrame},
        {"middle", theme.middle},
        {"blue", theme.blue},
        {"shade", darkTheme ? theme.window.darker(150) : theme.window.darker(125)},
    };
}

QColor Ink::resolve(const QString& name) const
{
    // A missing name yields an invalid QColor, and so does a malformed literal, so the one check
    // below catches both and ends the program.
    QColor c = name.startsWith(QLatin1Char('#')) ? QColor(name) : colours_.value(name);
    if (!c.isValid())
        qFatal("make_themes: unknown ink \"%s\"", qPrintable(name));
    // Fading happens after the lookup, so literal colours fade as well. They keep 40 percent of
    // their own value and take the rest from the window.
    return faded_ ? mix(c, window_, 40) : c;
}

} // namespace Themes
