/*
 * Keeps the jar's persistent cookies in an INI file holding a layout version, a cookie count and
 * one byte array with the cookies in raw form. SaveCookies and LoadCookies mirror each other, so a
 * change to the layout has to be made in both. The two purge methods change only the jar in
 * memory; the file follows at the next SaveCookies.
 */
#include "PermaNetworkCookieJar.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSettings>
#include <QStandardPaths>

namespace Nurvo::Publish {

namespace {
// LoadCookies ignores a file with any other number, so raising this after a layout change discards
// the old cookies instead of misreading them.
constexpr uint kJarVersion = 1;
// A cookie file is a few kilobytes; a larger one is not ours and is not read.
constexpr qint64 kMaxFileSize = 4 << 20;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

PermaNetworkCookieJar::PermaNetworkCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

PermaNetworkCookieJar::~PermaNetworkCookieJar() = default;

QString PermaNetworkCookieJar::CookieFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/web.cookie");
}

void PermaNetworkCookieJar::LoadCookies()
{
    const QString path = CookieFilePath();
    // A missing file has size 0 and passes here; it then fails the version check, which reads 0.
    // Either return leaves the jar as it was.
    if (QFileInfo(path).size() > kMaxFileSize)
        return;
    QSettings file(path, QSettings::IniFormat);
    if (file.value(QStringLiteral("jar_ver")).toUInt() != kJarVersion)
        return;
    const int count = file.value(QStringLiteral("count")).toInt();
    QDataStream stream(file.value(QStringLiteral("data")).toByteArray());
    QList<QNetworkCookie> cookies;
    // Both the count and the end of the data bound the loop. A damaged entry stops it, and the
    // cookies read before that are kept.
    for (int read = 0; read < count && !stream.atEnd(); ++read) {
        QByteArray raw;
        stream >> raw;
        if (stream.status() != QDataStream::Ok)
            break;
        cookies += QNetworkCookie::parseCookies(raw);
    }
    // Replaces the jar's whole content, so cookies set before the load are lost.
    setAllCookies(cookies);
}

void PermaNetworkCookieJar::SaveCookies()
{
    purgeOldCookies();
    QList<QNetworkCookie> persistent;
    // A session cookie has no expiry date and ends with the session, so it stays in memory but
    // isn't written.
    for (const QNetworkCookie& cookie : allCookies())
        if (!cookie.isSessionCookie())
            persistent.append(cookie);
    QByteArray data;
    {
        QDataStream stream(&data, QIODevice::WriteOnly);
        for (const QNetworkCookie& cookie : qAsConst(persistent))
            stream << cookie.toRawForm(QNetworkCookie::Full);
    }

    // Login cookies are credentials: the folder and the file are the user's only. Qt writes the
    // settings through a temporary file renamed over the old one, keeping the old one's mode, so
    // the file is created owner-only before the first write and is never seen half written.
    const QString path = CookieFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return;
    QFile(folder).setPermissions(kOwnerOnly | QFileDevice::ExeOwner);
    {
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        file.setPermissions(kOwnerOnly);
    }
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    file.setValue(QStringLiteral("jar_ver"), kJarVersion);
    file.setValue(QStringLiteral("count"), persistent.size());
    file.setValue(QStringLiteral("data"), data);
    // Forces the write now, so that the permissions below apply to the finished file.
    file.sync();
    QFile(path).setPermissions(kOwnerOnly);
}

void PermaNetworkCookieJar::purgeOldCookies()
{
    QList<QNetworkCookie> cookies = allCookies();
    const QDateTime now = QDateTime::currentDateTime();
    bool removed = false;
    // Runs backwards so that a removal doesn't shift the entries still to be visited.
    for (int i = cookies.size() - 1; i >= 0; --i) {
        if (!cookies.at(i).isSessionCookie() && cookies.at(i).expirationDate() < now) {
            cookies.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        setAllCookies(cookies);
}

void PermaNetworkCookieJar::purgeCookiesForDomain(const QString& domain)
{
    QList<QNetworkCookie> cookies = allCookies();
    bool removed = false;
    for (int i = cookies.size() - 1; i >= 0; --i) {
        if (cookies.at(i).domain().contains(domain)) {
            cookies.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        setAllCookies(cookies);
}

} // namespace Nurvo::Publish
