#pragma once

#include <QCommonStyle>
#include <QList>

#include <memory>

class QPalette;
class QRegion;
class QProgressBar;
class QStyleOptionMenuItem;
class QStyleOptionTab;

namespace Nurvo {
namespace Style {

class ExtendedPalette;
struct ControlColors;

// The application's skinned style. A theme is a folder of Qt resources (skin pictures and two
// palette files) named by the dynamic property "ResourcePath"; the built-in themes are this
// class and two subclasses that only point the property elsewhere. Palettes are read lazily,
// once per style object; skin pictures live in the process-wide QPixmapCache keyed by theme
// folder and name (not by scale: whoever changes the scale clears the cache).
// GUI thread only.
class NurvoStyle : public QCommonStyle
{
    Q_OBJECT
public:
    NurvoStyle();
    ~NurvoStyle() override;

    // The theme's "Standard.palette" over the application palette of the first call.
    QPalette standardPalette() const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
    // Polishing and the busy animation (NurvoStyle_polish.cpp).
    // The application font follows the interface scale; then the common style's polish.
    void polish(QApplication* application) override;
    // Hover tracking, the top-bar look, skinned button icons, background roles, the busy
    // animation's watch and the interface scale of the widget.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QCommonStyle::polish;
    using QCommonStyle::unpolish;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Metrics, sizes, sub-element rectangles, hints, spacing and standard icons
    // (NurvoStyle_metrics.cpp).
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption* option = nullptr,
                      const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Primitive elements (NurvoStyle_primitives.cpp).
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // Control elements and item text (NurvoStyle_controls.cpp).
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // Complex controls (NurvoStyle_complex.cpp).
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& pos, const QWidget* widget = nullptr) const override;

    // The theme's named colours; never null, owned by the style.
    virtual ExtendedPalette* extendedPalette() const;
    // The "ResourcePath" property, read at every call.
    virtual QString prefix() const;
    // Fills a null `pixmap` with the skin picture `name` (UTF-8, relative to the theme folder,
    // the state variant chosen by the caller) at the interface scale. False, with `pixmap`
    // left null and nothing cached, when no folder has it.
    virtual bool getPixmap(const char* name, QPixmap& pixmap) const;

    // The interface scale; the style manager sets it before it installs the style.
    double uiScale() const { return uiScale_; }
    void setUiScale(double scale) { uiScale_ = scale; }

    // On once any style object has been made while "QT_STYLE_NO_PIXMAPCACHE" existed (with any
    // value); then the tool-bar handles are drawn without the pixmap cache. Never turned off.
    static bool noPixmapCache();

    // The busy animation's step: whole 40 ms periods from the start of its clock to the last
    // tick. Read by the busy progress bar.
    int animationStep() const { return animationStep_; }

protected:
    // Names the style and points "ResourcePath" at the built-in folder ":/Styles/<name>/".
    void setTheme(const QString& name);
    void timerEvent(QTimerEvent* event) override;

private:
    // Metrics, polishing and the busy animation (NurvoStyle_metrics.cpp, NurvoStyle_polish.cpp).
    QSize menuItemSize(const QStyleOptionMenuItem* item, const QSize& contentsSize, const QWidget* widget) const;
    QRect tabButtonRect(SubElement element, const QStyleOptionTab* tab, const QWidget* widget) const;
    static QRegion windowFrameMask(const QStyleOption* option);
    void forgetAnimatedBar(QObject* bar);
    // The animation clock in milliseconds, monotonic; tests put their own in place (null puts
    // the real one back) through AnimationClockSeam, which they define.
    using AnimationClock = qint64 (*)();
    static AnimationClock animationClock_;
    static void setAnimationClock(AnimationClock clock);
    friend class AnimationClockSeam;

    // Primitive and control elements drawn in parts (NurvoStyle_primitives.cpp,
    // NurvoStyle_controls.cpp); the option is the one the entry point made enabled.
    void drawTabWidgetFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawWindowFrame(const QStyleOption* option, QPainter* painter) const;
    void drawToolButtonPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const;
    void drawBranch(const QStyleOption* option, QPainter* painter, const QColor& alphaText) const;
    void drawMenuCheckMark(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawToolBarHandle(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                           const QColor& corner) const;
    void drawOwnControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget, const ControlColors& colors) const;

    // Element groups drawControl hands on; each draws with the colours derived at its entry.
    // Tab bar tabs (NurvoStyle_tabs.cpp).
    void drawTabElement(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget, const ControlColors& colors) const;
    // The text rectangle of a tab's label and, only for a tab with an icon, its icon rectangle
    // (callers start it null). Vertical tabs are laid out in the label's rotated coordinates.
    void tabLayout(const QStyleOptionTab* tab, const QWidget* widget, QRect* textRect, QRect* iconRect) const;
    // Menu items (NurvoStyle_menus.cpp).
    void drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                      const ControlColors& colors) const;
    // Progress-bar and scroll-bar parts (NurvoStyle_bars.cpp).
    void drawBarElement(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget, const ControlColors& colors) const;
    // The skinned tool button and the group box of drawComplexControl (NurvoStyle_buttons.cpp).
    void drawToolButtonControl(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    void drawGroupBoxControl(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;

    mutable std::unique_ptr<QPalette> standardPalette_;
    mutable std::unique_ptr<ExtendedPalette> extendedPalette_;
    double uiScale_ = 1.0;
    // The busy animation: the bars shown at the moment (a bar may be listed more than once;
    // held as objects because a bar is removed while it is being destroyed), the 40 ms timer's
    // id (0 when none runs), the clock reading at its start and the step.
    QList<QObject*> animatedBars_;
    int animationTimerId_ = 0;
    qint64 animationClockStart_ = 0;
    int animationStep_ = 0;
};

// The colour blend of the style's drawing code: each of red, green and blue is
// (percent * first + (100 - percent) * second) / 100, truncated; alpha is first's.
QColor mixColors(const QColor& first, const QColor& second, int percent);

} // namespace Style
} // namespace Nurvo
