/*
 * Lists the entries of one archive folder and decodes them straight from the zip file. setList()
 * selects the folder's items; data() then finds the row's s_item and passes its offset to
 * loadFName() for the name or to loadItem() for a picture. loadItem() lets readEntry() check and
 * unpack the entry, wraps the bytes in a QBuffer and gives them to the format manager. The pointer
 * readEntry() hands out leads into a scratch buffer, so it must be used before the next read.
 */
#include "app/zipviewer/cListModel.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace Nurvo::ZipViewer {

namespace {

constexpr quint32 localSignature = 0x04034b50;
constexpr int localHeaderSize = 30;
// No deflate stream expands more than 1032:1 (a 258-byte match per two bits at best), so a
// larger uncompressed size in a header cannot be true.
constexpr qint64 maxDeflateRatio = 1032;

quint16 le16(const char* p) { return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(p)); }
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(p)); }

// The hint stands in for a file name: the manager tries the format of that extension first.
QString formatHint(int type)
{
    // Type 1 and any unknown type fall through to png.
    switch (type) {
    case 2:
        return QStringLiteral("bmp");
    case 3:
        return QStringLiteral("jpg");
    case 4:
        return QStringLiteral("tiff");
    default:
        return QStringLiteral("png");
    }
}

} // namespace

cListModel::cListModel(QFile* file, const QList<QList<s_item>>* folders_, QObject* parent)
    : QAbstractListModel(parent), zip_file(file), folders(folders_)
{
}

bool cListModel::setList(const QModelIndex& folder, bool* changed)
{
    if (folder.row() < 0 || folder.column() < 0 || !folder.model())
        return false;
    // The persistent index turns invalid when its row goes away; the folder is then looked up
    // afresh instead of being taken for the current one.
    if (current_folder.isValid() && current_folder == folder) {
        if (changed)
            *changed = false;
        return true;
    }
    const int number = folder.model()->data(folder, Qt::UserRole).toInt();
    // A row of another model or a stale number must not point past the folder list.
    if (!folders || number < 0 || number >= folders->size())
        return false;
    current_folder = folder;
    // This points into the caller's list, which must therefore outlive its use here and not be
    // altered while the folder is shown.
    current_items = &folders->at(number);
    if (changed)
        *changed = true;
    return true;
}

// Reads the name from the local header: its length is at byte 26 and its bytes follow the 30 fixed
// ones. `name` is written only on success.
bool cListModel::loadFName(long offset, QString& name) const
{
    char header[localHeaderSize];
    if (!zip_file || !zip_file->seek(offset) || zip_file->read(header, localHeaderSize) != localHeaderSize ||
        le32(header) != localSignature)
        return false;
    const quint16 nameLength = le16(header + 26);
    out_buffer.resize(size_t(nameLength) + 1);
    if (zip_file->read(out_buffer.data(), nameLength) != nameLength)
        return false;
    out_buffer[nameLength] = '\0';
    name = QString::fromLocal8Bit(out_buffer.data(), nameLength);
    return true;
}

