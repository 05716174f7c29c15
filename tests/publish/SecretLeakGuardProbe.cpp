// Leaks a registered secret through one channel per test, for the checks that the leak guard
// finds each channel (see CMakeLists.txt); these tests are meant to fail.
#include "publish/mock/SecretRegistry.h"

#include "services/app/NurvoLogger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cstdio>

using Nurvo::Publish::Testing::RegisterSecret;

namespace {

const QString kSecret = QStringLiteral("probe-token/with+reserved");

TEST(SecretLeakGuardProbe, LeaksMessage)
{
    RegisterSecret(kSecret);
    qWarning("signed in with %s", qPrintable(kSecret));
}

TEST(SecretLeakGuardProbe, LeaksStderr)
{
    RegisterSecret(kSecret);
    // Percent-encoded, as inside a logged address.
    std::fprintf(stderr, "GET /api?access_token=%s\n", QUrl::toPercentEncoding(kSecret).constData());
}

TEST(SecretLeakGuardProbe, LeaksLog)
{
    RegisterSecret(kSecret);
    QDir().mkpath(NurvoLogger::logFolder());
    QFile log(NurvoLogger::logFolder() + QStringLiteral("/Nurvo_1.log"));
    ASSERT_TRUE(log.open(QIODevice::Append));
    log.write("token " + kSecret.toUtf8() + "\n");
}

TEST(SecretLeakGuardProbe, Clean)
{
    RegisterSecret(kSecret);
    qWarning("signed in");
    std::fprintf(stderr, "GET /api?access_token=<hidden>\n");
}

} // namespace
