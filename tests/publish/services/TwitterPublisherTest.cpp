#include "publish/OAuth1ServiceSupport.h"

#include "publish/services/FlickrPublisher.h"
#include "publish/web/LoginWebView.h"
#include "publish/web/PermaNetworkCookieJar.h"
#include "publish/services/TumblrPublisher.h"
#include "publish/services/TwitterPublisher.h"

#include "gui/params/GuiTestSupport.h"

#include <QDate>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QTcpServer>
#include <QTextEdit>
#include <QTest>

#include <memory>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

class TwitterProbe : public TwitterPublisher
{
public:
    TwitterProbe() : TwitterPublisher(nullptr) { SetDataSource(nullptr, TestPyramid()); }
    using TwitterPublisher::charactersReserved;
    using TwitterPublisher::errorText;
    using TwitterPublisher::oauth;
    using TwitterPublisher::saveThread;
    using TwitterPublisher::sizeLimit;
    using TwitterPublisher::state;
    using TwitterPublisher::currentReply;
    using TwitterPublisher::OnReplyFinished;
    using TwitterPublisher::statusLink;
    template<class T> T* Widget(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    LoginWebView* View() const { return webView; }
    QSize Limit() const { return QSize(sizeLimit.width, sizeLimit.height); }
};

const QString kVerifier = QStringLiteral("verifier-twitter-55");
const QByteArray kConfiguration =
    "{\"characters_reserved_per_media\":23,\"photo_sizes\":{\"large\":{\"w\":2048,\"h\":1536,\"resize\":\"fit\"}}}";
const QByteArray kUploadReply =
    "{\"id\":1,\"entities\":{\"media\":[{\"expanded_url\":\"https:\\/\\/twitter.example\\/zoe\\/status\\/1\\/photo\\/1\"}]}}";

class TwitterPublisherTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }

    TwitterPublisherTest() : service(QStringLiteral("Twitter"), {"api_host"})
    {
        RegisterSecret(kVerifier);
        RouteHappyPath();
    }

    void RouteHappyPath()
    {
        Answer("GET", "/1.1/account/verify_credentials.json", MockResponse::Json(200, "{\"name\":\"Zo\\u00eb\",\"screen_name\":\"zoe\"}"));
        Answer("GET", "/1.1/help/configuration.json", MockResponse::Json(200, kConfiguration));
        service.server.Route("GET", "/oauth/request_token", service.Signed([this](const MockRequest&) {
            return MockResponse::Text(200, "text/plain", service.IssueToken(QStringLiteral("request-token-w"),
                                                                             QStringLiteral("request-secret-w")));
        }));
        RedirectAuthorization("oauth_token=request-token-w&oauth_verifier=" + kVerifier.toLatin1());
        service.server.Route("GET", "/oauth/access_token", service.Signed([this](const MockRequest&) {
            return MockResponse::Text(200, "text/plain", service.IssueToken(QStringLiteral("access-token-w"),
                                                                             QStringLiteral("access-secret-w"))
                                                             + "&user_id=1&screen_name=zoe");
        }));
        Answer("POST", "/1.1/statuses/update_with_media.json", MockResponse::Json(200, kUploadReply));
    }
    void Answer(const QByteArray& method, const QByteArray& path, const MockResponse& reply)
    {
        service.server.Route(method, path, service.Signed([reply](const MockRequest&) { return reply; }));
    }
    void RedirectAuthorization(const QByteArray& query)
    {
        const QByteArray target = service.CallbackUri(QStringLiteral("/sign-in-with-twitter/")).toLatin1() + '?' + query;
        service.server.Route("GET", "/oauth/authenticate", MockResponse::Redirect(target));
    }
    void StoreAccess() { service.StoreAccess(QStringLiteral("access-token-w"), QStringLiteral("access-secret-w")); }
    // The configuration as a usable reply leaves it, on the given day.
    static void StoreConfiguration(int reserved, const QSize& size, const QDate& day)
    {
        QSettings settings = PublishSettings();
        settings.beginGroup(QStringLiteral("Twitter"));
        settings.setValue(QStringLiteral("characters_reserved"), reserved);
        settings.setValue(QStringLiteral("size_limit"), size);
        settings.setValue(QStringLiteral("last_update"), day.toString(Qt::ISODate));
        settings.endGroup();
        settings.sync();
    }
    static QVariant Stored(const char* key)
    {
        PublishSettings().sync();
        return PublishSettings().value(QStringLiteral("Twitter/") + QLatin1String(key));
    }

    static bool Reaches(TwitterProbe& dialog, TwitterPublisher::ePublisherState state)
    {
        return waitFor([&] { return dialog.state == state; });
    }

    OAuth1Service service;
};

