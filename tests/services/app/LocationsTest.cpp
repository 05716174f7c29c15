/*
 * Pins down the fixed product names, menu texts and the folders the program works with. The folder
 * cases compare against the temporary home of the test environment and change what the lookups
 * depend on, such as environment variables, the user-dirs file or a folder next to the binary, and
 * clean up after themselves so that later cases see the usual state. The parsing of user-dirs
 * lines is also checked alone, on plain strings.
 */
#include "services/app/AppVars.h"
#include "services/app/Locations.h"
#include "services/app/MacMenuStrings.h"
#include "services/platform/StandardFolders.h"

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <unistd.h>

using Nurvo::AppVars;
using Nurvo::Locations;
using Nurvo::MacMenuStrings;
using Nurvo::Platform::StandardFolders;
using Nurvo::Test::TestEnvironment;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. Whether the
    // variable existed is kept apart, because an unset and an empty variable both read as an empty
    // array.
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        // A null string encodes to an empty array, so the variable then exists with an empty value
        // and is not removed.
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; a string literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

TEST(AppVars, Constants)
{
    EXPECT_EQ(AppVars::applicationName(), QStringLiteral("Palvorine"));
    EXPECT_EQ(AppVars::companyName(), QStringLiteral("NURVO"));
    EXPECT_EQ(AppVars::applicationVersion(), QStringLiteral("6.0"));
    EXPECT_EQ(AppVars::applicationBuildRev(), QStringLiteral("6.0.729.16013 (64bit)"));
    EXPECT_EQ(AppVars::applicationId(), 9);
    static_assert(AppVars::usingNurvoStyle, "the own styles are always in use");
}

TEST(AppVars, ProductUrlWithoutTheApplicationObjectIsEnglish)
{
    // With no application object there is no current language to ask for, and the address has to
    // fall back on "en".
    const QString url = AppVars::productUrl();
    EXPECT_TRUE(url.endsWith(QLatin1String("/en/palvorine/index.php?ref=btn"))) << url.toStdString();
    EXPECT_TRUE(url.startsWith(QLatin1String("http"))) << url.toStdString();
}

