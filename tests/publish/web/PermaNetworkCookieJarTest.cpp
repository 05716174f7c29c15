/*
 * Checks that the cookie jar survives on disk and copes with files it did not write properly.
 * SaveCookies() puts the persistent cookies into an INI file as a version, a count and one block
 * of length-prefixed raw cookies, and LoadCookies() reads them back into another jar. Some tests
 * write that file by hand to set the three parts against each other. They all use the one path
 * from CookieFilePath(), so tests that load or save first remove or rewrite the file, and two runs
 * must not share the path at the same time.
 */
#include "publish/web/PermaNetworkCookieJar.h"

#include "publish/FileMode.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSettings>

#include <sys/stat.h>

using Nurvo::Publish::PermaNetworkCookieJar;

using Nurvo::Publish::Testing::ModeOf;

namespace {

// The jar's cookie list, which the base class keeps protected.
class Jar : public PermaNetworkCookieJar
{
public:
    using PermaNetworkCookieJar::allCookies;
    using PermaNetworkCookieJar::setAllCookies;

    QStringList names() const
    {
        QStringList list;
        for (const QNetworkCookie& c : allCookies())
            list << QString::fromLatin1(c.name());
        return list;
    }
};

// A negative number of days makes a cookie that has already expired. For a session cookie no date
// is set and the number is ignored. The value is derived from the name, so "one" carries
// "value-one".
QNetworkCookie cookie(const char* name, const char* domain, int daysToExpiry, bool session = false)
{
    QNetworkCookie c(name, QByteArray("value-") + name);
    c.setDomain(QString::fromLatin1(domain));
    c.setPath(QStringLiteral("/"));
    if (!session)
        c.setExpirationDate(QDateTime::currentDateTime().addDays(daysToExpiry));
    return c;
}

// Version and count are passed separately from the cookies so that they can contradict the data.
void writeFile(uint version, int count, const QList<QNetworkCookie>& cookies)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    for (const QNetworkCookie& c : cookies)
        stream << c.toRawForm(QNetworkCookie::Full);
    QFile::remove(PermaNetworkCookieJar::CookieFilePath());
    // QSettings writes its changes out at the latest when it is destroyed, so the file is complete
    // once this function returns.
    QSettings file(PermaNetworkCookieJar::CookieFilePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("jar_ver"), version);
    file.setValue(QStringLiteral("count"), count);
    file.setValue(QStringLiteral("data"), data);
}

ino_t inodeOf(const QString& path)
{
    // Zeroed first, so a failed stat() yields 0 instead of an undefined number.
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

} // namespace

TEST(PermaNetworkCookieJar, PersistentCookiesOutliveTheJarAndExpiredOnesGo)
{
    QFile::remove(PermaNetworkCookieJar::CookieFilePath());
    {
        Jar jar;
        // One cookie of each sort: two that last, one without an expiry date and one that ran out
        // yesterday.
        jar.setAllCookies({cookie("one", ".example.com", 30), cookie("session", ".example.com", 0, true),
                           cookie("stale", ".example.com", -1), cookie("two", "www.example.org", 2)});
        jar.SaveCookies();
        // The session cookie stays for the running session; the expired one is gone.
        EXPECT_EQ(jar.names(), QStringList({"one", "session", "two"}));
    }
    // Three cookies remain in memory but the stored count is 2, because the session cookie is not
    // written.
    EXPECT_EQ(QSettings(PermaNetworkCookieJar::CookieFilePath(), QSettings::IniFormat).value("count").toInt(), 2);
    Jar next;
    next.LoadCookies();
    EXPECT_EQ(next.names(), QStringList({"one", "two"}));
    EXPECT_EQ(next.allCookies().at(0).value(), QByteArray("value-one"));
}

