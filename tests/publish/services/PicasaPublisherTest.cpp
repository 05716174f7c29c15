/*
 * Tests the Google+ publisher from the factory and the Share menu to login, album choice, upload
 * and sign-out. The fixture starts a local HTTPS server and a loopback listener, points the
 * service's settings at them and answers API requests only when they carry an issued token in the
 * header. Some tests show the dialog and drive it with clicks through real exchanges with that
 * server. Others make an unshown probe, set its state and feed it one canned reply, then look at
 * the next state, the widgets and the request it has begun. Settings and stored secrets outlive a
 * dialog, so the fixture clears both before each test.
 */
#include "publish/services/PicasaPublisher.h"

#include "publish/FakeReply.h"
#include "publish/web/LoginWebView.h"
#include "publish/web/SecretStore.h"
#include "publish/ServiceTestSupport.h"
#include "publish/UploadEncodingSupport.h"

#include "publish/mock/LoopbackListener.h"
#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth2Endpoints.h"
#include "publish/mock/SecretRegistry.h"

#include "common/WaitFor.h"
#include "gui/dialogs/ModalHelper.h"
#include "gui/dialogs/PublishMenu.h"
#include "gui/params/GuiTestSupport.h"
#include "services/app/AppVars.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::AppVars;
using Nurvo::Test::metaWithValue;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

const QString kClientId = QStringLiteral("123456789012-picasa.apps.example");
const QString kClientSecret = QStringLiteral("PicasaClientSecret24abcd");
const QString kPageHost = QStringLiteral("photos.example.com");
// The userinfo route spells this id out in its JSON, and several expected paths do too, so a
// change here has to be made there as well.
const QString kUserId = QStringLiteral("1098765");
const char* const kAtomNs = "http://www.w3.org/2005/Atom";
const char* const kPhotoNs = "http://schemas.google.com/photos/2007";
const char* const kMediaNs = "http://search.yahoo.com/mrss/";

// The publisher with its workings in reach, and a way to hand it a reply without network.
class PicasaProbe : public PicasaPublisher
{
public:
    PicasaProbe() : PicasaPublisher(nullptr) {}

    using PicasaPublisher::SetState;
    using PicasaPublisher::StartSaving;
    using PicasaPublisher::accessToken;
    using PicasaPublisher::albums;
    using PicasaPublisher::codeVerifier;
    using PicasaPublisher::defaultAlbumId;
    using PicasaPublisher::errorText;
    using PicasaPublisher::imageData;
    using PicasaPublisher::lastAlbum;
    using PicasaPublisher::loginState;
    using PicasaPublisher::photoLink;
    using PicasaPublisher::refreshToken;
    using PicasaPublisher::state;
    using PicasaPublisher::userId;

    // As the reply the publisher waits for.
    void Feed(QNetworkReply* reply)
    {
        currentReply = reply;
        OnReplyFinished(reply);
        // Handling a reply may start the next request, which then becomes the current one and has
        // to stay for the test to inspect. Only a pointer still aimed at the fed reply is cleared,
        // since that reply is usually a local of the test.
        if (currentReply == reply)
            currentReply = nullptr;
    }
    // As one of the login page's own replies.
    void FeedPage(QNetworkReply* reply) { OnPageReplyFinished(reply); }

