#pragma once

#include <QAbstractItemView>
#include <QSize>
#include <QStringList>

#include <vector>

namespace Nurvo::Document::FileFormat {

class NurvoFileDialog;

// The file dialog's thumbnail page: the rows under the root index in a grid of equal square
// cells (thumbnail size plus a margin), left to right, then top to bottom, scrolling only
// vertically. Every paint reports the paths it drew, last row first, so that their thumbnails
// are made first. Hit tests, painting and selection scan every row of the folder.
class FileDialogThumbView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit FileDialogThumbView(QWidget* parent = nullptr);

    // Once, during the dialog's construction; follows the dialog's size header from then on.
    void init(NurvoFileDialog* dialog);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

    // Content coordinates; null for an index outside the root folder.
    QRect rectForIndex(const QModelIndex& index) const;
    // The items whose cells meet a content rectangle, in row order.
    std::vector<QModelIndex> intersectingSet(const QRect& rect) const;

signals:
    void SendFileList(const QStringList& paths);

public slots:
    void SetThumbnailSize(int ts);
    void updateGeometries() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    QStyleOptionViewItem viewOptions() const override;

    // Content coordinates.
    QItemSelection selection(const QRect& rect) const;
    QPixmap renderToPixmap(const QList<QModelIndex>& indexes) const;

    QSize gridSize{-1, -1}; // every cell: thumbnail size plus the margin
    QSize contentSize{-1, -1}; // layout width and height of all rows, from the last layout pass
    NurvoFileDialog* dialog = nullptr; // not owned

private:
    QModelIndex lastItemAt(const QPoint& contentPoint) const;
};

} // namespace Nurvo::Document::FileFormat
