/*
 * Checks log rotation and the Qt message handler of NurvoLogger against real files below the test
 * environment's root folder. Rotation cases fill a folder with empty files, call SetUpLogFile and
 * compare the returned path and the names that remain. Handler cases install nurvoMessageOutput as
 * Qt's message handler, send messages through the Qt logging calls and compare what reaches the
 * log file, standard error and a recorded system log. The handler and the system log sink belong
 * to the whole process, so code that replaces them keeps the previous ones and puts them back.
 */
#include "services/app/NurvoLogger.h"

#include "services/platform/SystemLog.h"

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>

using Nurvo::Test::TestEnvironment;

namespace {
namespace NurvoLoggerTestFile {

// Redirects file descriptor 2 into a file for the lifetime of the object.
class StderrCapture
{
public:
    StderrCapture() : path_(TestEnvironment::root() + QStringLiteral("/stderr.txt"))
    {
        // Text buffered before the capture must go to the real standard error, not into the file.
        std::fflush(stderr);
        // The duplicate keeps the original standard error open, so that restore() can put it back
        // on descriptor 2.
        saved_ = ::dup(2);
        // Every capture uses the same path and empties it here, so two captures must not be active
        // at once.
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Covers tests that never call text() or leave early through a failed ASSERT.
    ~StderrCapture() { restore(); }
    // Ends the capture before reading: output written after this call goes to the real standard
    // error again.
    QByteArray text()
    {
        restore();
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore()
    {
        // Makes restore() harmless when repeated, since the destructor runs it again after text().
        if (saved_ < 0)
            return;
        // Pushes text still in the stdio buffer into the capture file before descriptor 2 changes
        // back.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QString path_;
    int saved_ = -1;
};

// A global, because recordSystemLog is a free function with no object to store its lines in.
// HandlerTest empties it before each test.
QStringList systemLogLines;
void recordSystemLog(const char* text) { systemLogLines.append(QString::fromUtf8(text)); }

// A file that cannot be opened reads as empty, the same as an empty one, so tests that care about
// existence ask QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// goes on.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Returning a set makes comparisons independent of the order in which the folder lists its files.
std::set<QString> entries(const QString& folder)
{
    const QStringList list = QDir(folder).entryList(QDir::Files);
    return std::set<QString>(list.begin(), list.end());
}

// A fresh folder for one rotation case.
QString freshFolder(const QString& name)
{
    const QString folder = TestEnvironment::root() + QStringLiteral("/logs-") + name;
    // Files left by an earlier run would change both the next number and the set of remaining
    // names.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// Anchored at the start only, so that a test can cut off the matched length and compare the lines
// after it. The time stamp changes with each run and is therefore checked by its shape alone.
const QRegularExpression kHeader(QStringLiteral("^\n\n\nAPPLICATION: Palvorine\nREVISION:    6\\.0\\.729\\.16013 \\(64bit\\)\n"
                                                "DATE:        \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n\n"));

// Installs the handler with a log file of its own and the system log recorded.
class HandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logPath_ = TestEnvironment::root() + QStringLiteral("/handler.log");
        // The header and the existence checks depend on starting without a log file.
        QFile::remove(logPath_);
        // Name and sink are set before the handler goes in, so even its first message reaches the
        // test's own outputs.
        NurvoLogger::SetLogFileName(QFile::encodeName(logPath_).constData());
        systemLogLines.clear();
        previousSink_ = Nurvo::Platform::SystemLog::setSinkForTesting(&recordSystemLog);
        previousHandler_ = qInstallMessageHandler(&NurvoLogger::nurvoMessageOutput);
    }
    // The handler is removed first, so no message can pass through it to the system log sink that
    // was there before.
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler_);
        Nurvo::Platform::SystemLog::setSinkForTesting(previousSink_);
    }

