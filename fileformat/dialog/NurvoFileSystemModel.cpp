/*
 * Presents the file system as a Qt item model over a tree of folder and file nodes that grows on
 * demand. A folder keeps its children apart from the list of visible names, and rows are positions
 * in that list, turned round by mapRow for a descending order. Asking for a path creates its nodes
 * at once, while fetchMore asks the gatherer for a listing that comes back to _q_directoryChanged.
 * That slot adds and drops nodes, then starts a timer whose sort applies the filters and makes new
 * entries visible.
 */
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "fileformat/dialog/DisplayPaths.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFont>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace Nurvo::Document::FileFormat {

namespace {

// One hook serves all models in the process. It starts empty, which removePath takes as no hook at
// all.
NurvoFileSystemModel::RemoveFailureHook& removeFailureHook()
{
    static NurvoFileSystemModel::RemoveFailureHook s_hook;
    return s_hook;
}

// The absolute path with a leading "//" (a network path) written as two backslashes.
QString recordPath(const PFileExtInfo& info)
{
    // Only the two leading characters change: "//host/share" keeps the slash before "share", so
    // lastSection can still split the result.
    QString path = info->fileInfo().absoluteFilePath();
    if (path.startsWith(QLatin1String("//")))
        path.replace(0, 2, QStringLiteral("\\\\"));
    return path;
}

QString lastSection(const QString& path)
{
    // Skipping empty parts makes a trailing slash harmless: "/data/pics/" gives "pics". The path
    // "/" has no parts and gives a null string, a case its callers handle themselves.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

// Names on a case-sensitive volume match when they differ only in the case of the text after
// their last dot (image.JPG and image.jpg), unless that dot comes first (.profile, .PROFILE).
// This folds a name to the form that equal names share.
QString foldedKey(const QString& name, bool caseSensitive)
{
    if (!caseSensitive)
        return name.toCaseFolded();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot (-1) and a leading dot (0). Otherwise just the text after the last dot is
    // folded, so "Image.JPG" becomes "Image.jpg" and stays different from "image.jpg".
    if (dot <= 0)
        return name;
    return name.left(dot + 1) + name.mid(dot + 1).toCaseFolded();
}

// lstat: a broken link is still there.
bool stillThere(const QString& path)
{
    // exists() follows a link and is false when its target is gone, so the link itself is asked
    // about as well.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

qint64 bitsPerPixel(const ImageInfoStruct& info)
{
    // Widened before the multiplication so the product is computed in 64 bits; three channels of 8
    // bits give 24.
    return qint64(info.channels) * info.bitsPerSample;
}

} // namespace

// ---- nodes

std::shared_ptr<NurvoFileSystemModel::NurvoFileSystemNode> NurvoFileSystemModel::NurvoFileSystemNode::Child(
    const QString&) const
{
    // A node that is not a folder has no children. The folder node answers with a real lookup, so
    // callers can ask either kind without a cast.
    return {};
}

QString NurvoFileSystemModel::NurvoFileSystemNode::visibleChild(int) const
{
    return QString();
}

int NurvoFileSystemModel::NurvoFileSystemNode::visibleLocation(const QString&) const
{
    return 0;
}

bool NurvoFileSystemModel::NurvoFileSystemNode::Contains(const QString&) const
{
    return false;
}

void NurvoFileSystemModel::NurvoFileSystemNode::setInfo(const PFileExtInfo& record)
{
    info = record;
    const QString path = recordPath(record);
    // lastSection would give no name for "/", so the root keeps its path as its name.
    if (record->fileInfo().isRoot() && path == QLatin1String("/"))
        fileName = path;
    else
        fileName = lastSection(path);
}

bool NurvoFileSystemModel::NurvoFolderNode::caseSensitive() const
{
    // The folder's own record decides how its children are matched, so setInfo must have run
    // before a child is added or looked up.
    return info->isCaseSensitive();
}

// Names go through here before they touch the lookup table, so the table's keys and the key asked
// for are folded by the same rule. When the folder's case rule has changed since the last call,
// the table is rebuilt first, even from a const method.
QString NurvoFileSystemModel::NurvoFolderNode::lookupKey(const QString& name) const
{
    const bool sensitive = caseSensitive();
    if (sensitive != lookupCaseSensitive) {
        // Stored before the rebuild, because rebuildLookup folds the names by this flag.
        lookupCaseSensitive = sensitive;
        rebuildLookup();
    }
    return foldedKey(name, sensitive);
}

// The list of children is the source and the table is derived from it. Where two children fold to
// one key, the later one takes the entry.
void NurvoFileSystemModel::NurvoFolderNode::rebuildLookup() const
{
    lookup.clear();
    for (const auto& child : children)
        lookup.insert(foldedKey(child.first, lookupCaseSensitive), child.second);
}

std::shared_ptr<NurvoFileSystemModel::NurvoFileSystemNode> NurvoFileSystemModel::NurvoFolderNode::Child(
    const QString& name) const
{
    // A name without a match gives an empty pointer, which callers test for.
    return lookup.value(lookupKey(name));
}

QString NurvoFileSystemModel::NurvoFolderNode::visibleChild(int i) const
{
    // An out-of-range position gives a null name instead of an error; index() then finds no child
    // for it and returns an invalid index.
    return (i >= 0 && i < visibleChildren.size()) ? visibleChildren.at(i) : QString();
}

void NurvoFileSystemModel::NurvoFolderNode::AddChildNode(const std::shared_ptr<NurvoFileSystemNode>& child,
                                                         const QString& name)
{
    // A child whose name folds to the same key is replaced rather than doubled, so adding "a.JPG"
    // drops an earlier "a.jpg".
    RemoveChildNode(name);
    // A plain back pointer: the folder owns the child, not the other way round.
    child->parent = this;
    children.emplace_back(name, child);
    lookup.insert(lookupKey(name), child);
}

// Drops the child from the table and the list of children, which frees the node unless something
// else shares it. The visible names are left alone; removeNode keeps those in step and tells the
// views.
void NurvoFileSystemModel::NurvoFolderNode::RemoveChildNode(const QString& name)
{
    const QString key = lookupKey(name);
    const NurvoFileSystemNode* found = lookup.value(key).get();
    if (!found)
        return;
    // The list of children still holds the node after this, so the search below can compare by
    // pointer.
    lookup.remove(key);
    const auto it = std::find_if(children.begin(), children.end(),
                                 [found](const auto& child) { return child.second.get() == found; });
    if (it != children.end())
        children.erase(it);
}

// Changes the name under which a node is filed and keeps the node itself and its place among the
// children. Indexes that point at the node therefore stay usable. The node's own name comes from
// its record, which the caller must replace through setInfo.
void NurvoFileSystemModel::NurvoFolderNode::RenameChildNode(const QString& oldName, const QString& newName)
{
    const QString oldKey = lookupKey(oldName);
    const std::shared_ptr<NurvoFileSystemNode> found = lookup.value(oldKey);
    if (!found)
        return;
    lookup.remove(oldKey);
    for (auto& child : children) {
        if (child.second == found)
            child.first = newName;
    }
    lookup.insert(lookupKey(newName), found);
}

// ---- model

NurvoFileSystemModel::NurvoFileSystemModel(QObject* parent)
    : QAbstractItemModel(parent), root(std::make_shared<NurvoRootNode>())
{
    // The root's record is built here directly rather than by the gatherer, so it has no type text
    // and no icon; RootNodeData supplies a drive icon instead.
    root->setInfo(PFileExtInfo(QFileInfo(QStringLiteral("/")), QString(), QIcon()));
    setObjectName(QStringLiteral("NurvoFileSystemModel"));
    delayedSortTimer.setSingleShot(true);
    connect(&fileInfoGatherer, SIGNAL(newListOfFiles(const QString&, QFileInfoList)), this,
            SLOT(_q_directoryChanged(const QString&, QFileInfoList)));
    connect(&fileInfoGatherer, SIGNAL(UpdateFile(QString)), this, SLOT(_q_fileUpdate(QString)));
    connect(&fileInfoGatherer, SIGNAL(nameResolved(QString, QString)), this, SLOT(_q_resolvedName(QString, QString)));
    connect(&delayedSortTimer, SIGNAL(timeout()), this, SLOT(_q_performDelayedSort()), Qt::QueuedConnection);
    rootPathText = rootDir.path();
}

NurvoFileSystemModel::~NurvoFileSystemModel()
{
    // No job result may arrive while the tree goes; a listing in hand ends at its next entry.
    fileInfoGatherer.setJobCanceled(true);
    fileInfoGatherer.StopJobContext();
}

// An empty hook switches the mechanism off. A hook that returns true for a path makes removePath
// report failure without touching the disk.
void NurvoFileSystemModel::setRemoveFailureHook(RemoveFailureHook hook)
{
    removeFailureHook() = std::move(hook);
}

// Translates between a row and a position in the visible names; the mapping is its own inverse, so
// callers use it in both directions. Descending with 5 names and no boundary, row 0 is position 4.
// With the boundary at 3, rows 0, 1, 2 are positions 2, 1, 0 while rows 3 and 4 stay put, because
// names appended since the last sort are shown at the end.
int NurvoFileSystemModel::mapRow(const NurvoFileSystemNode* folder, int row) const
{
    if (sortOrder == Qt::AscendingOrder)
        return row;
    const int count = folder->visibleChildrenCount();
    // Only folder nodes have a boundary, so the cast depends on isDir().
    const auto* asFolder = folder->isDir() ? static_cast<const NurvoFolderNode*>(folder) : nullptr;
    const int dirty = asFolder ? asFolder->dirtyChildrenIndex : -1;
    if (dirty == -1)
        return count - 1 - row;
    if (row < dirty)
        return dirty - 1 - row;
    return row;
}

// Finds the node again through its parent and its name instead of returning the stored pointer.
// The result is null when the folder has no child of that name any more. An invalid index, or one
// of another model, stands for the root.
NurvoFileSystemModel::NurvoFileSystemNode* NurvoFileSystemModel::node(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return root.get();
    auto* indexNode = static_cast<NurvoFileSystemNode*>(index.internalPointer());
    if (!indexNode || !indexNode->parent)
        return nullptr;
    return indexNode->parent->Child(indexNode->FileName()).get();
}

// Walks down from the root and creates the nodes that are missing, as long as the entries exist on
// disk. A path that cannot be followed gives the root node, so a caller for whom "/" would be
// wrong has to check for it, as _q_directoryChanged does.
NurvoFileSystemModel::NurvoFileSystemNode* NurvoFileSystemModel::node(const QString& path, bool) const
{
    // A leading colon marks a Qt resource path, which has no place in this tree.
    if (path.isEmpty() || path == QLatin1String("/") || path.startsWith(QLatin1Char(':')))
        return root.get();
    const QString absolute = path == rootDir.path() ? rootDir.absolutePath() : QDir(path).absolutePath();
    const QStringList elements = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (elements.isEmpty())
        return root.get();
    NurvoFileSystemNode* current = root.get();
    QString elementPath = QStringLiteral("/");
    for (const QString& element : elements) {
        if (!current->isDir())
            return root.get(); // a path through a file
        auto* folder = static_cast<NurvoFolderNode*>(current);
        elementPath += element;
        if (auto child = folder->Child(element)) {
            current = child.get();
        } else {
            if (elementPath.endsWith(QLatin1Char(':')))
                elementPath += QLatin1Char('/');
            // The disk is asked only when the tree has no such child. exists() follows links, so a
            // broken link also ends at the root.
            const QFileInfo info(elementPath);
            if (!info.exists())
                return root.get();
            current = addNode(folder, info);
        }
        // Also an entry a listing added but no sort has shown yet: a path asked for now needs
        // an index, or a new root would fall back to "/".
        if (filtersAcceptsNode(current) && !current->isVisible)
            addVisibleFiles(folder, {current->FileName()});
        // Prepares the path for the next element: "/" grows to "/data/" and then "/data/pics/".
        if (!elementPath.endsWith(QLatin1Char('/')))
            elementPath += QLatin1Char('/');
    }
    return current;
}

// The way back from a node to its row. The root has no row and gives an invalid index, and so does
// a node that no visible name stands for.
QModelIndex NurvoFileSystemModel::index(const NurvoFileSystemNode* target) const
{
    if (!target || !target->parent || target == root.get() || !target->isVisible)
        return QModelIndex();
    const int position = target->parent->visibleLocation(target->FileName());
    if (position < 0)
        return QModelIndex();
    return createIndex(mapRow(target->parent, position), 0, const_cast<NurvoFileSystemNode*>(target));
}

QModelIndex NurvoFileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    // Checks row and column against rowCount and columnCount, so a row beyond the visible names
    // stops here.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    const NurvoFileSystemNode* parentNode = node(parent);
    if (!parentNode)
        return QModelIndex();
    // The row becomes a position, the position a name, and the name a node.
    const QString childName = parentNode->visibleChild(mapRow(parentNode, row));
    const auto child = parentNode->Child(childName);
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child.get());
}

