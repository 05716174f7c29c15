/*
 * Keeps what the dialog knows of one entry and decides whether its volume tells names apart by
 * case. The display name is worked out once, in the constructor. A case answer comes from the
 * override first, then from the value stored in the record, and last from the volume's type name.
 */
#include "fileformat/dialog/FileExtInfo.h"

#include "fileformat/dialog/DisplayPaths.h"

#include <QStorageInfo>

#include <atomic>

namespace Nurvo::Document::FileFormat {

namespace {

// -1: ask the volume; 0 or 1: the test's answer.
std::atomic<int> s_caseOverride{-1};

} // namespace

FileExtInfo::FileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon)
    : fileInfo_(info), icon_(icon), type_(type), displayName_(GetDisplayName(info))
{
}

bool FileExtInfo::isSystem() const
{
    // exists() follows the link, so it is false when the target is gone, while isSymLink() looks
    // at the entry itself.
    return !fileInfo_.exists() && fileInfo_.isSymLink();
}

bool FileExtInfo::isCaseSensitive() const
{
    const int forced = s_caseOverride.load();
    if (forced >= 0)
        return forced != 0;
    // The override is not stored here, so the volume's answer is back once it is lifted. An
    // invalid volume counts as case-sensitive.
    if (!caseSensitive_) {
        const QStorageInfo storage(fileInfo_.absoluteFilePath());
        caseSensitive_ = !storage.isValid() || IsCaseSensitiveFileSystem(storage.fileSystemType());
    }
    return *caseSensitive_;
}

void FileExtInfo::setCaseSensitivityOverride(std::optional<bool> sensitive)
{
    s_caseOverride = sensitive ? int(*sensitive) : -1;
}

bool IsCaseSensitiveFileSystem(const QByteArray& fsType)
{
    static const char* const insensitive[] = {"vfat", "fat", "msdos", "umsdos", "exfat", "ntfs", "ntfs3",
                                              "fuseblk", "hfs", "hfsplus", "apfs", "cifs", "smb3", "smbfs"};
    const QByteArray type = fsType.toLower();
    for (const char* name : insensitive) {
        if (type == name)
            return false;
    }
    return true;
}

PFileExtInfo::PFileExtInfo() : std::shared_ptr<FileExtInfo>(std::make_shared<FileExtInfo>(QFileInfo(), QString(), QIcon())) {}

PFileExtInfo::PFileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon)
    : std::shared_ptr<FileExtInfo>(std::make_shared<FileExtInfo>(info, type, icon))
{
}

} // namespace Nurvo::Document::FileFormat
