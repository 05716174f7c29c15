/*
 * Keeps an ordered list of file URLs whose names and icons are taken from a file-system model.
 * setUrls and drops both go through addUrls, which checks each URL, inserts its row and notes its
 * path with a persistent index in `watching`. When the file-system model reports a change,
 * dataChanged or layoutChanged finds the paths concerned there, and changed rewrites their rows. A
 * new file-system model empties the rows, so it has to be set before the places.
 */
#include "fileformat/dialog/FileUrlModel.h"

#include "fileformat/dialog/DisplayPaths.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QIcon>
#include <QMimeData>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// The computer: the root of the file-system model.
bool isRootPath(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("/");
}

} // namespace

FileUrlModel::FileUrlModel(QObject* parent)
    : QStandardItemModel(parent)
{
}

void FileUrlModel::setFileSystemModel(NurvoFileSystemModel* model)
{
    if (model == fileSystemModel)
        return;
    if (fileSystemModel) {
        disconnect(fileSystemModel, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this,
                   SLOT(dataChanged(QModelIndex, QModelIndex)));
        disconnect(fileSystemModel, SIGNAL(layoutChanged()), this, SLOT(layoutChanged()));
        disconnect(fileSystemModel, SIGNAL(rowsRemoved(QModelIndex, int, int)), this, SLOT(layoutChanged()));
    }
    fileSystemModel = model;
    if (fileSystemModel) {
        connect(fileSystemModel, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this,
                SLOT(dataChanged(QModelIndex, QModelIndex)));
        connect(fileSystemModel, SIGNAL(layoutChanged()), this, SLOT(layoutChanged()));
        connect(fileSystemModel, SIGNAL(rowsRemoved(QModelIndex, int, int)), this, SLOT(layoutChanged()));
    }
    // clear() drops the columns along with the rows. The one column has to be put back, or
    // index(row, 0) would be invalid for each row added later.
    clear();
    insertColumns(0, 1);
}

void FileUrlModel::setUrls(const QList<QUrl>& list)
{
    removeRows(0, rowCount());
    watching.clear();
    // With `move` on, a repeated URL ends up in the list once, at its first position: A, B, A is
    // added from the back as A, then B, A, and the last step takes out the old A and gives A, B.
    addUrls(list, 0, true);
}

void FileUrlModel::addUrls(const QList<QUrl>& list, int row, bool move)
{
    if (row == -1 || row > rowCount())
        row = rowCount();
    // Backwards, each at the same row, so the entries keep the list's order.
    for (int i = list.size() - 1; i >= 0; --i) {
        const QUrl& url = list.at(i);
        if (!url.isValid() || url.scheme() != QLatin1String("file"))
            continue;
        if (move) {
            for (int j = 0; j < rowCount(); ++j) {
                if (index(j, 0).data(UrlRole) == url) {
                    removeRow(j);
                    // Taking out a row above the target moves the target up. Moving A to row 2 of
                    // A, B, C removes row 0, so the target becomes 1 and the result is B, A, C.
                    if (j <= row)
                        --row;
                    break;
                }
            }
        }
        // The step above leaves -1 when row 0 is moved to row 0.
        row = std::max(row, 0);
        const QString path = url.toLocalFile();
        const QModelIndex dirIndex = fileSystemModel ? fileSystemModel->index(path) : QModelIndex();
        // An unknown path gives the invalid index, which isDir takes for a folder: kept.
        if (fileSystemModel && !fileSystemModel->isDir(dirIndex))
            continue;
        insertRows(row, 1);
        setUrl(index(row, 0), url, dirIndex);
        // Entries stay here when their row is removed from the list. They have no effect on it
        // then, because changed looks for rows by path and finds none.
        watching.append(qMakePair(QPersistentModelIndex(dirIndex), path));
    }
}

QList<QUrl> FileUrlModel::urls() const
{
    QList<QUrl> list;
    list.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        list.append(data(index(i, 0), UrlRole).toUrl());
    return list;
}

void FileUrlModel::setUrl(const QModelIndex& index, const QUrl& url, const QModelIndex& dirIndex)
{
    // A URL value makes setData fill in the name, tooltip and icon as well. The rest of this
    // method only refines what that call has written.
    setData(index, url, UrlRole);
    if (!fileSystemModel)
        return;
    const QString path = url.toLocalFile();
    // The computer may have no valid index to read from, so its name and icon come from the root
    // node.
    if (isRootPath(path)) {
        setData(index, fileSystemModel->RootNodeData(Qt::DisplayRole), Qt::EditRole);
        setData(index, fileSystemModel->RootNodeData(Qt::DecorationRole), Qt::DecorationRole);
        return;
    }
    // Not found: setData has given the row the place's own name.
    if (!dirIndex.isValid())
        return;
    const QString newName = showFullPath ? dirIndex.data(NurvoFileSystemModel::DisplayPathRole).toString()
                                         : dirIndex.data().toString();
    QIcon newIcon = qvariant_cast<QIcon>(dirIndex.data(Qt::DecorationRole));
    // Every place gets an icon at least 32 pixels wide, so the rows line up.
    if (newIcon.actualSize(QSize(32, 32)).width() < 32) {
        const QPixmap smaller = newIcon.pixmap(QSize(32, 32));
        newIcon.addPixmap(smaller.scaledToWidth(32, Qt::SmoothTransformation));
    }
    if (index.data().toString() != newName)
        setData(index, newName, Qt::EditRole);
    // addPixmap gives the icon a new cache key, so a widened icon differs from the one setData
    // stored and replaces it.
    const QIcon oldIcon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    if (oldIcon.cacheKey() != newIcon.cacheKey())
        setData(index, newIcon, Qt::DecorationRole);
}