QModelIndex NurvoFileSystemModel::index(const QString& path, int column) const
{
    const QModelIndex result = index(node(path, false));
    // The node lookup yields column 0; other columns share the row and the node pointer.
    if (column != 0 && result.isValid())
        return createIndex(result.row(), column, result.internalPointer());
    return result;
}

QModelIndex NurvoFileSystemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.model() != this)
        return QModelIndex();
    const auto* childNode = static_cast<NurvoFileSystemNode*>(child.internalPointer());
    // Entries directly under the root have an invalid parent, which is how Qt marks the top level.
    if (!childNode || !childNode->parent || childNode->parent == root.get())
        return QModelIndex();
    const NurvoFolderNode* parentNode = childNode->parent;
    const NurvoFolderNode* grandParent = parentNode->parent;
    if (!grandParent)
        return QModelIndex();
    // The row of a parent is its place in its own parent. For an entry in /data/pics, the row is
    // that of "pics" among the visible names of /data.
    const int position = grandParent->visibleLocation(parentNode->FileName());
    if (position < 0)
        return QModelIndex();
    return createIndex(mapRow(grandParent, position), 0, const_cast<NurvoFolderNode*>(parentNode));
}

int NurvoFileSystemModel::rowCount(const QModelIndex& parent) const
{
    // Children hang from column 0 only, as Qt views expect.
    if (parent.column() > 0)
        return 0;
    const NurvoFileSystemNode* parentNode = node(parent);
    // Counts visible names, not children, so entries that a listing has just added are not rows
    // until they are sorted in or shown.
    return parentNode ? parentNode->visibleChildrenCount() : 0;
}

