// The display profile published on the X11 root window. The test runs its own Xvfb, so setting
// the property never reaches other tests sharing the test command's X server.
#include "datastorage/cmm/DisplayProfileSource.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "common/MessageCapture.h"
#include "common/TestEnvironment.h"
#include "datastorage/cmm/CMMTestProfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;

namespace {

// A private X server on the first free display number from 140 on.
class PrivateXServer
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        for (int n = 140; n < 200; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
                || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            display_ = QStringLiteral(":%1").arg(n).toLatin1();
            process_.start(xvfb, {QString::fromLatin1(display_), QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("64x64x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!process_.waitForStarted(5000))
                return false;
            for (int tries = 0; tries < 100 && process_.state() == QProcess::Running; ++tries) {
                connection_ = xcb_connect(display_.constData(), nullptr);
                if (!xcb_connection_has_error(connection_))
                    return true;
                xcb_disconnect(connection_);
                connection_ = nullptr;
                QThread::msleep(50);
            }
            process_.kill();
            process_.waitForFinished(5000);
        }
        return false;
    }

    ~PrivateXServer()
    {
        if (connection_)
            xcb_disconnect(connection_);
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    const QByteArray& display() const { return display_; }

    // Replaces the root window's profile property; an empty array deletes it.
    void setRootProfile(const QByteArray& bytes)
    {
        static const char name[] = "_ICC_PROFILE";
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
        ASSERT_TRUE(atom);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        if (bytes.isEmpty())
            xcb_delete_property(connection_, root, atom->atom);
        else
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                                std::uint32_t(bytes.size()), bytes.constData());
        // A round trip: the server has applied the change before anybody reads it.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    QProcess process_;
    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
};

} // namespace

TEST(DisplayProfileX11Test, ScreenProfileFollowsTheSettingsThenTheRootWindowThenSRGB)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb to run";
    // Before the registry's first use, so its start-up reads this server.
    qputenv("DISPLAY", server.display());
    EXPECT_TRUE(x11RootWindowIccProfile().isEmpty());
    cManagerCMM_Profile& registry = *ManagerCMM_Profile();
    const cProfile::ptr_t srgb = registry.Get(QStringLiteral("*sRGB"));
    EXPECT_EQ(registry.Get(QStringLiteral("*SCREEN0")), srgb);
    QSignalSpy spy(&registry, SIGNAL(ProfileChanged(Nurvo::CMM::cProfile::ptr_t, Nurvo::CMM::cProfile::ptr_t)));

    // The desktop publishes a profile: it becomes the screen's.
    const QByteArray published = Nurvo::Test::profileBytes(*Nurvo::Test::wideRGB("Published on the root window"));
    server.setRootProfile(published);
    EXPECT_EQ(x11RootWindowIccProfile(), published);
    registry.NotifyDisplayChanged();
    const cProfile::ptr_t screen = registry.Get(QStringLiteral("*SCREEN0"));
    EXPECT_EQ(Nurvo::Test::descriptionOf(screen), QStringLiteral("Published on the root window"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), srgb);
    // Every other screen name answers with it.
    EXPECT_EQ(registry.Get(QStringLiteral("*SCREEN1")), screen);

    // A profile path in the settings comes first.
    const QString path = QDir(Nurvo::Test::TestEnvironment::root()).filePath(QStringLiteral("chosen.icc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Nurvo::Test::profileBytes(*Nurvo::Test::adobeRGB()));
    }
    {
        QSettings settings(QStringLiteral("NURVO"), QStringLiteral("Palvorine"));
        settings.setValue(QLatin1String(DisplayProfileKey), path);
        settings.sync();
    }
    registry.NotifyDisplayChanged();
    EXPECT_EQ(Nurvo::Test::descriptionOf(registry.Get(QStringLiteral("*SCREEN0"))), QStringLiteral("Adobe RGB test profile"));
    {
        QSettings settings(QStringLiteral("NURVO"), QStringLiteral("Palvorine"));
        settings.remove(QLatin1String(DisplayProfileKey));
        settings.sync();
    }

    // Bytes that are no profile: sRGB, and the reader's complaint, nothing worse.
    server.setRootProfile(QByteArray("garbage, not an ICC profile"));
    {
        Nurvo::Test::MessageCapture quiet;
        registry.NotifyDisplayChanged();
    }
    EXPECT_EQ(registry.Get(QStringLiteral("*SCREEN0")), srgb);

    // The property removed: sRGB.
    server.setRootProfile(published);
    registry.NotifyDisplayChanged();
    EXPECT_EQ(Nurvo::Test::descriptionOf(registry.Get(QStringLiteral("*SCREEN0"))), QStringLiteral("Published on the root window"));
    server.setRootProfile(QByteArray());
    registry.NotifyDisplayChanged();
    EXPECT_EQ(registry.Get(QStringLiteral("*SCREEN0")), srgb);
}
