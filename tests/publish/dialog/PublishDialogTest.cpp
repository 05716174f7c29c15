#include "publish/PublishDialogProbe.h"

#include "publish/FileMode.h"
#include "publish/web/PermaNetworkCookieJar.h"

#include "publish/mock/LoopbackListener.h"
#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth2Endpoints.h"
#include "publish/mock/SecretRegistry.h"

#include "common/WaitFor.h"
#include "gui/params/GuiTestSupport.h"
#include "style/themes/StyleManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMovie>
#include <QSettings>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTextEdit>
#include <QUrlQuery>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebSettings>
#include <QtTest/qtestspontaneevent.h>
#include <QTest>

#include <memory>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Publish::Testing::ModeOf;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

// Stands in for the desktop's URL handler: records what the login view hands out.
class UrlHandlerStub : public QObject
{
    Q_OBJECT
public:
    UrlHandlerStub()
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    ~UrlHandlerStub() override
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

class PublishDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }

    // Loads the address into the login view and waits for the load to end; its success.
    static bool Load(PublishDialogProbe& dialog, const QUrl& url)
    {
        QSignalSpy finished(dialog.View(), &QWebView::loadFinished);
        dialog.View()->load(url);
        EXPECT_TRUE(waitFor([&] { return !finished.isEmpty(); })) << url.toString().toStdString();
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    // Clicks the page element with the id as the user does.
    static void ClickElement(PublishDialogProbe& dialog, const QString& id)
    {
        const QWebElement element = dialog.View()->page()->mainFrame()->findFirstElement(QLatin1Char('#') + id);
        ASSERT_FALSE(element.isNull()) << id.toStdString();
        const QPoint centre = element.geometry().center();
        QTest::mouseClick(dialog.View(), Qt::LeftButton, Qt::NoModifier, centre);
    }
};

TEST_F(PublishDialogTest, FactoryKnowsNoOtherNames)
{
    for (const char* name : {"google+", "Picasa", "", "Nowhere", "Facebook "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MakePublishDialog(QLatin1String(name), nullptr), nullptr);
    }
}