int NurvoFileSystemModel::columnCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : 5;
}

QVariant NurvoFileSystemModel::RootNodeData(int role) const
{
    if (role == Qt::DisplayRole)
        return root->info->displayName();
    if (role == Qt::DecorationRole)
        return iconProvider()->icon(QFileIconProvider::Drive);
    return QVariant();
}

QVariant NurvoFileSystemModel::data(const QModelIndex& index, int role) const
{
    // Views ask about their root through an invalid index, which stands for "/" here.
    if (!index.isValid())
        return RootNodeData(role);
    if (index.model() != this)
        return QVariant();
    const NurvoFileSystemNode* item = node(index);
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case 0:
            return name(index);
        case 1:
            // These columns give formatted text. sortChildren compares the raw values instead, so
            // 900 bytes sort before 2 KB.
            return size(index);
        case 2:
            return type(index);
        case 3:
            return time(index);
        case 4:
            // Folders have no image properties. A file shows an empty text until its header has
            // been read; UpdateIndex then names this cell.
            return item->isDir() ? QVariant() : QVariant(imageSize(index));
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() == 0) {
            const QIcon icon = item->icon();
            if (!icon.isNull())
                return icon;
            return iconProvider()->icon(item->isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(int(Qt::AlignRight)) : QVariant();
    case FilePathRole:
        return filePath(index);
    case FileNameRole:
        return name(index);
    case FilePermissionsRole:
        return int(permissions(index));
    case DisplayPathRole:
        return GetDisplayPath(filePath(index));
    case RelativePathRole:
        return GetRelativePath(rootPath(), filePath(index));
    default:
        return QVariant();
    }
}

QVariant NurvoFileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    switch (role) {
    case Qt::DecorationRole:
        return QIcon();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft);
    case Qt::FontRole:
        // Sets the sorted column's header apart from the others by a font of its own.
        if (section == sortColumn) {
            QFont font;
            font.setWeight(75);
            return font;
        }
        return QVariant();
    case Qt::DisplayRole:
        if (orientation != Qt::Horizontal)
            return QVariant();
        switch (section) {
        case 0:
            return QCoreApplication::translate("NurvoFileSystemModel", "Name");
        case 1:
            return QCoreApplication::translate("NurvoFileSystemModel", "Size");
        case 2:
            // The third argument tells this word apart from other uses of "Kind" in the
            // translation files; changing it would lose the existing translation.
            return QCoreApplication::translate("NurvoFileSystemModel", "Kind", "Match OS X Finder");
        case 3:
            return QCoreApplication::translate("NurvoFileSystemModel", "Date Modified");
        case 4:
            return QCoreApplication::translate("NurvoFileSystemModel", "Image Properties");
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QStringList NurvoFileSystemModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* NurvoFileSystemModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex& i : indexes) {
        // A selected row brings an index for each of its columns, so only column 0 contributes a
        // URL; otherwise a file would be listed several times.
        if (i.column() == 0)
            urls.append(QUrl::fromLocalFile(filePath(i)));
    }
    auto* data = new QMimeData();
    data->setUrls(urls);
    return data;
}

