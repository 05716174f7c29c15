/*
 * Paints and measures an icon whose pictures follow the installed style. Each paint, size and
 * pixmap query first runs update(), which compares the style, its folder and the scale with those
 * of the last build and calls rebuild() when one differs. Between changes the built icon is
 * reused, so a query costs little more than the comparison.
 */
#include "style/themes/StyleIconEngine.h"

#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"
#include "style/themes/StyleManager_p.h"

#include <QPainter>
#include <QStyle>

namespace Nurvo {
namespace Style {

namespace {

QString folderOf(const QStyle* style) { return style ? style->property("ResourcePath").toString() : QString(); }

} // namespace

StyleIconEngine::StyleIconEngine(const QString& prefix, const QSize& size)
    : prefix_(prefix)
    , size_(size)
{
    style_ = installedStyle();
    resourceFolder_ = folderOf(style_);
    scale_ = StyleManager::StyleScale();
    rebuild();
}

StyleIconEngine::~StyleIconEngine() = default;

void StyleIconEngine::update()
{
    const QStyle* style = installedStyle();
    const QString folder = folderOf(style);
    const double scale = StyleManager::StyleScale();
    if (folder == resourceFolder_ && scale == scale_ && style == style_)
        return;
    // The new values must be stored before rebuild(), which reads the folder and the style's name
    // from these members.
    style_ = style;
    resourceFolder_ = folder;
    scale_ = scale;
    rebuild();
}

void StyleIconEngine::rebuild()
{
    icon_ = buildStateIcon(resourceFolder_ + prefix_, size_);
    const QString theme = style_ ? style_->objectName() : QString();
    // The grey theme has no "topbar" and "select" pictures of its own.
    if (icon_.isNull() && theme == QLatin1String("MidStyle"))
        icon_ = buildStateIcon(QLatin1String(":/Styles/DarkStyle/") + prefix_, size_);
    // The grey theme gets here too when the dark theme also lacks the picture, so its order is
    // own, dark, base.
    if (icon_.isNull() && theme != QLatin1String("NurvoStyle"))
        icon_ = buildStateIcon(QLatin1String(":/Styles/NurvoStyle/") + prefix_, size_);
}

void StyleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    update();
    icon_.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize StyleIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    update();
    return icon_.actualSize(size, mode, state);
}

QPixmap StyleIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    update();
    return icon_.pixmap(size, mode, state);
}

// The copy takes over the built icon and from then on checks for changes by itself.
QIconEngine* StyleIconEngine::clone() const { return new StyleIconEngine(*this); }

} // namespace Style
} // namespace Nurvo
