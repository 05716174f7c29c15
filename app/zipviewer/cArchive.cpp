/*
 * Reads a zip file's directory by hand and turns it into a folder tree plus one list of image
 * positions per folder. open finds the end record and derives where the directory lies; readDir,
 * called after a successful open, parses it. Each tree row carries a number that indexes folders,
 * and this number links the tree to the lists. Lookups walk the tree by raw folder name, then
 * compare the names stored in the archive to find the item. close releases everything.
 */
#include "app/zipviewer/cArchive.h"

#include "app/zipviewer/cListDelegate.h"
#include "app/zipviewer/cTreeStyle.h"

#include <QCoreApplication>
#include <QFile>
#include <QSize>
#include <QStandardItemModel>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace Nurvo::ZipViewer {

namespace {

// Signatures are compared after a little-endian read, so this one stands in the file as the bytes
// 50 4B 05 06. The two sizes below cover the fixed part of each record, without the variable
// fields after it.
constexpr quint32 endRecordSignature = 0x06054b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr int endRecordSize = 22;
constexpr int centralHeaderSize = 46;

// Both helpers accept unaligned addresses but check no bounds; the caller must know that 2 or 4
// bytes are there.
quint16 le16(const char* p) { return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(p)); }
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(p)); }

// Returns 0 for anything that is not a known image, and readDir drops such entries. "Wood.JPG"
// gives 3. Without a dot, lastIndexOf returns -1 and the whole name is taken as the extension.
int textureType(const QString& ownName)
{
    const QString ext = ownName.mid(ownName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (ext == QLatin1String("png"))
        return 1;
    if (ext == QLatin1String("bmp"))
        return 2;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return 3;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return 4;
    return 0;
}

// Dropping empty parts makes "Animals/Cats/" and "Animals/Cats" equal, which matters because
// folder entries usually end in a slash.
QStringList splitPath(const QString& path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

} // namespace

cArchive::~cArchive() { close(); }

// After a failure zip_file stays allocated until close or the next open. readDir relies on the
// offsets set here, so call it only after a true result.
bool cArchive::open(QString name)
{
    if (zip_file)
        close();
    zip_file = new QFile(name);
    if (!zip_file->open(QIODevice::ReadOnly))
        return false;

    const qint64 fileSize = zip_file->size();
    if (fileSize <= endRecordSize)
        return false;
    const qint64 windowSize = qMin(fileSize, searchWindow);
    std::vector<char> window(static_cast<size_t>(windowSize));
    if (!zip_file->seek(fileSize - windowSize) || zip_file->read(window.data(), windowSize) != windowSize)
        return false;

    // Searches backwards from the last place where a whole record fits, so the signature nearest
    // the end wins. Without an archive comment the first step already hits.
    for (qint64 pos = windowSize - endRecordSize; pos >= 0; --pos) {
        const char* record = window.data() + pos;
        if (le32(record) != endRecordSignature)
            continue;
        dir_size = le32(record + 12);
        entry_count = le16(record + 10);
        // The directory is taken to end where the end record begins.
        dir_offset = fileSize - (windowSize - pos) - static_cast<qint64>(dir_size);
        // Nonzero when data precedes the archive. Example: a 1000-byte file with the record at 978
        // and a 200-byte directory gives dir_offset 778; if the record says 700, base_offset is
        // 78, and every item offset is shifted by that much.
        base_offset = dir_offset - static_cast<qint64>(le32(record + 16));
        return true;
    }
    return false;
}

// The directory objects go first because the list model was given the file pointer.
void cArchive::close()
{
    freeDir();
    entry_count = 0;
    if (zip_file) {
        if (zip_file->isOpen())
            zip_file->close();
        delete zip_file;
        zip_file = nullptr;
    }
}

// Can be called repeatedly, since the pointers are set to null. The list model goes before folders
// is cleared because it was given the address of that list.
void cArchive::freeDir()
{
    delete list_delegate;
    list_delegate = nullptr;
    delete tree_style;
    tree_style = nullptr;
    delete list_model;
    list_model = nullptr;
    if (tree_model)
        tree_model->clear();
    delete tree_model;
    tree_model = nullptr;
    folders.clear();
}

// A false result from inside the loop leaves the rows read so far in place; freeDir, close or the
// next readDir removes them.
bool cArchive::readDir()
{
    freeDir();
    if (!zip_file || !zip_file->isOpen())
        return false;
    // A size that claims more than the file holds (the directory would start before the file)
    // is refused before anything is allocated.
    if (dir_offset < 0 || static_cast<qint64>(dir_size) > zip_file->size())
        return false;
    std::vector<char> dir(static_cast<size_t>(dir_size));
    if (!zip_file->seek(dir_offset) || zip_file->read(dir.data(), qint64(dir_size)) != qint64(dir_size))
        return false;

    tree_model = new QStandardItemModel;
    list_model = new cListModel(zip_file, &folders, nullptr);
    list_delegate = new cListDelegate(nullptr);
    tree_style = new cTreeStyle;
    // Sorts by the raw folder name rather than the translated text shown.
    tree_model->setSortRole(Qt::UserRole + 1);

    quint64 at = 0;
    for (int entry = 0; entry < entry_count; ++entry) {
        // Checked before each header is touched, so an entry count that is too high ends in false
        // instead of a read past the buffer.
        if (at + centralHeaderSize > dir_size)
            return false;
        const char* header = dir.data() + at;
        if (le32(header) != centralSignature)
            return false;
        const quint16 nameLength = le16(header + 28);
        const quint16 extraLength = le16(header + 30);
        const quint16 commentLength = le16(header + 32);
        if (at + centralHeaderSize + nameLength > dir_size)
            return false;
        // Bit 0x10 of the external attributes is the DOS directory flag. It alone decides: an
        // entry with a trailing slash but without the bit is treated as a file.
        const bool isFolder = (static_cast<uchar>(header[38]) & 0x10) != 0;
        const qint64 relativeOffset = le32(header + 42);
        const QString name = QString::fromLocal8Bit(header + centralHeaderSize, nameLength);
        // Moves on before any of the continue statements below, so skipped entries are passed over
        // too. The extra and comment lengths need no check here; the test at the loop's start
        // catches an overrun before the next read.
        at += centralHeaderSize + quint64(nameLength) + extraLength + commentLength;

        QStringList parts = splitPath(name);
        if (parts.isEmpty())
            continue;
        const QString own = parts.takeLast();
        // Finds only folders already added, so a folder entry has to come before its contents. If
        // just "Animals" is known, "Animals/Cats/1.jpg" is filed under "Animals".
        const QModelIndex parent = walk(parts);

        if (isFolder) {
            // Taken before the append below, so it is the index the new list will get.
            const int number = folders.size();
            auto* item = new QStandardItem;
            item->setData(QCoreApplication::translate("ZipLibrary", own.toLocal8Bit().constData()), Qt::DisplayRole);
            item->setData(name, Qt::StatusTipRole);
            item->setData(number, Qt::UserRole);
            // The raw name is kept beside the translated one because walk compares it; lookups
            // therefore work in any language.
            item->setData(own, Qt::UserRole + 1);
            item->setData(QSize(0, 18), Qt::SizeHintRole);
            QStandardItem* parentItem =
                parent.isValid() ? tree_model->itemFromIndex(parent) : tree_model->invisibleRootItem();
            if (!parentItem) {
                // No parent has taken the item yet, so it must be deleted here; appendRow hands
                // over ownership.
                delete item;
                return false;
            }
            parentItem->appendRow(item);
            folders.append(QList<s_item>());
            continue;
        }

        const int type = textureType(own);
        if (!type)
            continue;
        // Outside every folder row the root's number reads as 0, the first folder. Before any
        // folder entry there is no list to file it in: it is dropped rather than filed past
        // the folder list.
        const int number = parent.isValid() ? parent.data(Qt::UserRole).toInt() : 0;
        if (number < 0 || number >= folders.size())
            continue;
        folders[number].append(s_item{type, base_offset + relativeOffset});
    }
    return true;
}

// Goes one level down for each part that matches, taking the first row of that name, and stays put
// otherwise. Needs tree_model, which the callers check or have just created.
QModelIndex cArchive::walk(const QStringList& parts) const
{
    QModelIndex current;
    for (const QString& part : parts) {
        const int rows = tree_model->rowCount(current);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = tree_model->index(row, 0, current);
            if (child.data(Qt::UserRole + 1).toString() == part) {
                current = child;
                break;
            }
        }
    }
    return current;
}

