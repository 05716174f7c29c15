/*
 * Looks up per-user folders, the resource folder and the user's full name from the environment,
 * the XDG configuration and the passwd database. Lookups with several sources try them in a fixed
 * order and end in a default; no failure is reported to the caller. Results are not cached here,
 * so a changed environment or file shows at the next call.
 */
#include "services/platform/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <vector>

#ifndef NURVO_BUILD_RESOURCES
#define NURVO_BUILD_RESOURCES ""
#endif

namespace Nurvo::Platform {

namespace {
// user-dirs.dirs is a handful of lines; anything larger is not that file.
constexpr qint64 kMaxUserDirsSize = 64 * 1024;
} // namespace

QString StandardFolders::userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString StandardFolders::publicShareFromUserDirs(const QByteArray& contents, const QString& home)
{
    static const QByteArray key("XDG_PUBLICSHARE_DIR=");
    QString result;
    for (const QByteArray& raw : contents.split('\n')) {
        // Trimming drops indentation and a trailing "\r"; a commented-out line starts with "#" and
        // so fails the key test.
        const QByteArray line = raw.trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = QString::fromUtf8(line.mid(key.size()));
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // "$HOME" counts at the start only: with home "/home/u", "$HOME/Pub" becomes
        // "/home/u/Pub".
        if (value.startsWith(QLatin1String("$HOME")))
            value = home + value.mid(5);
        // Only absolute folders are meaningful; the last setting in the file wins.
        if (value.startsWith(QLatin1Char('/')))
            result = QDir::cleanPath(value);
    }
    return result;
}

QString StandardFolders::publicShareFolder()
{
    const QString home = QDir::homePath();
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QLatin1String("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString dir = publicShareFromUserDirs(file.read(kMaxUserDirsSize), home);
        if (!dir.isEmpty())
            return dir;
    }
    return home + QLatin1String("/Public");
}

QString StandardFolders::realUserName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry is reported as success with `found` null, so both are tested. The entry's
    // strings lie in `buffer`, which must live until the name is converted.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return QString();
    const QString gecos = QString::fromUtf8(found->pw_gecos);
    // Without a comma indexOf gives -1, and left(-1) keeps the whole string.
    return gecos.left(gecos.indexOf(QLatin1Char(',')));
}

QString StandardFolders::resourceFolder()
{
    const QString fromEnv = qEnvironmentVariable("PALVORINE_RESOURCES");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    // applicationDirPath() needs the application object. An executable in /opt/p/bin leads to
    // /opt/p/share/palvorine.
    if (QCoreApplication::instance()) {
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String("/../share/palvorine"));
        if (QDir(installed).exists())
            return installed;
    }
    return QDir::cleanPath(QStringLiteral(NURVO_BUILD_RESOURCES));
}

} // namespace Nurvo::Platform
