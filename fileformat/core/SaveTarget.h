#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;
class QTemporaryFile;

namespace Nurvo::Document::FileFormat {

// The file a save by name writes. Normally a new file beside the target (with a unique name of
// its own, never a user's "<name>.tmp"), synced and renamed over the target on commit, so that
// the target is either the old file or the whole new one. Where the folder takes no new file
// but the target may be written, the data goes to a staged copy in the system's temporary
// folder, and on commit it is written over the target in place, with its room on the disk
// reserved first: nothing of the old file changes before the whole new file exists and fits,
// and only a disk that fails during that last write can leave it half written.
//
// Failures leave the system's words for them in errorString(); a write the disk took only in
// part is asked again, so that refusal() learns the system's reason (a writer that fails on
// the short write tells in its own words).
class SaveTarget
{
public:
    explicit SaveTarget(const QString& fileName);
    ~SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    bool open();
    // Valid between a successful open and commit or cancel.
    QIODevice* device() const;
    // Puts the written file in place; on failure the old file stays as it was (but see above).
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    const QString& errorString() const { return error; }
    // The system's words for a write the disk refused; empty when every write went through.
    QString refusal() const;

private:
    bool openInPlace();
    bool writeInPlace();

    QString fileName;
    QString refused; // filled by the files below, so it outlives them
    std::unique_ptr<QSaveFile> replacement;
    std::unique_ptr<QTemporaryFile> staged;
    int inPlace = -1; // the target opened for the write in place
    QString error;
};

} // namespace Nurvo::Document::FileFormat
