// Whether the editor can open its window, decided before any Qt platform is loaded, and the
// program's one-line answer when it cannot.
#include "app/window/DisplayCheck.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using Nurvo::DisplayCheck;

TEST(DisplayCheckTest, DisplayOrDisplaylessPlatformIsNeeded)
{
    struct Case
    {
        const char* display;
        const char* wayland;
        const char* platform; // QT_QPA_PLATFORM
        const char* argument; // "-platform"
        bool canStart;
    };
    const Case cases[] = {
        {":0", "", "", "", true},
        {"", "wayland-0", "", "", true},
        {"", "", "", "", false},
        {"", "", "xcb", "", false},
        {"", "", "wayland", "", false},
        {"", "", "offscreen", "", true},
        {"", "", "minimal", "", true},
        {"", "", "offscreen:fontengine=freetype", "", true},
        {"", "", "wayland;offscreen", "", true},
        {"", "", "wayland;xcb", "", false},
        {"", "", "offscreenx", "", false},
        {"", "", "", "offscreen", true},
        // The argument overrides the environment, as in Qt.
        {"", "", "offscreen", "xcb", false},
        {"", "", "xcb", "vnc", true},
        {":1", "", "xcb", "xcb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " | " + c.wayland + " | " + c.platform + " | " + c.argument);
        const DisplayCheck::Environment e{QString::fromLatin1(c.display), QString::fromLatin1(c.wayland),
                                          QString::fromLatin1(c.platform)};
        EXPECT_EQ(DisplayCheck::canStart(e, QString::fromLatin1(c.argument)), c.canStart);
    }
}

TEST(DisplayCheckTest, PlatformArgumentIsTheLastOneBeforeTheEndOfOptions)
{
    struct Case
    {
        QStringList arguments;
        QString platform;
    };
    const Case cases[] = {
        {{"palvorine"}, QString()},
        {{"palvorine", "photo.jpg"}, QString()},
        {{"palvorine", "-platform", "offscreen"}, "offscreen"},
        {{"palvorine", "--platform", "minimal", "a.png"}, "minimal"},
        {{"palvorine", "-platform", "xcb", "-platform", "offscreen"}, "offscreen"},
        {{"palvorine", "-platform"}, QString()},
        {{"palvorine", "--", "-platform", "offscreen"}, QString()},
        // The program's own name is never an option.
        {{"-platform", "offscreen"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(DisplayCheck::platformArgument(c.arguments), c.platform);
    }
}

// The program itself, started with no display at all: one line on standard error and a
// failure exit instead of the platform plugin's abort.
TEST(DisplayCheckTest, ProgramWithoutDisplaySaysSoInOneLine)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PALVORINE_EXECUTABLE), QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(err, DisplayCheck::missingDisplayMessage() + QLatin1Char('\n'));
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

} // namespace
