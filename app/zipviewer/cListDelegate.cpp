/*
 * Draws a list item as its picture, centred in a frame whose colour tells whether the item is
 * selected. paint() asks the model for a QImage, has decorationBox() place a box in the item's
 * rectangle, then draws the frame and the picture into it. An item without an image is left to
 * QItemDelegate. Both metrics are computed once, in the constructor, and sizeHint() uses the same
 * margin as paint().
 */
#include "app/zipviewer/cListDelegate.h"

#include "style/themes/StyleManager.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace Nurvo::ZipViewer {

namespace {

// The option's decoration size placed in its rectangle by the decoration position.
QRect decorationBox(const QStyleOptionViewItem& option)
{
    const QRect& r = option.rect;
    const QSize s = option.decorationSize;
    switch (option.decorationPosition) {
    case QStyleOptionViewItem::Left:
        return QRect(r.left(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
    // QRect::right() is the last column inside, hence the + 1: with left 10 and width 100 it is
    // 109, and a box 80 wide starts at 30.
    case QStyleOptionViewItem::Right:
        return QRect(r.right() + 1 - s.width(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
    case QStyleOptionViewItem::Top:
        return QRect(r.left() + (r.width() - s.width()) / 2, r.top(), s.width(), s.height());
    case QStyleOptionViewItem::Bottom:
        return QRect(r.left() + (r.width() - s.width()) / 2, r.bottom() + 1 - s.height(), s.width(), s.height());
    default:
        return r;
    }
}

} // namespace

cListDelegate::cListDelegate(QObject* parent) : QItemDelegate(parent)
{
    const double scale = Style::StyleManager::StyleScale();
    margin = int(std::lround(6.0 * scale));
    frame_width = int(std::lround(4.0 * scale));
}

void cListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage image = index.isValid() ? index.data(Qt::DecorationRole).value<QImage>() : QImage();
    if (image.isNull()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect box = decorationBox(option);

    painter->save();
    // The pen is centred on the outline, so moving it in by half its width keeps the stroke inside
    // the box.
    const int half = frame_width / 2;
    const QColor frame = option.palette.color(
        (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Base);
    painter->setPen(QPen(frame, frame_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(half, half, -half, -half));

    const QRect area = box.adjusted(margin, margin, -margin, -margin);
    QSize size = image.size();
    // Pictures are only ever shrunk; one that fits keeps its own size and is centred.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect picture(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
    // Mapping the image's own rectangle onto the target does the scaling, so the image is drawn at
    // 0, 0 in its own pixels; restore() undoes the mapping for the next item.
    painter->setViewport(picture);
    painter->setWindow(image.rect());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(0, 0, image);
    painter->restore();
}

QSize cListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Adds one margin per dimension, not one per side: 100 x 100 with a margin of 6 gives 106 x
    // 106.
    return QSize(option.decorationSize.width() + margin, option.decorationSize.height() + margin);
}

} // namespace Nurvo::ZipViewer
