/*
 * Lays out, paints and selects the rows of one folder as a grid of cells. updateGeometries fixes
 * the content width, from which rectForIndex derives a cell's place by arithmetic alone; hit
 * tests, painting and selection all find their items by comparing those cells with a rectangle.
 * Cells are held in content coordinates, and the scroll bar's value, in pixels, is the difference
 * to viewport coordinates. A new thumbnail size changes the cell size first and then triggers a
 * new layout.
 */
#include "fileformat/dialog/FileDialogThumbView.h"

#include "fileformat/dialog/HeaderWidget.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "style/themes/StyleManager.h"

#include <QDir>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// Space around each thumbnail within its cell, following the interface scale.
int cellMargin()
{
    // Truncated to whole pixels: a scale of 1.25 gives 25, so 96-pixel thumbnails get cells of
    // 121.
    return int(20 * Style::StyleManager::StyleScale());
}

int columnCount(int width, const QSize& grid)
{
    // At least 1, because callers divide by the result; a view narrower than one cell still shows
    // a single column.
    return grid.width() > 0 ? std::max(1, width / grid.width()) : 1;
}

} // namespace

FileDialogThumbView::FileDialogThumbView(QWidget* parent)
    : QAbstractItemView(parent)
{
    // Columns are fitted to the width, so the layout scrolls only vertically and horizontalOffset
    // stays 0.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FileDialogThumbView::init(NurvoFileDialog* fileDialog)
{
    dialog = fileDialog;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(96, 96));
    const int side = 96 + cellMargin();
    gridSize = QSize(side, side);
    if (dialog)
        connect(dialog->header(), SIGNAL(valueChanged(int)), this, SLOT(SetThumbnailSize(int)));
    verticalScrollBar()->adjustSize();
}

void FileDialogThumbView::SetThumbnailSize(int ts)
{
    const int side = ts + cellMargin();
    // Set before the icon size, since the layout which that change starts reads gridSize.
    gridSize = QSize(side, side);
    // The icon-size change makes the base class lay the items out again.
    setIconSize(QSize(ts, ts));
}

QRect FileDialogThumbView::rectForIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return QRect();
    // With a content width of 500 and cells of 116 there are 4 columns, so row 6 lands in column 2
    // of the second line, at x 232 and y 116. Before the first layout the width is -1, which gives
    // one column.
    const int cols = columnCount(contentSize.width(), gridSize);
    const int row = index.row();
    return QRect(gridSize.width() * (row % cols), gridSize.height() * (row / cols), gridSize.width(),
                 gridSize.height());
}

QRect FileDialogThumbView::visualRect(const QModelIndex& index) const
{
    const QRect cell = rectForIndex(index);
    if (!cell.isValid())
        return cell;
    return cell.translated(-horizontalOffset(), -verticalOffset());
}

void FileDialogThumbView::scrollTo(const QModelIndex&, ScrollHint)
{
    // Never scrolls to an item by itself: the user keeps the place where thumbnails arrive.
}

std::vector<QModelIndex> FileDialogThumbView::intersectingSet(const QRect& rect) const
{
    std::vector<QModelIndex> result;
    if (!model())
        return result;
    // The root index is the model's root folder: the dialog sets both together.
    const QModelIndex root = rootIndex();
    const int rows = model()->rowCount(root);
    for (int i = 0; i < rows; ++i) {
        const QModelIndex index = model()->index(i, 0, root);
        if (rect.intersected(rectForIndex(index)).isValid())
            result.push_back(index);
    }
    return result;
}

QModelIndex FileDialogThumbView::lastItemAt(const QPoint& contentPoint) const
{
    // Cells do not overlap, so a rectangle of one pixel meets at most one of them.
    const std::vector<QModelIndex> items = intersectingSet(QRect(contentPoint, QSize(1, 1)));
    return items.empty() ? QModelIndex() : items.back();
}

QModelIndex FileDialogThumbView::indexAt(const QPoint& point) const
{
    // The point comes in viewport coordinates, while the search works in content coordinates.
    const QModelIndex index = lastItemAt(point + QPoint(horizontalOffset(), verticalOffset()));
    if (index.isValid() && visualRect(index).contains(point))
        return index;
    return QModelIndex();
}