    QString logPath_;
    Nurvo::Platform::SystemLog::Sink previousSink_ = nullptr;
    QtMessageHandler previousHandler_ = nullptr;
};

// Gives the string-based connections a real signal to misspell. The moc file included at the end
// of this file supplies the code for Q_OBJECT.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void pass();
};

// Never registered with Qt's meta-type system, so Qt cannot copy it into a queued event.
struct Unregistered
{
    int value = 0;
};

class QueuedSender : public QObject
{
    Q_OBJECT
signals:
    void carry(Unregistered value);
};

class Receiver : public QObject
{
    Q_OBJECT
public slots:
    void take(Unregistered) {}
};

QStringList seenMessages;
// Proves that a warning was raised even when the real handler, called next, leaves no trace of it.
void recordAndForward(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    seenMessages.append(message);
    NurvoLogger::nurvoMessageOutput(type, context, message);
}

TEST(NurvoLogger, LogFolderIsUnderTheUserDataFolder)
{
    EXPECT_EQ(NurvoLogger::logFolder(), TestEnvironment::dataHome() + QStringLiteral("/NURVO/Logs"));
}

TEST(NurvoLogger, RotationKeepsFortyNineAndNumbersTheNewFile)
{
    const QString folder = freshFolder(QStringLiteral("sixty"));
    // Numbers 1 to 60 exist, so the next is 61. Keeping the 49 highest deletes 60 - 49 = 11 files,
    // 1 to 11, and leaves 12 to 60; with the new file that makes 50.
    for (int i = 1; i <= 60; ++i)
        touch(folder + QStringLiteral("/Nurvo_%1.log").arg(i));

    StderrCapture capture;
    const QString path = NurvoLogger::SetUpLogFile(folder);
    const QByteArray printed = capture.text();

    EXPECT_EQ(path, folder + QStringLiteral("/Nurvo_61.log"));
    EXPECT_TRUE(printed.isEmpty()) << "a file that does not exist yet is not named: " << printed.constData();
    std::set<QString> expected;
    for (int i = 12; i <= 60; ++i)
        expected.insert(QStringLiteral("Nurvo_%1.log").arg(i));
    EXPECT_EQ(entries(folder), expected); // the new file waits for the first message
}

// The path printed at start is one the user can open: it appears on standard error only when
// the first message has created the file, just before that message, and never for a file
// that cannot be created.
TEST(NurvoLogger, TheLogFileIsNamedOnceItExists)
{
    struct Case
    {
        const char* name;
        bool usable;
    };
    const QString blocker = TestEnvironment::root() + QStringLiteral("/named-blocker");
    touch(blocker);
    for (const Case& c : {Case{"usable folder", true}, Case{"folder under a file", false}}) {
        SCOPED_TRACE(c.name);
        // The blocker is a plain file, so no folder can be created beneath it.
        const QString folder = c.usable ? freshFolder(QStringLiteral("named")) : blocker + QStringLiteral("/Logs");
        QString path;
        {
            StderrCapture capture;
            path = NurvoLogger::SetUpLogFile(folder);
            // Reading the text also ends this capture, which frees the shared capture file for the
            // next one.
            EXPECT_TRUE(capture.text().isEmpty());
        }
        // SetUpLogFile only chooses the name; the first message creates the file.
        EXPECT_FALSE(QFile::exists(path));

        const QtMessageHandler previous = qInstallMessageHandler(&NurvoLogger::nurvoMessageOutput);
        const Nurvo::Platform::SystemLog::Sink previousSink = Nurvo::Platform::SystemLog::setSinkForTesting(&recordSystemLog);
        StderrCapture capture;
        qCritical("first %d", 1);
        qCritical("second %d", 2);
        const QByteArray printed = capture.text();
        Nurvo::Platform::SystemLog::setSinkForTesting(previousSink);
        qInstallMessageHandler(previous);

        // The expected block is the path between two lines of stars, encoded as a file name
        // because standard error is compared as bytes.
        const QByteArray block = "\n* * *\n" + QFile::encodeName(path) + "\n* * *\n";
        EXPECT_EQ(QFile::exists(path), c.usable);
        if (c.usable) {
            // The block comes even before the header, as the very first output.
            EXPECT_TRUE(printed.startsWith(block)) << printed.constData();
            EXPECT_EQ(printed.count(block), 1) << "named once";
            EXPECT_TRUE(printed.endsWith(" C: first 1\n C: second 2\n")) << printed.constData();
        } else {
            EXPECT_FALSE(printed.contains("* * *")) << printed.constData();
            // Without a usable file the messages still reach standard error.
            EXPECT_TRUE(printed.endsWith(" C: second 2\n")) << printed.constData();
        }
    }
    // The name chosen by SetUpLogFile stays in force after the test and would otherwise still lead
    // into this test's folders.
    NurvoLogger::SetLogFileName(nullptr);
}

TEST(NurvoLogger, RotationCountsOnlyNumberedLogs)
{
    struct Case
    {
        const char* name;
        QStringList files;
        QString newFile;
        std::set<QString> remaining;
    };
    // Both prefixes share one sequence: NurvoRPC_30 leads to Nurvo_31. In "other names" the result
    // 13 comes from the names holding 12, though neither ends in ".log". The number with 23 digits
    // fits no integer type and is passed over, so 5 leads to 6. No case reaches the limit of 49,
    // so each folder keeps its files.
    const Case cases[] = {
        {"empty", {}, "Nurvo_1.log", {}},
        {"other names",
         {"Nurvo_12.txt", "Nurvo_12.log.bak", "Nurvo_x.log", "Nurvo_3.lo", "NurvoRPC_.log", "Nurvo_.log", "notes.log",
          "NurvoRPC_4.log"},
         "Nurvo_13.log",
         {"Nurvo_12.txt", "Nurvo_12.log.bak", "Nurvo_x.log", "Nurvo_3.lo", "NurvoRPC_.log", "Nurvo_.log", "notes.log",
          "NurvoRPC_4.log"}},
        {"rpc numbers count", {"NurvoRPC_30.log", "Nurvo_2.log"}, "Nurvo_31.log", {"NurvoRPC_30.log", "Nurvo_2.log"}},
        {"huge number", {"Nurvo_99999999999999999999999.log", "Nurvo_5.log"}, "Nurvo_6.log",
         {"Nurvo_99999999999999999999999.log", "Nurvo_5.log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        for (const QString& f : c.files)
            touch(folder + QLatin1Char('/') + f);
        StderrCapture capture;
        EXPECT_EQ(NurvoLogger::SetUpLogFile(folder), folder + QLatin1Char('/') + c.newFile);
        EXPECT_EQ(entries(folder), c.remaining);
    }
}

TEST(NurvoLogger, ANumberTakenTwiceCountsOnce)
{
    const QString folder = freshFolder(QStringLiteral("twice"));
    touch(folder + QStringLiteral("/Nurvo_7.log"));
    touch(folder + QStringLiteral("/NurvoRPC_7.log"));
    for (int i = 8; i <= 57; ++i)
        touch(folder + QStringLiteral("/Nurvo_%1.log").arg(i));
    StderrCapture capture;
    // 51 numbers: 7 and 8 go. Of the two files numbered 7 only the one listed first counts and
    // is deleted; the other is left alone.
    EXPECT_EQ(NurvoLogger::SetUpLogFile(folder), folder + QStringLiteral("/Nurvo_58.log"));
    const std::set<QString> left = entries(folder);
    // 52 files were created and two deleted. That is one more than the 49 kept numbers, because
    // the second file numbered 7 stays.
    EXPECT_EQ(left.size(), 50u);
    // The listing order decides which of the two goes, so only their sum is checked.
    EXPECT_EQ(left.count(QStringLiteral("Nurvo_7.log")) + left.count(QStringLiteral("NurvoRPC_7.log")), 1u);
    EXPECT_EQ(left.count(QStringLiteral("Nurvo_8.log")), 0u);
}

// With a file in the place of the parent folder, the number falls back to -1, yet a full path is
// still returned.
TEST(NurvoLogger, AnUnusableFolderGivesNumberMinusOne)
{
    const QString blocker = TestEnvironment::root() + QStringLiteral("/not-a-folder");
    touch(blocker);
    StderrCapture capture;
    EXPECT_EQ(NurvoLogger::SetUpLogFile(blocker + QStringLiteral("/Logs")), blocker + QStringLiteral("/Logs/Nurvo_-1.log"));
}

TEST_F(HandlerTest, DebugAndWarningLeaveNoTrace)
{
    StderrCapture capture;
    qDebug("debug %d", 1);
    qWarning("warning %d", 2);
    // Begins like the connection failures that abort, but this one is dropped like any other
    // warning.
    qWarning("QObject::connect: Cannot queue arguments of type 'X'");
    EXPECT_TRUE(capture.text().isEmpty());
    EXPECT_FALSE(QFile::exists(logPath_));
    EXPECT_TRUE(systemLogLines.isEmpty());
}

TEST_F(HandlerTest, CriticalMessagesFollowTheHeader)
{
    StderrCapture capture;
    // This message brings its own line break and the next does not; both must end in exactly one.
    qCritical("Pixel format not supported\n");
    qCritical("XForm %s", "not valid");
    // 4 is the value of QtInfoMsg, which the handler prints in brackets for this type.
    qInfo("informational");
    // Standard error is decoded in the local encoding, the log file as UTF-8.
    const QString printed = QString::fromLocal8Bit(capture.text());
    const QString logged = QString::fromUtf8(readFile(logPath_));

    const QString lines = QStringLiteral(" C: Pixel format not supported\n C: XForm not valid\nU[4] :informational\n");
    for (const QString& output : {printed, logged}) {
        const QRegularExpressionMatch m = kHeader.match(output);
        ASSERT_TRUE(m.hasMatch()) << output.toStdString();
        EXPECT_EQ(output.mid(m.capturedLength()), lines);
    }
    // The system log gets the lines alone.
    EXPECT_EQ(systemLogLines, (QStringList{QStringLiteral(" C: Pixel format not supported\n"),
                                           QStringLiteral(" C: XForm not valid\n"), QStringLiteral("U[4] :informational\n")}));
}

TEST_F(HandlerTest, TheLogFileIsUtf8)
{
    StderrCapture capture;
    qCritical("%s", QStringLiteral("Größe 日本").toUtf8().constData());
    // Compares raw bytes, so a log written in another encoding would fail.
    EXPECT_TRUE(readFile(logPath_).endsWith(" C: Größe 日本\n"));
}

TEST_F(HandlerTest, FatalMessagesAreWrittenAndAbort)
{
    struct Case
    {
        const char* name;
        void (*send)();
        const char* expected; // the line, as a regular expression
    };
    // Apart from qFatal, these messages are of types that normally leave no trace; their text
    // alone turns them into fatal ones.
    const Case cases[] = {
        {"fatal", [] { qFatal("Attempt change document outside transaction"); },
         " F: Attempt change document outside transaction"},
        {"Qt 4 connection failure as a warning", [] { qWarning("Object::connect: No such slot X::y()"); },
         " F: Object::connect: No such slot X::y\\(\\)"},
        {"Qt 5 connection failure as a warning", [] { qWarning("QObject::connect: No such signal X::y()"); },
         " F: QObject::connect: No such signal X::y\\(\\)"},
        {"Qt 5 null argument", [] { qWarning("QObject::connect(QObject, Unknown): invalid nullptr parameter"); },
         " F: QObject::connect\\(QObject, Unknown\\): invalid nullptr parameter"},
        {"connection failure as a debug message", [] { qDebug("Object::connect: Parentheses expected"); },
         " F: Object::connect: Parentheses expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the previous case's line would still be in the file when this one is checked.
        QFile::remove(logPath_);
        // The message is sent in a child process, whose standard error is matched against the
        // pattern. The log file it writes outlives it and can be read here.
        EXPECT_DEATH(c.send(), c.expected);
        // Written to the log file before the abort.
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.expected) + QLatin1String("\n$"))
                        .match(QString::fromUtf8(readFile(logPath_)))
                        .hasMatch());
    }
}

TEST_F(HandlerTest, AMisspeltConnectionEndsTheProgram)
{
    // SIGNAL and SLOT turn names into strings, so the misspelling compiles and shows up only when
    // connect runs.
    EXPECT_DEATH(
        {
            Sender sender;
            QObject receiver;
            QObject::connect(&sender, SIGNAL(passs()), &receiver, SLOT(deleteLater()));
        },
        " F: QObject::connect: No such signal .*Sender::passs\\(\\)");
    // The extra spaces do not hide the valid signal, so the complaint is about the slot, quoted
    // with its inner space.
    EXPECT_DEATH(
        {
            Sender sender;
            QObject receiver;
            QObject::connect(&sender, SIGNAL( pass( ) ), &receiver, SLOT( deleteLatr( ) ));
        },
        " F: QObject::connect: No such slot QObject::deleteLatr\\( \\)");
}

TEST_F(HandlerTest, AConnectionThatCannotQueueItsArgumentsDoesNotEndTheProgram)
{
    // Replaces the handler from SetUp; TearDown still restores the one that was installed before
    // both.
    qInstallMessageHandler(&recordAndForward);
    seenMessages.clear();
    StderrCapture capture;

    // Asked for explicitly, the queued connection is refused with a warning.
    QueuedSender sender;
    Receiver receiver;
    EXPECT_FALSE(QObject::connect(&sender, SIGNAL(carry(Unregistered)), &receiver, SLOT(take(Unregistered)),
                                  Qt::QueuedConnection));

    // Made automatically across threads, it warns when the signal is sent.
    QThread other;
    Receiver remote;
    // The thread is never started. Belonging to another thread is enough for the automatic
    // connection to choose queueing.
    remote.moveToThread(&other);
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(carry(Unregistered)), &remote, SLOT(take(Unregistered))));
    emit sender.carry(Unregistered{});

    // One warning from the refused connect and one from the emit.
    ASSERT_EQ(seenMessages.size(), 2);
    for (const QString& message : qAsConst(seenMessages))
        EXPECT_TRUE(message.startsWith(QLatin1String("QObject::connect: Cannot queue arguments of type 'Unregistered'")));
    EXPECT_TRUE(capture.text().isEmpty());
    EXPECT_FALSE(QFile::exists(logPath_));
}

#include "NurvoLoggerTest.moc"
}  // namespace NurvoLoggerTestFile
} // namespace
