/*
 * Serves one archive entry through Qt's file-engine interface from a private copy in memory.
 * Naming a file looks the entry up and records its size, flags and date; opening decompresses it;
 * reads copy from that buffer and advance the position; closing drops the buffer. The shared
 * archive is touched only while locating and opening, so reads take no lock. Operations that would
 * change the archive report failure.
 */
#include "style/zip/ZipEngine.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Nurvo {
namespace Style {

ZipEngine::ZipEngine(std::shared_ptr<ZipArchive> archive, const QString& fileName, const QByteArray& password)
    : archive_(std::move(archive))
    , password_(password)
{
    // The password must be stored before this call, because target() weighs it when judging an
    // encrypted entry.
    if (!target(fileName))
        throw std::runtime_error("File not found!");
}

ZipEngine::~ZipEngine() = default;

bool ZipEngine::target(const QString& fileName)
{
    // A name of two characters or fewer leaves an empty entry name, which the lookup rejects.
    entry_ = QFile::encodeName(fileName).mid(2);
    // Everything is reset before the lookup, so a failed change of name leaves a closed engine of
    // size 0 without ExistsFlag, not a mix with the previous entry.
    info_ = ZipArchive::EntryInfo();
    flags_ = {};
    data_.clear();
    pos_ = 0;
    open_ = false;
    ZipArchive::EntryInfo info;
    if (!archive_->locate(entry_, &info) || !ZipArchive::servable(info, password_))
        return false;
    info_ = info;
    flags_ = ExistsFlag;
    return true;
}

bool ZipEngine::open(QIODevice::OpenMode mode)
{
    // ReadWrite contains the WriteOnly bit, so this one test refuses both.
    if (mode & QIODevice::WriteOnly) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    data_.clear();
    pos_ = 0;
    // The limit of -1 asks for the whole entry, so its size and checksum are verified before a
    // caller gets a single byte.
    switch (archive_->read(entry_, password_, -1, &data_)) {
    case ZipArchive::Result::Ok:
        open_ = true;
        return true;
    case ZipArchive::Result::ReadFailed:
        setError(QFile::ReadError, QStringLiteral("Read error!"));
        return false;
    case ZipArchive::Result::NotFound:
    case ZipArchive::Result::OpenFailed:
        break;
    }
    setError(QFile::OpenError, QStringLiteral("File not open!"));
    return false;
}

bool ZipEngine::close()
{
    // The checksum was checked when the entry was read.
    const bool wasOpen = open_;
    open_ = false;
    data_.clear();
    pos_ = 0;
    return wasOpen;
}

qint64 ZipEngine::size() const { return info_.size; }

qint64 ZipEngine::pos() const { return pos_; }

bool ZipEngine::isSequential() const { return false; }
bool ZipEngine::remove() { return false; }
bool ZipEngine::rename(const QString&) { return false; }
bool ZipEngine::mkdir(const QString&, bool) const { return false; }
bool ZipEngine::rmdir(const QString&, bool) const { return false; }
bool ZipEngine::setSize(qint64) { return false; }
bool ZipEngine::caseSensitive() const { return true; }
bool ZipEngine::isRelativePath() const { return false; }
QStringList ZipEngine::entryList(QDir::Filters, const QStringList&) const { return {}; }

QAbstractFileEngine::FileFlags ZipEngine::fileFlags(FileFlags type) const
{
    // Only ExistsFlag depends on the lookup; the permission and type bits are constant.
    const FileFlags flags =
        FileFlags(ReadOwnerPerm | ReadUserPerm | ReadGroupPerm | ReadOtherPerm | FileType) | flags_;
    return flags & type;
}

bool ZipEngine::setPermissions(uint) { return false; }

QString ZipEngine::fileName(FileName file) const
{
    const QString entry = QFile::decodeName(entry_);
    const int slash = entry.lastIndexOf(QLatin1Char('/'));
    switch (file) {
    case DefaultName:
    case AbsoluteName:
        return QLatin1String("$/") + entry;
    case BaseName:
        // For "skin/button.svg" the slash is at 4, giving "button.svg" here and "$/skin" as the
        // path; a top-level entry has no slash and gives its whole name and "$/".
        return slash > 0 ? entry.mid(slash + 1) : entry;
    case PathName:
    case AbsolutePathName:
        return QLatin1String("$/") + (slash > 0 ? entry.left(slash) : QString());
    default:
        return entry;
    }
}

// Qt's value for a file without an owner id.
uint ZipEngine::ownerId(FileOwner) const { return uint(-2); }
QString ZipEngine::owner(FileOwner) const { return QString(); }

QDateTime ZipEngine::fileTime(FileTime) const { return info_.modified(); }

// Unlike construction this does not throw: an unknown name shows only in the cleared flag and
// size.
void ZipEngine::setFileName(const QString& file) { target(file); }

qint64 ZipEngine::read(char* data, qint64 maxlen)
{
    if (!open_ || maxlen < 0) {
        setError(QFile::ReadError, QStringLiteral("Read error!"));
        return -1;
    }
    // With 10 bytes and the position at 8, a request for 4 returns 2 and the next returns 0, which
    // means the end; -1 is kept for errors.
    const qint64 count = std::min(maxlen, qint64(data_.size()) - pos_);
    if (count <= 0)
        return 0;
    std::memcpy(data, data_.constData() + pos_, size_t(count));
    pos_ += count;
    return count;
}

bool ZipEngine::extension(Extension extension, const ExtensionOption*, ExtensionReturn*)
{
    return extension == AtEndExtension && open_ && pos_ >= data_.size();
}

bool ZipEngine::supportsExtension(Extension extension) const { return extension == AtEndExtension; }

} // namespace Style
} // namespace Nurvo
