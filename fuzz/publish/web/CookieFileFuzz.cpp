// The cookie file of the publish dialog: whatever it holds, loading it must do no harm.
#include "publish/web/PermaNetworkCookieJar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The cookie file goes to a cache folder of the run's own, not the user's.
    static QTemporaryDir cache;
    static const bool cacheSet = ::setenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()).constData(), 1) == 0;
    if (!cacheSet || !cache.isValid())
        return 0;
    const QString path = Nurvo::Publish::PermaNetworkCookieJar::CookieFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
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