TEST(OAuth1PublisherFactory, MakesTheThreeServices)
{
    std::unique_ptr<PublishDialog> twitter(MakePublishDialog(QStringLiteral("Twitter"), nullptr));
    std::unique_ptr<PublishDialog> flickr(MakePublishDialog(QStringLiteral("Flickr"), nullptr));
    std::unique_ptr<PublishDialog> tumblr(MakePublishDialog(QStringLiteral("Tumblr"), nullptr));
    EXPECT_NE(dynamic_cast<TwitterPublisher*>(twitter.get()), nullptr);
    EXPECT_NE(dynamic_cast<FlickrPublisher*>(flickr.get()), nullptr);
    EXPECT_NE(dynamic_cast<TumblrPublisher*>(tumblr.get()), nullptr);
    EXPECT_EQ(twitter->windowTitle(), QStringLiteral("Twitter Publishing"));
    for (const char* name : {"twitter", "FLICKR", "Tumblr "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MakePublishDialog(QLatin1String(name), nullptr), nullptr);
    }
}

// First use: login test refused, request token with the callback, authentication page with its
// callback caught, access token with token, callback and verifier, the login test again, the
// day's configuration, then the signed multipart status with the cut text.
TEST_F(TwitterPublisherTest, FirstLoginConfigurationAndUpload)
{
    UrlHandlerStub desktop;
    TwitterProbe dialog;
    dialog.show();
    ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eReady)) << dialog.errorText.toStdString();
    EXPECT_EQ(service.refused, QStringList{QStringLiteral("/1.1/account/verify_credentials.json: unknown token")});
    const auto requestToken = service.OAuthOf("/oauth/request_token");
    EXPECT_EQ(requestToken.value(QStringLiteral("oauth_callback")), service.CallbackUri(QStringLiteral("/sign-in-with-twitter/")));
    EXPECT_FALSE(requestToken.contains(QStringLiteral("oauth_token")));
    const auto access = service.OAuthOf("/oauth/access_token");
    EXPECT_EQ(access.value(QStringLiteral("oauth_token")), QStringLiteral("request-token-w"));
    EXPECT_EQ(access.value(QStringLiteral("oauth_verifier")), kVerifier);
    EXPECT_EQ(access.value(QStringLiteral("oauth_callback")), service.CallbackUri(QStringLiteral("/sign-in-with-twitter/")));
    EXPECT_EQ(service.server.RequestsTo("/1.1/account/verify_credentials.json").size(), 2u);
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
    EXPECT_EQ(service.Stored("auth_token"), QStringLiteral("access-token-w"));
    EXPECT_EQ(service.Stored("auth_secret"), QStringLiteral("access-secret-w"));
    service.ExpectNotInSettings({QStringLiteral("access-token-w"), QStringLiteral("access-secret-w")});
    EXPECT_EQ(dialog.Widget<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Zoë"));

    EXPECT_EQ(dialog.charactersReserved, 23);
    EXPECT_EQ(dialog.Limit(), QSize(2048, 1536));
    EXPECT_EQ(Stored("characters_reserved").toInt(), 23);
    EXPECT_EQ(Stored("size_limit").toSize(), QSize(2048, 1536));
    EXPECT_EQ(QDate::fromString(Stored("last_update").toString(), Qt::ISODate), QDate::currentDate());
    ASSERT_TRUE(dialog.saveThread != nullptr);
    saveForReview(dialog.grab().toImage(), QStringLiteral("Twitter_ready"));

    const QString text = QString(118, QLatin1Char('x'));
    dialog.Widget<QTextEdit>("textEdit")->setPlainText(text);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(Reaches(dialog, TwitterPublisher::ePublished)) << dialog.errorText.toStdString();
    const auto uploads = service.server.RequestsTo("/1.1/statuses/update_with_media.json");
    ASSERT_EQ(uploads.size(), 1u);
    const MockRequest& upload = uploads[0];
    EXPECT_TRUE(upload.faults.isEmpty()) << upload.faults.join('\n').toStdString();
    EXPECT_EQ(upload.Header("Content-Type"), "multipart/form-data; boundary=" + QByteArray(FlickrPublisher::kBoundary));
    EXPECT_EQ(upload.Header("Content-Length").toInt(), upload.body.size());
    EXPECT_EQ(OAuth1Checker::HeaderParameters(upload).value(QStringLiteral("oauth_token")), QStringLiteral("access-token-w"));
    ASSERT_EQ(upload.parts.size(), 2);
    EXPECT_EQ(upload.parts[0].name, QByteArray("status"));
    EXPECT_EQ(upload.parts[0].body, QByteArray(114, 'x') + "...");
    EXPECT_EQ(upload.parts[1].name, QByteArray("media[]"));
    EXPECT_EQ(upload.parts[1].fileName, QByteArray("Image.jpeg"));
    EXPECT_EQ(upload.parts[1].Header("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(QImage::fromData(upload.parts[1].body).size(), QSize(64, 48));
    EXPECT_EQ(service.refused.size(), 1);

    EXPECT_TRUE(dialog.Widget<QPushButton>("btnEdit")->isVisible());
    QTest::mouseClick(dialog.Widget<QPushButton>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://twitter.example/zoe/status/1"))});
    saveForReview(dialog.grab().toImage(), QStringLiteral("Twitter_published"));
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
}

// What the configuration step gives: skipped when fetched today, otherwise the reply's values,
// stored only when both are usable, with 1024 x 2048 when no size is known at all.
TEST_F(TwitterPublisherTest, ConfigurationOfTheDay)
{
    struct Case
    {
        const char* name;
        bool storedToday;
        MockResponse reply;
        int reserved;
        QSize limit;
        bool stored;
    } cases[] = {
        {"stored today", true, MockResponse::Json(200, kConfiguration), 11, QSize(800, 600), true},
        {"usable reply", false, MockResponse::Json(200, kConfiguration), 23, QSize(2048, 1536), true},
        {"no reserved count", false,
         MockResponse::Json(200, "{\"photo_sizes\":{\"large\":{\"w\":640,\"h\":480}}}"), 0, QSize(640, 480), false},
        {"no large size", false, MockResponse::Json(200, "{\"characters_reserved_per_media\":24,\"photo_sizes\":{}}"),
         24, QSize(1024, 2048), false},
        {"refused", false, MockResponse::Json(500, "{}"), 25, QSize(1024, 2048), false},
        {"not JSON", false, MockResponse::Text(200, "text/html", "<html>"), 25, QSize(1024, 2048), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishSettings().remove(QStringLiteral("Twitter"));
        if (c.storedToday)
            StoreConfiguration(11, QSize(800, 600), QDate::currentDate());
        Answer("GET", "/1.1/help/configuration.json", c.reply);
        const size_t asked = service.server.RequestsTo("/1.1/help/configuration.json").size();
        StoreAccess();
        TwitterProbe dialog;
        dialog.show();
        ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eReady)) << dialog.errorText.toStdString();
        EXPECT_EQ(service.server.RequestsTo("/1.1/help/configuration.json").size(), asked + (c.storedToday ? 0 : 1));
        EXPECT_EQ(dialog.charactersReserved, c.reserved);
        EXPECT_EQ(dialog.Limit(), c.limit);
        EXPECT_EQ(Stored("last_update").isValid(), c.stored);
        EXPECT_TRUE(dialog.saveThread != nullptr) << "the encoding runs once a limit is known";
        EXPECT_FALSE(dialog.View()->isVisible());
    }
    // A configuration of yesterday is fetched again.
    PublishSettings().remove(QStringLiteral("Twitter"));
    StoreConfiguration(11, QSize(800, 600), QDate::currentDate().addDays(-1));
    Answer("GET", "/1.1/help/configuration.json", MockResponse::Json(200, kConfiguration));
    const size_t asked = service.server.RequestsTo("/1.1/help/configuration.json").size();
    TwitterProbe dialog;
    dialog.show();
    ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eReady));
    EXPECT_EQ(service.server.RequestsTo("/1.1/help/configuration.json").size(), asked + 1);
    EXPECT_EQ(dialog.charactersReserved, 23);
}

