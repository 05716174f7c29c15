#pragma once

#include <QItemDelegate>

namespace Nurvo::ZipViewer {

// Paints each texture of the library list as its thumbnail inside a frame that shows the
// selection. Metrics follow the interface scale at construction; the thumbnail is asked of the
// model on every paint and never kept.
class cListDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit cListDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int margin; // frame's outer edge to picture
    int frame_width; // frame pen width
};

} // namespace Nurvo::ZipViewer