TEST(MacMenuStrings, EnglishTexts)
{
    EXPECT_EQ(MacMenuStrings::File(), QStringLiteral("File"));
    // The ampersand marks the next letter as the menu's mnemonic and is part of the text.
    EXPECT_EQ(MacMenuStrings::Open(), QStringLiteral("&Open..."));
    EXPECT_EQ(MacMenuStrings::Save(), QStringLiteral("&Save..."));
    EXPECT_EQ(MacMenuStrings::Print(), QStringLiteral("&Print..."));
    EXPECT_EQ(MacMenuStrings::Run(), QStringLiteral("&Run"));
    EXPECT_EQ(MacMenuStrings::Help_menu(), QStringLiteral("&Help"));
    EXPECT_EQ(MacMenuStrings::Help_item(), QStringLiteral("NURVO Palvorine &help..."));
    EXPECT_EQ(MacMenuStrings::Site(), QStringLiteral("NURVO web-site"));
    EXPECT_EQ(MacMenuStrings::About(), QStringLiteral("About NURVO Palvorine..."));
    EXPECT_EQ(MacMenuStrings::Preferences(), QStringLiteral("Preferences..."));
    EXPECT_EQ(MacMenuStrings::Cancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(MacMenuStrings::Quit(), QStringLiteral("Quit NURVO Palvorine"));
    EXPECT_EQ(MacMenuStrings::OpenRecent(), QStringLiteral("Recent Files"));
    EXPECT_EQ(MacMenuStrings::ProductWebPage(), QStringLiteral("NURVO Palvorine home page..."));
}

TEST(Locations, UserDataFoldersAreXdgDataHome)
{
    EXPECT_EQ(Locations::currentUserAppDataFolder(), TestEnvironment::dataHome());
    const QString expected = TestEnvironment::dataHome() + QStringLiteral("/NURVO/Palvorine");
    // With the folder gone beforehand, the existence check below proves that asking for the path
    // also creates it.
    QDir(TestEnvironment::dataHome() + QStringLiteral("/NURVO")).removeRecursively();
    EXPECT_EQ(Locations::userAppDataFolder(), expected);
    EXPECT_TRUE(QDir(expected).exists());
}

TEST(Locations, DesktopFoldersAreBelowHome)
{
    // Only the start of each path is checked, because the names below home may differ with the
    // user's XDG settings.
    EXPECT_TRUE(Locations::userDocumentsFolder().startsWith(TestEnvironment::home()));
    EXPECT_TRUE(Locations::userPicturesFolder().startsWith(TestEnvironment::home()));
    EXPECT_TRUE(Locations::userDesktopFolder().startsWith(TestEnvironment::home()));
}

TEST(Locations, CommonDocumentsIsThePublicShareFolder)
{
    const QString dirsFile = TestEnvironment::configHome() + QStringLiteral("/user-dirs.dirs");
    // Without this file the lookup has to fall back on the default folder name, Public.
    QFile::remove(dirsFile);
    EXPECT_EQ(Locations::commonDocuments(), TestEnvironment::home() + QStringLiteral("/Public"));
    {
        // The inner scope closes the file and so flushes it; the lookup after it would otherwise
        // find it still empty.
        QFile file(dirsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\n");
    }
    EXPECT_EQ(Locations::commonDocuments(), TestEnvironment::home() + QStringLiteral("/Öffentlich"));
    QFile::remove(dirsFile);
}

TEST(StandardFolders, PublicShareLinesOfUserDirs)
{
    struct Case
    {
        const char* contents;
        const char* result;
    };
    // A trailing slash is dropped, the last of two lines wins, and $HOME may stand alone. A
    // relative path or a line commented out counts as no entry and gives an empty result.
    const Case cases[] = {
        {"XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n", "/home/u/Public"},
        {"XDG_PUBLICSHARE_DIR=\"/srv/share/\"", "/srv/share"},
        {"  XDG_PUBLICSHARE_DIR=\"$HOME/A\"\nXDG_PUBLICSHARE_DIR=\"$HOME/B\"\n", "/home/u/B"},
        {"XDG_PUBLICSHARE_DIR=\"relative\"\n", ""},
        {"#XDG_PUBLICSHARE_DIR=\"$HOME/X\"\n", ""},
        {"XDG_PUBLICSHARE_DIR=\"$HOME\"\n", "/home/u"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        EXPECT_EQ(StandardFolders::publicShareFromUserDirs(c.contents, QStringLiteral("/home/u")), QLatin1String(c.result));
    }
}

TEST(Locations, ResourceFolderFollowsTheEnvironmentThenTheInstallThenTheBuildTree)
{
    EXPECT_EQ(Locations::resourceFolder(), TestEnvironment::resources());
    {
        // The variable becomes empty here, which has to count as not given, so the lookup moves on
        // to the installed folder and then the build tree.
        ScopedEnv unset("PALVORINE_RESOURCES", QString());
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/palvorine"));
        // An installed folder that already exists would win over the build tree, so this step is
        // checked only without one.
        if (!QDir(installed).exists()) {
            EXPECT_TRUE(Locations::resourceFolder().endsWith(QLatin1String("/resources")))
                << Locations::resourceFolder().toStdString();
        }
        // The folder's existence alone is enough to make it win over the build tree.
        QDir().mkpath(installed);
        EXPECT_EQ(Locations::resourceFolder(), installed);
        QDir(installed).removeRecursively();
        // rmdir removes only an empty folder, so a share folder that holds anything else stays.
        QDir().rmdir(QDir::cleanPath(installed + QStringLiteral("/..")));
    }
}

TEST(Locations, RealUserNameIsTheFullNameOfThePasswdEntry)
{
    // getent reads the same user database independently of the C library call we make.
    QProcess getent;
    getent.start(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(::getuid())});
    ASSERT_TRUE(getent.waitForFinished(10000));
    const QString entry = QString::fromUtf8(getent.readAllStandardOutput()).trimmed();
    // The user id may have no entry in the database, as can happen in a container; the name then
    // has to be empty.
    if (entry.isEmpty()) {
        EXPECT_TRUE(Locations::getRealUserName().isEmpty());
        return;
    }
    // Sections count from 0, so number 4 is the fifth field of the entry. From "u:x:1000:1000:Full
    // Name,Room 1:/home/u:/bin/sh" it takes "Full Name,Room 1", and the part before the first
    // comma is the name expected.
    const QString gecos = entry.section(QLatin1Char(':'), 4, 4);
    EXPECT_EQ(Locations::getRealUserName(), gecos.section(QLatin1Char(','), 0, 0));
}