TEST(TwitterStatus, CutToTheStatusLength)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case
    {
        const char* name;
        QString text;
        int reserved;
        QString sent;
    } cases[] = {
        {"117 with 23 reserved", QString(117, QLatin1Char('a')), 23, QString(117, QLatin1Char('a'))},
        {"118 with 23 reserved", QString(118, QLatin1Char('a')), 23, QString(114, QLatin1Char('a')) + QStringLiteral("...")},
        {"140 with none reserved", QString(140, QLatin1Char('b')), 0, QString(140, QLatin1Char('b'))},
        {"141 with none reserved", QString(141, QLatin1Char('b')), 0, QString(137, QLatin1Char('b')) + QStringLiteral("...")},
        {"a pair across the cut", QString(113, QLatin1Char('c')) + smile + QString(10, QLatin1Char('c')), 23,
         QString(113, QLatin1Char('c')) + QStringLiteral("...")},
        {"a pair just before the cut", QString(112, QLatin1Char('c')) + smile + QString(10, QLatin1Char('c')), 23,
         QString(112, QLatin1Char('c')) + smile + QStringLiteral("...")},
        {"more reserved than the status holds", QStringLiteral("hello"), 200, QStringLiteral("...")},
        {"empty", QString(), 23, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TwitterPublisher::CutStatus(c.text, c.reserved), c.sent);
    }
}

