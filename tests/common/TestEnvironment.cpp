/*
 * Gives a test process a temporary folder tree and points its environment variables there, or
 * joins the tree that a parent process named in kRootVariable. The path methods derive from
 * root(), which prefers an adopted folder to an owned one, so setUp has to run before they are
 * used. Only an owned folder is removed by tearDown.
 */
#include "common/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace Nurvo::Test {

namespace {
std::unique_ptr<QTemporaryDir>& rootDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// The folder of a process that inherited one (a death test's re-executed child): it is used,
// never removed, so the parent's cleanup stays the only one and a dying child leaves nothing.
QString& adoptedRoot()
{
    static QString path;
    return path;
}

constexpr const char* kRootVariable = "PALVORINE_TEST_ROOT";

void setPath(const char* name, const QString& path)
{
    QDir().mkpath(path);
    ::setenv(name, QFile::encodeName(path).constData(), 1);
}
} // namespace

void TestEnvironment::setUp()
{
    const QString inherited = QFile::decodeName(qgetenv(kRootVariable));
    // An inherited name whose folder is gone is ignored and a new tree is made; an adopted one
    // leaves the other variables as inherited.
    if (!inherited.isEmpty() && QDir(inherited).exists()) {
        adoptedRoot() = inherited;
        return;
    }
    rootDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/palvorine-test-XXXXXX"));
    ::setenv(kRootVariable, QFile::encodeName(rootDir()->path()).constData(), 1);
    // These paths come from root(), so rootDir() must be filled first.
    setPath("HOME", home());
    setPath("XDG_CONFIG_HOME", configHome());
    setPath("XDG_DATA_HOME", dataHome());
    setPath("PALVORINE_RESOURCES", resources());
    ::setenv("QT_QPA_PLATFORMTHEME", "", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// After an adoption rootDir() is empty and this does nothing.
void TestEnvironment::tearDown() { rootDir().reset(); }

QString TestEnvironment::root()
{
    if (!adoptedRoot().isEmpty())
        return adoptedRoot();
    return rootDir() ? rootDir()->path() : QString();
}
QString TestEnvironment::home() { return root() + QStringLiteral("/home"); }
QString TestEnvironment::configHome() { return root() + QStringLiteral("/config"); }
QString TestEnvironment::dataHome() { return root() + QStringLiteral("/data"); }
QString TestEnvironment::resources() { return root() + QStringLiteral("/resources"); }

} // namespace Nurvo::Test
