#include "style/skinned/NurvoStyle.h"

#include "style/themes/ExtendedPalette.h"
#include "style/themes/StyleManager.h"
#include "style/themes/XmlPaletteReader.h"

#include <QFile>
#include <QPixmapCache>
#include <QStyleOption>

#include <stdexcept>

// The style bundle is compiled into this static library; calling its initialiser keeps the
// linker from dropping it. Q_INIT_RESOURCE has to be used outside any namespace.
static void RegisterStyleResources()
{
    Q_INIT_RESOURCE(NurvoStyle);
}

namespace Nurvo {
namespace Style {

namespace {

// Process-wide, never reset: the first style object registers the bundle, any style object
// may turn the cache switch on.
bool resourcesRegistered = false;
bool noPixmapCacheSwitch = false;

// Reads one palette file of the theme; a missing file or a wrong document type leaves
// `palette` as it is.
template <class Palette, class Read>
void readPaletteFile(const QString& path, Palette& palette, Read read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    try {
        XmlPaletteReader reader(&file);
        palette = read(reader);
    } catch (const std::runtime_error&) {
    }
}

} // namespace

NurvoStyle::NurvoStyle()
{
    setTheme(QStringLiteral("NurvoStyle"));
    if (!resourcesRegistered) {
        RegisterStyleResources();
        resourcesRegistered = true;
    }
    if (qEnvironmentVariableIsSet("QT_STYLE_NO_PIXMAPCACHE"))
        noPixmapCacheSwitch = true;
}

NurvoStyle::~NurvoStyle() = default;

void NurvoStyle::setTheme(const QString& name)
{
    setObjectName(name);
    setProperty("ResourcePath", QString(QLatin1String(":/Styles/") + name + QLatin1Char('/')));
}

bool NurvoStyle::noPixmapCache() { return noPixmapCacheSwitch; }

QString NurvoStyle::prefix() const { return property("ResourcePath").toString(); }

QPalette NurvoStyle::standardPalette() const
{
    if (!standardPalette_) {
        standardPalette_ = std::make_unique<QPalette>(); // the application palette of this moment
        readPaletteFile(prefix() + QLatin1String("Standard.palette"), *standardPalette_,
                        [](XmlPaletteReader& reader) { return reader.readStdPalette(QPalette()); });
    }
    return *standardPalette_;
}

ExtendedPalette* NurvoStyle::extendedPalette() const
{
    if (!extendedPalette_) {
        extendedPalette_ = std::make_unique<ExtendedPalette>();
        readPaletteFile(prefix() + QLatin1String("Extended.palette"), *extendedPalette_,
                        [](XmlPaletteReader& reader) { return reader.readExtPalette(ExtendedPalette()); });
    }
    return extendedPalette_.get();
}

bool NurvoStyle::getPixmap(const char* name, QPixmap& pixmap) const
{
    const QString relative = QString::fromUtf8(name);
    // The key names the theme folder but not the scale.
    const QString key = prefix() + relative;
    if (QPixmapCache::find(key, &pixmap))
        return true;
    if (!StyleManager::LoadPixmap(pixmap, key, RasterizerDefault)
        && !StyleManager::LoadPixmap(pixmap, property("ResourcePath").toString() + relative, RasterizerDefault)) {
        pixmap = QPixmap();
        return false;
    }
    QPixmapCache::insert(key, pixmap);
    return true;
}

QPixmap NurvoStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const
{
    // QCommonStyle reads the option's palette for the disabled look; without an option the
    // application palette stands in, as in Qt's own icon engines.
    const QStyleOption applicationOption;
    if (!option)
        option = &applicationOption;
    // Widgets that show their disabled state like the normal one keep full-colour icons.
    if (mode == QIcon::Disabled
        && option->palette.color(QPalette::Active, QPalette::WindowText)
            == option->palette.color(QPalette::Disabled, QPalette::WindowText))
        mode = QIcon::Active;
    return QCommonStyle::generatedIconPixmap(mode, pixmap, option);
}

QColor mixColors(const QColor& first, const QColor& second, int percent)
{
    const auto mix = [percent](int a, int b) { return (percent * a + (100 - percent) * b) / 100; };
    QColor result = first;
    result.setRgb(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()), first.alpha());
    return result;
}

} // namespace Style
} // namespace Nurvo