TEST(TwitterStatus, LinkFromTheUploadReply)
{
    struct Case
    {
        const char* name;
        QString body;
        QString link;
    } cases[] = {
        {"photo tail removed", QString::fromLatin1(kUploadReply), QStringLiteral("https://twitter.example/zoe/status/1")},
        {"no tail", QStringLiteral("{\"entities\":{\"media\":[{\"expanded_url\":\"https:\\/\\/t.example\\/a\\/b\"}]}}"),
         QStringLiteral("https://t.example/a/b")},
        {"no media", QStringLiteral("{\"id\":3,\"entities\":{}}"), QString()},
        {"empty media", QStringLiteral("{\"entities\":{\"media\":[]}}"), QString()},
        {"not JSON", QStringLiteral("<html>"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TwitterPublisher::StatusLink(c.body), c.link);
    }
}

// Every failure ends in the login state with its text, and Login starts again.
TEST_F(TwitterPublisherTest, FailuresEndInTheLoginState)
{
    struct Case
    {
        const char* name;
        std::function<void(TwitterPublisherTest&)> script;
        bool upload;
        QString text;
    } cases[] = {
        {"request token refused",
         [](TwitterPublisherTest& t) { t.service.server.Route("GET", "/oauth/request_token", MockResponse::Text(401, "text/plain", "")); },
         false, QStringLiteral("Can't get token")},
        {"request token missing",
         [](TwitterPublisherTest& t) { t.service.server.Route("GET", "/oauth/request_token", MockResponse::Text(200, "text/plain", "x=1")); },
         false, QStringLiteral("Can't get token")},
        {"callback without verifier",
         [](TwitterPublisherTest& t) { t.RedirectAuthorization("oauth_token=request-token-w&denied=request-token-w"); },
         false, QStringLiteral("Can't get token")},
        {"access token refused",
         [](TwitterPublisherTest& t) { t.service.server.Route("GET", "/oauth/access_token", MockResponse::Text(401, "text/plain", "")); },
         false, QStringLiteral("Can't get access token")},
        {"access token without its secret",
         [](TwitterPublisherTest& t) { t.service.server.Route("GET", "/oauth/access_token", MockResponse::Text(200, "text/plain", "oauth_token=lonely")); },
         false, QStringLiteral("Can't get access token")},
        {"upload refused",
         [](TwitterPublisherTest& t) { t.Answer("POST", "/1.1/statuses/update_with_media.json", MockResponse::Json(403, "{}")); },
         true, QStringLiteral("Can't upload image")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteHappyPath();
        c.script(*this);
        const size_t accessRequests = service.server.RequestsTo("/oauth/access_token").size();
        if (c.upload)
            StoreAccess();
        else
            SecretStore::RemoveService(QStringLiteral("Twitter"));
        TwitterProbe dialog;
        dialog.show();
        if (c.upload) {
            ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eReady));
            QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        }
        ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eLogin)) << dialog.state;
        EXPECT_EQ(dialog.errorText, c.text);
        EXPECT_EQ(dialog.Widget<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.errorText);
        EXPECT_TRUE(dialog.Widget<QPushButton>("btnLogin")->isVisible());
        if (c.text == QLatin1String("Can't get token")) {
            EXPECT_EQ(service.server.RequestsTo("/oauth/access_token").size(), accessRequests);
        }
        if (!c.upload) {
            EXPECT_TRUE(service.Stored("auth_token").isEmpty());
            EXPECT_TRUE(service.Stored("auth_secret").isEmpty());
        }
        const size_t tests = service.server.RequestsTo("/1.1/account/verify_credentials.json").size();
        QTest::mouseClick(dialog.Widget<QPushButton>("btnLogin"), Qt::LeftButton);
        EXPECT_EQ(dialog.state, TwitterPublisher::eCheckingLogin);
        EXPECT_TRUE(waitFor([&] { return service.server.RequestsTo("/1.1/account/verify_credentials.json").size() == tests + 1; }));
    }
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
}

