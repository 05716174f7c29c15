// The publishers' reply dispatchers, in every state, with replies made from the input: status,
// address, redirect target and body, through the publisher tests' fake reply. Nothing goes
// to the network: the services' API hosts are not configured, so a request the publisher sends
// has no host to go to, and no login page is loaded.
#include "PublisherFuzz.h"

#include "publish/FakeReply.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Nurvo::Publish::Fuzz {
namespace {

using Testing::FakeReply;

// One entry per publisher.
const std::vector<PublisherEntry>& Publishers()
{
    static const std::vector<PublisherEntry> table{DropboxEntry(), FacebookEntry(), FlickrEntry(),
                                                   TumblrEntry(), TwitterEntry(), PicasaEntry()};
    return table;
}

class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    unsigned Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    unsigned Word() { return Byte() | (Byte() << 8); }
    QByteArray Bytes(size_t length)
    {
        length = std::min(length, m_size - std::min(m_pos, m_size));
        const QByteArray bytes(reinterpret_cast<const char*>(m_data + m_pos), int(length));
        m_pos += length;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Settings, cookie file and the secrets' fallback file go to folders of the run's own; the
// login's redirect addresses are configured so that the redirect handling runs.
bool Environment()
{
    static QTemporaryDir home;
    if (!home.isValid())
        return false;
    const QByteArray root = QFile::encodeName(home.path());
    ::setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PublisherReplyFuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: taken down at exit, it would meet WebKit's thread data already gone.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    QSettings settings(QSettings::UserScope, QStringLiteral("NURVO"), QStringLiteral("Publish"));
    settings.setValue(QStringLiteral("Services/Dropbox/redirect_host"), QStringLiteral("127.0.0.1:9"));
    settings.setValue(QStringLiteral("Services/Facebook/web_host"), QStringLiteral("www.fuzz.invalid"));
    // The OAuth 1.0a callbacks and the Google redirect, compared with but never reached.
    for (const char* service : {"Flickr", "Tumblr", "Twitter"})
        settings.setValue(QStringLiteral("Services/%1/callback_host").arg(QLatin1String(service)), QStringLiteral("127.0.0.1:9"));
    settings.setValue(QStringLiteral("Services/Google+/redirect_uri"), QStringLiteral("http://127.0.0.1:9/"));
    return true;
}

} // namespace
} // namespace Nurvo::Publish::Fuzz

using namespace Nurvo::Publish::Fuzz;

// Fontconfig keeps the configuration Qt's font database loads once for the process, and WebKit
// its process-wide caches made at the first page; neither is memory of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libQt5WebKit.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = Environment();
    if (!ready || size > (1u << 16))
        return 0;
    Input in(data, size);
    const PublisherEntry& entry = Publishers()[in.Byte() % Publishers().size()];
    std::unique_ptr<DrivenPublisher> publisher = entry.make();

    for (int step = 0; step < 8 && !in.AtEnd(); ++step) {
        const unsigned stateByte = in.Byte();
        const unsigned flags = in.Byte();
        const int status = int(in.Word() % 600);
        const QUrl url(QString::fromUtf8(in.Bytes(in.Byte())));
        const QUrl redirect(QString::fromUtf8(in.Bytes(in.Byte())));
        const QByteArray body = in.Bytes(in.Word() % 4096);

        // Bit 1 goes on from where the last reply left the publisher.
        if (!(flags & 2))
            publisher->ForceState(int(stateByte % unsigned(entry.stateCount)));
        const int before = publisher->State();
        const bool current = flags & 1;
        QPointer<FakeReply> reply = new FakeReply(status, body, url, redirect);
        publisher->Deliver(reply, current);

        const int after = publisher->State();
        if (after < 0 || after >= entry.stateCount)
            std::abort();
        const bool waiting = std::find(entry.waitingStates.begin(), entry.waitingStates.end(), before)
                             != entry.waitingStates.end();
        const bool sentAnother = publisher->CurrentReply() && publisher->CurrentReply() != reply;
        if (current && waiting && after == before && !sentAnother && !publisher->Outstanding()) {
            // Neither on nor failed: the dialog would wait for ever.
            std::abort();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete reply.data();
    }
    // What the dialog left for the event loop (deferred deletes, the web page's own tidying) goes
    // before the next input, so that nothing piles up over a run.
    publisher.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