    QNetworkReply* Current() const { return currentReply; }
    QNetworkAccessManager* Manager() const { return networkManager; }
    LoginWebView* View() const { return webView; }
    // Yields null when no child of that type has the name. The callers use the result unchecked,
    // so a renamed widget shows up as a crash rather than a failed expectation.
    template<class T> T* Widget(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    QString Label() const { return Widget<QLabel>("textLabel")->text(); }
    QStringList Titles() const
    {
        QStringList titles;
        auto* combo = Widget<QComboBox>("comboBox");
        for (int i = 0; i < combo->count(); ++i)
            titles << combo->itemText(i);
        return titles;
    }
};

// Builds one album entry of a feed. The gphoto prefix is used but not declared here, so the result
// is well-formed with namespaces only inside an element that declares it, as Feed and Created
// provide.
QByteArray AlbumEntryXml(const QString& host, const QString& title, const QString& id, const QString& type = QString())
{
    // The arg overload with several strings fills all places in one pass, so a percent sign in a
    // title is not taken for another placeholder.
    QString entry = QStringLiteral("<entry><id>https://%1/data/entry/api/user/%2/albumid/%3</id><title>%4</title>")
                        .arg(host, kUserId, id, title.toHtmlEscaped());
    // An empty id leaves out the gphoto:id element, while the Atom id remains and just ends in
    // "albumid/". The album test uses this for an entry that cannot serve as the default.
    if (!id.isEmpty())
        entry += QStringLiteral("<gphoto:id>%1</gphoto:id>").arg(id);
    if (!type.isEmpty())
        entry += QStringLiteral("<gphoto:albumType>%1</gphoto:albumType>").arg(type);
    return (entry + QStringLiteral("</entry>")).toUtf8();
}

QByteArray Feed(const QByteArray& entries)
{
    return "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
           "xmlns:gphoto='http://schemas.google.com/photos/2007'><title>Albums</title>"
           + entries + "</feed>";
}

QByteArray Created(const QString& host, const QString& id)
{
    // AlbumEntryXml starts with the seven characters of "<entry>". Cutting them off lets the start
    // tag with the namespace declarations take their place, because a lone entry has no feed
    // element around it to declare the prefix.
    return "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:gphoto='http://schemas.google.com/photos/2007'>"
           + AlbumEntryXml(host, QStringLiteral("NURVO Software"), id).mid(7);
}

// An Atom entry as the service reads it: with namespaces, so the prefixes must be declared.
QDomDocument ReadEntry(const QByteArray& xml)
{
    QDomDocument document;
    QString message;
    EXPECT_TRUE(document.setContent(xml, true, &message)) << message.toStdString() << "\n" << xml.toStdString();
    EXPECT_EQ(document.documentElement().localName(), QStringLiteral("entry"));
    EXPECT_EQ(document.documentElement().namespaceURI(), QLatin1String(kAtomNs));
    return document;
}

// Takes the first match at any depth below the root. A missing element gives an empty string, so a
// comparison with an expected text fails instead of crashing.
QString ChildText(const QDomDocument& document, const char* ns, const char* name)
{
    return document.documentElement().elementsByTagNameNS(QLatin1String(ns), QLatin1String(name)).item(0).toElement().text();
}

class PicasaPublisherTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // No keyring in these runs: the secrets go to the user's own file, which the tests read.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
        // The publisher talks HTTPS to the mock server, whose certificate comes from the test
        // authority. Without this step the handshakes would be refused and the tests would see
        // only connection errors.
        ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString();
    }

    void SetUp() override
    {
        // Server and listener start first because their addresses are needed below: the redirect
        // URI comes from the running listener, the endpoints are built with that URI, and
        // Configure writes both addresses into the settings.
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(listener.Start());
        redirectUri = listener.RedirectUri(QString());
        endpoints = std::make_unique<OAuth2Endpoints>(server, OAuth2Client{kClientId, kClientSecret, redirectUri},
                                                      "/o/oauth2/auth", "/o/oauth2/token");
        // Removed here as well as in TearDown, so that a refresh token left by a run that broke
        // off cannot log the first dialog in.
        SecretStore::RemoveService(PicasaPublisher::ServiceName());
        Configure(true);
        RouteApi();
    }

    void TearDown() override { SecretStore::RemoveService(PicasaPublisher::ServiceName()); }

    // Replaces the service's settings. The old ones are forgotten first, so Configure(false) after
    // SetUp really leaves the service without hosts and credentials instead of keeping the earlier
    // values.
    void Configure(bool complete)
    {
        ForgetServiceSettings(PicasaPublisher::ServiceName());
        QMap<QString, QString> config;
        if (complete) {
            for (const char* key : {"accounts_host", "api_host", "photos_host"})
                config[QLatin1String(key)] = server.HostAndPort();
            config[QStringLiteral("photo_page_host")] = kPageHost;
            config[QStringLiteral("redirect_uri")] = redirectUri;
            config[QStringLiteral("client_id")] = kClientId;
            config[QStringLiteral("client_secret")] = kClientSecret;
            config[QStringLiteral("photos_cookie_domain")] = kPageHost;
            config[QStringLiteral("cookie_domain")] = QStringLiteral("accounts.example.com");
        }
        ConfigureService(PicasaPublisher::ServiceName(), config);
    }

    // The service's API: every request must carry a live token in its header, never in its address.
    void RouteApi()
    {
        // Wraps a route's answer in the token checks. The answer is captured by value because the
        // returned handler is called long after RouteApi has returned; the fixture's own state is
        // reached through this.
        auto guarded = [this](std::function<MockResponse(const MockRequest&)> answer) {
            return [this, answer](const MockRequest& request) {
                // The address is checked before the header, so a request that carries its token in
                // both places is still refused with 400 and noted in tokenInUrl, which a test can
                // inspect at its end.
                for (const QString& secret : endpoints->IssuedSecrets()) {
                    if (request.target.contains(secret.toLatin1())) {
                        tokenInUrl << QString::fromLatin1(request.Path());
                        return MockResponse::Json(400, "{\"error\":\"token in the address\"}");
                    }
                }
                if (!endpoints->IsAuthorized(request))
                    return MockResponse::Json(401, "{\"error\":\"invalid_token\"}");
                return answer(request);
            };
        };
        // The name mixes raw UTF-8 with a JSON escape, so both ways of decoding must work for the
        // label to read "Zoë Müller".
        server.Route("GET", "/oauth2/v1/userinfo", guarded([](const MockRequest&) {
                         return MockResponse::Json(200, "{\"id\":\"1098765\",\"name\":\"Zo\xc3\xab M\\u00fcller\"}");
                     }));
        const QByteArray feedPath = "/data/feed/api/user/" + kUserId.toLatin1();
        // The default album is in the feed only after a POST has set albumCreated. The first
        // dialog therefore finds it missing and creates it, while a later dialog in the same test
        // finds it listed. The "Blog" entry carries an album type and must stay out of the combo
        // box.
        server.Route("GET", feedPath, guarded([this](const MockRequest&) {
                         QByteArray entries = AlbumEntryXml(server.HostAndPort(), QStringLiteral("Holidays"), "3330001")
                                              + AlbumEntryXml(server.HostAndPort(), QStringLiteral("Blog"), "3330002",
                                                              QStringLiteral("Blogger"));
                         if (albumCreated)
                             entries += AlbumEntryXml(server.HostAndPort(), QStringLiteral("NURVO Software"), "5550001");
                         return MockResponse::Text(200, "application/atom+xml; charset=UTF-8", Feed(entries));
                     }));
        server.Route("POST", feedPath, guarded([this](const MockRequest&) {
                         albumCreated = true;
                         return MockResponse::Text(201, "application/atom+xml", Created(server.HostAndPort(), "5550001"));
                     }));
        // The photo's address repeats the album id from the request path. Split at slashes,
        // "/data/feed/api/user/1098765/albumid/5550001" has an empty field 0, "user" as field 4,
        // the user id as field 5 and the album id as field 7.
        server.Route("POST", feedPath + "/albumid/*", guarded([this](const MockRequest& request) {
                         const QString entry = QStringLiteral("https://%1/data/entry/api/user/%2/albumid/%3/photoid/P77")
                                                   .arg(server.HostAndPort(), kUserId,
                                                        QString::fromLatin1(request.Path()).section('/', 7, 7));
                         return MockResponse::Text(201, "application/atom+xml",
                                                   "<entry xmlns='http://www.w3.org/2005/Atom'><id>" + entry.toUtf8()
                                                       + "</id></entry>");
                     }));
    }

    // Picks the token requests of one grant type, in the order in which the server lists them. The
    // tests rely on that order when they index the result, for example taking entry 1 as the
    // second dialog's refresh.
    std::vector<MockRequest> TokenRequests(const char* grant) const
    {
        std::vector<MockRequest> found;
        for (const MockRequest& request : server.RequestsTo("/o/oauth2/token"))
            for (const auto& field : request.FormFields())
                if (field.first == QLatin1String("grant_type") && field.second == QLatin1String(grant))
                    found.push_back(request);
        return found;
    }

    // Returns the first form field of that name. A missing field and an empty one both give an
    // empty string; only the present flag tells them apart, and since it is never set to false
    // here, the caller has to initialise it.
    static QString Field(const MockRequest& request, const char* name, bool* present = nullptr)
    {
        for (const auto& field : request.FormFields()) {
            if (field.first == QLatin1String(name)) {
                if (present)
                    *present = true;
                return field.second;
            }
        }
        return QString();
    }

    // Sends a real mouse click to the middle of a page element, found by its id. The element's
    // place in the page is used as a place in the widget, so the page must be laid out and not
    // scrolled. The function returns void because ASSERT_FALSE needs that.
    static void ClickElement(PicasaProbe& dialog, const QString& id)
    {
        const QWebElement element = dialog.View()->page()->mainFrame()->findFirstElement(QLatin1Char('#') + id);
        ASSERT_FALSE(element.isNull()) << id.toStdString();
        QTest::mouseClick(dialog.View(), Qt::LeftButton, Qt::NoModifier, element.geometry().center());
    }

    // A publisher with its data source, made for handing replies to.
    std::unique_ptr<PicasaProbe> Probe()
    {
        // The probe is never shown. Its child widgets therefore count as invisible throughout, and
        // tests that use it have to ask isHidden(), which reflects only what was explicitly hidden
        // or shown.
        auto probe = std::make_unique<PicasaProbe>();
        probe->SetDataSource({}, pyramid);
        probe->userId = kUserId;
        return probe;
    }

    // Builds the feed address of an album, the kind an upload is posted to. The service's own
    // entries name albums by a similar address under /data/entry/ instead.
    QString AlbumFeedUrl(const QString& id) const
    {
        return QStringLiteral("https://%1/data/feed/api/user/%2/albumid/%3").arg(server.HostAndPort(), kUserId, id);
    }

    // Members are destroyed in reverse order, so the endpoints go before the server they were
    // built on. Keep the server declared first.
    MockHttpsServer server{TestCertificates::Get().trusted};
    LoopbackListener listener;
    QString redirectUri;
    std::unique_ptr<OAuth2Endpoints> endpoints;
    // Paths of API requests that had an issued secret in their address, filled by the guarded
    // routes. It stays empty in a good run.
    QStringList tokenInUrl;
    bool albumCreated = false;
    const Nurvo::DataStorage::DataPyramid pyramid{Nurvo::Test::testPlane(64, 48, false)};
};

