#pragma once

#include <QCommonStyle>

#include <memory>

class QPalette;

namespace Nurvo {
namespace Style {

class ExtendedPalette;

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
    // The application font follows the interface scale; then the common style's polish.
    void polish(QApplication* application) override;
    // The widget's own sizes and layouts follow the interface scale.
    void polish(QWidget* widget) override;
    using QCommonStyle::polish;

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

protected:
    // Names the style and points "ResourcePath" at the built-in folder ":/Styles/<name>/".
    void setTheme(const QString& name);

private:
    mutable std::unique_ptr<QPalette> standardPalette_;
    mutable std::unique_ptr<ExtendedPalette> extendedPalette_;
    double uiScale_ = 1.0;
};

// The colour blend of the style's drawing code: each of red, green and blue is
// (percent * first + (100 - percent) * second) / 100, truncated; alpha is first's.
QColor mixColors(const QColor& first, const QColor& second, int percent);

} // namespace Style
} // namespace Nurvo