void FileDialogThumbView::updateGeometries()
{
    if (!model())
        return;
    QScrollBar* bar = verticalScrollBar();
    // Starts from the width the view would have without the scroll bar, then gives the bar its
    // room only if the rows do not fit. Take 20 items, cells of 116, a viewport of 450 by 400 and
    // a visible bar of 16: at 466 there are 4 columns and 5 lines, 580 high, which is too much; at
    // 450 there are 3 columns and 7 lines, 812 high.
    int width = viewport()->width();
    if (bar->isVisible())
        width += bar->width();
    const int n = model()->rowCount(rootIndex());
    const auto heightFor = [this, n](int w) {
        const int cols = columnCount(w, gridSize);
        // Rounds up, so that a last line only partly filled still counts.
        return gridSize.height() * ((n + cols - 1) / cols);
    };
    int height = 0;
    if (n > 0) {
        height = heightFor(width);
        if (height > viewport()->height()) {
            width -= bar->width();
            height = heightFor(width);
        }
    }
    contentSize = QSize(width, height);
    if (n > 0 && rect().isValid()) {
        bar->setSingleStep(20);
        bar->setPageStep(viewport()->height());
        // The range is in pixels, 0 to 412 in the example above. When everything fits, the
        // difference is zero or negative and Qt raises the maximum to 0, leaving nothing to
        // scroll.
        bar->setRange(0, height - viewport()->height());
    } else {
        bar->setRange(0, 0);
    }
    QAbstractItemView::updateGeometries();
}

void FileDialogThumbView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect().translated(horizontalOffset(), verticalOffset());
    const std::vector<QModelIndex> items = intersectingSet(exposed);

    // Last row first: the icon provider makes the most recently reported files first.
    QStringList paths;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        paths.append(QDir::fromNativeSeparators(it->data(NurvoFileSystemModel::FilePathRole).toString()));
    // Sent on each paint, before the items are drawn, and limited to the exposed area: a partial
    // repaint reports just the items it touches.
    emit SendFileList(paths);

    const QStyleOptionViewItem base = viewOptions();
    const QModelIndex current = currentIndex();
    const bool focusMark = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QItemSelectionModel* selections = selectionModel();
    for (const QModelIndex& item : items) {
        QStyleOptionViewItem option = base;
        option.rect = visualRect(item);
        if (selections && selections->isSelected(item))
            option.state |= QStyle::State_Selected;
        if (focusMark && item == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegate(item)->paint(&painter, option, item);
    }
}

QModelIndex FileDialogThumbView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // Arrow keys do not move the current item.
    return QModelIndex();
}

int FileDialogThumbView::horizontalOffset() const
{
    return 0;
}

int FileDialogThumbView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool FileDialogThumbView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void FileDialogThumbView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel* selections = selectionModel();
    if (!selections)
        return;
    const QRect contents = contentsRect();
    const QRect bounds(0, 0, std::max(contents.width(), viewport()->width()),
                       std::max(contents.height(), viewport()->height()));
    if (!rect.intersects(bounds))
        return;
    const QPoint offset(horizontalOffset(), verticalOffset());
    const auto enabled = [this](const QModelIndex& index) {
        return index.isValid() && (model()->flags(index) & Qt::ItemIsEnabled);
    };

    QItemSelection chosen;
    // Three cases arrive here, told apart by the rectangle's size and the view's state: a single
    // pixel, a rubber band, or the span between two items. The rectangle is in viewport
    // coordinates, hence the offset added in each case.
    if (rect.width() == 1 && rect.height() == 1) {
        // A click.
        const QModelIndex hit = lastItemAt(rect.topLeft() + offset);
        if (enabled(hit))
            chosen.select(hit, hit);
    } else if (state() == QAbstractItemView::DragSelectingState) {
        chosen = selection(rect.translated(offset));
    } else {
        // A range from the anchor, by keyboard or shift-click: the rest of the first grid line,
        // the lines between, and the start of the last line.
        const QModelIndex tl = lastItemAt(rect.topLeft() + offset);
        const QModelIndex br = lastItemAt(rect.bottomRight() + offset);
        if (enabled(tl) && enabled(br)) {
            QRect top = rectForIndex(tl);
            QRect bottom = rectForIndex(br);
            // Compares the vertical centres, so that a range extended upwards from its anchor is
            // also handled from the upper line to the lower.
            if ((top.top() + top.bottom()) / 2 > (bottom.top() + bottom.bottom()) / 2)
                std::swap(top, bottom);
            const bool rightToLeft = isRightToLeft();
            // On one line, the two cells are stretched towards each other to take in those
            // between. Left to right with cells of 116, columns 3 and 1 make the lower rectangle
            // run from 116 to 348, which meets columns 1 to 3.
            if (top.top() == bottom.top()) {
                if (top.left() > bottom.right()) {
                    if (rightToLeft)
                        bottom.setLeft(top.right());
                    else
                        bottom.setRight(top.left());
                } else {
                    if (rightToLeft)
                        top.setLeft(bottom.right());
                    else
                        top.setRight(bottom.left());
                }
            } else if (rightToLeft) {
                top.setLeft(0);
                bottom.setRight(contentSize.width());
            } else {
                // Left to right with 4 columns, a range from item 2 to item 9 splits into 2 and 3
                // on the first line, 4 to 7 in the middle, and 8 and 9 on the last line.
                top.setRight(contentSize.width());
                bottom.setLeft(0);
            }
            QRect middle;
            // Without a line between the two, the middle rectangle stays null or has no height,
            // and so adds no cell.
            if (top.bottom() < bottom.top()) {
                const bool grid = gridSize.isValid() && !gridSize.isNull();
                middle.setTop(grid ? top.top() + gridSize.height() : top.bottom() + 1);
                middle.setLeft(std::min(top.left(), bottom.left()));
                middle.setBottom(bottom.top() - 1);
                middle.setRight(std::max(top.right(), bottom.right()));
            }
            chosen.merge(selection(top), QItemSelectionModel::Select);
            chosen.merge(selection(middle), QItemSelectionModel::Select);
            chosen.merge(selection(bottom), QItemSelectionModel::Select);
        }
    }
    // Reached even when nothing was hit: with a clearing command, a click on an empty place then
    // drops the old selection.
    selections->select(chosen, command);
}

QItemSelection FileDialogThumbView::selection(const QRect& rect) const
{
    QItemSelection result;
    QModelIndex tl;
    QModelIndex br;
    // Runs of consecutive rows become one range each.
    for (const QModelIndex& index : intersectingSet(rect)) {
        if (!tl.isValid() && !br.isValid()) {
            tl = br = index;
        } else if (index.row() == tl.row() - 1) {
            tl = index;
        } else if (index.row() == br.row() + 1) {
            br = index;
        } else {
            result.select(tl, br);
            tl = br = index;
        }
    }
    if (tl.isValid() && br.isValid())
        result.select(tl, br);
    else if (tl.isValid())
        result.select(tl, tl);
    else if (br.isValid())
        result.select(br, br);
    return result;
}

QRegion FileDialogThumbView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect viewRect(0, 0, viewport()->width(), viewport()->height());
    for (const QItemSelectionRange& range : selection) {
        const QModelIndex topLeft = range.topLeft();
        const QModelIndex bottomRight = range.bottomRight();
        // Skips ranges that are invalid, reversed or from another folder, whose cells have no
        // place in this grid.
        if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != bottomRight.parent()
            || topLeft.row() > bottomRight.row() || topLeft.column() > bottomRight.column()
            || topLeft.parent() != rootIndex())
            continue;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const QRect cell = visualRect(model()->index(row, 0, topLeft.parent()));
            // Cells scrolled out of sight are left out, which keeps the region small for a large
            // selection.
            if (cell.intersects(viewRect))
                region += cell;
        }
    }
    return region;
}

void FileDialogThumbView::startDrag(Qt::DropActions supportedActions)
{
    QModelIndexList indexes = selectedIndexes();
    // Runs backwards, so that removing an entry does not shift those still to be tested.
    for (int i = indexes.size() - 1; i >= 0; --i) {
        if (!(model()->flags(indexes.at(i)) & Qt::ItemIsDragEnabled))
            indexes.removeAt(i);
    }
    if (indexes.isEmpty())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    const QPixmap pixmap = renderToPixmap(indexes);
    auto* drag = new QDrag(this);
    drag->setPixmap(pixmap);
    // The drag takes ownership of the data. A model that offers none has already ended the method
    // above.
    drag->setMimeData(data);
    drag->setHotSpot(pixmap.rect().center());
    // Copy is proposed only if the caller supports it and the view is not limited to internal
    // moves.
    Qt::DropAction defaultAction = Qt::IgnoreAction;
    if ((supportedActions & Qt::CopyAction) && dragDropMode() != QAbstractItemView::InternalMove)
        defaultAction = Qt::CopyAction;
    drag->exec(supportedActions, defaultAction);
}

QPixmap FileDialogThumbView::renderToPixmap(const QList<QModelIndex>& indexes) const
{
    if (indexes.isEmpty())
        return QPixmap();
    // The last index alone supplies the drag picture, whatever the number of items dragged; the
    // icon is requested at cell size.
    const QIcon icon = qvariant_cast<QIcon>(indexes.last().data(Qt::DecorationRole));
    return icon.pixmap(gridSize, QIcon::Normal, QIcon::Off);
}

QStyleOptionViewItem FileDialogThumbView::viewOptions() const
{
    QStyleOptionViewItem option = QAbstractItemView::viewOptions();
    // Icon above centred text; paintEvent takes these options as the base for each item.
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignCenter;
    option.showDecorationSelected = false;
    return option;
}

void FileDialogThumbView::keyPressEvent(QKeyEvent* event)
{
    if (!dialog || !dialog->itemViewKeyboardEvent(event))
        QAbstractItemView::keyPressEvent(event);
    // Accepted whoever handled the key, so that it does not reach the parent widget a second time.
    event->accept();
}

} // namespace Nurvo::Document::FileFormat