TEST_F(PicasaPublisherTest, FactoryAndShareMenuOpenThePublisher)
{
    struct Case
    {
        const char* name;
        bool picasa;
    } cases[] = {{"Google+", true}, {"google+", false}, {"Picasa", false}, {"Google", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PublishDialog> dialog(MakePublishDialog(QLatin1String(c.name), nullptr));
        // A dynamic_cast of null is null as well, so the names that must not match pass whether
        // the factory returns nothing or some other service's dialog. The name has to match
        // exactly, including its case.
        EXPECT_EQ(dynamic_cast<PicasaPublisher*>(dialog.get()) != nullptr, c.picasa);
        if (c.picasa) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Google+ Publishing"));
        }
    }

    // The Share menu as the user sees it: the four working services, and Google+ opens this publisher.
    QWidget window;
    auto* share = new QToolButton(&window);
    share->setGeometry(10, 10, 30, 30);
    Nurvo::GUI::PublishMenu menu(nullptr);
    menu.MakeMenu(share);
    QString chosen;
    QObject::connect(&menu, &Nurvo::GUI::PublishMenu::ServiceClicked, [&](const QString& service) { chosen = service; });
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList shown;
    // The handler must be in place before the click that opens the popup. What it collects is read
    // straight after that click, so the popup has to be handled while the click is being
    // processed.
    Nurvo::Test::onPopup([&](QWidget* popup) {
        QToolButton* google = nullptr;
        for (QToolButton* button : popup->findChildren<QToolButton*>()) {
            if (button->isVisible())
                shown << button->property("Service").toString();
            if (button->property("Service").toString() == QLatin1String("Google+"))
                google = button;
        }
        saveForReview(popup->grab().toImage(), QStringLiteral("PicasaPublisher_share_menu"));
        // Inside the lambda this leaves only the lambda. The test itself goes on and stops at the
        // check of the chosen service, which is still empty then.
        ASSERT_NE(google, nullptr);
        QTest::mouseClick(google, Qt::LeftButton);
    });
    QTest::mouseClick(share, Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{"Twitter", "Flickr", "Tumblr", "Google+"}));
    ASSERT_EQ(chosen, QStringLiteral("Google+"));
    std::unique_ptr<PublishDialog> dialog(MakePublishDialog(chosen, &window));
    EXPECT_NE(dynamic_cast<PicasaPublisher*>(dialog.get()), nullptr);
}