// The form as the dialog leaves it before a publisher takes over.
TEST_F(PublishDialogTest, StartsWithTheFormItsPublishersExpect)
{
    PublishDialogProbe dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Publishing"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.Widget<QPushButton>("btnBack")->isEnabled());
    EXPECT_TRUE(dialog.Widget<QLabel>("usernameLabel")->text().isEmpty());
    EXPECT_EQ(dialog.Widget<QTextEdit>("textEdit")->toPlainText(), QStringLiteral("Made with  NURVO Palvorine"));
    EXPECT_TRUE(dialog.CurrentReply() == nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const char* hidden : {"logoLabel", "copyrightLabel", "albumCheckBox", "comboLabel", "comboBox"})
        EXPECT_FALSE(dialog.Widget<QWidget>(hidden)->isVisible()) << hidden;

    // The loader runs from the start until the first page has loaded.
    ASSERT_NE(dialog.Loader()->movie(), nullptr);
    EXPECT_TRUE(dialog.Loader()->movie()->isValid());
    EXPECT_EQ(dialog.Loader()->movie()->frameCount(), 12);
    EXPECT_EQ(dialog.Loader()->movie()->state(), QMovie::Running);
    EXPECT_TRUE(dialog.Loader()->isVisible());
    const QPoint loaderCentre = dialog.Loader()->geometry().center();
    const QPoint viewCentre = dialog.View()->rect().center();
    EXPECT_LE((loaderCentre - viewCentre).manhattanLength(), 2);

    // The view runs pages, not plugins or local files.
    QWebSettings* web = dialog.View()->settings();
    EXPECT_FALSE(web->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(web->testAttribute(QWebSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_EQ(dialog.View()->page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
    saveForReview(dialog.grab().toImage(), QStringLiteral("PublishDialog_initial"));
}

// Only a show of the program's own starts the publisher's flow, once and 50 ms later; one the
// window system sends (a restored window) does not start it again.
TEST_F(PublishDialogTest, ProgrammaticShowStartsTheFlowOnce)
{
    PublishDialogProbe dialog;
    // As the window system delivers it: sendEvent would clear the spontaneous flag.
    QShowEvent spontaneous;
    QSpontaneKeyEvent::setSpontaneous(&spontaneous);
    qApp->notify(&dialog, &spontaneous);
    QElapsedTimer clock;
    clock.start();
    dialog.show();
    EXPECT_EQ(dialog.showBegins, 0);
    ASSERT_TRUE(waitFor([&] { return dialog.showBegins > 0; }));
    EXPECT_GE(clock.elapsed(), 45);
    QSpontaneKeyEvent::setSpontaneous(&spontaneous);
    qApp->notify(&dialog, &spontaneous);
    // A precise timer started after the show events outlasts any 50 ms timer they started.
    bool marker = false;
    QTimer::singleShot(100, Qt::PreciseTimer, &dialog, [&] { marker = true; });
    ASSERT_TRUE(waitFor([&] { return marker; }));
    EXPECT_EQ(dialog.showBegins, 1);
}

TEST_F(PublishDialogTest, UploadProgressFitsTheBar)
{
    struct Case
    {
        qint64 sent, total;
        int maximum, value;
    } cases[] = {
        {5000000000LL, 10000000000LL, 1000000, 500000},
        {10, 8000000, 8000000, 10},
        {8000001, 8000001, 800000, 800000},
        {0, 0, 0, 0},
    };
    PublishDialogProbe dialog;
    auto* bar = dialog.Widget<QProgressBar>("progressBar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        dialog.OnUploadProgress(c.sent, c.total);
        EXPECT_EQ(bar->maximum(), c.maximum);
        EXPECT_EQ(bar->value(), c.value);
    }
}

// Clicking "New Album" makes the album combo editable with that text; picking an album unchecks
// the box, and unchecked the combo is a plain choice again.
TEST_F(PublishDialogTest, NewAlbumBoxAndAlbumComboFollowEachOther)
{
    PublishDialogProbe dialog;
    auto* box = dialog.Widget<QCheckBox>("albumCheckBox");
    auto* combo = dialog.Widget<QComboBox>("comboBox");
    combo->addItems({QStringLiteral("Holidays"), QStringLiteral("Family")});
    box->show();
    combo->show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), QStringLiteral("New Album"));
    saveForReview(dialog.grab().toImage(), QStringLiteral("PublishDialog_new_album"));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(combo->isEditable());

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(combo->isEditable());
}

// Values go scrambled into the service's group of the "Publish" store and come back as they
// went in; an empty text is a value, and an empty key clears the group.
TEST_F(PublishDialogTest, SettingValuesPerService)
{
    PublishDialogProbe dialog;
    struct Case
    {
        const char* key;
        QString value;
    } cases[] = {
        {"last_album", QStringLiteral("Holidays 2026")},
        {"last_blog", QStringLiteral("été, 東京 & 🌅")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dialog.PutSettingValue(QStringLiteral("Probe"), QLatin1String(c.key), c.value);
        EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Probe"), QLatin1String(c.key), QStringLiteral("default")),
                  c.value);
    }
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Probe"), QStringLiteral("absent"), QStringLiteral("default")),
              QStringLiteral("default"));
    dialog.PutSettingValue(QStringLiteral("Other"), QStringLiteral("last_album"), QStringLiteral("Kept"));
    dialog.GetSettings().sync();

    QFile file(dialog.GetSettings().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(file.fileName().endsWith(QStringLiteral("NURVO/Publish.conf"))) << file.fileName().toStdString();
    EXPECT_FALSE(stored.contains("Holidays")) << stored.constData();
    EXPECT_TRUE(stored.contains(EncryptXOR(QStringLiteral("Holidays 2026")).toLatin1()));

    dialog.RemoveSettingValue(QStringLiteral("Probe"), QString());
    QSettings& settings = dialog.GetSettings();
    settings.beginGroup(QStringLiteral("Probe"));
    EXPECT_TRUE(settings.childKeys().isEmpty());
    settings.endGroup();
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Other"), QStringLiteral("last_album")), QStringLiteral("Kept"));
}

TEST_F(PublishDialogTest, ScrambleAndUnescape)
{
    struct Scramble
    {
        QString text;
        QString back;
    } scrambles[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("é and 🌅"), QStringLiteral("é and 🌅")},
        {QString::fromUtf16(u"up to\0here", 10), QStringLiteral("up to")},
        {QString(), QString()},
    };
    for (const Scramble& s : scrambles) {
        SCOPED_TRACE(s.text.toStdString());
        const QString scrambled = EncryptXOR(s.text);
        EXPECT_EQ(QByteArray::fromBase64(scrambled.toLatin1()).toBase64(), scrambled.toLatin1());
        if (!s.back.isEmpty()) {
            EXPECT_NE(scrambled.toUtf8(), s.text.toUtf8().toBase64());
        }
        EXPECT_EQ(DecryptXOR(scrambled), s.back);
    }

    struct Unescape
    {
        QString in, out;
    } unescapes[] = {
        {QStringLiteral("caf\\u00e9"), QStringLiteral("café")},
        {QStringLiteral("\\u00C9t\\u00e9"), QStringLiteral("Été")},
        {QStringLiteral("line\\nnext"), QStringLiteral("line\\nnext")},
        {QStringLiteral("short \\u12 and \\u12g4"), QStringLiteral("short \\u12 and \\u12g4")},
        {QStringLiteral("quote \\\" slash \\/"), QStringLiteral("quote \\\" slash \\/")},
        {QStringLiteral("\\ud83c\\udf05"), QStringLiteral("🌅")},
        {QStringLiteral("end \\u00e"), QStringLiteral("end \\u00e")},
    };
    for (const Unescape& u : unescapes) {
        SCOPED_TRACE(u.in.toStdString());
        EXPECT_EQ(UnescapeUtf8(u.in), u.out);
    }
}

// The fixed sizes of the publishers' states follow the interface scale, truncated.
TEST_F(PublishDialogTest, StateSizesFollowTheStyleScale)
{
    const QStringList themes = Nurvo::Style::StyleManager::styleNames();
    ASSERT_FALSE(themes.isEmpty());
    static const Nurvo::Style::ScreenMetrics large{QSize(3000, 2000), 96};
    Nurvo::Style::StyleManager::setScreenMetrics(&large);
    struct Case
    {
        double scale;
        QSize web, ready, other;
    } cases[] = {
        {1.0, {1024, 700}, {450, 280}, {300, 100}},
        {1.25, {1280, 875}, {562, 350}, {375, 125}},
        {1.5, {1536, 1050}, {675, 420}, {450, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Nurvo::Style::StyleManager::applyStyle(Nurvo::Style::StyleManager::createStyle(themes.first()), c.scale);
        ASSERT_DOUBLE_EQ(Nurvo::Style::StyleManager::StyleScale(), c.scale);
        EXPECT_EQ(PublishDialog::ScaledSize(1024, 700), c.web);
        EXPECT_EQ(PublishDialog::ScaledSize(450, 280), c.ready);
        EXPECT_EQ(PublishDialog::ScaledSize(300, 100), c.other);
    }
    Nurvo::Style::StyleManager::applyStyle(Nurvo::Style::StyleManager::createStyle(themes.first()), 1.0);
}


// A page of the mock login site; its links carry the ids that the tests click.
QByteArray LoginPage(const QString& title, const QString& links)
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title>"
                          "<style>body{font:16px sans-serif;margin:24px}a{display:block;margin:12px 0}</style>"
                          "</head><body><h1>%1</h1>%2</body></html>")
        .arg(title, links)
        .toUtf8();
}

// Links on the service's hosts open in the view, and Back follows the history; a link elsewhere,
// plain http or another port goes to the desktop's handler and the view stays where it was.
TEST_F(PublishDialogTest, LoginViewFollowsTheServiceHostsOnly)
{
    MockHttpsServer server(TestCertificates::Get().trusted);
    ASSERT_TRUE(server.Start());
    const QString base = server.BaseUrl();
    const QString port = QString::number(server.serverPort());
    const QString links = QStringLiteral(
                              "<a id=\"next\" href=\"/login/next\">Next</a>"
                              "<a id=\"byname\" href=\"https://localhost:%1/login/next\">Same server, other name</a>"
                              "<a id=\"plain\" href=\"http://127.0.0.1:%1/login/next\">Plain http</a>"
                              "<a id=\"port\" href=\"https://127.0.0.1:1/login/next\">Other port</a>")
                              .arg(port);
    server.Route("GET", "/login/start", MockResponse::Text(200, "text/html", LoginPage(QStringLiteral("Start"), links)));
    server.Route("GET", "/login/next", MockResponse::Text(200, "text/html", LoginPage(QStringLiteral("Next"), links)));

    UrlHandlerStub desktop;
    PublishDialogProbe dialog;
    dialog.View()->SetAllowedHosts({server.HostAndPort()});
    dialog.resize(1024, 700);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SetWebView(true);
    auto* back = dialog.Widget<QPushButton>("btnBack");

    ASSERT_TRUE(Load(dialog, QUrl(base + QStringLiteral("/login/start"))));
    EXPECT_FALSE(dialog.Loader()->isVisible());
    EXPECT_FALSE(back->isEnabled());
    saveForReview(dialog.grab().toImage(), QStringLiteral("PublishDialog_login_view"));

    struct Case
    {
        const char* id;
        QString handedOut; // empty: followed in the view
    } cases[] = {
        {"plain", QStringLiteral("http://127.0.0.1:%1/login/next").arg(port)},
        {"port", QStringLiteral("https://127.0.0.1:1/login/next")},
        {"byname", QStringLiteral("https://localhost:%1/login/next").arg(port)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        desktop.opened.clear();
        ClickElement(dialog, QLatin1String(c.id));
        ASSERT_TRUE(waitFor([&] { return !desktop.opened.isEmpty(); }));
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(c.handedOut)});
        EXPECT_EQ(dialog.View()->url().path(), QStringLiteral("/login/start"));
    }

    QSignalSpy finished(dialog.View(), &QWebView::loadFinished);
    ClickElement(dialog, QStringLiteral("next"));
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(dialog.View()->url().path(), QStringLiteral("/login/next"));
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(desktop.opened.size() == 1);

    finished.clear();
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return dialog.View()->url().path() == QStringLiteral("/login/start") && !finished.isEmpty(); }));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(server.RequestsTo("/login/next").size(), 1u);
    EXPECT_TRUE(server.Faults().isEmpty());
}