Qt::ItemFlags NurvoFileSystemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!index.isValid())
        return result;
    const NurvoFileSystemNode* item = node(index);
    if (!item)
        return result;
    // In this mode a name that fails the filters stays in view but disabled, and it can be neither
    // dragged nor renamed.
    if (nameFilterDisables_ && !passNameFilters(item)) {
        result &= ~Qt::ItemIsEnabled;
        return result;
    }
    if (index.column() == 0) {
        result |= Qt::ItemIsDragEnabled;
        // Renaming and dropping depend on the write bit that the gatherer worked out for the
        // current user, and on the model not being read-only.
        if (!readOnly && (item->info->permissions() & QFile::WriteUser)) {
            result |= Qt::ItemIsEditable;
            if (item->isDir())
                result |= Qt::ItemIsDropEnabled;
        }
    }
    return result;
}

// Renames on disk first and touches the tree only after that succeeded. The node is kept and filed
// under the new name, and its visible name returns to the same position, so no rows have to be
// inserted or removed; the delayed sort moves it later.
bool NurvoFileSystemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString newName = value.toString();
    const QString oldName = index.data().toString();
    if (newName == oldName)
        return true;
    const QString parentPath = filePath(parent(index));
    // A separator in the name would turn the rename into a move to another folder, so such a name
    // is refused before the disk is touched.
    if (newName.isEmpty() || newName.contains(QDir::separator()) || !QDir(parentPath).rename(oldName, newName))
        return false;
    NurvoFileSystemNode* item = node(index);
    if (!item || !item->parent)
        return false;
    NurvoFolderNode* folder = item->parent;
    // Looked up before setInfo gives the node its new name, since the visible list still holds the
    // old one.
    const int position = folder->visibleLocation(item->FileName());
    if (position >= 0)
        folder->visibleChildren.removeAt(position);
    folder->RenameChildNode(oldName, newName);
    // getInfo also queues a file for its image header again, now under the new path.
    item->setInfo(fileInfoGatherer.getInfo(QFileInfo(QDir(parentPath), newName)));
    item->isVisible = true;
    folder->visibleChildren.insert(position >= 0 ? position : folder->visibleChildren.size(), newName);
    startDelayedSort();
    emit fileRenamed(parentPath, oldName, newName);
    return true;
}

void NurvoFileSystemModel::startDelayedSort()
{
    // A running timer is left alone, so many changes in one pass of the event loop lead to a
    // single sort.
    if (!delayedSortTimer.isActive())
        delayedSortTimer.start(0);
}

void NurvoFileSystemModel::sort(int column, Qt::SortOrder order)
{
    // With column and order unchanged there is nothing to do unless forceSort says that the
    // children, the filters or the root have changed.
    if (order == sortOrder && column == sortColumn && !forceSort)
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList oldList = persistentIndexList();
    // Persistent indexes are remembered as nodes, because their rows are about to change and the
    // node is what identifies the entry.
    std::vector<std::pair<const NurvoFileSystemNode*, int>> remembered;
    remembered.reserve(oldList.size());
    for (const QModelIndex& i : oldList)
        remembered.emplace_back(node(i), i.column());
    // When only the direction changes, the visible names keep their order and mapRow turns the
    // rows round. Otherwise the names are sorted again, and only those of the root folder.
    if (!(column == sortColumn && order != sortOrder && !forceSort)) {
        sortChildren(column, index(rootPath()));
        sortColumn = column;
        forceSort = false;
    }
    // Has to be set before the new indexes are made, because mapRow reads it.
    sortOrder = order;
    QModelIndexList newList;
    newList.reserve(oldList.size());
    for (const auto& entry : remembered) {
        // A node that the filters have just hidden gives an invalid index here, which invalidates
        // the persistent indexes on it. For the rest the column is restored, since the node alone
        // leads to column 0.
        const QModelIndex i = index(entry.first);
        newList.append(i.isValid() && entry.second != 0 ? createIndex(i.row(), entry.second, i.internalPointer()) : i);
    }
    changePersistentIndexList(oldList, newList);
    emit layoutChanged();
}