// An unknown tail gives the deepest folder matched, not an invalid index.
QModelIndex cArchive::getTreeIndexByPath(const QString& path) const
{
    const QStringList parts = splitPath(path);
    if (parts.isEmpty() || !tree_model)
        return QModelIndex();
    return walk(parts);
}

// A name without a folder, such as "1.jpg", has one part and gives an invalid index.
QModelIndex cArchive::getTreeIndexByName(const QString& name) const
{
    QStringList parts = splitPath(name);
    if (parts.size() < 2 || !tree_model)
        return QModelIndex();
    parts.removeLast();
    return walk(parts);
}

// Items hold no names, so each comparison fetches one through the list model. The name must be the
// full path as stored. An invalid folder would read as number 0, the first list, so callers test
// it beforehand.
int cArchive::findItem(const QModelIndex& folder, const QString& name) const
{
    const int number = folder.data(Qt::UserRole).toInt();
    if (number < 0 || number >= folders.size())
        return -1;
    const QList<s_item>& items = folders.at(number);
    QString stored;
    for (int row = 0; row < items.size(); ++row) {
        if (list_model->loadFName(long(items.at(row).offset), stored) && stored == name)
            return row;
    }
    return -1;
}

QModelIndex cArchive::getListIndexByName(const QModelIndex& folder, const QString& name) const
{
    if (!folder.isValid() || splitPath(name).isEmpty() || !tree_model || !list_model)
        return QModelIndex();
    const int row = findItem(folder, name);
    // setList runs before the row is tested, so the model switches to the folder even when the
    // name is not found.
    if (!list_model->setList(folder, nullptr) || row < 0)
        return QModelIndex();
    return list_model->index(row, 0);
}

bool cArchive::loadImage(const QString& name, DataStorage::PixelPlane& plane) const
{
    if (name.isEmpty() || !list_model)
        return false;
    const QModelIndex folder = getTreeIndexByName(name);
    if (!folder.isValid())
        return false;
    const int row = findItem(folder, name);
    if (row < 0)
        return false;
    // A row from findItem proves that the folder number and the row are in range.
    const s_item& item = folders.at(folder.data(Qt::UserRole).toInt()).at(row);
    return list_model->loadItem(long(item.offset), item.type, false, nullptr, &plane);
}

} // namespace Nurvo::ZipViewer
