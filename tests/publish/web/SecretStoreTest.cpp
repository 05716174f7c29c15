/*
 * Exercises storing, looking up and removing secrets by service and name in both places they can
 * end up: a fallback file when no session bus is reachable, and the desktop keyring when one is.
 * The fixture hides the bus from the process and deletes the fallback file before its cases, so
 * they begin without secrets and put the environment back afterwards. The keyring case works from
 * outside instead: it runs a helper program in a private D-Bus session and judges the printed
 * lines.
 */
#include "publish/web/SecretStore.h"

#include "common/TestDisks.h"
#include "publish/FileMode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <cstdlib>

using Nurvo::Publish::SecretStore;

using Nurvo::Publish::Testing::ModeOf;

namespace {
namespace SecretStoreTestFile {

// No session bus: what a headless machine sees.
class WithoutSessionBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An unset variable gives a null array and an empty one does not, and TearDown relies on
        // that difference, so both are read before they are unset.
        bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        runtime = qgetenv("XDG_RUNTIME_DIR");
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
        // Secrets left by an earlier case would otherwise satisfy a lookup in this one.
        QFile::remove(SecretStore::FallbackFilePath());
    }
    void TearDown() override
    {
        // A null array means the variable was not set before, so it is left unset instead of
        // coming back as an empty string.
        if (!bus.isNull())
            ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.constData(), 1);
        if (!runtime.isNull())
            ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    }

private:
    QByteArray bus;
    QByteArray runtime;
};

