/*
 * Paints a file's cell from properties shared with whoever adds thumbnails. The longer side of the
 * cell picks the path: a small cell gets the plain system icon, a large one a thumbnail or, while
 * there is none, the system icon, with a frame around it.
 */
#include "fileformat/dialog/FileIconEngine.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// Shows through transparent thumbnails. Built from an image, not a pixmap, so that it does
// not depend on the platform that was current when it was made.
const QBrush& checkerboard()
{
    static const char* const xpm[] = {
        "4 4 2 1", "g c #C0C0C0", "w c #FFFFFF", "ggww", "ggww", "wwgg", "wwgg",
    };
    static const QBrush* brush = new QBrush(QImage(xpm));
    return *brush;
}

QRect centred(const QRect& rect, const QSize& size)
{
    // A size larger than the cell gives negative offsets, so the picture overhangs evenly on both
    // sides.
    return QRect(rect.left() + (rect.width() - size.width()) / 2, rect.top() + (rect.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace

void FileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const QBrush& board = checkerboard();
    const int side = std::max(rect.width(), rect.height());
    const QIcon& system = properties->icon;
    if (side < 96) {
        painter->drawPixmap(rect, system.pixmap(rect.size(), mode, state));
        return;
    }

    painter->save();
    if (!properties->pixmaps.empty()) {
        // The first thumbnail at least as large as the cell, scaled down, else the largest.
        QPixmap candidate;
        // The map runs from the smallest key up. With a side of 128 and keys 64, 160 and 256, 64
        // is taken first, then 160 replaces it, is scaled to 128 and ends the loop. With 64 alone,
        // that one is drawn unscaled in the middle.
        for (const auto& [key, pixmap] : properties->pixmaps) {
            if (pixmap.isNull())
                continue;
            candidate = pixmap;
            if (key > side) {
                candidate = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                break;
            }
            if (key == side)
                break;
        }
        if (!candidate.isNull()) {
            const QRect target = centred(rect, candidate.size());
            painter->fillRect(target, board);
            painter->drawPixmap(target.topLeft(), candidate);
        } else {
            const QPixmap fallback = system.pixmap(rect.size(), mode, state);
            painter->drawPixmap(centred(rect, fallback.size()).topLeft(), fallback);
        }
    } else {
        const QPixmap fallback = system.pixmap(rect.size(), mode, state);
        // QIcon may return less than was asked for; a smaller icon is centred at its own size
        // instead of being stretched.
        if (side > std::max(fallback.width(), fallback.height()))
            painter->drawPixmap(centred(rect, fallback.size()).topLeft(), fallback);
        else
            painter->drawPixmap(rect, fallback);
    }
    painter->setPen(Qt::lightGray);
    painter->setBrush(Qt::NoBrush);
    painter->drawRects(&rect, 1);
    painter->restore();
}

QPixmap FileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return properties->icon.pixmap(size, mode, state);
}

QIconEngine* FileIconEngine::clone() const
{
    // The copy shares the same properties, so thumbnails that arrive later show in it too.
    return new FileIconEngine(properties);
}

} // namespace Nurvo::Document::FileFormat