// Which addresses count as the service's: https only, the host in any case, the port as given.
TEST_F(PublishDialogTest, LoginViewAllowsHttpsOnTheConfiguredHosts)
{
    LoginWebView view;
    view.SetAllowedHosts({QStringLiteral("www.example.com"), QStringLiteral("127.0.0.1:8443")});
    struct Case
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://www.example.com/login", true},
        {"https://WWW.Example.COM/login", true},
        {"https://www.example.com:443/login", true},
        {"https://www.example.com:8443/login", false},
        {"http://www.example.com/login", false},
        {"https://example.com/login", false},
        {"https://www.example.com.evil.invalid/", false},
        {"https://127.0.0.1:8443/x", true},
        {"https://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(view.IsAllowed(QUrl(QLatin1String(c.url))), c.allowed);
    }
    LoginWebView none;
    EXPECT_FALSE(none.IsAllowed(QUrl(QStringLiteral("https://www.example.com/"))));
}

// The dialog's manager verifies the services' certificates: a leaf of an unknown CA or for
// another host ends the publisher's request in its error path, and the server reads no request.
TEST_F(PublishDialogTest, CertificateFaultsFailThePublishersRequest)
{
    const TestCertificates& certificates = TestCertificates::Get();
    struct Case
    {
        const char* name;
        const ServerIdentity* identity;
        QNetworkReply::NetworkError error;
    } cases[] = {
        {"trusted", &certificates.trusted, QNetworkReply::NoError},
        {"unknown CA", &certificates.unknownCa, QNetworkReply::SslHandshakeFailedError},
        {"another host", &certificates.wrongHost, QNetworkReply::SslHandshakeFailedError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MockHttpsServer server(*c.identity);
        ASSERT_TRUE(server.Start());
        server.Route("GET", "/api/account", MockResponse::Json(200, "{\"name\":\"probe\"}"));
        PublishDialogProbe dialog;
        dialog.Send(QUrl(server.BaseUrl() + QStringLiteral("/api/account")));
        ASSERT_TRUE(waitFor([&] { return !dialog.own.empty(); }));
        EXPECT_EQ(dialog.own[0].error, c.error);
        EXPECT_TRUE(dialog.CurrentReply() == nullptr);
        if (c.error == QNetworkReply::NoError) {
            EXPECT_EQ(dialog.own[0].body, QByteArray("{\"name\":\"probe\"}"));
            EXPECT_EQ(server.Requests().size(), 1u);
        } else {
            EXPECT_TRUE(waitFor([&] { return !server.HandshakeFailures().isEmpty(); }));
            EXPECT_TRUE(server.Requests().empty());
            // The login view meets the same refusal.
            EXPECT_FALSE(Load(dialog, QUrl(server.BaseUrl() + QStringLiteral("/api/account"))));
            EXPECT_TRUE(server.Requests().empty());
        }
    }
}

// While the login page loads its many parts through the same manager, the publisher gets its
// own replies only, each once, and the page's parts stay the page's: none is read or deleted
// under it, so the page still shows every picture.
TEST_F(PublishDialogTest, PublisherGetsOnlyItsOwnReplies)
{
    MockHttpsServer server(TestCertificates::Get().trusted);
    ASSERT_TRUE(server.Start());
    constexpr int kParts = 60;
    QString images;
    for (int i = 0; i < kParts; ++i)
        images += QStringLiteral("<img id=\"i%1\" src=\"/static/%1.png\" width=\"16\" height=\"16\">").arg(i);
    server.Route("GET", "/login", MockResponse::Text(200, "text/html", LoginPage(QStringLiteral("Busy"), images)));
    QImage dot(16, 16, QImage::Format_RGB32);
    dot.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    server.Route("GET", "/static/*", MockResponse::Text(200, "image/png", png));
    server.Route("GET", "/api/*", [](const MockRequest& request) { return MockResponse::Json(200, request.Path()); });

    PublishDialogProbe dialog;
    dialog.resize(1024, 700);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy finished(dialog.View(), &QWebView::loadFinished);
    dialog.View()->load(QUrl(server.BaseUrl() + QStringLiteral("/login")));
    // Requests of the publisher's while the page's parts are on the way.
    ASSERT_TRUE(waitFor([&] { return server.RequestsTo("/login").size() == 1; }));
    dialog.Send(QUrl(server.BaseUrl() + QStringLiteral("/api/current")));
    for (int i = 0; i < 3; ++i)
        dialog.SendParallel(QUrl(server.BaseUrl() + QStringLiteral("/api/parallel%1").arg(i)));
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty() && dialog.own.size() == 4; }));
    EXPECT_TRUE(finished.first().first().toBool());

    QStringList own;
    for (const auto& reply : dialog.own) {
        own << reply.url.path();
        EXPECT_EQ(reply.body, reply.url.path().toLatin1());
    }
    own.sort();
    EXPECT_EQ(own, (QStringList{QStringLiteral("/api/current"), QStringLiteral("/api/parallel0"),
                                QStringLiteral("/api/parallel1"), QStringLiteral("/api/parallel2")}));
    int parts = 0;
    for (const QUrl& url : dialog.page) {
        EXPECT_FALSE(url.path().startsWith(QStringLiteral("/api/"))) << url.toString().toStdString();
        parts += url.path().startsWith(QStringLiteral("/static/")) ? 1 : 0;
    }
    EXPECT_EQ(parts, kParts);
    const QImage shown = dialog.View()->grab().toImage();
    saveForReview(shown, QStringLiteral("PublishDialog_busy_page"));
    const QWebElement last = dialog.View()->page()->mainFrame()->findFirstElement(QStringLiteral("#i%1").arg(kParts - 1));
    ASSERT_FALSE(last.isNull());
    const QPoint centre = last.geometry().center();
    EXPECT_EQ(QColor(shown.pixel(centre)), QColor(Qt::darkCyan));
    EXPECT_TRUE(server.Faults().isEmpty()) << server.Faults().join('\n').toStdString();
}

