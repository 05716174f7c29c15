#pragma once

#include "fileformat/core/FormatTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

namespace Nurvo::Document::FileFormat {

// What the file dialog knows of one file-system entry. Made on the GUI thread; the gatherer
// later fills the image properties in place, so every holder sees them.
class FileExtInfo
{
public:
    FileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon);

    const QFileInfo& fileInfo() const { return fileInfo_; }
    QIcon icon() const { return icon_; }
    QString type() const { return type_; }
    PImageInfoStruct imageInfo() const { return imageInfo_; }
    QFile::Permissions permissions() const { return permissions_; }
    void setPermissions(QFile::Permissions permissions) { permissions_ = permissions; }
    QString displayName() const { return displayName_; }

    // A broken symbolic link.
    bool isSystem() const;
    // Whether the volume of the entry tells names apart by case: not on FAT, exFAT, NTFS and
    // their kin. Asked once per record.
    bool isCaseSensitive() const;

    // Overrides the answer of isCaseSensitive for every record while set; for tests.
    static void setCaseSensitivityOverride(std::optional<bool> sensitive);

private:
    QFileInfo fileInfo_;
    QIcon icon_;
    QString type_;
    PImageInfoStruct imageInfo_;
    QFile::Permissions permissions_;
    QString displayName_;
    mutable std::optional<bool> caseSensitive_;
};

class PFileExtInfo : public std::shared_ptr<FileExtInfo>
{
public:
    PFileExtInfo();
    PFileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon);
};

// Decides case sensitivity from a file-system type name as QStorageInfo reports it.
bool IsCaseSensitiveFileSystem(const QByteArray& fsType);

} // namespace Nurvo::Document::FileFormat
