#include "style/zip/ZipArchive.h"

#include <unzip.h>

#include <algorithm>
#include <cstdint>

namespace Nurvo {
namespace Style {

namespace {

constexpr int kCaseSensitive = 1;
constexpr uLong kEncryptedFlag = 1;
// minizip refuses longer names; so does the lookup, before minizip sees them.
constexpr int kMaxNameLength = 256;

// Only called with the archive's lock held.
bool locateCurrent(unzFile zip, const QByteArray& name, unz_file_info64* info)
{
    if (name.isEmpty() || name.size() >= kMaxNameLength || name.contains('\0'))
        return false;
    return unzLocateFile(zip, name.constData(), kCaseSensitive) == UNZ_OK
        && unzGetCurrentFileInfo64(zip, info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
}

ZipArchive::EntryInfo entryInfo(const unz_file_info64& info)
{
    ZipArchive::EntryInfo entry;
    entry.size = info.uncompressed_size > ZPOS64_T(INT64_MAX) ? INT64_MAX : qint64(info.uncompressed_size);
    entry.encrypted = (info.flag & kEncryptedFlag) != 0;
    // minizip counts months from 0; a hostile date simply stays invalid.
    const tm_unz& t = info.tmu_date;
    entry.date = QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday));
    entry.time = QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec));
    return entry;
}

} // namespace

QDateTime ZipArchive::EntryInfo::modified() const
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}

std::shared_ptr<ZipArchive> ZipArchive::open(const QByteArray& path)
{
    unzFile zip = unzOpen64(path.constData());
    if (!zip)
        return nullptr;
    return std::shared_ptr<ZipArchive>(new ZipArchive(zip));
}

ZipArchive::ZipArchive(void* zip)
    : zip_(zip)
{
}

ZipArchive::~ZipArchive()
{
    unzCloseCurrentFile(zip_);
    unzClose(zip_);
}

bool ZipArchive::locate(const QByteArray& name, EntryInfo* info)
{
    std::lock_guard<std::mutex> lock(mutex_);
    unz_file_info64 raw{};
    if (!locateCurrent(zip_, name, &raw))
        return false;
    if (info)
        *info = entryInfo(raw);
    return true;
}

bool ZipArchive::servable(const EntryInfo& info, const QByteArray& password)
{
    return info.size <= kMaxEntrySize && (!info.encrypted || !password.isEmpty());
}

ZipArchive::Result ZipArchive::read(const QByteArray& name, const QByteArray& password, qint64 limit,
                                    QByteArray* data)
{
    data->clear();
    std::lock_guard<std::mutex> lock(mutex_);
    unz_file_info64 raw{};
    if (!locateCurrent(zip_, name, &raw))
        return Result::NotFound;
    const EntryInfo info = entryInfo(raw);
    if (!servable(info, password))
        return Result::OpenFailed;
    const int opened = info.encrypted ? unzOpenCurrentFilePassword(zip_, password.constData())
                                      : unzOpenCurrentFile(zip_);
    if (opened != UNZ_OK)
        return Result::OpenFailed;

    const qint64 wanted = limit < 0 ? info.size : std::min(limit, info.size);
    // Grown as bytes arrive: a recorded size that lies costs nothing.
    char chunk[16384];
    while (data->size() < wanted) {
        const int ask = int(std::min<qint64>(sizeof chunk, wanted - data->size()));
        const int got = unzReadCurrentFile(zip_, chunk, unsigned(ask));
        if (got < 0) {
            unzCloseCurrentFile(zip_);
            data->clear();
            return Result::ReadFailed;
        }
        if (got == 0)
            break;
        data->append(chunk, got);
    }
    // A whole entry is complete only with its recorded size and a matching checksum, which
    // minizip checks on closing an entry read to its end.
    const int closed = unzCloseCurrentFile(zip_);
    if (limit < 0 && (data->size() != info.size || closed != UNZ_OK)) {
        data->clear();
        return Result::ReadFailed;
    }
    return Result::Ok;
}

} // namespace Style
} // namespace Nurvo
