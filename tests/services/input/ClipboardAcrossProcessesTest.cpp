#include "services/input/TMacPasteboard.h"

#include "services/AppInstance.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Another process that owns the X clipboard with a text.
std::unique_ptr<QProcess> startOwner(const QString& text)
{
    auto owner = std::make_unique<QProcess>();
    owner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    owner->start(QStringLiteral(CLIPBOARD_OWNER), {text});
    if (!owner->waitForStarted(10000) || !owner->waitForReadyRead(20000))
        return nullptr;
    if (!owner->readAllStandardOutput().startsWith("ready"))
        return nullptr;
    return owner;
}

void stopOwner(QProcess& owner)
{
    owner.closeWriteChannel();
    if (!owner.waitForFinished(10000))
        owner.kill();
}

} // namespace

TEST(ClipboardAcrossProcesses, ReadsTextThatAnotherProcessPutThere)
{
    // The X server the test command starts; the platform is named here too, because the
    // test's environment property does not reach it in every CMake version.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    AppInstance app;
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TMacPasteboard* board = NurvoClipboard();
    const QMimeData* data = board->mimeData(TMacPasteboard::Clipboard);
    ASSERT_NE(data, nullptr);
    QSignalSpy changed(board, SIGNAL(dataChanged()));

    auto owner = startOwner(QStringLiteral("Palvorine clipboard\r\nsecond line"));
    ASSERT_TRUE(owner);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 10000));
    EXPECT_TRUE(data->formats().contains(QStringLiteral("text/plain")));
    EXPECT_EQ(data->text(), QStringLiteral("Palvorine clipboard\nsecond line"));
    stopOwner(*owner);

    // The same object shows the next owner's text.
    const int before = changed.count();
    owner = startOwner(QStringLiteral("Zweiter Text"));
    ASSERT_TRUE(owner);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > before; }, 10000));
    EXPECT_EQ(board->mimeData(TMacPasteboard::Clipboard), data);
    EXPECT_EQ(data->text(), QStringLiteral("Zweiter Text"));
    stopOwner(*owner);
}