TEST(PermaNetworkCookieJar, FileIsTheUsersOnlyAndReplacedWhole)
{
    const QString path = PermaNetworkCookieJar::CookieFilePath();
    QFile::remove(path);
    Jar jar;
    jar.setAllCookies({cookie("one", ".example.com", 30)});
    jar.SaveCookies();
    // Cookies can hold login sessions, so the file must be readable and writable by its owner
    // alone, and its directory closed to others.
    EXPECT_EQ(ModeOf(path), mode_t(0600));
    EXPECT_EQ(ModeOf(QFileInfo(path).absolutePath()), mode_t(0700));
    // A later save renames a new file over the old one rather than rewriting it in place.
    const ino_t before = inodeOf(path);
    jar.setAllCookies({cookie("one", ".example.com", 30), cookie("two", ".example.com", 30)});
    jar.SaveCookies();
    // Until the rename the new file exists beside the old one, so their inode numbers must differ;
    // the same number would mean the old file was overwritten.
    EXPECT_NE(inodeOf(path), before);
    // The replacement is a new file, so its mode has to be set again on each save.
    EXPECT_EQ(ModeOf(path), mode_t(0600));
}

TEST(PermaNetworkCookieJar, FilesOfOtherVersionsOrCountsAreReadSafely)
{
    const QList<QNetworkCookie> three = {cookie("a", ".x.com", 5), cookie("b", ".x.com", 5), cookie("c", ".x.com", 5)};
    struct Case
    {
        uint version;
        int count;
        QStringList expected;
    };
    // With version 1 the loaded cookies replace what the jar held, even when the count is 0 and
    // the jar ends up empty. The count of 1000000000 must stop after three cookies, when the data
    // runs out.
    const Case cases[] = {
        {2, 3, {"kept"}},        // another version leaves the jar as it was
        {1, 5, {"a", "b", "c"}}, // a count beyond the data stops at its end
        {1, 2, {"a", "b"}},      // a smaller one ignores the rest
        {1, 0, {}},
        {1, 1000000000, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        writeFile(c.version, c.count, three);
        Jar jar;
        // This cookie is in none of the files, so finding it afterwards shows that loading left
        // the jar alone.
        jar.setAllCookies({cookie("kept", ".y.com", 5)});
        jar.LoadCookies();
        EXPECT_EQ(jar.names(), c.expected);
    }
}

TEST(PermaNetworkCookieJar, TruncatedDataLoadsWhatIsWhole)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << cookie("whole", ".x.com", 5).toRawForm(QNetworkCookie::Full);
    stream << QByteArray(100, 'x');
    // The second entry is 4 bytes of length and 100 of content, of which 50 are cut off. With the
    // 7 bytes appended below, 57 follow a length that promises 100.
    data.chop(50);
    // A length that claims far more than the file holds.
    data += QByteArray::fromHex("7fffffff") + "abc";
    QFile::remove(PermaNetworkCookieJar::CookieFilePath());
    {
        QSettings file(PermaNetworkCookieJar::CookieFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("jar_ver"), 1);
        file.setValue(QStringLiteral("count"), 3);
        file.setValue(QStringLiteral("data"), data);
    }
    Jar jar;
    jar.LoadCookies();
    // The entry before the damage is kept, although the stored count speaks of three.
    EXPECT_EQ(jar.names(), QStringList({"whole"}));
}

TEST(PermaNetworkCookieJar, DomainPurgeTakesSubdomainsCaseSensitively)
{
    struct Case
    {
        QString domain;
        QStringList left;
    };
    // The plain domain matches both the cookie with a leading dot and the one for the login host,
    // but not the .org one. In capitals it matches nothing, so callers have to pass the domain in
    // the cookies' own case.
    const Case cases[] = {
        {QStringLiteral("example.com"), {"other"}},
        {QStringLiteral("EXAMPLE.COM"), {"root", "sub", "other"}},
        {QStringLiteral("nowhere.net"), {"root", "sub", "other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        Jar jar;
        jar.setAllCookies(
            {cookie("root", ".example.com", 5), cookie("sub", "login.example.com", 5), cookie("other", ".example.org", 5)});
        jar.purgeCookiesForDomain(c.domain);
        EXPECT_EQ(jar.names(), c.left);
    }
}