// Rebuilds the folder's visible names from its children: the filters choose them and the column
// orders them. The result is ascending whatever the sort order, and mapRow handles a descending
// one. It emits no signals itself, so it must run between the layout signals that sort() sends.
void NurvoFileSystemModel::sortChildren(int column, const QModelIndex& parent)
{
    NurvoFileSystemNode* parentNode = node(parent);
    if (!parentNode || !parentNode->isDir())
        return;
    auto* folder = static_cast<NurvoFolderNode*>(parentNode);
    if (folder->children.empty())
        return;
    std::vector<NurvoFileSystemNode*> accepted;
    accepted.reserve(folder->children.size());
    for (const auto& child : folder->children) {
        if (filtersAcceptsNode(child.second.get()))
            accepted.push_back(child.second.get());
        else
            child.second->isVisible = false;
    }
    // Every key ascending, no tie-break: equal keys keep the children's order.
    const auto foldersFirst = [](const NurvoFileSystemNode* a, const NurvoFileSystemNode* b) {
        // Gives an answer only when one of the two is a folder; otherwise the column's own key
        // decides. As a descending order reverses the whole list, folders come last there.
        return a->isDir() != b->isDir() ? std::optional<bool>(a->isDir()) : std::nullopt;
    };
    std::function<bool(const NurvoFileSystemNode*, const NurvoFileSystemNode*)> less;
    switch (column) {
    case 1:
        less = [&](const NurvoFileSystemNode* a, const NurvoFileSystemNode* b) {
            if (auto first = foldersFirst(a, b))
                return *first;
            return a->size() < b->size();
        };
        break;
    case 2:
        less = [](const NurvoFileSystemNode* a, const NurvoFileSystemNode* b) { return a->type() < b->type(); };
        break;
    case 3:
        less = [](const NurvoFileSystemNode* a, const NurvoFileSystemNode* b) {
            return a->lastModified() < b->lastModified();
        };
        break;
    case 4:
        less = [&](const NurvoFileSystemNode* a, const NurvoFileSystemNode* b) {
            if (auto first = foldersFirst(a, b))
                return *first;
            const PImageInfoStruct ia = a->imageInfo();
            const PImageInfoStruct ib = b->imageInfo();
            // Files whose image properties are known come before those without. Two files without
            // them count as equal, which the sort needs for a consistent order.
            if (!ia.get() || !ib.get())
                return ia.get() && !ib.get();
            if (bitsPerPixel(*ia) != bitsPerPixel(*ib))
                return bitsPerPixel(*ia) < bitsPerPixel(*ib);
            const qint64 pixelsA = qint64(ia->width) * ia->height;
            const qint64 pixelsB = qint64(ib->width) * ib->height;
            // Depth is compared first, then the number of pixels, then the width. Images of 200 x
            // 100 and 100 x 200 both have 20000 pixels, so the width puts the second one first.
            if (pixelsA != pixelsB)
                return pixelsA < pixelsB;
            return ia->width < ib->width;
        };
        break;
    default:
        // The name decides for column 0 and for column numbers not handled above.
        less = [](const NurvoFileSystemNode* a, const NurvoFileSystemNode* b) {
            return QString::compare(a->FileName(), b->FileName(), Qt::CaseInsensitive) < 0;
        };
        break;
    }
    std::stable_sort(accepted.begin(), accepted.end(), less);
    // Names appended since the last sort are among the children, so clearing the list loses none
    // that the filters accept.
    folder->visibleChildren.clear();
    folder->visibleChildren.reserve(int(accepted.size()));
    for (NurvoFileSystemNode* child : accepted) {
        folder->visibleChildren.append(child->FileName());
        child->isVisible = true;
    }
    // The whole list is in order again, so a descending view can reverse all of it.
    folder->dirtyChildrenIndex = -1;
}

NurvoFileSystemModel::NurvoFileSystemNode* NurvoFileSystemModel::addNode(NurvoFolderNode* folder,
                                                                         const QFileInfo& info) const
{
    std::shared_ptr<NurvoFileSystemNode> created;
    // isDir() follows links, so a link to a folder gets a folder node and can be opened.
    if (info.isDir())
        created = std::make_shared<NurvoFolderNode>();
    else
        created = std::make_shared<NurvoFileNode>();
    created->parent = folder;
    created->setInfo(fileInfoGatherer.getInfo(info));
    // The new node has no row yet; that takes addVisibleFiles or the next sort. The returned
    // pointer belongs to the folder.
    folder->AddChildNode(created, created->FileName());
    return created.get();
}

// Appends names to the visible list and announces them as new rows at the end. With 3 names shown
// and 2 added, rows 3 and 4 are reported. The method is const because a path lookup may have to
// show a node, hence the cast for the insert signals.
void NurvoFileSystemModel::addVisibleFiles(NurvoFolderNode* folder, const QStringList& names) const
{
    auto* self = const_cast<NurvoFileSystemModel*>(this);
    const QModelIndex folderIndex = index(folder);
    // The root's index is invalid by nature, while for other folders an invalid index means that
    // no view shows them, so there is nothing to announce.
    const bool announce = folder == root.get() || folderIndex.isValid();
    const int first = folder->visibleChildren.size();
    if (announce)
        self->beginInsertRows(folderIndex, first, first + names.size() - 1);
    // The first append after a sort fixes where the sorted part ends; later ones only lengthen the
    // tail behind it.
    if (folder->dirtyChildrenIndex == -1)
        folder->dirtyChildrenIndex = first;
    for (const QString& childName : names) {
        folder->visibleChildren.append(childName);
        if (auto child = folder->Child(childName))
            child->isVisible = true;
    }
    if (announce)
        self->endInsertRows();
}

// Takes an entry out of the tree and out of the visible names, with the row signals Qt needs
// around the change. An entry without a visible name goes silently.
void NurvoFileSystemModel::removeNode(NurvoFolderNode* folder, const QString& childName)
{
    const QModelIndex folderIndex = index(folder);
    const bool hidden = folder != root.get() && !folderIndex.isValid();
    const int position = folder->visibleLocation(childName);
    if (!hidden && position >= 0) {
        // Computed before the list shrinks, because mapRow depends on the count and the boundary.
        const int row = mapRow(folder, position);
        beginRemoveRows(folderIndex, row, row);
    }
    folder->RemoveChildNode(childName);
    if (position >= 0) {
        folder->visibleChildren.removeAt(position);
        // Keep the appended names' boundary on the same names, so the row mapping of a
        // descending order stays a permutation of the remaining rows.
        int& dirty = folder->dirtyChildrenIndex;
        // With the boundary at 3, removing position 1 moves it to 2, while removing position 4
        // leaves it.
        if (dirty != -1 && position < dirty)
            --dirty;
        // No appended names are left behind the boundary, so the list counts as sorted again. With
        // 3 names left and the boundary at 3, reversing all or the first 3 is the same.
        if (dirty >= folder->visibleChildren.size())
            dirty = -1;
        if (!hidden)
            endRemoveRows();
    }
}

