#pragma once

#include "fileformat/core/FileFormatManager.h"

#include <QAbstractListModel>
#include <QList>
#include <QModelIndex>

#include <vector>

class QFile;
class QImage;

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::ZipViewer {

// One texture of a folder: its kind by extension and where its local header starts.
struct s_item
{
    int type; // 1 png, 2 bmp, 3 jpg/jpeg, 4 tif/tiff
    qint64 offset; // absolute position of the local header in the file
};

// The textures of one folder of the library, and the decoder of single entries. Nothing is
// cached: every thumbnail or image request re-reads and decodes its entry. Not reentrant: the
// archive's one file position and the two scratch buffers are shared by every read.
class cListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    cListModel(QFile* file, const QList<QList<s_item>>* folders, QObject* parent);

    // `changed` (may be null) tells whether `folder` differs from the one shown before. No
    // reset is emitted: the view that shows the list resets itself.
    bool setList(const QModelIndex& folder, bool* changed);
    bool loadFName(long offset, QString& name) const;
    // Reads, unpacks and decodes the entry at `offset` into `image` and/or `plane`.
    bool loadItem(long offset, int type, bool thumbnail, QImage* image, DataStorage::PixelPlane* plane) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Entries are refused beyond this uncompressed size, before anything is allocated.
    static constexpr qint64 maxEntrySize = qint64(256) << 20;

private:
    // The entry's data (uncompressed) in out_buffer or data_buffer; false on any fault.
    bool readEntry(qint64 offset, const char*& data, qint64& size) const;

    QFile* zip_file; // not owned
    const QList<QList<s_item>>* folders;
    mutable std::vector<char> data_buffer;
    mutable std::vector<char> out_buffer;
    Document::FileFormat::FileFormatManager format_manager;
    QPersistentModelIndex current_folder;
    const QList<s_item>* current_items = nullptr;
};

} // namespace Nurvo::ZipViewer
