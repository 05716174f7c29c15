#include "style/StyleManager.h"

#include "style/NurvoStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Nurvo {
namespace Style {

double StyleManager::StyleScale()
{
    const NurvoStyle* style = qobject_cast<const NurvoStyle*>(QApplication::style());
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
    QImage image(int(base.width() * scale), int(base.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return QPixmap::fromImage(image);
}

QPixmap loadScaledPixmap(const QString& fileName, const QSize& size, double scale)
{
    const QPixmap picture(fileName);
    if (scale == 1.0 || picture.isNull())
        return picture;
    if (size.width() >= 1 && size.height() >= 1)
        return picture.scaled(int(size.width() * scale), int(size.height() * scale), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    return picture.scaledToHeight(int(picture.height() * scale), Qt::SmoothTransformation);
}

} // namespace Style
} // namespace Nurvo