bool NurvoFileSystemModel::filtersAcceptsNode(const NurvoFileSystemNode* item) const
{
    const QDir::Filters permissionBits = QDir::Readable | QDir::Writable | QDir::Executable;
    // The three permission bits restrict nothing when none or all of them are set; only a part of
    // them makes a filter.
    const bool filterPermissions = (filters & permissionBits) && (filters & permissionBits) != permissionBits;
    const bool readable = !filterPermissions || (filters & QDir::Readable);
    const bool writable = !filterPermissions || (filters & QDir::Writable);
    const bool executable = !filterPermissions || (filters & QDir::Executable);
    const QFileInfo& info = item->info->fileInfo();
    const QString& fileName = item->FileName();
    const bool dotOrDotDot = fileName == QLatin1String(".") || fileName == QLatin1String("..");
    const QFile::Permissions permissions = item->info->permissions();
    if (info.isHidden() && !(filters & QDir::Hidden) && !dotOrDotDot)
        return false;
    if (!(filters & QDir::System) && item->info->isSystem())
        return false;
    // Either Dirs or AllDirs lets folders through here; AllDirs also frees them from the name
    // filters in passNameFilters.
    if (!(filters & (QDir::Dirs | QDir::AllDirs)) && item->isDir())
        return false;
    if (!(filters & QDir::Files) && info.isFile())
        return false;
    if ((filters & QDir::NoSymLinks) && info.isSymLink())
        return false;
    if (!readable && (permissions & QFile::ReadUser))
        return false;
    if (!writable && (permissions & QFile::WriteUser))
        return false;
    if (!executable && (permissions & QFile::ExeUser))
        return false;
    if ((filters & QDir::NoDotAndDotDot) && dotOrDotDot)
        return false;
    // Where failing names are to be disabled rather than hidden, they are accepted here and
    // flags() deals with them.
    return nameFilterDisables_ || passNameFilters(item);
}

bool NurvoFileSystemModel::passNameFilters(const NurvoFileSystemNode* item) const
{
    if (nameFilters_.isEmpty())
        return true;
    if (item->isDir() && (filters & QDir::AllDirs))
        return true;
    for (const QRegExp& expression : nameFilters_) {
        // The whole name has to match: "*.png" takes "a.png" and not "a.png.txt". One matching
        // filter is enough.
        if (expression.exactMatch(item->FileName()))
            return true;
    }
    return false;
}

QModelIndex NurvoFileSystemModel::setRootPath(const QString& newPath)
{
    const QDir newDir(newPath);
    // Set even when the call changes nothing below, because fetchMore ignores views until a root
    // has been asked for.
    setRootPathCalled = true;
    if (rootPathText == newPath)
        return index(rootPath());
    const bool showDrives = newPath.isEmpty();
    // A missing folder leaves the present root in place, and its index is returned instead.
    if (!showDrives && !newDir.exists())
        return index(rootPath());
    const QString oldPath = rootPathText;
    if (!oldPath.isEmpty() && oldPath != QLatin1String(".")) {
        // The old root is no longer watched, so its contents may go stale. Marking it unpopulated
        // makes the next visit list it again, and list() then watches it once more.
        fileInfoGatherer.removePath(oldPath);
        NurvoFileSystemNode* oldRoot = node(oldPath, false);
        if (oldRoot && oldRoot->isDir())
            static_cast<NurvoFolderNode*>(oldRoot)->populatedChildren = false;
    }
    QModelIndex newRootIndex;
    if (showDrives) {
        rootDir.setPath(QString());
        rootPathText = QString(QLatin1String(""));
    } else {
        rootDir = newDir;
        rootPathText = newPath;
        // Looking up the path creates the nodes on the way and gives those the filters accept a
        // row.
        newRootIndex = index(newDir.path());
    }
    // Runs from the new root folder up to the entry below "/": for /a/b/c the chain is c, b, a.
    // _q_directoryChanged relies on this order.
    rootChain.clear();
    for (QModelIndex i = newRootIndex; i.isValid(); i = i.parent())
        rootChain.push_back(node(i));
    // Does nothing for a folder that is already populated; the forced sort then orders the
    // children it has.
    fetchMore(newRootIndex);
    emit rootPathChanged(newPath);
    forceSort = true;
    startDelayedSort();
    return newRootIndex;
}

QString NurvoFileSystemModel::rootPath() const
{
    return rootPathText;
}

bool NurvoFileSystemModel::canFetchMore(const QModelIndex& parent) const
{
    const NurvoFileSystemNode* parentNode = node(parent);
    // True until a listing has been requested, not until it has arrived.
    return parentNode && parentNode->isDir() && !static_cast<const NurvoFolderNode*>(parentNode)->populatedChildren;
}

void NurvoFileSystemModel::fetchMore(const QModelIndex& parent)
{
    if (!setRootPathCalled)
        return;
    NurvoFileSystemNode* parentNode = node(parent);
    if (!parentNode || !parentNode->isDir())
        return;
    auto* folder = static_cast<NurvoFolderNode*>(parentNode);
    if (folder->populatedChildren)
        return;
    // Set before the answer comes, so repeated calls from a view do not queue the listing again.
    folder->populatedChildren = true;
    fileInfoGatherer.list(filePath(parent));
}

