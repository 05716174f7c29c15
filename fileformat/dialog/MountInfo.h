#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Nurvo::Document::FileFormat {

// One line of /proc/self/mountinfo:
//   id parent major:minor root mount-point options [optional...] - fstype source super-options
// Paths there escape blank, tab, newline and backslash as three octal digits ("\040").
struct MountEntry
{
    QString mountPoint;
    QString fsType;
    QString source;
};

// Nothing for a malformed line.
std::optional<MountEntry> ParseMountInfoLine(const QByteArray& line);
// Every well-formed line of a table; malformed ones are skipped.
std::vector<MountEntry> ParseMountInfo(const QByteArray& table);
// The mount points directly inside one of `roots` (the removable-media folders), sorted.
QStringList RemovableMounts(const std::vector<MountEntry>& mounts, const QStringList& roots);
// "/media/<user>" and "/run/media/<user>" for the user running the process.
QStringList DefaultRemovableRoots();

} // namespace Nurvo::Document::FileFormat