bool FileUrlModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Strings and icons go straight to the base class, which is how the writes below and those in
    // setUrl avoid coming back here. For a URL the `role` argument is ignored, so callers may
    // leave it out.
    if (value.type() != QVariant::Url)
        return QStandardItemModel::setData(index, value, role);
    const QUrl url = value.toUrl();
    const QString path = url.toLocalFile();
    const QModelIndex dirIndex = fileSystemModel ? fileSystemModel->index(path) : QModelIndex();
    if (!dirIndex.isValid() && !isRootPath(path)) {
        // The model's invalid index would read as the computer: every missing place would
        // show as "/", and one computer would stand in the list many times.
        const QString clean = QDir::cleanPath(path);
        QStandardItemModel::setData(index, showFullPath ? GetDisplayPath(clean) : GetDisplayName(clean), Qt::EditRole);
        QStandardItemModel::setData(index, showFullPath ? QVariant() : QVariant(clean), Qt::ToolTipRole);
        // Without an icon, flags reports the place as disabled. It is enabled again once the path
        // is found and changed writes an icon.
        QStandardItemModel::setData(index, QVariant(), Qt::DecorationRole);
        QStandardItemModel::setData(index, url, UrlRole);
        return true;
    }
    // The tooltip carries the full path only while the row itself shows just the name.
    if (!showFullPath) {
        QStandardItemModel::setData(index, dirIndex.data(NurvoFileSystemModel::FilePathRole).toString(),
                                    Qt::ToolTipRole);
        QStandardItemModel::setData(index, dirIndex.data().toString(), Qt::EditRole);
    } else {
        QStandardItemModel::setData(index, dirIndex.data(NurvoFileSystemModel::DisplayPathRole).toString(),
                                    Qt::EditRole);
    }
    QStandardItemModel::setData(index, dirIndex.data(Qt::DecorationRole), Qt::DecorationRole);
    QStandardItemModel::setData(index, url, UrlRole);
    return true;
}

Qt::ItemFlags FileUrlModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    // The invalid index keeps its drop flag, since it is the parent of a drop between two rows.
    if (index.isValid()) {
        // Places are not renamed, and drops go between places, never onto one.
        result &= ~Qt::ItemIsEditable;
        result &= ~Qt::ItemIsDropEnabled;
    }
    if (index.data(Qt::DecorationRole).isNull())
        result &= ~Qt::ItemIsEnabled;
    return result;
}

QStringList FileUrlModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FileUrlModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> list;
    for (const QModelIndex& i : indexes) {
        if (i.column() == 0)
            list.append(i.data(UrlRole).toUrl());
    }
    auto* data = new QMimeData();
    data->setUrls(list);
    return data;
}

bool FileUrlModel::canDrop(QDragEnterEvent* event)
{
    if (!event->mimeData()->formats().contains(mimeTypes().constFirst()))
        return false;
    // One unsuitable URL refuses the whole drag, whereas addUrls skips such entries one by one.
    const QList<QUrl> list = event->mimeData()->urls();
    for (const QUrl& url : list) {
        // A web address has no local path, which would read as the computer: refuse it here
        // rather than accept a drag whose drop adds nothing.
        if (!url.isLocalFile())
            return false;
        const QModelIndex idx = fileSystemModel ? fileSystemModel->index(url.toLocalFile()) : QModelIndex();
        if (fileSystemModel && !fileSystemModel->isDir(idx))
            return false;
    }
    return true;
}

bool FileUrlModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex&)
{
    if (!data->formats().contains(mimeTypes().constFirst()))
        return false;
    // A drop that is not between two rows arrives with row -1, which addUrls takes as the end of
    // the list.
    addUrls(data->urls(), row, true);
    return true;
}

void FileUrlModel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex parent = topLeft.parent();
    for (int i = 0; i < watching.size(); ++i) {
        const QModelIndex idx = watching.at(i).first;
        // Row and column must lie in the changed block and the folder must be the same: a change
        // of rows 3 to 5 concerns a watched row 4 of that folder, not row 4 of another. An index
        // that has become invalid has row -1 and falls outside a valid block.
        if (idx.row() >= topLeft.row() && idx.row() <= bottomRight.row() && idx.column() >= topLeft.column()
            && idx.column() <= bottomRight.column() && idx.parent() == parent) {
            changed(watching.at(i).second);
        }
    }
}

void FileUrlModel::layoutChanged()
{
    // This also runs after rows were removed, when stored indexes may have become invalid, so each
    // path is looked up afresh. The paths are copied out first because `watching` is emptied and
    // refilled. A path that is not found keeps its row as it is and is tried again next time.
    QStringList paths;
    paths.reserve(watching.size());
    for (const auto& pair : qAsConst(watching))
        paths.append(pair.second);
    watching.clear();
    for (const QString& path : qAsConst(paths)) {
        const QModelIndex newIndex = fileSystemModel ? fileSystemModel->index(path) : QModelIndex();
        watching.append(qMakePair(QPersistentModelIndex(newIndex), path));
        if (newIndex.isValid())
            changed(path);
    }
}

void FileUrlModel::changed(const QString& path)
{
    // Rows are matched by local path. Writing to them raises this model's own dataChanged signal,
    // while the slot listens to the file-system model, so the update does not loop.
    for (int i = 0; i < rowCount(); ++i) {
        const QModelIndex idx = index(i, 0);
        const QUrl url = idx.data(UrlRole).toUrl();
        if (url.toLocalFile() == path)
            setData(idx, url);
    }
}

} // namespace Nurvo::Document::FileFormat