TEST_F(WithoutSessionBus, SecretsGoToAFileOfTheUsersOnly)
{
    ASSERT_TRUE(SecretStore::Store(QStringLiteral("Flickr"), QStringLiteral("token"), QStringLiteral("fl-tok-9f3a")));
    ASSERT_TRUE(SecretStore::Store(QStringLiteral("Flickr"), QStringLiteral("tokenSecret"), QStringLiteral("fl-sec-77")));
    // The accented letter shows that text outside ASCII survives the way into the file and back.
    ASSERT_TRUE(SecretStore::Store(QStringLiteral("Tumblr"), QStringLiteral("token"), QStringLiteral("tu-tok-\u00e9")));
    const QString path = SecretStore::FallbackFilePath();
    EXPECT_EQ(ModeOf(path), mode_t(0600));
    // The folder needs the execute bit as well, since without it the owner could not enter it;
    // group and others get nothing on either level.
    EXPECT_EQ(ModeOf(QFileInfo(path).absolutePath()), mode_t(0700));
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Flickr"), QStringLiteral("token")), QStringLiteral("fl-tok-9f3a"));
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Tumblr"), QStringLiteral("token")), QStringLiteral("tu-tok-\u00e9"));
    // Tumblr has only a token here while Flickr has both names, so an entry found by name alone
    // would show up as a wrong answer.
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Tumblr"), QStringLiteral("tokenSecret")), QString());

    // Replacing a value keeps one entry.
    ASSERT_TRUE(SecretStore::Store(QStringLiteral("Flickr"), QStringLiteral("token"), QStringLiteral("fl-tok-new")));
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Flickr"), QStringLiteral("token")), QStringLiteral("fl-tok-new"));

    // One call has to drop both Flickr names and leave the Tumblr entry, which shares the name
    // "token", alone.
    SecretStore::RemoveService(QStringLiteral("Flickr"));
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Flickr"), QStringLiteral("token")), QString());
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Flickr"), QStringLiteral("tokenSecret")), QString());
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Tumblr"), QStringLiteral("token")), QStringLiteral("tu-tok-\u00e9"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Removed means gone from the file, not merely unlisted.
    const QByteArray left = file.readAll();
    // The search is for the base64 form; if the file holds its values encoded, a search for the
    // plain token would succeed even with the entry still there.
    EXPECT_FALSE(left.contains(QByteArray("fl-tok-new").toBase64()));
    EXPECT_FALSE(left.contains(QByteArray("fl-sec-77").toBase64()));
    file.close();
    SecretStore::RemoveService(QStringLiteral("Tumblr"));
    // Tumblr was the last service, so the file itself has to go and not stay behind empty.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(WithoutSessionBus, HostileFallbackFilesReadAsNothing)
{
    const QString path = SecretStore::FallbackFilePath();
    // The fixture deletes only the file, and the folder may not exist yet when this case runs on
    // its own; opening for writing does not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The contents are lines without a usable name or value, bytes that are not valid UTF-8
    // followed by characters outside base64, and 5 MiB (5 << 20 bytes) without a tab or line end.
    // The length 7 leaves off the newline of the second one, so its line ends with the file.
    for (const QByteArray& bytes : {QByteArray("no tab here\n\t\t\n"), QByteArray("\x01\x02\xff\t!!!\n", 7),
                                    QByteArray(5 << 20, 'x')}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Flickr"), QStringLiteral("token")), QString());
    }
    // Removal also has to cope with the last of these contents; nothing is checked beyond its
    // return.
    SecretStore::RemoveService(QStringLiteral("Flickr"));
}

// A store on a full disk fails and leaves the file of secrets as it was.
TEST_F(WithoutSessionBus, AStoreTheDiskRefusesKeepsTheSecretsThere)
{
    const QString disk = Nurvo::Test::TestDisks::newDisk(64);
    // An empty path means that no small disk could be made here, which skips the case instead of
    // failing it.
    if (disk.isEmpty())
        GTEST_SKIP() << qPrintable(Nurvo::Test::TestDisks::whyNot());
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", QFile::encodeName(disk).constData(), 1);
    // The path is asked for again because it has to follow the new XDG_DATA_HOME. The assertion
    // stops the case before it fills a disk the secrets are not on.
    const QString path = SecretStore::FallbackFilePath();
    ASSERT_TRUE(path.startsWith(disk)) << qPrintable(path);
    EXPECT_TRUE(SecretStore::Store(QStringLiteral("Flickr"), QStringLiteral("token"), QStringLiteral("fl-tok-9f3a")));
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The whole content is kept for comparison, so a store that truncates or partly rewrites the
    // file before failing is noticed.
    const QByteArray before = stored.readAll();
    stored.close();
    ASSERT_TRUE(Nurvo::Test::TestDisks::fill(disk));
    EXPECT_FALSE(SecretStore::Store(QStringLiteral("Tumblr"), QStringLiteral("token"), QStringLiteral("tu-tok-51")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    stored.close();
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Flickr"), QStringLiteral("token")), QStringLiteral("fl-tok-9f3a"));
    // The filler goes first so that the removal does not have to work on a full disk.
    QFile::remove(disk + QStringLiteral("/.filler"));
    SecretStore::RemoveService(QStringLiteral("Flickr"));
    if (data.isNull())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", data.constData(), 1);
}

// A private D-Bus session with its own unlocked keyring: the token is where secret-tool finds it
// and nowhere in a file.
TEST(SecretStoreKeyring, TokenIsInTheKeyringAndRemovedFromIt)
{
    // Only a failed store ends the script early, with status 10. Otherwise the status is that of
    // the last printf, so a lookup that finds nothing shows up as an empty value in the output,
    // not as a failure.
    const QString script = QStringLiteral(
        "printf keyring-unlock | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1\n"
        "\"$HELPER\" store Twitter token tw-tok-51c2 || exit 10\n"
        "printf 'keyring=%s\\n' \"$(secret-tool lookup service Twitter name token)\"\n"
        "printf 'store=%s\\n' \"$(\"$HELPER\" lookup Twitter token)\"\n"
        "test -e \"$(\"$HELPER\" path)\" && echo file-exists\n"
        "\"$HELPER\" remove Twitter\n"
        "printf 'after=%s\\n' \"$(secret-tool lookup service Twitter name token)\"\n");
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HELPER"), QStringLiteral(SECRET_STORE_HELPER));
    // dbus-run-session gives its child the address of the private bus; the user's own address is
    // taken out so that it cannot be used by mistake.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    shell.setProcessEnvironment(env);
    shell.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script});
    // There is no time limit, but the call returns false when dbus-run-session could not be
    // started.
    ASSERT_TRUE(shell.waitForFinished(-1));
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    const QString err = QString::fromUtf8(shell.readAllStandardError());
    ASSERT_EQ(shell.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("keyring=tw-tok-51c2\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("store=tw-tok-51c2\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("file-exists"))) << out.toStdString();
    // The newline directly after the equals sign makes this match only when the keyring returned
    // nothing.
    EXPECT_TRUE(out.contains(QStringLiteral("after=\n"))) << out.toStdString();
    // Searching for the prefix also catches a token that was cut short in a message.
    EXPECT_FALSE(err.contains(QStringLiteral("tw-tok"))) << err.toStdString();
}

}  // namespace SecretStoreTestFile
} // namespace
