/*
 * Turns the text of a mount table into a sorted list of the mount points that lie directly in
 * given folders. ParseMountInfo splits the table into lines and drops those ParseMountInfoLine
 * refuses; RemovableMounts then filters the entries by their parent folder. The caller supplies
 * the table's bytes, so the parsing itself opens no file.
 */
#include "fileformat/dialog/MountInfo.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace Nurvo::Document::FileFormat {

namespace {

QString unescapeField(const QByteArray& field)
{
    // Collected as bytes and decoded only at the end, because one UTF-8 character may be spread
    // over several escapes.
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            // A first digit of at most 3 keeps the result within one byte. "\040" gives (0 << 6) |
            // (4 << 3) | 0 = 32, a blank; anything that does not fit the pattern is copied
            // unchanged.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out.append(char(((a - '0') << 6) | ((b - '0') << 3) | (d - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

} // namespace

std::optional<MountEntry> ParseMountInfoLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    for (const QByteArray& f : fields) {
        if (f.isEmpty())
            return std::nullopt; // fields are separated by exactly one blank
    }
    // id, parent, major:minor, root, mount point, options, then optional fields up to "-".
    if (fields.size() < 10)
        return std::nullopt;
    int separator = -1;
    // Starts behind the six fixed fields, so a "-" among those is not taken for the separator.
    for (int i = 6; i < fields.size(); ++i) {
        if (fields[i] == "-") {
            separator = i;
            break;
        }
    }
    if (separator < 0 || separator + 2 >= fields.size())
        return std::nullopt;
    bool okId = false, okParent = false;
    fields[0].toUInt(&okId);
    fields[1].toUInt(&okParent);
    if (!okId || !okParent || !fields[2].contains(':') || !fields[4].startsWith('/'))
        return std::nullopt;
    MountEntry entry;
    entry.mountPoint = unescapeField(fields[4]);
    entry.fsType = unescapeField(fields[separator + 1]);
    entry.source = unescapeField(fields[separator + 2]);
    return entry;
}

std::vector<MountEntry> ParseMountInfo(const QByteArray& table)
{
    std::vector<MountEntry> mounts;
    for (const QByteArray& line : table.split('\n')) {
        if (auto entry = ParseMountInfoLine(line))
            mounts.push_back(*entry);
    }
    return mounts;
}

QStringList RemovableMounts(const std::vector<MountEntry>& mounts, const QStringList& roots)
{
    QStringList result;
    for (const MountEntry& m : mounts) {
        const QString parent = QFileInfo(m.mountPoint).path();
        for (const QString& root : roots) {
            // "/media/ann/USB" has the parent "/media/ann" and matches that root, while
            // "/media/ann/USB/sub" does not. The second test keeps out "/", which is its own
            // parent; the third lists a point mounted over twice only once.
            if (parent == QDir::cleanPath(root) && m.mountPoint != parent && !result.contains(m.mountPoint))
                result.append(m.mountPoint);
        }
    }
    result.sort();
    return result;
}

QStringList DefaultRemovableRoots()
{
    QString user;
    if (const passwd* pw = getpwuid(getuid()))
        user = QString::fromLocal8Bit(pw->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

} // namespace Nurvo::Document::FileFormat