// The whole road against the mock: the first use tries the refresh exchange with an empty token,
// logs in on the page with state and PKCE, creates the default album and uploads; the next
// dialog logs in through the stored refresh token alone; sign-out forgets the account.
TEST_F(PicasaPublisherTest, FirstUseRefreshAndSignOut)
{
    // With the consent page on, the login waits for a click on its "allow" element, so the dialog
    // can be examined while the page is open.
    endpoints->SetConsentPage(true);
    UrlHandlerStub desktop;
    QString firstState;
    QString refreshToken;
    {
        PicasaProbe dialog;
        // The file name holds characters that XML must escape. It returns as the photo's title,
        // with .jpg turned into .jpeg.
        dialog.SetDataSource(metaWithValue("/TMP/FileHints", "OriginalFilename", "Tom & \"Jerry\" <1>.jpg"), pyramid);
        // The spy is set up before the dialog is shown, so that a page load finishing early is not
        // missed.
        QSignalSpy loaded(dialog.View(), &QWebView::loadFinished);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The state alone is not enough: the dialog enters eWebLogin before the page has
        // necessarily loaded, and the later click needs an element that is already laid out.
        ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::eWebLogin && !loaded.isEmpty(); }));
        EXPECT_TRUE(dialog.View()->isVisible());

        const auto refreshes = TokenRequests("refresh_token");
        ASSERT_EQ(refreshes.size(), 1u);
        // The field has to be sent even though there is no token yet. Its value would read as
        // empty in either case, hence the separate flag.
        bool present = false;
        EXPECT_EQ(Field(refreshes[0], "refresh_token", &present), QString());
        EXPECT_TRUE(present);
        EXPECT_EQ(Field(refreshes[0], "client_id"), kClientId);

        const auto authorizations = server.RequestsTo("/o/oauth2/auth");
        ASSERT_EQ(authorizations.size(), 1u);
        const QUrlQuery query = authorizations[0].Query();
        firstState = query.queryItemValue(QStringLiteral("state"));
        EXPECT_GE(firstState.size(), 43);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
        // The challenge is recomputed from the verifier the dialog still holds. This has to happen
        // before the redirect is taken, because starting the code exchange clears the verifier.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")), OAuth2Endpoints::S256(dialog.codeVerifier));
        // QUrlQuery does not turn a plus into a space, so the two scopes are expected with the
        // plus between them.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
                  QStringLiteral("https://%1/data/+https://%1/auth/userinfo.profile").arg(server.HostAndPort()));
        saveForReview(dialog.grab().toImage(), QStringLiteral("PicasaPublisher_login"));

        ClickElement(dialog, QStringLiteral("allow"));
        // Waiting for the login state too ends the wait as soon as something fails, instead of
        // running into the timeout. The next check then prints the dialog's error text.
        ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::eReady || dialog.state == PicasaPublisher::eLogin; }));
        ASSERT_EQ(dialog.state, PicasaPublisher::eReady) << dialog.errorText.toStdString();
        // The one complaint: the first refresh exchange has no token to send.
        EXPECT_EQ(endpoints->Violations(), QStringList{QStringLiteral("token: unknown refresh token")});
        const auto exchanges = TokenRequests("authorization_code");
        ASSERT_EQ(exchanges.size(), 1u);
        EXPECT_EQ(Field(exchanges[0], "redirect_uri"), redirectUri);
        EXPECT_FALSE(Field(exchanges[0], "code_verifier").isEmpty());

        refreshToken = endpoints->LastRefreshToken();
        EXPECT_EQ(SecretStore::Lookup(PicasaPublisher::ServiceName(), QStringLiteral("refresh_token")), refreshToken);
        QSettings settings = PublishSettings();
        // The sync writes pending settings to disk, so the file read below holds what the dialog
        // has stored up to now. The token must be in the secret store and not in readable form in
        // this file.
        settings.sync();
        QFile file(settings.fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(refreshToken.toLatin1()));

        // The default album was missing: created with the program's entry, listed and chosen.
        const auto created = server.RequestsTo("/data/feed/api/user/1098765");
        // Listing and creating share one path, so the requests are the GET at index 0 and the POST
        // at index 1. Uploads go to a longer path and are not among them.
        ASSERT_EQ(created.size(), 2u);
        EXPECT_EQ(created[1].method, QByteArray("POST"));
        EXPECT_EQ(created[1].Header("Content-Type"), QByteArray("application/atom+xml"));
        const QDomDocument album = ReadEntry(created[1].body);
        EXPECT_EQ(ChildText(album, kAtomNs, "title"), QStringLiteral("NURVO Software"));
        EXPECT_EQ(ChildText(album, kPhotoNs, "access"), QStringLiteral("public"));
        EXPECT_EQ(ChildText(album, kMediaNs, "keywords"), AppVars::companyName() + ", " + AppVars::applicationName());
        const QDomElement category = album.documentElement().elementsByTagNameNS(kAtomNs, "category").item(0).toElement();
        EXPECT_EQ(category.attribute("term"), QStringLiteral("http://schemas.google.com/photos/2007#album"));
        EXPECT_EQ(category.attribute("scheme"), QStringLiteral("http://schemas.google.com/g/2005#kind"));
        // "Blog" is missing because it has an album type. The created album is added behind the
        // albums of the feed.
        EXPECT_EQ(dialog.Titles(), (QStringList{"Holidays", "NURVO Software"}));
        EXPECT_EQ(dialog.Widget<QComboBox>("comboBox")->currentText(), QStringLiteral("NURVO Software"));
        EXPECT_TRUE(dialog.Widget<QComboBox>("comboBox")->isVisible());
        EXPECT_EQ(dialog.Widget<QLabel>("comboLabel")->text(), QStringLiteral("Select album:"));
        EXPECT_EQ(dialog.Widget<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Zo\u00eb M\u00fcller"));
        EXPECT_EQ(dialog.Label(), QStringLiteral("Write something:"));
        EXPECT_FALSE(dialog.View()->isVisible());

        // The caption the user types holds what XML must escape; it arrives as typed.
        const QString caption = QStringLiteral("Quay <at> dusk & \"calm\" 'sea' ]]>");
        auto* edit = dialog.Widget<QTextEdit>("textEdit");
        // Whatever text the edit holds is removed first, so the summary in the upload can be
        // compared with the typed caption alone. The closing "]]>" is included because XML does
        // not allow it unescaped in text.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, caption);
        ASSERT_TRUE(waitFor([&] { return dialog.Widget<QPushButton>("btnUpload")->isVisible(); }));
        const QImage ready = dialog.grab().toImage();
        saveForReview(ready, QStringLiteral("PicasaPublisher_ready"));
        // The preview shows the image: the middle of the test ramp, within the JPEG's and scaling's error.
        auto* preview = dialog.Widget<QLabel>("pixmapLabel");
        // The label's middle is mapped to dialog coordinates and then scaled, because a grabbed
        // image is measured in device pixels. At a ratio of 2, the point (100, 50) is read at
        // (200, 100).
        const QColor middle = ready.pixelColor(preview->mapTo(&dialog, preview->rect().center()) * ready.devicePixelRatio());
        // The bounds count as within, so red may lie from 113 to 137, green from 108 to 132 and
        // blue from 135 to 159.
        EXPECT_NEAR(middle.red(), 125, 12);
        EXPECT_NEAR(middle.green(), 120, 12);
        EXPECT_NEAR(middle.blue(), 147, 12);
        QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::ePublished || dialog.state == PicasaPublisher::eLogin; }));
        ASSERT_EQ(dialog.state, PicasaPublisher::ePublished) << dialog.errorText.toStdString();

        // The album id in the path is the one the server gave out on creation, which shows that
        // the upload follows the album selected in the combo box.
        const auto uploads = server.RequestsTo("/data/feed/api/user/1098765/albumid/5550001");
        ASSERT_EQ(uploads.size(), 1u);
        const MockRequest& upload = uploads[0];
        EXPECT_EQ(upload.target, QByteArray("/data/feed/api/user/1098765/albumid/5550001"));
        EXPECT_EQ(upload.Header("Content-Type"),
                  QByteArray("multipart/related; boundary=---------------------------76870192734562382929347231238914"));
        // The declared length has to cover the entire multipart body, boundaries included. The
        // server splits that body into the parts checked below, so a wrong boundary line would
        // also change their count.
        EXPECT_EQ(upload.Header("Content-Length").toInt(), upload.body.size());
        EXPECT_TRUE(server.Faults().isEmpty()) << server.Faults().join('\n').toStdString();
        ASSERT_EQ(upload.parts.size(), 2);
        EXPECT_EQ(upload.parts[0].Header("Content-Type"), QByteArray("application/atom+xml"));
        const QDomDocument photo = ReadEntry(upload.parts[0].body);
        EXPECT_EQ(ChildText(photo, kAtomNs, "title"), QStringLiteral("Tom & \"Jerry\" <1>.jpeg"));
        EXPECT_EQ(ChildText(photo, kAtomNs, "summary"), caption);
        EXPECT_EQ(photo.documentElement().elementsByTagNameNS(kAtomNs, "category").item(0).toElement().attribute("term"),
                  QStringLiteral("http://schemas.google.com/photos/2007#photo"));
        EXPECT_EQ(upload.parts[1].Header("Content-Type"), QByteArray("image/jpeg"));
        // The image must arrive byte for byte as the dialog encoded it. Any text conversion while
        // the multipart body is put together would break this.
        EXPECT_EQ(upload.parts[1].body, dialog.imageData);
        EXPECT_TRUE(dialog.imageData.startsWith("\xff\xd8"));

        EXPECT_EQ(dialog.Label(), QStringLiteral("Image published. Press 'Show' to check it out"));
        saveForReview(dialog.grab().toImage(), QStringLiteral("PicasaPublisher_published"));
        QTest::mouseClick(dialog.Widget<QPushButton>("btnEdit"), Qt::LeftButton);
        // The link is built from the id in the upload's reply: user 1098765, album 5550001 and
        // photo P77 are taken out of the entry's address and put into the photo page's address on
        // the configured host.
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://%1/photos/1098765/albums/5550001/P77").arg(kPageHost))});
    }

    {
        // The first dialog is gone by now, so everything this one knows comes from the stored
        // refresh token and the settings.
        PicasaProbe dialog;
        dialog.SetDataSource({}, pyramid);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::eReady || dialog.state == PicasaPublisher::eLogin; }));
        ASSERT_EQ(dialog.state, PicasaPublisher::eReady) << dialog.errorText.toStdString();
        // The count is still the one from the first dialog, so no login page was opened. The
        // refresh requests rise to two: the empty one from before and the one with the stored
        // token.
        EXPECT_EQ(server.RequestsTo("/o/oauth2/auth").size(), 1u);
        const auto refreshes = TokenRequests("refresh_token");
        ASSERT_EQ(refreshes.size(), 2u);
        EXPECT_EQ(Field(refreshes[1], "refresh_token"), refreshToken);
        EXPECT_EQ(SecretStore::Lookup(PicasaPublisher::ServiceName(), QStringLiteral("refresh_token")), refreshToken);
        // Found this time, so not created again; the album last uploaded to is chosen.
        EXPECT_EQ(dialog.Titles(), (QStringList{"Holidays", "NURVO Software"}));
        EXPECT_EQ(dialog.Widget<QComboBox>("comboBox")->currentText(), QStringLiteral("NURVO Software"));
        // The three requests are the first dialog's GET and POST and this dialog's single GET.
        EXPECT_EQ(server.RequestsTo("/data/feed/api/user/1098765").size(), 3u);

        QNetworkCookieJar* jar = dialog.Manager()->cookieJar();
        // The first two domains are the configured cookie domains, which sign-out has to clear.
        // The third belongs to neither and must keep its cookie, so wiping the whole jar would
        // fail the test.
        for (const char* domain : {"photos.example.com", "accounts.example.com", "other.example.org"}) {
            QNetworkCookie cookie("sid", "value");
            cookie.setDomain(QLatin1String(domain));
            cookie.setPath("/");
            jar->insertCookie(cookie);
        }
        QTest::mouseClick(dialog.Widget<QPushButton>("btnSignOut"), Qt::LeftButton);
        EXPECT_EQ(dialog.state, PicasaPublisher::eLogin);
        EXPECT_EQ(dialog.Label(), QStringLiteral("Press 'Login' to log in Google+"));
        EXPECT_TRUE(dialog.Widget<QPushButton>("btnLogin")->isVisible());
        EXPECT_TRUE(SecretStore::Lookup(PicasaPublisher::ServiceName(), QStringLiteral("refresh_token")).isEmpty());
        QSettings settings = PublishSettings();
        settings.beginGroup(PicasaPublisher::ServiceName());
        // Sign-out has to empty the whole group, including what was remembered about albums, and
        // not only the token.
        EXPECT_TRUE(settings.allKeys().isEmpty()) << settings.allKeys().join(' ').toStdString();
        settings.endGroup();
        EXPECT_TRUE(jar->cookiesForUrl(QUrl("https://photos.example.com/")).isEmpty());
        EXPECT_TRUE(jar->cookiesForUrl(QUrl("https://accounts.example.com/")).isEmpty());
        EXPECT_EQ(jar->cookiesForUrl(QUrl("https://other.example.org/")).size(), 1);
    }

    {
        PicasaProbe dialog;
        // No data source is set, as this dialog only has to get as far as the login page.
        dialog.show();
        ASSERT_TRUE(waitFor([&] { return dialog.state == PicasaPublisher::eWebLogin; }));
        const auto refreshes = TokenRequests("refresh_token");
        ASSERT_EQ(refreshes.size(), 3u);
        EXPECT_TRUE(Field(refreshes[2], "refresh_token").isEmpty());
        // The state changes before the page's request has reached the server, so the request is
        // waited for separately. It must carry a fresh state value, because each login makes its
        // own.
        ASSERT_TRUE(waitFor([&] { return server.RequestsTo("/o/oauth2/auth").size() == 2; }));
        EXPECT_NE(server.RequestsTo("/o/oauth2/auth")[1].Query().queryItemValue(QStringLiteral("state")), firstState);
    }

    // Nothing ever reached the loopback address, and no token travelled in an address.
    EXPECT_EQ(listener.ConnectionCount(), 0);
    EXPECT_TRUE(tokenInUrl.isEmpty()) << tokenInUrl.join(' ').toStdString();
    // Unlike tokenInUrl, which only the guarded API routes fill, this looks at every request the
    // server recorded. Only secrets beginning with "at-" or "rt-" are searched for; others are
    // passed over.
    for (const MockRequest& request : server.Requests())
        for (const QString& secret : endpoints->IssuedSecrets())
            if (secret.startsWith(QLatin1String("at-")) || secret.startsWith(QLatin1String("rt-"))) {
                EXPECT_FALSE(request.target.contains(secret.toLatin1())) << request.target.toStdString();
            }
}