// The login's persistent cookies outlive the dialog: destroying it writes them to the user's
// own cookie file, and the next dialog sends them back; session cookies end with the dialog.
TEST_F(PublishDialogTest, LoginCookiesOutliveTheDialog)
{
    MockHttpsServer server(TestCertificates::Get().trusted);
    ASSERT_TRUE(server.Start());
    const QByteArray expires = QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::RFC2822Date).toLatin1();
    MockResponse login = MockResponse::Text(200, "text/html", LoginPage(QStringLiteral("Signed in"), QString()));
    login.headers << qMakePair(QByteArray("Set-Cookie"), "kept=persistent-cookie-7; Path=/; Secure; HttpOnly; Expires=" + expires)
                  << qMakePair(QByteArray("Set-Cookie"), QByteArray("gone=session-cookie-9; Path=/; Secure"));
    RegisterSecret(QStringLiteral("persistent-cookie-7"));
    RegisterSecret(QStringLiteral("session-cookie-9"));
    server.Route("GET", "/login", login);
    server.Route("GET", "/again", MockResponse::Text(200, "text/html", LoginPage(QStringLiteral("Again"), QString())));
    QFile::remove(PermaNetworkCookieJar::CookieFilePath());

    {
        PublishDialogProbe dialog;
        ASSERT_TRUE(Load(dialog, QUrl(server.BaseUrl() + QStringLiteral("/login"))));
    }
    EXPECT_EQ(ModeOf(PermaNetworkCookieJar::CookieFilePath()), mode_t(0600));
    {
        PublishDialogProbe dialog;
        ASSERT_TRUE(Load(dialog, QUrl(server.BaseUrl() + QStringLiteral("/again"))));
    }
    const auto again = server.RequestsTo("/again");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Header("Cookie"), QByteArray("kept=persistent-cookie-7"));
}

