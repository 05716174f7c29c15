/*
 * Builds state icons from families of picture files and attaches them to buttons. buildStateIcon()
 * takes the first form it finds: a plain ".png" with optional companions, then a "-normal" set in
 * SVG, then the same set in PNG. iconByPrefix() calls it at once for an absolute prefix and
 * otherwise hands the prefix to a StyleIconEngine, which repeats the build after a change of theme
 * or scale. The setters also leave the shape on the widget as a property, from which widgetShape()
 * reads it back.
 */
#include "style/themes/StyleIcons.h"

#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIconEngine.h"
#include "style/themes/StyleManager.h"
#include "style/themes/StyleManager_p.h"

#include <QAbstractButton>
#include <QFile>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace Nurvo {
namespace Style {

namespace {

// The pictures of one form of a state set: normal, hovered, clicked and disabled. A missing
// hovered picture is the normal one, a missing clicked one the hovered one; a missing
// disabled picture stays null and Qt derives one.
struct StateSet
{
    QPixmap normal, hovered, clicked, disabled;

    // The callable hides the file format, so SVG and PNG sets share one chain of fallbacks. The
    // first picture comes in already loaded, because the callers test it before they choose a set.
    template <class Load>
    static StateSet load(const QPixmap& normal, const QString& base, const char* ext, Load load)
    {
        StateSet set;
        set.normal = normal;
        // The suffix goes before the extension: base "x-normal" with ".svg" asks for
        // "x-normal-hovered.svg".
        set.hovered = load(base + QLatin1String("-hovered") + QLatin1String(ext));
        if (set.hovered.isNull())
            set.hovered = set.normal;
        // Has to follow the hovered step, whose result it falls back on: with the normal picture
        // alone, all three end up the same.
        set.clicked = load(base + QLatin1String("-clicked") + QLatin1String(ext));
        if (set.clicked.isNull())
            set.clicked = set.hovered;
        set.disabled = load(base + QLatin1String("-disabled") + QLatin1String(ext));
        return set;
    }

