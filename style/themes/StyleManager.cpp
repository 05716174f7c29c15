#include "style/themes/StyleManager.h"

#include "services/app/NurvoApplication.h"
#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/LoadableStyle.h"
#include "style/themes/MidStyle.h"
#include "style/themes/NurvoOldStyle.h"
#include "style/themes/StyleManager_p.h"
#include "style/themes/ZipStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace Nurvo {
namespace Style {

namespace {

// The built-in themes in the order they are listed; their display names are the
// translations of these names in the context "StyleName".
const char* const kBuiltInThemes[] = {
    QT_TRANSLATE_NOOP("StyleName", "NurvoStyle"),
    QT_TRANSLATE_NOOP("StyleName", "MidStyle"),
    QT_TRANSLATE_NOOP("StyleName", "DarkStyle"),
};

// Themes also come from folders and archives: a picture whose size no skin needs is refused
// before its pixels are allocated.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 4096 * 4096;

// `base` times `scale`, each side truncated; an invalid size when that is no picture a skin
// could need (or no size at all).
QSize scaledPictureSize(const QSize& base, double scale)
{
    const double width = base.width() * scale, height = base.height() * scale;
    if (!(width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide))
        return QSize(-1, -1);
    const QSize size{int(width), int(height)};
    return qint64(size.width()) * size.height() <= kMaxPicturePixels ? size : QSize(-1, -1);
}

} // namespace

QStyle* installedStyle()
{
    // QApplication::style() has nothing to give without a widget application.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
}

NurvoApplication* nurvoApplication() { return qobject_cast<NurvoApplication*>(QCoreApplication::instance()); }

QVariant applicationSetting(const QString& key, const QVariant& fallback)
{
    NurvoApplication* app = nurvoApplication();
    return app ? app->settings.value(key, fallback) : fallback;
}

QStringList StyleManager::styleNames()
{
    QStringList names;
    for (const char* name : kBuiltInThemes)
        names << QLatin1String(name);
    names << LoadableStyle::styleNames() << ZipStyle::styleNames();
    return names;
}

QStyle* StyleManager::createStyle(const QString& name)
{
    // Exact, case-sensitive names first; anything else may be a folder or an archive.
    if (name == QLatin1String("NurvoStyle"))
        return new NurvoStyle;
    if (name == QLatin1String("MidStyle"))
        return new MidStyle;
    if (name == QLatin1String("DarkStyle"))
        return new DarkStyle;
    if (name == QLatin1String("NurvoOldStyle"))
        return new NurvoOldStyle;
    if (QStyle* style = LoadableStyle::create(name))
        return style;
    if (QStyle* style = ZipStyle::create(name))
        return style;
    return new NurvoStyle;
}

void StyleManager::applyStyle(QStyle* style)
{
    applyStyle(style, applicationSetting(QStringLiteral("UIScale"), NativeScale()).toDouble());
}

void StyleManager::applyStyle(QStyle* style, double scale)
{
    if (!style)
        return;
    scale = resolveScale(scale);
    // Qt 5 applies this fully only before the application object exists, so the entry point
    // has to call it too, before it builds one.
    QApplication::setDesktopSettingsAware(false);
    if (auto* skinned = qobject_cast<NurvoStyle*>(style))
        skinned->setUiScale(scale);
    // Fake-disabled palettes are copies of the outgoing theme's palette.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        SetFakeDisabled(widget, -1, false);
    QApplication::setPalette(style->standardPalette());
    // Skin pictures are cached by theme folder and name, not by scale.
    QPixmapCache::clear();
    QApplication::setStyle(style);
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels)
        RescaleWidget(widget, scale, true);
    if (NurvoApplication* app = nurvoApplication()) {
        app->setStyleScale(scale);
        app->emitStyleChanged();
    }
}

bool isAbsoluteResourcePath(const QString& name)
{
    if (name.isEmpty())
        return true;
    const QChar first = name.at(0);
    if (first == QLatin1Char('\\') || first == QLatin1Char('/') || first == QLatin1Char(':')
        || first == QLatin1Char('$'))
        return true;
    return name.size() >= 2 && name.at(1) == QLatin1Char(':');
}

QString StyleManager::realName(const QString& name)
{
    if (isAbsoluteResourcePath(name))
        return name;
    const QStyle* style = installedStyle();
    return (style ? style->property("ResourcePath").toString() : QString()) + name;
}

void FillThemeCombo(QComboBox* box)
{
    if (!box)
        return;
    box->clear();
    box->setIconSize(QSize(0, 0));
    const QStyle* style = installedStyle();
    const QString saved =
        applicationSetting(QStringLiteral("Style"), style ? style->objectName() : QString()).toString();
    const QStringList names = StyleManager::styleNames();
    for (const QString& name : names)
        box->addItem(QIcon(), QCoreApplication::translate("StyleName", name.toUtf8().constData()), name);
    const int index = box->findData(saved, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

double StyleManager::StyleScale()
{
    const NurvoStyle* style = qobject_cast<const NurvoStyle*>(installedStyle());
    return style ? style->uiScale() : 1.0;
}

bool StyleManager::LoadPixmap(QPixmap& pixmap, const QString& fileName, eRasterizerFilter)
{
    const double scale = StyleScale();
    // The extension decides, not a folder that happens to contain "svg".
    if (fileName.endsWith(QLatin1String("svg"))) {
        QSvgRenderer renderer;
        if (!renderer.load(fileName))
            return false;
        pixmap = renderSvgPixmap(renderer, QSize(-1, -1), scale);
    } else {
        pixmap = loadScaledPixmap(fileName, QSize(-1, -1), scale);
    }
    return !pixmap.isNull();
}

QPixmap renderSvgPixmap(QSvgRenderer& renderer, const QSize& size, double scale)
{
    const QSize base = size.width() >= 1 && size.height() >= 1 ? size : renderer.defaultSize();
    const QSize target = scaledPictureSize(base, scale);
    if (!target.isValid())
        return QPixmap();
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return QPixmap::fromImage(image);
}

QPixmap loadScaledPixmap(const QString& fileName, const QSize& size, double scale)
{
    QImageReader reader(fileName);
    // The header's size, where the format gives one, before any pixel is decoded.
    if (reader.size().isValid() && !scaledPictureSize(reader.size(), 1).isValid())
        return QPixmap();
    const QPixmap picture = QPixmap::fromImage(reader.read());
    if (scale == 1.0 || picture.isNull())
        return picture;
    if (size.width() >= 1 && size.height() >= 1) {
        const QSize target = scaledPictureSize(size, scale);
        if (!target.isValid())
            return QPixmap();
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QSize target = scaledPictureSize(picture.size(), scale);
    if (!target.isValid())
        return QPixmap();
    return picture.scaledToHeight(target.height(), Qt::SmoothTransformation);
}

} // namespace Style
} // namespace Nurvo
