#include "NurvoLogger.h"

#include "AppVars.h"
#include "Locations.h"
#include "services/platform/SystemLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <dirent.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr int kKeepOldFiles = 49;
constexpr size_t kShortestName = 11; // "Nurvo_1.log"

struct LoggerState
{
    std::mutex mutex;
    QByteArray fileName; // empty until set
    bool headerWritten = false;
    // The start names the file on standard error only once the file exists, so a path the
    // user is pointed to can always be opened.
    bool announcePending = false;
};

LoggerState& state()
{
    static LoggerState s;
    return s;
}

// The number of a log entry, or false for entries that are not logs of ours.
bool logNumber(const char* name, long* number)
{
    const size_t len = std::strlen(name);
    if (len < kShortestName)
        return false;
    const char* start;
    if (std::strncmp(name, "Nurvo_", 6) == 0)
        start = name + 6;
    else if (std::strncmp(name, "NurvoRPC_", 9) == 0)
        start = name + 9;
    else
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // The number must end exactly where the 4-character extension begins; a name without
    // digits there is not a numbered log and must not be deleted.
    if (end == start || end != name + len - 4 || errno == ERANGE)
        return false;
    *number = value;
    return true;
}

bool isConnectionFailure(const QString& message)
{
    // Qt 4 wrote "Object::connect: ..." for a failed connection, Qt 5 "QObject::connect...".
    // A queued connection whose arguments cannot be queued was made and is not a failure.
    if (message.startsWith(QLatin1String("Object::connect")))
        return true;
    return message.startsWith(QLatin1String("QObject::connect"))
        && !message.startsWith(QLatin1String("QObject::connect: Cannot queue arguments"));
}

void announce(const QByteArray& path)
{
    std::fprintf(stderr, "\n* * *\n%s\n* * *\n", path.constData());
    std::fflush(stderr);
}

QString runHeader()
{
    return QLatin1String("\n\n") + QLatin1String("\nAPPLICATION: ") + Nurvo::AppVars::applicationName()
        + QLatin1String("\nREVISION:    ") + Nurvo::AppVars::applicationBuildRev() + QLatin1String("\nDATE:        ")
        + QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1String("\n\n");
}

} // namespace

void NurvoLogger::SetLogFileName(const char* path)
{
    LoggerState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fileName = path ? QByteArray(path) : QByteArray();
    s.headerWritten = false;
    s.announcePending = false;
}

void NurvoLogger::nurvoMessageOutput(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const bool fatal = type == QtFatalMsg || isConnectionFailure(message);
    QString line;
    if (fatal) {
        line = QLatin1String(" F: ") + message;
    } else {
        switch (type) {
        case QtDebugMsg:
        case QtWarningMsg:
            return;
        case QtCriticalMsg:
            line = QLatin1String(" C: ") + message;
            break;
        default:
            line = QStringLiteral("U[%1] :").arg(int(type)) + message;
            break;
        }
    }
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');

    LoggerState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        MyNSLog0(line.toUtf8().constData());
        QString output;
        if (!s.headerWritten) {
            output = runHeader();
            s.headerWritten = true;
        }
        output += line;
        if (!s.fileName.isEmpty()) {
            if (std::FILE* file = std::fopen(s.fileName.constData(), "a+")) {
                const QByteArray utf8 = output.toUtf8();
                std::fwrite(utf8.constData(), 1, size_t(utf8.size()), file);
                std::fclose(file);
                if (s.announcePending) {
                    announce(s.fileName);
                    s.announcePending = false;
                }
            }
        }
        std::fputs(output.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    if (fatal)
        std::abort();
}

QString NurvoLogger::logFolder()
{
    return Nurvo::Locations::currentUserAppDataFolder() + QLatin1Char('/') + Nurvo::AppVars::companyName()
        + QLatin1String("/Logs");
}

QString NurvoLogger::SetUpLogFile(const QString& folder)
{
    QDir().mkpath(folder);
    const std::string dirPath = QFile::encodeName(folder).toStdString();

    long number = -1;
    if (DIR* dir = ::opendir(dirPath.c_str())) {
        std::map<long, std::string> logs; // the entry listed first keeps a number
        while (const dirent* entry = ::readdir(dir)) {
            long n = 0;
            if (logNumber(entry->d_name, &n))
                logs.emplace(n, entry->d_name);
        }
        ::closedir(dir);
        while (logs.size() > size_t(kKeepOldFiles)) {
            const std::string path = dirPath + '/' + logs.begin()->second;
            std::remove(path.c_str()); // already gone is fine
            logs.erase(logs.begin());
        }
        if (logs.empty())
            number = 1;
        else
            number = logs.rbegin()->first == LONG_MAX ? LONG_MAX : logs.rbegin()->first + 1;
    }

    const std::string path = dirPath + "/Nurvo_" + std::to_string(number) + ".log";
    SetLogFileName(path.c_str());
    {
        LoggerState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.announcePending = true;
    }
    return QFile::decodeName(QByteArray::fromStdString(path));
}
