/*
 * Lists the entries of the removable-media folders and tells from a path's text whether it belongs
 * to them. All functions take the folders from VolumeRoots, so one SetVolumeRoots call redirects
 * them together. The two path tests do not check that the path exists.
 */
#include "fileformat/dialog/MountedVolumes.h"

#include "fileformat/dialog/MountInfo.h"

#include <QDir>

namespace Nurvo::Document::FileFormat {

namespace {

QStringList& rootsOverride()
{
    static QStringList roots;
    return roots;
}

QStringList pathParts(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

QStringList VolumeRoots()
{
    return rootsOverride().isEmpty() ? DefaultRemovableRoots() : rootsOverride();
}

void SetVolumeRoots(const QStringList& roots)
{
    rootsOverride() = roots;
}

QList<QUrl> mountedVolumeUrls()
{
    QList<QUrl> urls;
    for (const QString& root : VolumeRoots()) {
        // A folder that does not exist yields no entries, so it simply adds nothing.
        const QDir folder(root);
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries)
            urls.append(QUrl::fromLocalFile(entry.filePath()));
    }
    return urls;
}

bool IsInsideVolumeRoot(const QString& path)
{
    for (const QString& root : VolumeRoots()) {
        // The closing slash stops "/media/ann" from matching "/media/anna/x", and leaves the
        // folder itself outside.
        const QString prefix = QDir::cleanPath(root) + QLatin1Char('/');
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}

bool IsVolumePath(const QString& path)
{
    // Compared part by part, as the path's empty parts ("//", a trailing "/") carry no name.
    const QStringList parts = pathParts(path);
    for (const QString& root : VolumeRoots()) {
        const QStringList rootParts = pathParts(root);
        // With the root "/media/ann" (two parts), "/media/ann/USB/" has three and passes;
        // "/media/ann/USB/a" has four and fails.
        if (parts.size() == rootParts.size() + 1 && parts.mid(0, rootParts.size()) == rootParts)
            return true;
    }
    return false;
}

} // namespace Nurvo::Document::FileFormat
