#include "SaveTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace Nurvo::Document::FileFormat {

namespace {

// A file that asks the disk again when it takes a write only in part: the disk then takes the
// rest or refuses it with the system's reason, which `refused` keeps. Qt reports a short write
// as a success, and a buffer it could flush only in part as an error without a reason.
template <class File>
class AskingFile : public File
{
public:
    template <class... Args>
    explicit AskingFile(QString& refused, Args&&... args) : File(std::forward<Args>(args)...), refused_(refused)
    {
    }

    bool seek(qint64 pos) override
    {
        // Seeking flushes the buffer first.
        const bool done = File::seek(pos);
        noteRefusal();
        return done;
    }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        qint64 done = File::writeData(data, len);
        while (done >= 0 && done < len) {
            const qint64 more = File::writeData(data + done, len - done);
            if (more <= 0)
                break;
            done += more;
        }
        noteRefusal();
        return done;
    }

private:
    void noteRefusal()
    {
        if (this->error() == QFileDevice::NoError || !refused_.isEmpty())
            return;
        // A buffer flushed in part fails without a reason: what stayed in it, once more.
        this->flush();
        refused_ = this->errorString();
    }

    QString& refused_;
};

// A rename is on disk only once the folder's entry is; QSaveFile syncs the data alone.
void syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SaveTarget::SaveTarget(const QString& name) : fileName(name) {}

SaveTarget::~SaveTarget() { cancel(); }

bool SaveTarget::open()
{
    replacement = std::make_unique<AskingFile<QSaveFile>>(refused, fileName);
    if (replacement->open(QIODevice::WriteOnly))
        return true;
    error = replacement->errorString();
    replacement.reset();
    return QFileInfo(fileName).isFile() && openInPlace();
}

bool SaveTarget::openInPlace()
{
    // Qt's answer for an existing file it may not write ("Existing file … is not writable")
    // names no reason; the system's does.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = qt_error_string(errno);
        return false;
    }
    // Only a folder that refuses the new file sends the save in place; any other failure to make
    // it (no room for an entry, too many open files) keeps the save atomic and fails it.
    const QString folder = QFileInfo(fileName).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0 || (errno != EACCES && errno != EPERM)) {
        ::close(fd);
        return false;
    }
    staged = std::make_unique<AskingFile<QTemporaryFile>>(refused,
                                                          QDir::tempPath() + QStringLiteral("/palvorine-save-XXXXXX"));
    if (!staged->open()) {
        error = staged->errorString();
        staged.reset();
        ::close(fd);
        return false;
    }
    inPlace = fd;
    return true;
}

QIODevice* SaveTarget::device() const
{
    if (replacement)
        return replacement.get();
    return staged.get();
}

bool SaveTarget::commit()
{
    bool done = false;
    if (replacement) {
        // QSaveFile's commit flushes its buffer and syncs the file but renames it over the target
        // whatever the disk said: on a full disk a file whose every byte was still buffered
        // replaced the old one empty, and the commit said yes. The data goes to the disk first.
        // A flush that wrote a part says why only when asked again.
        if (!replacement->flush() && !replacement->flush())
            error = replacement->errorString();
        else if (::fsync(int(replacement->handle())) != 0)
            error = qt_error_string(errno);
        else if (!replacement->commit())
            error = replacement->errorString();
        else
            done = true;
        if (done) {
            replacement.reset();
            syncFolder(fileName);
        }
    } else if (staged) {
        done = writeInPlace();
    }
    cancel();
    return done;
}

bool SaveTarget::writeInPlace()
{
    if (!staged->flush() || !staged->seek(0)) {
        error = staged->errorString();
        return false;
    }
    const qint64 size = staged->size();
    // The disk's room for the whole new file, before a byte of the old one changes; the file
    // keeps its size until it is written.
    if (size > 0 && ::fallocate(inPlace, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        error = qt_error_string(errno);
        return false;
    }
    for (qint64 at = 0; at < size;) {
        const QByteArray chunk = staged->read(std::min<qint64>(qint64(1) << 20, size - at));
        if (chunk.isEmpty()) {
            error = staged->errorString();
            return false;
        }
        for (qint64 written = 0; written < chunk.size();) {
            const ssize_t n = ::pwrite(inPlace, chunk.constData() + written, std::size_t(chunk.size() - written),
                                       off_t(at + written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = qt_error_string(n < 0 ? errno : EIO);
                return false;
            }
            written += n;
        }
        at += chunk.size();
    }
    if (::ftruncate(inPlace, off_t(size)) != 0 || ::fsync(inPlace) != 0) {
        error = qt_error_string(errno);
        return false;
    }
    return true;
}

void SaveTarget::cancel()
{
    if (replacement) {
        replacement->cancelWriting();
        replacement.reset();
    }
    staged.reset();
    if (inPlace >= 0) {
        ::close(inPlace);
        inPlace = -1;
    }
}

QString SaveTarget::refusal() const { return refused; }

} // namespace Nurvo::Document::FileFormat