// Checks the local header at `offset`, then delivers the entry's bytes: a stored entry straight
// from data_buffer, a deflated one inflated from there into out_buffer. `data` and `size` are set
// only on success.
bool cListModel::readEntry(qint64 offset, const char*& data, qint64& size) const
{
    char header[localHeaderSize];
    if (!zip_file || !zip_file->seek(offset) || zip_file->read(header, localHeaderSize) != localHeaderSize ||
        le32(header) != localSignature)
        return false;
    const quint16 flags = le16(header + 6);
    const quint16 method = le16(header + 8);
    const quint32 crc = le32(header + 14);
    const qint64 packed = le32(header + 18);
    const qint64 unpacked = le32(header + 22);
    // Method 0 is stored, where both sizes must agree; method 8 is deflate. Everything else is
    // refused.
    if (!(method == 0 && packed == unpacked) && method != 8)
        return false;
    if (flags & 0x1)
        return false; // encrypted

    // Sizes come from the header, which may lie: the packed data must lie inside the file and
    // the unpacked size must be one deflate can reach from it, all before allocating.
    const qint64 dataStart = offset + localHeaderSize + le16(header + 26) + le16(header + 28);
    // With an offset of 1000, a name of 8 bytes and an extra field of 4, the data starts at 1000 +
    // 30 + 8 + 4 = 1042. The sums are 64-bit, so 32-bit sizes cannot wrap past this test.
    if (dataStart + packed > zip_file->size() || unpacked > maxEntrySize)
        return false;
    // The extra 64 bytes give very short streams some slack: 10 packed bytes may claim up to
    // 10384.
    if (method == 8 && unpacked > packed * maxDeflateRatio + 64)
        return false;

    data_buffer.resize(size_t(packed));
    if (!zip_file->seek(dataStart) || zip_file->read(data_buffer.data(), packed) != packed)
        return false;

    if (method == 0) {
        data = data_buffer.data();
        size = packed;
        return true;
    }

    // The 8 spare bytes keep the buffer non-empty, so inflate gets a valid output pointer even for
    // an entry of 0 bytes; avail_out leaves them out.
    out_buffer.resize(size_t(unpacked) + 8);
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(data_buffer.data());
    stream.avail_in = uInt(packed);
    stream.next_out = reinterpret_cast<Bytef*>(out_buffer.data());
    stream.avail_out = uInt(unpacked);
    // Negative window bits select raw deflate, as zip stores it, without the zlib header and
    // checksum; 15 allows the full 32 KiB window.
    if (inflateInit2(&stream, -15) != Z_OK)
        return false;
    // All input and output space is supplied at once, so one call must reach the end of the
    // stream. One that holds more than the header claims fills the output without Z_STREAM_END,
    // and a shorter one ends with a smaller count; both are refused below.
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != uLong(unpacked))
        return false;
    if (crc32(0, reinterpret_cast<const Bytef*>(out_buffer.data()), uInt(unpacked)) != crc)
        return false;
    data = out_buffer.data();
    size = unpacked;
    return true;
}

bool cListModel::loadItem(long offset, int type, bool thumbnail, QImage* image, DataStorage::PixelPlane* plane) const
{
    if (!image && !plane)
        return false;
    const char* data = nullptr;
    qint64 size = 0;
    if (!readEntry(offset, data, size))
        return false;

    // The bytes are copied, so the decoder does not depend on the scratch buffers. The cast to int
    // is lossless because readEntry() refuses anything above maxEntrySize.
    QByteArray bytes(data, int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QString hint = formatHint(type);

    if (thumbnail) {
        QImage thumb;
        if (!format_manager.LoadThumbnail(&buffer, hint, thumb, 100, nullptr))
            return false;
        if (image)
            *image = thumb;
        if (plane)
            DataStorage::QImage2DataStorage(*plane, thumb, false, true);
        // The outputs are already written here, so a caller must go by the result and not by
        // whether they changed.
        return !thumb.isNull();
    }

    // The full picture is decoded into a plane first and converted to a QImage only on request;
    // the metadata is dropped.
    DataStorage::PixelPlane decoded;
    Document::shared_ptr<Document::MetaData> meta;
    if (!format_manager.LoadPlane(&buffer, hint, decoded, meta, nullptr, nullptr))
        return false;
    if (image)
        DataStorage::DataStorage2QImage(*image, decoded, false);
    if (plane)
        *plane = decoded;
    return decoded.width() > 0 && decoded.height() > 0;
}

// Zero until setList() has first succeeded.
int cListModel::rowCount(const QModelIndex&) const { return current_items ? current_items->size() : 0; }

// DecorationRole gives the thumbnail, UserRole + 1 the full picture and UserRole the entry's name.
// Both picture roles read and decode within the call, so a request can be slow; on failure they
// log and return an invalid QVariant, which cListDelegate::paint() treats as no image.
QVariant cListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !current_items || index.row() >= current_items->size())
        return QVariant();
    const s_item& item = current_items->at(index.row());
    switch (role) {
    case Qt::DecorationRole: {
        QImage image;
        if (loadItem(long(item.offset), item.type, true, &image, nullptr))
            return image;
        qCritical("ZipViewer::cListModel::loadThumb() failed\n");
        return QVariant();
    }
    case Qt::UserRole + 1: {
        QImage image;
        if (loadItem(long(item.offset), item.type, false, &image, nullptr))
            return image;
        qCritical("ZipViewer::cListModel::loadImage() failed\n");
        return QVariant();
    }
    case Qt::UserRole: {
        QString name;
        return loadFName(long(item.offset), name) ? name : QStringLiteral("Not available");
    }
    default:
        return QVariant();
    }
}

QVariant cListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    return (orientation == Qt::Horizontal ? QStringLiteral("Column %1") : QStringLiteral("Row %1")).arg(section);
}

} // namespace Nurvo::ZipViewer