// Brings a folder's children in line with a listing, whether it is a growing partial list or the
// final one. Unknown entries get nodes without rows, and children the listing lacks are removed at
// once with row signals. The sort started at the end gives the new nodes their rows, so a burst of
// entries costs one layout change.
void NurvoFileSystemModel::_q_directoryChanged(const QString& directory, QFileInfoList listOfFiles)
{
    if (directory.trimmed().isEmpty())
        return;
    NurvoFileSystemNode* target = node(directory, false);
    // A folder that vanished before the model saw it leads to the root, whose entries are
    // not this listing's.
    if (!target || !target->isDir() || (target == root.get() && QDir(directory).absolutePath() != QLatin1String("/")))
        return;
    auto* folder = static_cast<NurvoFolderNode*>(target);

    QStringList toRemove;
    toRemove.reserve(int(folder->children.size()));
    QHash<QString, int> positions;
    for (const auto& child : folder->children) {
        positions.insert(child.first, toRemove.size());
        toRemove.append(child.first);
    }
    // One mark for each name in toRemove, at the same position. A name found in the listing is
    // struck, and what stays unmarked has left the folder.
    std::vector<bool> struck(toRemove.size(), false);
    for (const QFileInfo& info : listOfFiles) {
        // Built the same way as a node's name, so the two can be compared; "/" gets its name back
        // on the next lines.
        QString key = lastSection(info.absoluteFilePath());
        if (key.isEmpty() && info.isRoot())
            key = QStringLiteral("/");
        if (folder->Contains(key)) {
            const auto position = positions.constFind(key);
            if (position != positions.constEnd())
                struck[*position] = true;
        } else {
            addNode(folder, info);
        }
    }

    QStringList removed;
    for (int i = 0; i < toRemove.size(); ++i) {
        if (!struck[i])
            removed.append(toRemove.at(i));
    }
    if (!removed.isEmpty()) {
        // Above the root folder, the entry that leads down to it stays whatever the listing
        // says, so the root folder's node survives a refresh of its ancestors; a partial or
        // interrupted list of "/" would otherwise drop the whole branch. The root node heads
        // the chain without being in it. The chain's entries may be stale: found by pointer.
        const NurvoFileSystemNode* towardsRoot = nullptr;
        // With the chain c, b, a, a refresh of b stands at position 1 and keeps c, and a refresh
        // of "/" keeps a. The root folder itself, at position 0, has no entry to keep.
        const auto chainPosition = std::find(rootChain.begin(), rootChain.end(), folder);
        if (chainPosition != rootChain.end() && chainPosition != rootChain.begin())
            towardsRoot = *(chainPosition - 1);
        else if (folder == root.get() && !rootChain.empty())
            towardsRoot = rootChain.back();
        QString kept;
        for (const auto& child : folder->children) {
            if (towardsRoot && child.second.get() == towardsRoot)
                kept = child.first;
        }
        for (const QString& childName : removed) {
            // Compared in folded form, so a difference in case that the folder ignores cannot drop
            // the kept entry.
            if (!kept.isNull() && foldedKey(childName, folder->caseSensitive()) == foldedKey(kept, folder->caseSensitive()))
                continue;
            removeNode(folder, childName);
        }
    }
    // Column and order have not changed, so without this flag sort() would return at once and the
    // new nodes would get no rows.
    forceSort = true;
    startDelayedSort();
}

void NurvoFileSystemModel::_q_performDelayedSort()
{
    sort(sortColumn, sortOrder);
}

void NurvoFileSystemModel::_q_fileUpdate(QString path)
{
    // The gatherer has already filled the shared record, so only the image column needs
    // repainting. An entry without a row gives an invalid index.
    emit UpdateIndex(index(path, 4));
}

void NurvoFileSystemModel::_q_resolvedName(QString fileName, QString resolvedName)
{
    resolvedSymLinks[fileName] = resolvedName;
}

void NurvoFileSystemModel::OnGetIndex(const QModelIndex& index)
{
    // Lets the file of this index have its header read ahead of others still waiting.
    fileInfoGatherer.MoveToBegin(filePath(index));
}

void NurvoFileSystemModel::OnUpdateThumbnail(const QString& path)
{
    emit UpdateThumbIndex(index(path, 0));
}

QString NurvoFileSystemModel::filePath(const QModelIndex& index) const
{
    const NurvoFileSystemNode* item = node(index);
    // Also "/" when the node is gone, so callers that act on the disk check the node first, as
    // remove() and rmdir() do.
    if (!item)
        return QStringLiteral("/");
    return recordPath(item->info);
}

QString NurvoFileSystemModel::name(const QModelIndex& index) const
{
    const NurvoFileSystemNode* item = node(index);
    return item ? item->info->displayName() : QString();
}

QString NurvoFileSystemModel::size(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    const NurvoFileSystemNode* item = node(index);
    if (!item)
        return QString();
    if (item->isDir())
        return QStringLiteral("--");
    const qint64 bytes = item->size();
    const qint64 kb = 1024;
    const qint64 mb = kb * 1024;
    const qint64 gb = mb * 1024;
    const qint64 tb = gb * 1024;
    const QLocale locale;
    // Uses the context of Qt's own file model, so its translations of the units apply.
    const auto text = [](const char* source) { return QCoreApplication::translate("QFileSystemModel", source); };
    // Each unit starts at its full size, with fewer decimals the smaller it is: 1572864 bytes read
    // "1.5 MB" where the locale uses a point.
    if (bytes >= tb)
        return text("%1 TB").arg(locale.toString(double(bytes) / tb, 'f', 3));
    if (bytes >= gb)
        return text("%1 GB").arg(locale.toString(double(bytes) / gb, 'f', 2));
    if (bytes >= mb)
        return text("%1 MB").arg(locale.toString(double(bytes) / mb, 'f', 1));
    if (bytes < kb)
        return text("%1 bytes").arg(locale.toString(bytes));
    // Integer division drops the rest, so 1536 and 2047 bytes both show as 1 KB.
    return text("%1 KB").arg(locale.toString(bytes / kb));
}