// Which album feeds hold the default album, what gets listed and which album is chosen.
TEST_F(PicasaPublisherTest, AlbumFeedsAndTheDefaultAlbum)
{
    const QString host = server.HostAndPort();
    auto entry = [&](const char* title, const char* id, const char* type = "") {
        return AlbumEntryXml(host, QLatin1String(title), QLatin1String(id), QLatin1String(type));
    };
    struct Case
    {
        const char* name;
        QByteArray feed;
        // The default counts as found when an entry has this id or the title "NURVO Software".
        // With "Z9" stored and A7 bearing the title, nothing is created and "Z9" stays, though it
        // matches no listed album.
        const char* storedDefault;
        const char* lastAlbum;
        bool creates;
        QStringList listed;
        // The last album is preferred, by exact title; next comes the album with the default id,
        // then the first in the list. With "A7" stored, last album "Family" selects Family, while
        // "family" matches nothing and falls back to NURVO Software. With "B1" stored, the typed
        // default is not listed, so Holidays is chosen.
        const char* chosen;
        // An empty stored id is replaced by the id of the album with the default title, such as
        // A7, or by N1 when the album had to be created.
        const char* defaultAfter;
    } cases[] = {
        {"no feed element", "<?xml version='1.0'?><error>gone</error>", "", "", true, {"NURVO Software"},
         "NURVO Software", "N1"},
        {"neither title nor stored id", Feed(entry("Holidays", "A1") + entry("Family", "A2")), "Z9", "", true,
         {"Holidays", "Family", "NURVO Software"}, "NURVO Software", "N1"},
        {"an entry without id is no default", Feed(entry("Holidays", "")), "", "", true,
         {"Holidays", "NURVO Software"}, "NURVO Software", "N1"},
        {"the title counts beside another stored id", Feed(entry("Holidays", "A1") + entry("NURVO Software", "A7")),
         "Z9", "", false, {"Holidays", "NURVO Software"}, "Holidays", "Z9"},
        {"the title gives the id when none is stored", Feed(entry("Holidays", "A1") + entry("NURVO Software", "A7")),
         "", "", false, {"Holidays", "NURVO Software"}, "NURVO Software", "A7"},
        {"the stored id under another title", Feed(entry("Holidays", "A1") + entry("Family", "A2")), "A2", "", false,
         {"Holidays", "Family"}, "Family", "A2"},
        {"a typed album is the default, not listed", Feed(entry("Holidays", "A1") + entry("Blog", "B1", "Blogger")),
         "B1", "", false, {"Holidays"}, "Holidays", "B1"},
        {"the last album by its title", Feed(entry("Holidays", "A1") + entry("Family", "A2") + entry("NURVO Software", "A7")),
         "A7", "Family", false, {"Holidays", "Family", "NURVO Software"}, "Family", "A7"},
        {"the last album's title in another case", Feed(entry("Holidays", "A1") + entry("Family", "A2") + entry("NURVO Software", "A7")),
         "A7", "family", false, {"Holidays", "Family", "NURVO Software"}, "NURVO Software", "A7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = Probe();
        probe->defaultAlbumId = QLatin1String(c.storedDefault);
        probe->lastAlbum = QLatin1String(c.lastAlbum);
        probe->SetState(PicasaPublisher::eGetAlbums);
        FakeReply feed(200, c.feed);
        probe->Feed(&feed);
        // Creating the album starts a real request, whose address is checked. The canned 201 is
        // then fed in its place; no event loop runs in between, so the server's own answer cannot
        // come first.
        if (c.creates) {
            ASSERT_EQ(probe->state, PicasaPublisher::eCreateAlbum) << probe->errorText.toStdString();
            ASSERT_NE(probe->Current(), nullptr);
            EXPECT_EQ(probe->Current()->url(), QUrl(QStringLiteral("https://%1/data/feed/api/user/1098765").arg(host)));
            FakeReply created(201, Created(host, QStringLiteral("N1")));
            probe->Feed(&created);
        }
        ASSERT_EQ(probe->state, PicasaPublisher::eReady) << probe->errorText.toStdString();
        EXPECT_EQ(probe->Titles(), c.listed);
        auto* combo = probe->Widget<QComboBox>("comboBox");
        EXPECT_EQ(combo->currentText(), QLatin1String(c.chosen));
        // The entries name their albums under /data/entry/, yet the combo box has to hold the
        // address under /data/feed/, because that is where uploads are posted.
        EXPECT_TRUE(combo->currentData().toString().startsWith(QStringLiteral("https://%1/data/feed/api/user/").arg(host)));
        EXPECT_EQ(probe->defaultAlbumId, QLatin1String(c.defaultAfter));
        // The setting is expected only when the id has changed. The fallback "unset" tells a
        // setting that was not written from one written as empty: "Z9" staying "Z9" gives "unset",
        // while none becoming A7 gives "A7".
        EXPECT_EQ(probe->GetSettingValue(PicasaPublisher::ServiceName(), QStringLiteral("default_album"), QStringLiteral("unset")),
                  QLatin1String(c.defaultAfter) == QLatin1String(c.storedDefault) ? QStringLiteral("unset")
                                                                                 : QString::fromLatin1(c.defaultAfter));
        // Without this, a default written by one case would still be there in the next, and its
        // "unset" expectation would fail.
        PublishSettings().remove(PicasaPublisher::ServiceName());
    }
}

// Every failure ends in the login state with "An error occurred!" over the reason, and Login
// starts afresh.
TEST_F(PicasaPublisherTest, FailuresEndInTheLoginState)
{
    using S = PicasaPublisher;
    struct Case
    {
        const char* name;
        S::ePublisherState state;
        // A status of 0 is a reply that ended without any HTTP answer. It has its own message,
        // whichever state the publisher is in.
        int status;
        // In the nested entity case each level repeats the one before ten times: a is 10
        // characters, b is 100, and so on up to i with 1,000,000,000. Parsing has to stop with an
        // error instead of building that title.
        QByteArray body;
        // Only the beginning is compared, because the XML messages end in the parser's own words.
        // The column is where parsing failed: the unclosed "<entry>" is seven characters long, so
        // its error is at column 8.
        const char* error; // the beginning of the stored text
    } cases[] = {
        {"code refused", S::eCodeExchange, 400, "{\"error\":\"invalid_grant\"}", "Can't exchange code"},
        {"code reply without token", S::eCodeExchange, 200, "{\"token_type\":\"bearer\"}", "Can't exchange code"},
        {"code reply not JSON", S::eCodeExchange, 200, "<html>busy</html>", "Can't exchange code"},
        {"user info refused", S::eUserInfo, 401, "{}", "Can't get user info"},
        {"user info not JSON", S::eUserInfo, 200, "<html>", "Error in json structure"},
        {"user info with error", S::eUserInfo, 200, "{\"error\":{\"code\":500}}", "API returned an error"},
        {"user info without id", S::eUserInfo, 200, "{\"name\":\"Zo\"}", "Can't get user info"},
        {"albums refused", S::eGetAlbums, 403, "", "Can't get albums"},
        {"albums not XML", S::eGetAlbums, 200, "{\"feed\":1}", "XML Syntax error line 1, column 1:\n"},
        {"album creation refused", S::eCreateAlbum, 200, "<entry/>", "Can't create default album"},
        {"albums in entities that expand a billion times", S::eGetAlbums, 200,
         "<?xml version='1.0'?><!DOCTYPE feed [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
         "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
         "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>"
         "<!ENTITY i '&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;'>]><feed><entry><title>&i;</title></entry></feed>",
         "XML Syntax error line 1, column "},
        {"created album without address", S::eCreateAlbum, 201, "<entry><title>x</title></entry>", "Can't create default album"},
        {"created album not XML", S::eCreateAlbum, 201, "<entry>", "XML Syntax error line 1, column 8:\n"},
        {"upload refused", S::eUploading, 413, "", "Can't upload image"},
        {"upload reply not XML", S::eUploading, 201, "Created", "XML Syntax error line 1, column 1:\n"},
        {"no HTTP answer while connecting", S::eUserInfo, 0, "", "No reply from the service"},
        {"no HTTP answer to the refresh", S::eRefreshToken, 0, "", "No reply from the service"},
        {"no HTTP answer to the upload", S::eUploading, 0, "", "No reply from the service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = Probe();
        probe->SetState(c.state);
        FakeReply reply(c.status, c.body);
        probe->Feed(&reply);
        EXPECT_EQ(probe->state, S::eLogin);
        EXPECT_TRUE(probe->errorText.startsWith(QLatin1String(c.error))) << probe->errorText.toStdString();
        EXPECT_EQ(probe->Label(), QStringLiteral("An error occurred!\n") + probe->errorText);
        // The probe's window is not shown, so isVisible() would be false for both buttons.
        // isHidden() still tells which of them the login state offers.
        EXPECT_FALSE(probe->Widget<QPushButton>("btnLogin")->isHidden());
        EXPECT_TRUE(probe->Widget<QPushButton>("btnUpload")->isHidden());

        // click() works without a shown window but does nothing on a disabled button, so the
        // checks that follow also depend on Login being enabled again.
        probe->Widget<QPushButton>("btnLogin")->click();
        EXPECT_EQ(probe->state, S::eRefreshToken);
        EXPECT_TRUE(probe->errorText.isEmpty());
        EXPECT_EQ(probe->Label(), QStringLiteral("Connecting..."));
        ASSERT_NE(probe->Current(), nullptr);
        // Login begins with the refresh exchange, whichever state failed, and does not resume the
        // step that broke off.
        EXPECT_EQ(probe->Current()->url().path(), QStringLiteral("/o/oauth2/token"));
    }
}

// The refresh and code exchanges: what each reply leads to and which refresh token stays stored.
TEST_F(PicasaPublisherTest, TokenReplies)
{
    using S = PicasaPublisher;
    struct Case
    {
        const char* name;
        S::ePublisherState state;
        int status;
        QByteArray body;
        S::ePublisherState next;
        // What the secret store holds afterwards. A refused or unreadable refresh reply leaves the
        // old token, and so does a refresh reply that brings a new one. A code reply decides
        // alone: its refresh token replaces the old one, and when it has none the stored token is
        // dropped.
        const char* stored;
    } cases[] = {
        {"refresh refused", S::eRefreshToken, 400, "{\"error\":\"invalid_grant\"}", S::eWebLogin, "rt-old"},
        {"refresh reply not JSON", S::eRefreshToken, 200, "<html>", S::eWebLogin, "rt-old"},
        {"refresh with a new refresh token", S::eRefreshToken, 200,
         "{\"access_token\":\"at-1\",\"refresh_token\":\"rt-new\"}", S::eUserInfo, "rt-old"},
        {"code with both tokens", S::eCodeExchange, 200, "{\"access_token\":\"at-1\",\"refresh_token\":\"rt-new\"}",
         S::eUserInfo, "rt-new"},
        {"code without refresh token", S::eCodeExchange, 200, "{\"access_token\":\"at-1\"}", S::eUserInfo, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the probe is made, since the publisher picks the token up while being set
        // up. It is stored anew for each case because some cases replace or drop it.
        ASSERT_TRUE(SecretStore::Store(S::ServiceName(), QStringLiteral("refresh_token"), QStringLiteral("rt-old")));
        auto probe = Probe();
        EXPECT_EQ(probe->refreshToken, QStringLiteral("rt-old"));
        probe->SetState(c.state);
        FakeReply reply(c.status, c.body);
        probe->Feed(&reply);
        EXPECT_EQ(probe->state, c.next) << probe->errorText.toStdString();
        EXPECT_EQ(SecretStore::Lookup(S::ServiceName(), QStringLiteral("refresh_token")), QLatin1String(c.stored));
        if (c.next == S::eUserInfo) {
            ASSERT_NE(probe->Current(), nullptr);
            EXPECT_EQ(probe->accessToken, QStringLiteral("at-1"));
            EXPECT_EQ(probe->Current()->request().rawHeader("Authorization"), QByteArray("Bearer at-1"));
            EXPECT_FALSE(probe->Current()->url().toString().contains(QStringLiteral("at-1")));
        } else {
            // A new login page with its own state and challenge.
            const QUrl page = probe->View()->page()->mainFrame()->requestedUrl();
            EXPECT_EQ(page.path(), QStringLiteral("/o/oauth2/auth"));
            const QUrlQuery query(page);
            EXPECT_GE(probe->loginState.size(), 43);
            EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), probe->loginState);
            EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")), OAuth2Endpoints::S256(probe->codeVerifier));
        }
    }
}

// The login page's redirects: only the redirect URI with this login's state gives a code.
TEST_F(PicasaPublisherTest, RedirectCapture)
{
    using S = PicasaPublisher;
    const QString state = QStringLiteral("s").repeated(43);
    struct Case
    {
        const char* name;
        int status;
        // A slash after the redirect URI and another order of the parameters are both accepted.
        // Appending "1" keeps the redirect URI as a prefix while naming another port, so a plain
        // prefix match would wrongly take that case for the real redirect.
        QString target;
        S::ePublisherState next;
        const char* error;
    } cases[] = {
        {"code with its state", 302, redirectUri + "?code=c-1%2B2&state=" + state, S::eCodeExchange, ""},
        {"code with its state, 301", 301, redirectUri + "/?state=" + state + "&code=c-1%2B2", S::eCodeExchange, ""},
        {"another state", 302, redirectUri + "?code=c-1%2B2&state=forged-state-0123456789", S::eLogin, "Invalid state"},
        {"no state", 302, redirectUri + "?code=c-1%2B2", S::eLogin, "Invalid state"},
        {"refused", 302, redirectUri + "?error=access_denied&state=" + state, S::eLogin, "authCode is empty"},
        {"elsewhere", 302, QStringLiteral("https://%1/signin/next").arg(server.HostAndPort()), S::eWebLogin, ""},
        {"a longer port", 302, redirectUri + "1?code=c-1&state=" + state, S::eWebLogin, ""},
        {"no redirect status", 200, redirectUri + "?code=c-1&state=" + state, S::eWebLogin, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = Probe();
        probe->SetState(S::eWebLogin);
        // Entering eWebLogin makes a state and a verifier of its own, so the known values have to
        // be put in afterwards or the prepared redirects would not match.
        probe->loginState = state;
        probe->codeVerifier = QStringLiteral("v").repeated(43);
        // The reply is the login page's answer with the case's address as its redirect target.
        // Only the target is examined; nothing is loaded from it.
        FakeReply reply(c.status, QByteArray(), QUrl(QStringLiteral("https://%1/o/oauth2/auth").arg(server.HostAndPort())),
                        QUrl(c.target));
        probe->FeedPage(&reply);
        EXPECT_EQ(probe->state, c.next);
        EXPECT_EQ(probe->errorText, QLatin1String(c.error));
        // The checks below concern a started code exchange. The other cases either stay on the
        // login page without an error or end in the login state with one.
        if (c.next != S::eCodeExchange)
            continue;
        ASSERT_NE(probe->Current(), nullptr);
        EXPECT_EQ(probe->Current()->url().path(), QStringLiteral("/o/oauth2/token"));
        // Used once: a replayed redirect finds no state to match.
        EXPECT_TRUE(probe->loginState.isEmpty());
        EXPECT_TRUE(probe->codeVerifier.isEmpty());
    }
}

// The user's id goes into the feed's path as one segment; the name is decoded and shown.
TEST_F(PicasaPublisherTest, UserInfoNamesTheFeed)
{
    auto probe = Probe();
    probe->accessToken = QStringLiteral("at-9");
    probe->SetState(PicasaPublisher::eUserInfo);
    FakeReply reply(200, "{\"id\":\"u 1/../x?y\",\"name\":\"Zo\xc3\xab \\u00fcber\"}");
    probe->Feed(&reply);
    ASSERT_EQ(probe->state, PicasaPublisher::eGetAlbums);
    EXPECT_EQ(probe->Widget<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Zo\u00eb \u00fcber"));
    ASSERT_NE(probe->Current(), nullptr);
    // Compared fully encoded, since the default form of toString would show some escapes decoded.
    // The id "u 1/../x?y" becomes "u%201%2F..%2Fx%3Fy"; left unescaped, its slashes would split
    // the path and its question mark would start a query.
    EXPECT_EQ(probe->Current()->url().toString(QUrl::FullyEncoded),
              QStringLiteral("https://%1/data/feed/api/user/u%201%2F..%2Fx%3Fy").arg(server.HostAndPort()));
    EXPECT_EQ(probe->Current()->request().rawHeader("Authorization"), QByteArray("Bearer at-9"));
}

// The upload's end and the uploads that cannot start.
TEST_F(PicasaPublisherTest, UploadsAndTheirReplies)
{
    using S = PicasaPublisher;
    const QString host = server.HostAndPort();
    struct Reply
    {
        const char* name;
        QByteArray body;
        // The link held before the reply came. A reply that parses but names no photo still counts
        // as published and leaves this link as it was.
        QString former;
        QString link; // "Show" is offered only with one
    } replies[] = {
        {"an entry with its id",
         "<entry xmlns='http://www.w3.org/2005/Atom'><id>https://" + host.toLatin1()
             + "/data/entry/api/user/1098765/albumid/A1/photoid/P2</id></entry>",
         QString(), QStringLiteral("https://%1/photos/1098765/albums/A1/P2").arg(kPageHost)},
        {"an entry without id", "<entry><title>x</title></entry>", QStringLiteral("https://former.example/link"),
         QStringLiteral("https://former.example/link")},
        {"no entry", "<feed/>", QStringLiteral("https://former.example/link"), QStringLiteral("https://former.example/link")},
        {"no entry and no former link", "<feed/>", QString(), QString()},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.name);
        auto probe = Probe();
        probe->photoLink = r.former;
        probe->SetState(S::eUploading);
        FakeReply reply(201, r.body);
        probe->Feed(&reply);
        EXPECT_EQ(probe->state, S::ePublished);
        EXPECT_EQ(probe->photoLink, r.link);
        // The button is hidden exactly when there is no link to show, so a link from before keeps
        // it available.
        EXPECT_EQ(probe->Widget<QPushButton>("btnEdit")->isHidden(), r.link.isEmpty());
        EXPECT_FALSE(probe->Widget<QPushButton>("btnFinish")->isHidden());
        EXPECT_TRUE(probe->Widget<QPushButton>("btnCancel")->isHidden());
    }

    struct Start
    {
        const char* name;
        QString album; // empty: no album listed
        const char* error;
    } starts[] = {
        {"no album listed", QString(), "No album to upload to"},
        {"an album on another host", QStringLiteral("https://elsewhere.example/data/feed/api/user/1098765/albumid/A1"),
         "Can't upload image"},
        {"an album over plain HTTP", QStringLiteral("http://%1/data/feed/api/user/1098765/albumid/A1").arg(host),
         "Can't upload image"},
        {"an album of the service", AlbumFeedUrl(QStringLiteral("A1")), ""},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        auto probe = Probe();
        probe->accessToken = QStringLiteral("at-5");
        // The title and feed address go straight into the list, without an albums reply. This lets
        // a case use an address on another host or without TLS.
        if (!s.album.isEmpty())
            probe->albums.push_back({QStringLiteral("Holidays"), s.album});
        probe->SetState(S::eReady);
        probe->StartSaving();
        probe->Widget<QPushButton>("btnUpload")->click();
        EXPECT_EQ(probe->errorText, QLatin1String(s.error));
        // An empty expected text marks the case in which the upload must start.
        if (*s.error) {
            EXPECT_EQ(probe->state, S::eLogin);
            // No request may have been made, so the access token has not left for the other host
            // or over plain HTTP.
            EXPECT_EQ(probe->Current(), nullptr);
            continue;
        }
        EXPECT_EQ(probe->state, S::eUploading);
        ASSERT_NE(probe->Current(), nullptr);
        EXPECT_EQ(probe->Current()->url(), QUrl(s.album));
        EXPECT_EQ(probe->Current()->request().rawHeader("Authorization"), QByteArray("Bearer at-5"));
        // The album is remembered by its title and as soon as the upload starts, before any reply.
        // This is the title that the album list compares when it chooses the last album.
        EXPECT_EQ(probe->GetSettingValue(S::ServiceName(), QStringLiteral("last_album")), QStringLiteral("Holidays"));
    }
}

// Without its hosts and client credentials the service shows its error state and sends nothing.
TEST_F(PicasaPublisherTest, UnconfiguredServiceSendsNothing)
{
    // SetUp has already written a complete configuration, so it is taken away again before the
    // publisher is made.
    Configure(false);
    PicasaProbe probe;
    probe.SetDataSource({}, pyramid);
    probe.show();
    ASSERT_TRUE(waitFor([&] { return probe.state == PicasaPublisher::eLogin; }));
    EXPECT_EQ(probe.Label(), QStringLiteral("An error occurred!\nService is not configured"));
    EXPECT_EQ(probe.Current(), nullptr);
    // Covers every path of the server, so neither a refresh exchange nor a login page was
    // attempted.
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace

