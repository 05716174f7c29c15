/*
 * Presents the children of one source folder as top-level rows, keeping the folder both as a
 * persistent index (rootIndex) and as a path (rootPath). Reads map a row here to the same row
 * under rootIndex. Source signals arrive as begin and end pairs, and each pair is passed on as a
 * matching pair: row changes when they concern this folder, a full reset when the folder itself
 * goes or the order changes. The path serves to find the folder again once the persistent index
 * has been invalidated.
 */
#include "fileformat/dialog/CompleterModel.h"

#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

CompleterModel::CompleterModel(QObject* parent, NurvoFileSystemModel* fileSystemModel)
    : QAbstractItemModel(parent), model(fileSystemModel)
{
    connect(model, SIGNAL(rootPathChanged(const QString)), this, SLOT(OnRootPathChanged(QString const)));
    rootPath = model->rootPath();
    rootIndex = model->index(rootPath);

    // Begin and end handlers apply the same test to the same parent, so a begin here is matched by
    // its end.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex& p, int first, int last) {
        if (mirrors(p))
            beginInsertRows(QModelIndex(), first, last);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& p) {
        if (mirrors(p))
            endInsertRows();
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& p, int first, int last) {
        if (mirrors(p)) {
            beginRemoveRows(QModelIndex(), first, last);
        } else if (removesRoot(p, first, last)) {
            beginResetModel();
            resetting = true;
        }
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& p) {
        // Tested before mirrors(): once its folder is removed, rootIndex is invalid and would
        // equal an invalid top-level parent, ending a row removal that never began.
        if (resetting) {
            resetting = false;
            rootIndex = model->index(rootPath);
            endResetModel();
        } else if (mirrors(p)) {
            endRemoveRows();
        }
    });
    // The file-system model shows a listing's new rows through a new order: rows may come
    // and go in its layout changes, which a layout change of this list must not do.
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    // No lookup by path here: a layout change updates persistent indexes, while a model reset
    // invalidates them.
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { endResetModel(); });
    connect(model, &QAbstractItemModel::dataChanged, this, &CompleterModel::OnDataChanged);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        rootIndex = model->index(rootPath);
        endResetModel();
    });
}

QModelIndex CompleterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CompleterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int CompleterModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: its rows have no children.
    return parent.isValid() ? 0 : model->rowCount(rootIndex);
}

int CompleterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CompleterModel::data(const QModelIndex& index, int role) const
{
    // The file-system model reads an invalid index as its root: not a row of this list.
    if (!index.isValid())
        return QVariant();
    return model->data(model->index(index.row(), index.column(), rootIndex), role);
}

void CompleterModel::OnRootPathChanged(const QString& path)
{
    if (path == rootPath)
        return;
    beginResetModel();
    rootPath = path;
    rootIndex = model->index(path);
    endResetModel();
}

bool CompleterModel::mirrors(const QModelIndex& parent) const
{
    return parent == rootIndex;
}

bool CompleterModel::removesRoot(const QModelIndex& parent, int first, int last) const
{
    // Climbs from the mirrored folder to the top. With /a/b mirrored and a at row 3 of /, removing
    // rows 2 to 4 of / matches on the second step.
    for (QModelIndex at = rootIndex; at.isValid(); at = at.parent())
        if (at.parent() == parent && at.row() >= first && at.row() <= last)
            return true;
    return false;
}

void CompleterModel::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // Only column 0 of the file-system model is shown.
    if (!mirrors(topLeft.parent()) || topLeft.column() > 0 || rowCount() == 0)
        return;
    // Rows past the end would give invalid indexes, so the range is cut: source rows 3 to 9 with 8
    // rows here become 3 to 7.
    const int last = std::min(bottomRight.row(), rowCount() - 1);
    if (topLeft.row() <= last)
        emit dataChanged(index(topLeft.row(), 0), index(last, 0), roles);
}

} // namespace Nurvo::Document::FileFormat
