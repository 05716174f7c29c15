#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace Themes {

// One built-in theme as the pictures see it: the colours of its palette tables that the
// pictures are drawn in. Only the generator uses this; the style reads the palette files.
struct Theme
{
    QString folder;   // "NurvoStyle", ..., or "OldStyle" for the old style's pictures
    unsigned bit;     // the theme's bit in Picture::themes
    QColor window;    // "Window"
    QColor base;      // "Base": inside of boxes and tracks
    QColor text;      // "Text": check marks
    QColor dark;      // "Dark": frames of boxes
    QColor light;     // "Light": raised edges
    QColor fg;        // icon ink
    QColor accent;    // "OverlayEdge": hover, pressed and checked tints
    QColor bar;       // "ProgressBarItem": filled part of bars
    QColor track;     // "ProgressBarBackground": empty part of bars
    QColor sliderFrame; // "SliderFrame"
    QColor middle;    // "DualSliderMiddleArea"
    QColor blue;      // the filled part of the old style's slider groove
};

enum ThemeBit : unsigned { kNurvo = 1, kDark = 2, kMid = 4, kOld = 8, kAll = kNurvo | kDark | kMid };

// The forms and variants of the state suffixes: "-normal", "-checked", "-partial", then
// optionally "-hovered", "-clicked" or "-disabled".
enum class Form { Normal, Checked, Partial };
enum class Variant { None, Hovered, Clicked, Disabled };

// The colours one picture in one state is written with. Pictures name their colours ("fg",
// "acc", "base", ...) and the ink of the state decides them, so one drawing serves every theme
// and state; a disabled ink also fades literal colours towards the window colour.
class Ink
{
public:
    Ink(const Theme& theme, Form form, Variant variant);

    QColor resolve(const QString& name) const;

private:
    QHash<QString, QColor> colours_;
    QColor window_;
    bool faded_ = false;
};

// mixColors of the style: percent of a, the rest of b, alpha of a.
QColor mix(const QColor& a, const QColor& b, int percent);

const Theme& nurvoTheme();
const Theme& darkTheme();
const Theme& midTheme();
const Theme& oldTheme();

} // namespace Themes