// An OAuth 2 login in the view, consent clicked by the user: the publisher catches the redirect
// to its loopback address from the page's reply, with the state it sent and the token, and
// nothing ever connects to that address.
TEST_F(PublishDialogTest, LoginRedirectIsCaughtBeforeItLeaves)
{
    MockHttpsServer server(TestCertificates::Get().trusted);
    ASSERT_TRUE(server.Start());
    LoopbackListener listener;
    ASSERT_TRUE(listener.Start());
    const QString redirectUri = listener.RedirectUri(QStringLiteral("/sign-in-with-probe/"));
    OAuth2Endpoints endpoints(server, {QStringLiteral("probe-client"), QString(), redirectUri});
    endpoints.SetConsentPage(true);

    class Catcher : public PublishDialogProbe
    {
    public:
        QString redirectUri;
        QUrl caught;
        void OnPageReplyFinished(QNetworkReply* reply) override
        {
            PublishDialogProbe::OnPageReplyFinished(reply);
            const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (target.toString().startsWith(redirectUri)) {
                View()->stop();
                caught = target;
            }
        }
    } dialog;
    dialog.redirectUri = redirectUri;
    dialog.View()->SetAllowedHosts({server.HostAndPort()});
    dialog.resize(1024, 700);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QUrl authorize(server.BaseUrl() + QStringLiteral("/oauth2/authorize"));
    authorize.setQuery(QStringLiteral("response_type=token&client_id=probe-client&redirect_uri=%1&state=state-98765")
                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(redirectUri))));
    ASSERT_TRUE(Load(dialog, authorize));
    saveForReview(dialog.grab().toImage(), QStringLiteral("PublishDialog_consent"));
    QSignalSpy finished(dialog.View(), &QWebView::loadFinished);
    ClickElement(dialog, QStringLiteral("allow"));
    ASSERT_TRUE(waitFor([&] { return !dialog.caught.isEmpty(); }));
    const QUrlQuery fragment(dialog.caught.fragment());
    EXPECT_EQ(fragment.queryItemValue(QStringLiteral("state")), QStringLiteral("state-98765"));
    EXPECT_EQ(fragment.queryItemValue(QStringLiteral("access_token")), endpoints.LastAccessToken());
    EXPECT_TRUE(endpoints.Violations().isEmpty()) << endpoints.Violations().join('\n').toStdString();

    // The navigation ends either stopped or after its attempt on the loopback address, which the
    // listener counts before the view can learn that it failed.
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(listener.ConnectionCount(), 0);
    EXPECT_TRUE(dialog.own.empty());
}

// Closing the dialog while its view still loads a page: the page ends its load as it goes, and
// that end must not reach the dialog that is being destroyed.
TEST_F(PublishDialogTest, DestroyedWhileAPageLoads)
{
    QTcpServer silent; // takes the connection, never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto dialog = std::make_unique<PublishDialogProbe>();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->View()->load(QUrl(QStringLiteral("https://127.0.0.1:%1/login").arg(silent.serverPort())));
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections(); }));
    EXPECT_TRUE(dialog->Loader()->isVisible());
    dialog.reset();
}

// Closing the dialog while replies it tracks still run: they go with the network manager after
// the dialog's own members, and their end must not reach what is already gone.
TEST_F(PublishDialogTest, DestroyedWhileTrackedRepliesRun)
{
    QTcpServer silent; // takes the connections, never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto dialog = std::make_unique<PublishDialogProbe>();
    for (int i = 0; i < 3; ++i)
        dialog->SendParallel(QUrl(QStringLiteral("https://127.0.0.1:%1/albums/%2").arg(silent.serverPort()).arg(i)));
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections(); }));
    dialog.reset();
    EXPECT_TRUE(waitFor([] { return true; }));
}

} // namespace

#include "PublishDialogTest.moc"
