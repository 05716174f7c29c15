#include "app/window/FileErrorText.h"

#include "fileformat/core/FileFormatBase.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

namespace Nurvo {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FileErrorText", text); }

// Whether a save was refused by the file itself: it is there and may not be written.
bool readOnlyFile(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && !file.isWritable();
}

// The sentence for a system error, by errno; empty for errors that have none.
QString systemSentence(int code, FileErrorText::Access access, const QString& path)
{
    const bool reading = access == FileErrorText::Reading;
    switch (code) {
    case EACCES:
    case EPERM:
        if (reading)
            return tr("You are not allowed to open this file.");
        return readOnlyFile(path) ? tr("The file is read-only.") : tr("The folder cannot be written to.");
    case EROFS: return tr("The folder cannot be written to: the disk is read-only.");
    case ENOENT: return reading ? tr("The file does not exist.") : tr("The folder does not exist.");
    case ENOTDIR: return tr("The folder does not exist.");
    case EISDIR: return tr("This is a folder, not a file.");
    case ENOSPC:
    case EDQUOT: return tr("There is no room left on the disk.");
    case EIO: return reading ? tr("The disk could not be read.") : tr("The disk could not be written to.");
    case ENAMETOOLONG: return tr("The file name is too long.");
    default: return QString();
    }
}

// The errno whose system text `reason` holds, or 0. Qt words these errors as the C library
// does (qt_error_string), and file errors carry that text alone or after a prefix of Qt's.
int systemErrorOf(const QString& reason)
{
    for (int code : {EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, ENOSPC, EDQUOT, EIO, ENAMETOOLONG}) {
        const QString text = qt_error_string(code);
        if (!text.isEmpty() && reason.contains(text))
            return code;
    }
    return 0;
}

// Reader texts that already tell the user what the file holds that the program cannot read.
bool saysWhatIsUnsupported(const QString& reason)
{
    using Document::FileFormat::FormatText;
    for (const char* text : {"Unsupported bit depth!", "Unsupported color space!", "Image size is not supported!",
                             "Canceled by user"})
        if (reason == FormatText(text))
            return true;
    const QString compression = FormatText("Unsupported compression: %1");
    const int at = compression.indexOf(QLatin1String("%1"));
    return at > 0 && reason.startsWith(compression.left(at));
}

} // namespace

FileErrorText FileErrorText::explain(const QString& reason, const QString& path, Access access,
                                     const QString& systemError)
{
    FileErrorText out{reason, QString()};
    QString sentence;
    int code = systemErrorOf(systemError);
    if (!code)
        code = systemErrorOf(reason);
    if (code)
        sentence = systemSentence(code, access, path);
    else if (access == Reading && reason == Document::FileFormat::FormatText("Bad File Format"))
        // No reader took the file.
        sentence = QFileInfo(path).isFile() && QFileInfo(path).size() == 0
                       ? tr("The file is empty.")
                       : tr("The file is not a picture in a format this program can open.");
    else if (access == Reading && !reason.isEmpty() && !saysWhatIsUnsupported(reason))
        // A reader took the file and then met bytes it could not decode.
        sentence = tr("The file is damaged.");
    else if (access == Writing && reason == Document::FileFormat::FormatText("Write error!"))
        sentence = tr("The file could not be written.");
    if (!sentence.isEmpty() && sentence != reason) {
        out.text = sentence;
        out.detail = reason;
    }
    return out;
}

} // namespace Nurvo
