#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>
#include <mutex>

namespace Nurvo {
namespace Style {

// One zip archive opened with minizip, shared by a zipped style's file-engine handler and every
// engine made from it, so an engine may outlive the handler. minizip keeps one current entry
// per archive: every operation locates its own entry under the archive's lock and completes
// before the lock is released, so engines on any thread never see each other's entries.
class ZipArchive
{
public:
    // The largest entry served, uncompressed: more than any skin or palette needs. Larger
    // entries count as missing, whatever their recorded size claims.
    static constexpr qint64 kMaxEntrySize = qint64(16) << 20;

    struct EntryInfo
    {
        qint64 size = 0; // uncompressed, as recorded
        bool encrypted = false;
        // The recorded date and time; invalid when they are. A QDateTime is made only when
        // asked for: making a local time calls into the C library's time zone code.
        QDate date;
        QTime time;
        QDateTime modified() const;
    };

    enum class Result { Ok, NotFound, OpenFailed, ReadFailed };

    // Null when minizip cannot open the file as an archive.
    static std::shared_ptr<ZipArchive> open(const QByteArray& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Looks the entry up by its exact name ("/" separators, case-sensitive).
    bool locate(const QByteArray& name, EntryInfo* info);
    // Whether read() can serve an entry: not too large, and not encrypted unless a password
    // is given.
    static bool servable(const EntryInfo& info, const QByteArray& password);
    // Decompresses the first `limit` bytes of the entry into `data`, or, when `limit` is
    // negative, the whole entry, which must then have its recorded size and checksum.
    // An encrypted entry is read with `password`; without one it cannot be opened.
    Result read(const QByteArray& name, const QByteArray& password, qint64 limit, QByteArray* data);

private:
    explicit ZipArchive(void* zip);

    std::mutex mutex_;
    void* zip_; // minizip's unzFile, owned
};

} // namespace Style
} // namespace Nurvo
