// Linked into every publishing test program: from the first test to the last it keeps a copy of
// every Qt message and of everything written to stderr, and at the end it reads the log files;
// a registered secret in any of them fails the run.
#include "publish/mock/SecretRegistry.h"

#include "services/app/NurvoLogger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Nurvo::Publish::Testing {

namespace {

class SecretLeakGuard : public ::testing::Environment
{
public:
    void SetUp() override
    {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&Handler);
        std::fflush(stderr);
        char name[] = "/tmp/palvorine-stderr-XXXXXX";
        m_capture = ::mkstemp(name);
        if (m_capture >= 0) {
            ::unlink(name);
            m_savedStderr = ::dup(STDERR_FILENO);
            ::dup2(m_capture, STDERR_FILENO);
        }
    }

    void TearDown() override
    {
        qInstallMessageHandler(s_previous);
        std::fflush(stderr);
        QByteArray written;
        if (m_capture >= 0) {
            ::dup2(m_savedStderr, STDERR_FILENO);
            ::close(m_savedStderr);
            ::lseek(m_capture, 0, SEEK_SET);
            char buffer[65536];
            for (ssize_t n; (n = ::read(m_capture, buffer, sizeof buffer)) > 0;)
                written.append(buffer, int(n));
            ::close(m_capture);
            // What the tests wrote still reaches the real stderr.
            std::fwrite(written.constData(), 1, size_t(written.size()), stderr);
        }

        const QStringList secrets = RegisteredSecrets();
        QStringList findings;
        {
            QMutexLocker lock(&s_mutex);
            findings += FindSecrets(s_messages.join(QLatin1Char('\n')), secrets, QStringLiteral("a Qt message"));
        }
        findings += FindSecrets(QString::fromLocal8Bit(written), secrets, QStringLiteral("stderr"));
        const QDir logs(NurvoLogger::logFolder());
        for (const QString& name : logs.entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                findings += FindSecrets(QString::fromUtf8(file.readAll()), secrets, QStringLiteral("the log ") + name);
        }
        for (const QString& finding : findings)
            ADD_FAILURE() << finding.toStdString() << " (leaked)";
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&s_mutex);
            s_messages << message;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    int m_capture = -1;
    int m_savedStderr = -1;
    static inline QMutex s_mutex;
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

// gtest takes over the environment and runs it around all tests of the program.
[[maybe_unused]] ::testing::Environment* const g_guard = ::testing::AddGlobalTestEnvironment(new SecretLeakGuard);

} // namespace

} // namespace Nurvo::Publish::Testing
