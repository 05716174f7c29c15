// The cookie file of the publish dialog: whatever it holds, loading it must do no harm.
#include "publish/PermaNetworkCookieJar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdint>

// Inputs above 1 MiB are skipped; the rest replace the cookie file whole before a new jar loads
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The static initialiser runs once, before the path is first requested, so QStandardPaths
    // already answers with its test locations.
    static const bool inTestMode = [] {
        QStandardPaths::setTestModeEnabled(true);
        return true;
    }();
    (void)inTestMode;
    const QString path = Nurvo::Publish::PermaNetworkCookieJar::CookieFilePath();
    // QFile creates a missing file but not missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Leaving this scope closes the file, flushing buffered bytes before LoadCookies runs.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Nurvo::Publish::PermaNetworkCookieJar jar;
    jar.LoadCookies();
    jar.purgeOldCookies();
    return 0;
}
