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

void setPath(const char* name, const QString& path)
{
    QDir().mkpath(path);
    ::setenv(name, QFile::encodeName(path).constData(), 1);
}
} // namespace

void TestEnvironment::setUp()
{
    rootDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/palvorine-test-XXXXXX"));
    setPath("HOME", home());
    setPath("XDG_CONFIG_HOME", configHome());
    setPath("XDG_DATA_HOME", dataHome());
    setPath("PALVORINE_RESOURCES", resources());
    ::setenv("QT_QPA_PLATFORMTHEME", "", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void TestEnvironment::tearDown() { rootDir().reset(); }

QString TestEnvironment::root() { return rootDir() ? rootDir()->path() : QString(); }
QString TestEnvironment::home() { return root() + QStringLiteral("/home"); }
QString TestEnvironment::configHome() { return root() + QStringLiteral("/config"); }
QString TestEnvironment::dataHome() { return root() + QStringLiteral("/data"); }
QString TestEnvironment::resources() { return root() + QStringLiteral("/resources"); }

} // namespace Nurvo::Test