    void addTo(QIcon& icon, QIcon::State state) const
    {
        icon.addPixmap(normal, QIcon::Normal, state);
        icon.addPixmap(hovered, QIcon::Active, state);
        // The clicked picture is filed under the mode Selected, since the states Off and On
        // already mean unchecked and checked.
        icon.addPixmap(clicked, QIcon::Selected, state);
        if (!disabled.isNull())
            icon.addPixmap(disabled, QIcon::Disabled, state);
    }
};

// The "-normal"/"-checked" scheme, with `load` giving a null pixmap for a missing file.
template <class Load>
QIcon stateSetIcon(const QString& prefix, const QPixmap& normal, const char* ext, Load load)
{
    QIcon icon;
    const StateSet off = StateSet::load(normal, prefix + QLatin1String("-normal"), ext, load);
    off.addTo(icon, QIcon::Off);
    const QPixmap checked = load(prefix + QLatin1String("-checked") + QLatin1String(ext));
    if (checked.isNull()) {
        // Without a checked picture this is the sole On entry; for other modes of a checked button
        // QIcon picks from the pictures it has.
        icon.addPixmap(off.clicked, QIcon::Active, QIcon::On);
        return icon;
    }
    // The checked set falls back within itself: a missing "-checked-hovered" becomes the checked
    // picture, not the hovered one of the normal set.
    StateSet::load(checked, prefix + QLatin1String("-checked"), ext, load).addTo(icon, QIcon::On);
    return icon;
}

} // namespace

QIcon buildStateIcon(const QString& prefix, const QSize& size)
{
    if (prefix.isEmpty())
        return QIcon();
    const double scale = StyleManager::StyleScale();
    const auto raster = [&size, scale](const QString& file) { return loadScaledPixmap(file, size, scale); };

    const QPixmap single = raster(prefix + QLatin1String(".png"));
    // A plain picture settles the form, so "-normal" files beside it are not looked at.
    if (!single.isNull()) {
        QPixmap hover = raster(prefix + QLatin1String("-hover.png"));
        if (hover.isNull())
            hover = single;
        QPixmap clicked = raster(prefix + QLatin1String("-clicked.png"));
        if (clicked.isNull())
            clicked = hover;
        const QPixmap disabled = raster(prefix + QLatin1String("-disabled.png"));
        QIcon icon;
        icon.addPixmap(single, QIcon::Normal, QIcon::Off);
        icon.addPixmap(hover, QIcon::Active, QIcon::Off);
        // In this form the clicked picture goes under Active and On, not under Selected as in the
        // sets.
        icon.addPixmap(clicked, QIcon::Active, QIcon::On);
        if (!disabled.isNull())
            icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
        return icon;
    }

    const QString normalSvg = prefix + QLatin1String("-normal.svg");
    // The file's presence alone decides for SVG: if it cannot be rendered the icon is empty, and
    // the PNG set is not tried.
    if (QFile::exists(normalSvg)) {
        // One renderer for the whole set, each picture rendered at its final size.
        QSvgRenderer renderer;
        const auto svg = [&renderer, &size, scale](const QString& file) {
            // Each load replaces the renderer's previous document, so a picture has to be rendered
            // before the next file is loaded.
            if (!QFile::exists(file) || !renderer.load(file))
                return QPixmap();
            return renderSvgPixmap(renderer, size, scale);
        };
        const QPixmap normal = svg(normalSvg);
        if (normal.isNull())
            return QIcon();
        return stateSetIcon(prefix, normal, ".svg", svg);
    }

    const QPixmap normal = raster(prefix + QLatin1String("-normal.png"));
    if (normal.isNull())
        return QIcon();
    return stateSetIcon(prefix, normal, ".png", raster);
}

QIcon iconByPrefix(const QString& prefix, const QSize& size)
{
    // An absolute prefix does not depend on the installed style's folder, so its icon is built
    // once and stays at the scale of that moment.
    if (isAbsoluteResourcePath(prefix))
        return buildStateIcon(prefix, size);
    // QIcon takes ownership of the engine.
    return QIcon(new StyleIconEngine(prefix, size));
}

void setStyleIcon(QAbstractButton* button, const char* prefix, const char* shape, const QSize&)
{
    if (!button)
        return;
    button->setProperty(nurvoShapeProperty, QString::fromLatin1(shape));
    button->setProperty(nurvoIconProperty, QString::fromUtf8(prefix));
    button->setIcon(iconByPrefix(QString::fromUtf8(prefix), QSize(-1, -1)));
}

void setNurvoShape(QWidget* widget, const char* shape)
{
    if (!widget)
        return;
    widget->setProperty(nurvoShapeProperty, QString::fromLatin1(shape));
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // The button needs its icon before this call, as its icon size is taken from it: the largest
    // size the icon offers within 512 by 512.
    if (button && !button->icon().isNull())
        button->setIconSize(button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
}

QPixmap getAppIconPixmap(int size, bool scaled)
{
    // Rounds to the nearest pixel: 16 at a scale of 1.1 is 17.6 and becomes 18.
    if (scaled)
        size = int(std::round(size * StyleManager::StyleScale()));
    const NurvoApplication* app = nurvoApplication();
    if (!app || size < 1)
        return QPixmap();
    const QIcon& icon = app->appIcon;
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty())
        return QPixmap();
    // Takes the first width that is equal or larger, in list order: for 40 out of 16, 32 and 48,
    // the 48 picture is scaled down.
    for (const QSize& available : sizes) {
        if (available.width() == size)
            return icon.pixmap(available);
        if (available.width() > size)
            return icon.pixmap(available).scaledToWidth(size, Qt::SmoothTransformation);
    }
    // Reached when all widths are below the wanted size; the first one listed is then enlarged.
    return icon.pixmap(sizes.first()).scaledToWidth(size, Qt::SmoothTransformation);
}

} // namespace Style
} // namespace Nurvo
