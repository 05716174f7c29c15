#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Nurvo::Document::FileFormat {

// The volumes the side bar lists: the mounts directly inside the removable-media folders
// (DefaultRemovableRoots). A place is a volume when its path is one of those folders plus
// exactly one name.

// Every entry of the removable-media folders as a local-file URL, folder by folder, each in
// QDir's default order.
QList<QUrl> mountedVolumeUrls();

// The removable-media folders in use; a test points them at folders of its own (an empty
// list restores the system's).
QStringList VolumeRoots();
void SetVolumeRoots(const QStringList& roots);

// `path` lies somewhere below one of the removable-media folders.
bool IsInsideVolumeRoot(const QString& path);
// `path` is one of the removable-media folders plus exactly one name.
bool IsVolumePath(const QString& path);

} // namespace Nurvo::Document::FileFormat
