#pragma once

#include "app/zipviewer/cListModel.h"

#include <QList>
#include <QModelIndex>
#include <QString>

class QFile;
class QStandardItemModel;

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::ZipViewer {

class cListDelegate;
class cTreeStyle;

// The texture library: one zip archive whose folder entries become a folder tree and whose
// image entries become one item list per folder. Only the end record, the central directory
// and local headers are read; nothing is ever written. The four owned objects are created
// together by readDir and deleted together by freeDir; views showing them must drop them then.
class cArchive
{
public:
    cArchive() = default;
    ~cArchive();
    cArchive(const cArchive&) = delete;
    cArchive& operator=(const cArchive&) = delete;

    // Opens the file and locates the central directory; does not read it.
    bool open(QString name);
    // Builds the folder tree, the item lists, the list model, the style and the delegate.
    bool readDir();
    void close();
    void freeDir();

    QModelIndex getTreeIndexByPath(const QString& path) const;
    // The folder that holds the texture `name` (a full path such as "Animals/1.jpg").
    QModelIndex getTreeIndexByName(const QString& name) const;
    // Leaves the list model showing `folder`.
    QModelIndex getListIndexByName(const QModelIndex& folder, const QString& name) const;
    bool loadImage(const QString& name, DataStorage::PixelPlane& plane) const;

    // The end record lies within the last 22 + 32767 bytes.
    static constexpr qint64 searchWindow = 22 + 32767;

    QFile* zip_file = nullptr;
    qint64 base_offset = 0;
    qint64 dir_offset = 0;
    quint64 dir_size = 0;
    int entry_count = 0;
    QList<QList<s_item>> folders;
    QStandardItemModel* tree_model = nullptr;
    cListModel* list_model = nullptr;
    cTreeStyle* tree_style = nullptr;
    cListDelegate* list_delegate = nullptr;

private:
    // Walks `parts` from the root, skipping parts that match no row; the root is invalid.
    QModelIndex walk(const QStringList& parts) const;
    // The first item of `folder`'s list whose local-header name is `name`; -1 when none.
    int findItem(const QModelIndex& folder, const QString& name) const;
};

} // namespace Nurvo::ZipViewer
