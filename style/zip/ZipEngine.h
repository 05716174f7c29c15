#pragma once

#include "style/zip/ZipArchive.h"

#include <QByteArray>
#include <QtCore/private/qabstractfileengine_p.h>

#include <memory>

namespace Nurvo {
namespace Style {

// One entry of a zipped style's archive as a Qt file, for every name beginning with "$"
// while the style exists: "$/skin/button.svg" is the entry "skin/button.svg" (the first two
// characters are dropped whatever they are). Read-only and not seekable. Opening decompresses
// the whole entry (at most ZipArchive::kMaxEntrySize), so reading and the end test work on the
// engine's own copy and engines never compete for the archive's current entry.
class ZipEngine : public QAbstractFileEngine
{
public:
    // Throws std::runtime_error("File not found!") when the archive has no such entry or cannot
    // serve it (too large, or encrypted without a password).
    ZipEngine(std::shared_ptr<ZipArchive> archive, const QString& fileName, const QByteArray& password);
    ~ZipEngine() override;

    bool open(QIODevice::OpenMode mode) override;
    bool close() override;
    qint64 size() const override;
    qint64 pos() const override;
    bool isSequential() const override;
    bool remove() override;
    bool rename(const QString& newName) override;
    bool mkdir(const QString& dirName, bool createParentDirectories) const override;
    bool rmdir(const QString& dirName, bool recurseParentDirectories) const override;
    bool setSize(qint64 size) override;
    bool caseSensitive() const override;
    bool isRelativePath() const override;
    QStringList entryList(QDir::Filters filters, const QStringList& filterNames) const override;
    FileFlags fileFlags(FileFlags type = FileInfoAll) const override;
    bool setPermissions(uint perms) override;
    QString fileName(FileName file = DefaultName) const override;
    uint ownerId(FileOwner owner) const override;
    QString owner(FileOwner owner) const override;
    QDateTime fileTime(FileTime time) const override;
    void setFileName(const QString& file) override;
    qint64 read(char* data, qint64 maxlen) override;
    bool extension(Extension extension, const ExtensionOption* option = nullptr,
                   ExtensionReturn* output = nullptr) override;
    bool supportsExtension(Extension extension) const override;

private:
    bool target(const QString& fileName);

    std::shared_ptr<ZipArchive> archive_;
    QByteArray entry_;
    ZipArchive::EntryInfo info_;
    FileFlags flags_;
    QByteArray password_;
    QByteArray data_; // the decompressed entry while open
    qint64 pos_ = 0;
    bool open_ = false;
};

} // namespace Style
} // namespace Nurvo
