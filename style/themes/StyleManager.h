#pragma once

#include <QSize>

class QApplication;
class QComboBox;
class QFrame;
class QLayout;
class QObject;
class QPixmap;
class QString;
class QStringList;
class QStyle;
class QSvgRenderer;
class QWidget;

namespace Nurvo {
namespace Style {

// How a skin picture is rasterised. No value changes the result today.
enum eRasterizerFilter {
    RasterizerDefault = 0,
};

// What the scale code knows of the screen: the primary screen's virtual geometry and its
// logical horizontal resolution.
struct ScreenMetrics
{
    QSize desktop;
    double logicalDpiX = 96;
};

// Chooses, builds and installs the application's style, holds the interface scale and
// rescales widget trees to it, and serves skin pictures at that scale. Static members only;
// GUI thread only. Settings are read from the NurvoApplication's store; under any other
// application object every setting counts as absent.
class StyleManager
{
public:
    // "NurvoStyle", "MidStyle", "DarkStyle", then the folder styles and the zipped styles of
    // the Styles folder (duplicates kept). "NurvoOldStyle" is buildable but not listed.
    static QStringList styleNames();
    // Never null; the caller owns the style until it is installed. A name that is neither
    // built in nor a folder or archive of the Styles folder gives the base skinned style.
    static QStyle* createStyle(const QString& name);
    // Installs `style` (the application takes it over) with the saved "UIScale".
    static void applyStyle(QStyle* style);
    // Installs `style` with `scale` (0: automatic), limited by the screen.
    static void applyStyle(QStyle* style, double scale);
    // `name` unchanged when isAbsoluteResourcePath accepts it, else the installed style's
    // "ResourcePath" followed by `name`.
    static QString realName(const QString& name);

    // The fake-disabled look: state 1 marks `widget` (its tree is drawn enabled while
    // disabled), -1 clears the mark and the palettes it set; other states do nothing. The
    // flag has no effect.
    static void SetFakeDisabled(QWidget* widget, int state, bool flag = false);
    // Whether a disabled widget is to be drawn enabled; callers pass false.
    static bool GetFakeDisabledState(const QWidget* widget, bool inherited = false);

    // The interface scale of the installed style when it is a skinned one (NurvoStyle or
    // derived), else 1.
    static double StyleScale();
    // The automatic scale: the screen's logical resolution over 96, never below 1 nor above
    // the screen limit, in scale steps; measured once per process and never growing.
    static double NativeScale();
    // The largest scale the screen allows: min(width / 900, height / 500) within 1 to 3, in
    // scale steps.
    static double ScreenLimit();
    // Changes the scale of the installed style in place (0: automatic); emits no
    // style-changed notice.
    static void applyScale(double scale);
    // Scales the widget's minimum and maximum size and its layouts from their unscaled values
    // (remembered in "...Scaled" properties at the first scale other than 1), and with
    // `recursive` its descendants. "IgnoreScale" keeps an object's own sizes.
    static void RescaleWidget(QWidget* widget, double scale, bool recursive);
    // The same at StyleScale() when the installed style is skinned; nothing otherwise.
    static void RescaleWidget(QWidget* widget, bool recursive);
    // Margins, spacings and grid row and column minimums of `layout` and its sub-layouts.
    static void RescaleLayout(QLayout* layout, double scale);
    static void SetIgnoreScaling(QObject* object, bool ignore, bool recursive);
    // The application font's pixel size: the application's "FontSizeScaled" (12 when unset)
    // times StyleScale().
    static void RescaleApplicationFont(QApplication* application);

    // The screen the scale code reads. A test may put metrics of its own in place (null puts
    // the real primary screen back); either resets the remembered automatic scale.
    static ScreenMetrics screenMetrics();
    static void setScreenMetrics(const ScreenMetrics* metrics);

    // Loads one skin picture at StyleScale(): a name ending in "svg" is rendered at its default
    // size times the scale, any other is read as a raster picture scaled to its height times
    // the scale, keeping its aspect. True when `pixmap` is not null afterwards; an SVG that does
    // not load leaves `pixmap` untouched.
    static bool LoadPixmap(QPixmap& pixmap, const QString& fileName, eRasterizerFilter filter);
};

// True for names that are already full paths: empty, starting with "\", "/", ":" or "$", or
// with ":" as their second character.
bool isAbsoluteResourcePath(const QString& name);

// The themes with their translated names (context "StyleName"), item data the theme name;
// selects the saved "Style" (else the installed style's name), or the first item.
void FillThemeCombo(QComboBox* box);
// "Auto" (data 0), a separator, then 100 % upwards in steps the screen allows; selects the
// saved "UIScale", the largest offered step when the saved value lies above the screen's limit,
// else "Auto".
void FillUIScaleCombo(QComboBox* box);
// Switches a combo box between editable and not. An edit finished with Return neither looks
// up nor inserts the text. The flag has no effect.
void setEditable(QComboBox* box, bool editable, bool flag = false);
// A plain one-pixel frame line, excluded from interface scaling.
void setOnePixelStyle(QFrame* frame);
// Invalidates and re-activates every layout of a widget tree, children first.
void ForceUpdateWidget(QWidget* widget);
void ForceInvalidateLayout(QLayout* layout);

// `size` (or the renderer's default size when either side is below 1) times `scale`, each side
// truncated, rendered over transparency.
QPixmap renderSvgPixmap(QSvgRenderer& renderer, const QSize& size, double scale);
// The picture as it is when `scale` is exactly 1. Otherwise scaled smoothly to `size` times
// `scale` ignoring the aspect, or, when either side of `size` is below 1, to its own height
// times `scale` keeping the aspect. A picture that does not load comes back null.
QPixmap loadScaledPixmap(const QString& fileName, const QSize& size, double scale);

} // namespace Style
} // namespace Nurvo