// A 200 without entities.media publishes with "Show" hidden.
TEST_F(TwitterPublisherTest, PublishedWithoutMedia)
{
    Answer("POST", "/1.1/statuses/update_with_media.json", MockResponse::Json(200, "{\"id\":9}"));
    StoreAccess();
    TwitterProbe dialog;
    dialog.show();
    ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eReady));
    QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(Reaches(dialog, TwitterPublisher::ePublished)) << dialog.errorText.toStdString();
    EXPECT_FALSE(dialog.Widget<QPushButton>("btnEdit")->isVisible());
    EXPECT_TRUE(dialog.Widget<QPushButton>("btnFinish")->isVisible());
}

// Sign-out forgets the access pair, the stored configuration and the cookies; the next login
// asks for the configuration again. The service's own configuration stays.
TEST_F(TwitterPublisherTest, SignOutForgetsTheAccountAndTheConfiguration)
{
    StoreAccess();
    TwitterProbe dialog;
    dialog.show();
    ASSERT_TRUE(Reaches(dialog, TwitterPublisher::eReady));
    ASSERT_TRUE(Stored("last_update").isValid());
    QNetworkCookie cookie("auth", "twitter-cookie-8");
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    const QUrl site(service.server.BaseUrl());
    dialog.findChild<PermaNetworkCookieJar*>()->setCookiesFromUrl({cookie}, site);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnSignOut"), Qt::LeftButton);
    EXPECT_EQ(dialog.state, TwitterPublisher::eLogin);
    EXPECT_TRUE(service.Stored("auth_token").isEmpty());
    EXPECT_TRUE(service.Stored("auth_secret").isEmpty());
    for (const char* key : {"characters_reserved", "size_limit", "last_update"})
        EXPECT_FALSE(Stored(key).isValid()) << key;
    EXPECT_TRUE(dialog.findChild<PermaNetworkCookieJar*>()->cookiesForUrl(site).isEmpty());

    StoreAccess();
    const size_t asked = service.server.RequestsTo("/1.1/help/configuration.json").size();
    TwitterProbe next;
    next.show();
    ASSERT_TRUE(Reaches(next, TwitterPublisher::eReady)) << next.errorText.toStdString();
    EXPECT_EQ(service.server.RequestsTo("/1.1/help/configuration.json").size(), asked + 1);
}

// Steps the Parts leave open: a reply without any status ends in the login state, for each of
// the three services.
TEST(OAuth1PublisherUnanswered, NoStatusEndsInTheLoginState)
{
    ASSERT_TRUE(TrustTestCa());
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    struct Case
    {
        const char* service;
        std::function<PublishDialog*()> make;
    } cases[] = {
        {"Twitter", [] { return new TwitterPublisher(nullptr); }},
        {"Tumblr", [] { return new TumblrPublisher(nullptr); }},
        {"Flickr", [] { return new FlickrPublisher(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        OAuth1Service service(QLatin1String(c.service), {"api_host", "oauth_host", "web_host", "upload_host", "site_host"});
        service.SetConfig("api_host", nobody);
        std::unique_ptr<PublishDialog> dialog(c.make());
        dialog->show();
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("textLabel"));
        // The publisher's reason stands under the sentence.
        ASSERT_TRUE(waitFor([&] { return label->text().startsWith(QStringLiteral("An error occurred!\n")); }))
            << label->text().toStdString();
        EXPECT_GT(label->text().size(), int(qstrlen("An error occurred!\n"))) << "a reason follows";
        EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("btnLogin"))->isVisible());
        EXPECT_TRUE(service.server.Requests().empty());
    }
}

// The dispatcher takes replies without network or web view, and no reply leaves a waiting state
// waiting.
TEST_F(TwitterPublisherTest, EveryReplyMovesAWaitingStateOn)
{
    TwitterProbe dialog;
    ExpectEveryReplyMovesOn(dialog, {TwitterPublisher::eCheckingLogin, TwitterPublisher::eConfiguration, TwitterPublisher::eRequestToken, TwitterPublisher::eAccessToken, TwitterPublisher::eUploading});
}

} // namespace