QString NurvoFileSystemModel::type(const QModelIndex& index) const
{
    const NurvoFileSystemNode* item = node(index);
    return item ? item->type() : QString();
}

QString NurvoFileSystemModel::time(const QModelIndex& index) const
{
    const NurvoFileSystemNode* item = node(index);
    if (!item)
        return QString();
    return QLocale::system().toString(item->lastModified(), QLocale::ShortFormat);
}

QString NurvoFileSystemModel::imageSize(const QModelIndex& index) const
{
    const NurvoFileSystemNode* item = node(index);
    if (!item)
        return QString();
    const PImageInfoStruct info = item->imageInfo();
    if (!info.get())
        return QString();
    // Width, height and bits per pixel, for example "1920 x 1080 x 24" with three channels of 8
    // bits.
    return QStringLiteral("%1 x %2 x %3").arg(info->width).arg(info->height).arg(bitsPerPixel(*info));
}

QFile::Permissions NurvoFileSystemModel::permissions(const QModelIndex& index) const
{
    const NurvoFileSystemNode* item = node(index);
    if (!item)
        return {};
    QFile::Permissions result = item->info->permissions();
    // Cleared, not flipped: a file without write bits must not read as writable either.
    if (readOnly)
        result &= ~QFile::Permissions(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
    return result;
}

bool NurvoFileSystemModel::isDir(const QModelIndex& index) const
{
    // An invalid index stands for the root, which is a folder.
    if (!index.isValid())
        return true;
    const NurvoFileSystemNode* item = node(index);
    return item && item->isDir();
}

void NurvoFileSystemModel::setFilter(QDir::Filters newFilters)
{
    if (filters == newFilters)
        return;
    filters = newFilters;
    // The name filters are built again because their case sensitivity comes from the filter flags.
    // This also starts the sort that applies the new flags to the rows.
    setNameFilters(nameFilters());
}

void NurvoFileSystemModel::setNameFilters(const QStringList& wildcards)
{
    const Qt::CaseSensitivity sensitivity = (filters & QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    nameFilters_.clear();
    for (const QString& wildcard : wildcards)
        nameFilters_.append(QRegExp(wildcard, sensitivity, QRegExp::Wildcard));
    forceSort = true;
    startDelayedSort();
}

QStringList NurvoFileSystemModel::nameFilters() const
{
    QStringList wildcards;
    for (const QRegExp& expression : nameFilters_)
        wildcards.append(expression.pattern());
    // These are the wildcards as they were given, so they can be passed back to setNameFilters.
    return wildcards;
}

void NurvoFileSystemModel::setNameFilterDisables(bool enable)
{
    if (nameFilterDisables_ == enable)
        return;
    nameFilterDisables_ = enable;
    // The set of accepted entries changes with this mode, so the visible names have to be built
    // anew.
    forceSort = true;
    startDelayedSort();
}

// Creates the folder on disk, then adds its node and row at once, so the caller can select or
// rename it without waiting for a listing. The row comes at the end and without a filter check;
// the next sort of the folder places or hides it.
QModelIndex NurvoFileSystemModel::mkdir(const QModelIndex& parent, const QString& folderName)
{
    if (!parent.isValid())
        return parent;
    NurvoFileSystemNode* parentNode = node(parent);
    if (!parentNode || !parentNode->isDir())
        return QModelIndex();
    const QDir dir(filePath(parent));
    if (!dir.mkdir(folderName))
        return QModelIndex();
    auto* folder = static_cast<NurvoFolderNode*>(parentNode);
    NurvoFileSystemNode* created = addNode(folder, QFileInfo(dir, folderName));
    addVisibleFiles(folder, {created->FileName()});
    return index(folder->Child(created->FileName()).get());
}

bool NurvoFileSystemModel::rmdir(const QModelIndex& index)
{
    // An invalid index stands for "/": never a target.
    if (!index.isValid() || !node(index))
        return false;
    // QDir removes only an empty folder. The node stays until a listing no longer contains it.
    return removePath(filePath(index), true);
}

bool NurvoFileSystemModel::removePath(const QString& path, bool isDir)
{
    const RemoveFailureHook& hook = removeFailureHook();
    if (hook && hook(path))
        return false;
    return isDir ? QDir().rmdir(path) : QFile::remove(path);
}

// Removes a folder with its contents and carries on after a failure, so as much as possible goes.
// The result is false if an entry is still there after its removal failed.
bool NurvoFileSystemModel::removeTree(const QString& path)
{
    // Deepest entries first: each folder comes after everything found inside it.
    QStringList entries;
    // Links are listed but not entered, so what they point to outside the tree is left alone. The
    // walk ends before the first removal, so deleting cannot disturb the iterator.
    QDirIterator it(path, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.prepend(it.next());
    entries.append(path);
    bool failed = false;
    for (const QString& entry : entries) {
        const QFileInfo info(entry);
        // A link to a folder is removed as a file, which takes the link and not its target.
        const bool folder = info.isDir() && !info.isSymLink();
        if (folder && entry != path)
            removeTree(entry);
        // Something a nested pass already removed is not a failure.
        if (!removePath(entry, folder) && stillThere(entry))
            failed = true;
    }
    return !failed;
}

bool NurvoFileSystemModel::remove(const QModelIndex& index)
{
    // An invalid index stands for "/": never a target.
    if (!index.isValid() || !node(index))
        return false;
    const QString path = filePath(index);
    // The watch is taken off before the folder disappears. The rows are not touched here; the
    // parent's next listing drops them.
    fileInfoGatherer.removePath(path);
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return removeTree(path);
    return removePath(path, false);
}

} // namespace Nurvo::Document::FileFormat
