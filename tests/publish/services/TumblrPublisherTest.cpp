/*
 * Drives the Tumblr publishing dialog against a mock OAuth 1 service, from sign-in to the posted
 * photo, its link and sign-out. The fixture routes a login that succeeds, and a subclass of the
 * dialog opens protected members to the tests; a test then swaps single replies, stores or removes
 * an access pair, shows the dialog and waits for a state. The dialog asks for the user's
 * information first: an accepted token leads straight to the blog list, a refused one through
 * request token, authorization page and access token to a second ask. Stored credentials, settings
 * and the server's request log outlast one dialog, so set-up precedes it and request counts are
 * compared with earlier ones.
 */
#include "publish/OAuth1ServiceSupport.h"

#include "publish/web/LoginWebView.h"
#include "publish/web/PermaNetworkCookieJar.h"
#include "publish/dialog/SaveThread.h"
#include "publish/services/TumblrPublisher.h"

#include "gui/params/GuiTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

// The using-declarations make inherited protected members public here, so a test can read the
// state and replace imageData without friend access in the dialog. This works only for members a
// derived class may reach; one made private in TumblrPublisher would stop this from compiling.
class TumblrProbe : public TumblrPublisher
{
public:
    // The dialog has no parent, so each test owns it as a local variable, and its source is set
    // before any test can show it.
    TumblrProbe() : TumblrPublisher(nullptr) { SetDataSource(nullptr, TestPyramid()); }
    using TumblrPublisher::blogs;
    using TumblrPublisher::byteLimit;
    using TumblrPublisher::errorText;
    using TumblrPublisher::imageData;
    using TumblrPublisher::oauth;
    using TumblrPublisher::postLink;
    using TumblrPublisher::saveThread;
    using TumblrPublisher::state;
    using TumblrPublisher::currentReply;
    using TumblrPublisher::OnReplyFinished;
    using TumblrPublisher::OnLoginPressed;
    // findChild searches by object name and type and gives null if either differs, so the names
    // passed in must follow the dialog's own.
    template<class T> T* Widget(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    LoginWebView* View() const { return webView; }
};

// The authorization redirect carries this value, and the access-token request has to bring it back
// unchanged.
const QString kVerifier = QStringLiteral("verifier-tumblr-31");

QByteArray UserInfo(const QByteArray& blogs)
{
    return "{\"meta\":{\"status\":200,\"msg\":\"OK\"},\"response\":{\"user\":{\"name\":\"Bj\\u00f6rk\",\"blogs\":[" + blogs
           + "]}}}";
}

// The slashes are escaped as JSON allows. The second address is plain http, yet the link expected
// for it later starts with https, so the scheme of the post link does not come from the blog's
// address.
const QByteArray kTwoBlogs = "{\"url\":\"https:\\/\\/first.tumblr.example\\/\"},{\"url\":\"http:\\/\\/second.example\\/\"}";

// The members are public because the scripts in the failure table reach them through a reference
// to this base class, which C++ would not allow the derived test classes if they were protected.
class TumblrPublisherTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }

    // GoogleTest builds a new fixture for each test, so each one starts with its own service and
    // with the routes of a login and post that succeed.
    TumblrPublisherTest() : service(QStringLiteral("Tumblr"), {"api_host", "oauth_host"})
    {
        RegisterSecret(kVerifier);
        RouteHappyPath();
    }

    // Also called again between the failure cases, to undo the reply the case before had replaced.
    // That relies on a later Route for the same method and path taking the place of the earlier
    // one.
    void RouteHappyPath()
    {
        UserInfoReply(MockResponse::Json(200, UserInfo(kTwoBlogs)));
        // The token is issued inside the handler, so the service knows it only once the dialog has
        // really asked for it. Signed wraps the handler so that the request's signature is checked
        // first.
        service.server.Route("GET", "/oauth/request_token", service.Signed([this](const MockRequest&) {
            return MockResponse::Text(200, "text/plain", service.IssueToken(QStringLiteral("request-token-t"),
                                                                             QStringLiteral("request-secret-t")));
        }));
        RedirectAuthorization("oauth_token=request-token-t&oauth_verifier=" + kVerifier.toLatin1());
        service.server.Route("GET", "/oauth/access_token", service.Signed([this](const MockRequest&) {
            return MockResponse::Text(200, "text/plain", service.IssueToken(QStringLiteral("access-token-t"),
                                                                             QStringLiteral("access-secret-t")));
        }));
        PostReply(MockResponse::Json(201, "{\"meta\":{\"status\":201},\"response\":{\"id\":98765}}"));
    }
    void UserInfoReply(const MockResponse& reply)
    {
        // The lambda keeps its own copy of the reply. The parameter often refers to a temporary
        // that is gone by the time a request arrives, so capturing it by reference would dangle.
        service.server.Route("GET", "/v2/user/info", service.Signed([reply](const MockRequest&) { return reply; }));
    }
    void PostReply(const MockResponse& reply)
    {
        // The wildcard takes a post to any blog, so tests that care where the photo went look up
        // the exact path in the request log.
        service.server.Route("POST", "/v2/blog/*", service.Signed([reply](const MockRequest&) { return reply; }));
    }
    void RedirectAuthorization(const QByteArray& query)
    {
        // The address must be the one the dialog sends as oauth_callback, which the first-login
        // test compares with this same CallbackUri; with another path the web view would not
        // recognise the redirect as the end of the login.
        const QByteArray target = service.CallbackUri(QStringLiteral("/sign-in-with-tumblr/")).toLatin1() + '?' + query;
        // Not wrapped in Signed, because this is a page the web view visits and not an
        // OAuth-signed API call.
        service.server.Route("GET", "/oauth/authorize", MockResponse::Redirect(target));
    }

    static bool Reaches(TumblrProbe& dialog, TumblrPublisher::ePublisherState state)
    {
        return waitFor([&] { return dialog.state == state; });
    }
    // Stores the same pair the access-token route issues, as if an earlier login had left it. Call
    // it before building the dialog, so that the first user-info request already carries the
    // token.
    void StoreAccess() { service.StoreAccess(QStringLiteral("access-token-t"), QStringLiteral("access-secret-t")); }
    void StartReady(TumblrProbe& dialog)
    {
        // Nothing is requested until the dialog is shown; the ready state then means that the
        // blogs are listed.
        dialog.show();
        // A failed ASSERT leaves only the function it stands in, which must return void, so the
        // calling test carries on after this helper.
        ASSERT_TRUE(Reaches(dialog, TumblrPublisher::eReady)) << dialog.errorText.toStdString();
    }
    static QStringList ComboItems(TumblrProbe& dialog)
    {
        QStringList items;
        auto* combo = dialog.Widget<QComboBox>("comboBox");
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // Route handlers capture the fixture, which is sound because the server holding them is part
    // of it. Dialogs are locals of a test body and so are gone before the service is.
    OAuth1Service service;
};

// First use: the signed user-info request without a token is refused, the login runs through the
// web view (callback caught, never requested), the blogs are listed and the photo is posted as a
// signed form; the link names the blog chosen when the reply came.
TEST_F(TumblrPublisherTest, FirstLoginListsBlogsAndPosts)
{
    // Has to exist before the "Show" click below, since it collects the addresses the dialog opens
    // on the desktop.
    UrlHandlerStub desktop;
    TumblrProbe dialog;
    // In the worst case each byte becomes three characters, as in %FF: 3 x 3,495,253 = 10,485,759,
    // one below the limit of 10,485,760. One more byte would give 10,485,762.
    EXPECT_EQ(dialog.byteLimit, 3495253);
    dialog.show();
    ASSERT_TRUE(Reaches(dialog, TumblrPublisher::eReady)) << dialog.errorText.toStdString();
    EXPECT_EQ(service.refused, QStringList{QStringLiteral("/v2/user/info: unknown token")});
    // The request-token call has to sign the callback address and, as no token exists yet, must
    // leave oauth_token out altogether.
    const auto requestToken = service.OAuthOf("/oauth/request_token");
    EXPECT_EQ(requestToken.value(QStringLiteral("oauth_callback")), service.CallbackUri(QStringLiteral("/sign-in-with-tumblr/")));
    EXPECT_FALSE(requestToken.contains(QStringLiteral("oauth_token")));
    const auto access = service.OAuthOf("/oauth/access_token");
    EXPECT_EQ(access.value(QStringLiteral("oauth_token")), QStringLiteral("request-token-t"));
    EXPECT_EQ(access.value(QStringLiteral("oauth_verifier")), kVerifier);
    const auto infos = service.server.RequestsTo("/v2/user/info");
    // One request was refused for want of a token, the other came after the login; the second, at
    // index 1, must carry the access token.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(OAuth1Checker::HeaderParameters(infos[1]).value(QStringLiteral("oauth_token")), QStringLiteral("access-token-t"));
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
    EXPECT_EQ(service.Stored("auth_token"), QStringLiteral("access-token-t"));
    EXPECT_EQ(service.Stored("auth_secret"), QStringLiteral("access-secret-t"));
    // The access pair belongs in the secret store, where Stored has just found it, and must not
    // also turn up in the ordinary settings.
    service.ExpectNotInSettings({QStringLiteral("access-token-t"), QStringLiteral("access-secret-t")});

    EXPECT_EQ(ComboItems(dialog), (QStringList{QStringLiteral("first.tumblr.example"), QStringLiteral("second.example")}));
    EXPECT_EQ(dialog.Widget<QComboBox>("comboBox")->currentIndex(), 0);
    EXPECT_EQ(dialog.Widget<QLabel>("comboLabel")->text(), QStringLiteral("Select Blog:"));
    EXPECT_TRUE(dialog.Widget<QComboBox>("comboBox")->isVisible());
    EXPECT_EQ(dialog.Widget<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Björk"));
    saveForReview(dialog.grab().toImage(), QStringLiteral("Tumblr_ready"));

    // Holds characters with a meaning in a form body (&, =, %, +), quotes, spaces and non-ASCII
    // letters. A caption that was not encoded would split into extra fields or come back altered.
    const QString caption = QStringLiteral("Café & crème = 100% \"fine\" +1");
    dialog.Widget<QTextEdit>("textEdit")->setPlainText(caption);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
    // Read right after the click without waiting, so the blog must be remembered when the upload
    // starts and not when the reply comes.
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Tumblr"), QStringLiteral("last_blog")), QStringLiteral("first.tumblr.example"));
    // Another blog chosen while the post is on its way names the link.
    dialog.Widget<QComboBox>("comboBox")->setCurrentIndex(1);
    ASSERT_TRUE(Reaches(dialog, TumblrPublisher::ePublished)) << dialog.errorText.toStdString();

    const auto posts = service.server.RequestsTo("/v2/blog/first.tumblr.example/post");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const auto fields = posts[0].FormFields();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], qMakePair(QStringLiteral("type"), QStringLiteral("photo")));
    EXPECT_EQ(fields[1], qMakePair(QStringLiteral("caption"), caption));
    EXPECT_EQ(fields[2].first, QStringLiteral("data"));
    // The data field is the last one, so all that follows "data=" (five characters) is the encoded
    // image, and decoding it must give the dialog's bytes back.
    EXPECT_EQ(QByteArray::fromPercentEncoding(posts[0].body.mid(posts[0].body.indexOf("data=") + 5)), dialog.imageData);
    // Still just the one refusal from the start, so each later signed request, the post included,
    // passed the signature check.
    EXPECT_TRUE(service.refused.size() == 1) << service.refused.join('\n').toStdString();

    EXPECT_EQ(dialog.postLink, QStringLiteral("https://second.example/post/98765"));
    EXPECT_TRUE(dialog.Widget<QPushButton>("btnEdit")->isVisible());
    QTest::mouseClick(dialog.Widget<QPushButton>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://second.example/post/98765"))});
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
}

// A stored, accepted token lists the blogs without the web view; their addresses lose scheme
// and trailing slash, and the blog last posted to is chosen by its text, else the first.
TEST_F(TumblrPublisherTest, StoredTokenListsTheBlogs)
{
    struct Case
    {
        const char* name;
        QByteArray blogs;
        QString lastBlog;
        QStringList items;
        // Expected index. The match is exact: "Second.example" does not find "second.example" and
        // falls back to index 0.
        int current;
    } cases[] = {
        {"escaped slashes, last blog listed", kTwoBlogs, QStringLiteral("second.example"),
         {QStringLiteral("first.tumblr.example"), QStringLiteral("second.example")}, 1},
        {"last blog no longer listed", kTwoBlogs, QStringLiteral("gone.example"),
         {QStringLiteral("first.tumblr.example"), QStringLiteral("second.example")}, 0},
        {"last blog in another case", kTwoBlogs, QStringLiteral("Second.example"),
         {QStringLiteral("first.tumblr.example"), QStringLiteral("second.example")}, 0},
        {"plain slashes and no trailing slash", "{\"url\":\"https://a.example/\"},{\"url\":\"https://b.example\"}",
         QStringLiteral("b.example"), {QStringLiteral("a.example"), QStringLiteral("b.example")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfoReply(MockResponse::Json(200, UserInfo(c.blogs)));
        // The server keeps the requests of earlier cases, so the test looks for no increase and
        // not for zero.
        const size_t authorizations = service.server.RequestsTo("/oauth/authorize").size();
        {
            // A second dialog, never shown, serves just to write the setting; it is gone before
            // the dialog under test looks for the last blog.
            TumblrProbe writer;
            writer.PutSettingValue(QStringLiteral("Tumblr"), QStringLiteral("last_blog"), c.lastBlog);
        }
        StoreAccess();
        TumblrProbe dialog;
        StartReady(dialog);
        EXPECT_EQ(ComboItems(dialog), c.items);
        EXPECT_EQ(dialog.Widget<QComboBox>("comboBox")->currentIndex(), c.current);
        EXPECT_FALSE(dialog.View()->isVisible());
        EXPECT_EQ(service.server.RequestsTo("/oauth/authorize").size(), authorizations);
    }
}

// The post holds at most 10,485,760 url-encoded characters of data.
TEST_F(TumblrPublisherTest, EncodedDataLimit)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        bool fits;
        // Expected length after encoding, checked only for rows that fit. An 'a' stays one
        // character, while \xff becomes the three of %FF, so 3,495,253 such bytes make 10,485,759.
        int encoded;
    } cases[] = {
        {"at the limit", QByteArray(10485760, 'a'), true, 10485760},
        {"one more", QByteArray(10485761, 'a'), false, 0},
        {"the byte limit, all encoded", QByteArray(3495253, '\xff'), true, 10485759},
        {"one byte more, all encoded", QByteArray(3495254, '\xff'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryItems fields;
        EXPECT_EQ(TumblrPublisher::PhotoPostFields(QStringLiteral("x"), c.data, fields), c.fits);
        if (c.fits) {
            ASSERT_EQ(fields.size(), 3);
            EXPECT_EQ(fields[2].second.size(), c.encoded);
            EXPECT_EQ(QByteArray::fromPercentEncoding(fields[2].second.toLatin1()), c.data);
        }
    }

    // Sent whole at the limit; one more character fails and nothing is sent.
    for (const int size : {10485760, 10485761}) {
        SCOPED_TRACE(size);
        StoreAccess();
        TumblrProbe dialog;
        StartReady(dialog);
        ASSERT_TRUE(waitFor([&] { return dialog.saveThread && dialog.saveThread->isFinished(); }));
        // Also the hand-over of the thread's output, which isFinished() (Qt's lock) does not show
        // to the thread checker.
        ASSERT_TRUE(dialog.saveThread->Succeeded());
        // Replaced only after the save thread has ended. As 'a' needs no encoding, the byte count
        // is also the encoded length, which lets the two sizes land exactly at the limit and one
        // above it.
        dialog.imageData = QByteArray(size, 'a');
        const size_t posts = service.server.RequestsTo("/v2/blog/first.tumblr.example/post").size();
        QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        if (size == 10485760) {
            ASSERT_TRUE(Reaches(dialog, TumblrPublisher::ePublished)) << dialog.errorText.toStdString();
            const auto sent = service.server.RequestsTo("/v2/blog/first.tumblr.example/post");
            ASSERT_EQ(sent.size(), posts + 1);
            EXPECT_EQ(sent.back().FormFields().value(2).second.size(), size);
        } else {
            // Checked without waiting: the size is tested within the click itself, before any
            // request goes out, so the post count below must not have moved.
            EXPECT_EQ(dialog.state, TumblrPublisher::eLogin);
            EXPECT_EQ(dialog.errorText, QStringLiteral("url-encoded image data is too big"));
            EXPECT_EQ(service.server.RequestsTo("/v2/blog/first.tumblr.example/post").size(), posts);
        }
    }
}

// Every failure ends in the login state with its text, and Login starts again.
TEST_F(TumblrPublisherTest, FailuresEndInTheLoginState)
{
    struct Case
    {
        const char* name;
        // Runs after the happy path is routed again, so a case changes one reply and leaves the
        // other steps working.
        std::function<void(TumblrPublisherTest&)> script;
        bool stored; // starts with an accepted stored token
        bool upload;
        // Compared exactly, so it shows which stage failed. A post answered 200 counts as refused
        // even with an id in the reply, whereas 201 publishes.
        QString text;
    } cases[] = {
        {"request token refused",
         [](TumblrPublisherTest& t) { t.service.server.Route("GET", "/oauth/request_token", MockResponse::Text(500, "text/plain", "")); },
         false, false, QStringLiteral("Can't get token")},
        {"request token missing",
         [](TumblrPublisherTest& t) { t.service.server.Route("GET", "/oauth/request_token", MockResponse::Text(200, "text/plain", "oauth_token_secret=s")); },
         false, false, QStringLiteral("Can't get token")},
        {"callback without verifier",
         [](TumblrPublisherTest& t) { t.RedirectAuthorization("oauth_token=request-token-t"); },
         false, false, QStringLiteral("Can't get token")},
        {"access token refused",
         [](TumblrPublisherTest& t) { t.service.server.Route("GET", "/oauth/access_token", MockResponse::Text(401, "text/plain", "")); },
         false, false, QStringLiteral("Can't get auth token")},
        {"access token without its secret",
         [](TumblrPublisherTest& t) { t.service.server.Route("GET", "/oauth/access_token", MockResponse::Text(200, "text/plain", "oauth_token=lonely")); },
         false, false, QStringLiteral("Can't get auth token")},
        {"no blogs after a new login",
         [](TumblrPublisherTest& t) {
             // Needs both answers in one route: the first request has no token and gets 401, which
             // starts the login, and the signed one after it gets an empty list. The text expected
             // here differs from the one for a stored token, so the two paths can be told apart.
             t.service.server.Route("GET", "/v2/user/info", [&t](const MockRequest& request) {
                 return t.service.checker.Check(request).isEmpty() ? MockResponse::Json(200, UserInfo(""))
                                                                   : MockResponse::Json(401, "{}");
             });
         },
         false, false, QStringLiteral("No blogs avilable")},
        {"no blogs for a stored token",
         [](TumblrPublisherTest& t) { t.UserInfoReply(MockResponse::Json(200, "{\"response\":{\"user\":{\"name\":\"x\"}}}")); },
         true, false, QStringLiteral("No blogs aviable")},
        {"user information not JSON",
         [](TumblrPublisherTest& t) { t.UserInfoReply(MockResponse::Text(200, "text/html", "<html>")); },
         true, false, QStringLiteral("No blogs aviable")},
        {"post refused",
         [](TumblrPublisherTest& t) { t.PostReply(MockResponse::Json(400, "{\"meta\":{\"status\":400}}")); },
         true, true, QStringLiteral("Can't upload image")},
        {"post answered 200",
         [](TumblrPublisherTest& t) { t.PostReply(MockResponse::Json(200, "{\"response\":{\"id\":1}}")); },
         true, true, QStringLiteral("Can't upload image")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteHappyPath();
        c.script(*this);
        // Taken before the dialog runs, to show further down that a login failing at the request
        // token or the callback never goes on to ask for an access token.
        const size_t accessRequests = service.server.RequestsTo("/oauth/access_token").size();
        if (c.stored)
            StoreAccess();
        else
            SecretStore::RemoveService(QStringLiteral("Tumblr"));
        TumblrProbe dialog;
        dialog.show();
        if (c.upload) {
            ASSERT_TRUE(Reaches(dialog, TumblrPublisher::eReady));
            QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        }
        ASSERT_TRUE(Reaches(dialog, TumblrPublisher::eLogin)) << dialog.state;
        EXPECT_EQ(dialog.errorText, c.text);
        EXPECT_EQ(dialog.Widget<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.errorText);
        EXPECT_TRUE(dialog.Widget<QPushButton>("btnLogin")->isVisible());
        if (c.text == QLatin1String("Can't get token")) {
            EXPECT_EQ(service.server.RequestsTo("/oauth/access_token").size(), accessRequests);
        }
        if (c.text == QLatin1String("Can't get auth token")) {
            // A refused or incomplete access reply must store nothing; the token that came without
            // its secret counts as incomplete.
            EXPECT_TRUE(service.Stored("auth_token").isEmpty());
        }
        // Login begins again with the user-info check, so one more request than now proves that
        // the button really restarted the sequence.
        const size_t infos = service.server.RequestsTo("/v2/user/info").size();
        QTest::mouseClick(dialog.Widget<QPushButton>("btnLogin"), Qt::LeftButton);
        EXPECT_EQ(dialog.state, TumblrPublisher::eCheckingLogin);
        EXPECT_TRUE(waitFor([&] { return service.server.RequestsTo("/v2/user/info").size() == infos + 1; }));
    }
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
}

// A 201 without "response" still publishes: "Show" keeps the link of the post before, and stays
// hidden while there is none.
TEST_F(TumblrPublisherTest, CreatedWithoutResponseKeepsTheOldLink)
{
    PostReply(MockResponse::Json(201, "{\"meta\":{\"status\":201}}"));
    StoreAccess();
    TumblrProbe dialog;
    StartReady(dialog);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(Reaches(dialog, TumblrPublisher::ePublished)) << dialog.errorText.toStdString();
    EXPECT_TRUE(dialog.postLink.isEmpty());
    EXPECT_FALSE(dialog.Widget<QPushButton>("btnEdit")->isVisible());
    EXPECT_TRUE(dialog.Widget<QPushButton>("btnFinish")->isVisible());

    // Both posts run in the same dialog, one after the other: the first sets the link, with an id
    // given as a string where the happy path has a number, and the second, without "response",
    // must leave that link at 555.
    struct Post
    {
        QByteArray reply;
        QString link;
    } posts[] = {
        {"{\"response\":{\"id\":\"555\"}}", QStringLiteral("https://first.tumblr.example/post/555")},
        {"{\"meta\":{\"status\":201}}", QStringLiteral("https://first.tumblr.example/post/555")},
    };
    for (const Post& post : posts) {
        SCOPED_TRACE(post.reply.constData());
        PostReply(MockResponse::Json(201, post.reply));
        // Called directly to bring the published dialog back to the ready state through a new
        // login check, so that it can post again.
        dialog.OnLoginPressed();
        ASSERT_TRUE(Reaches(dialog, TumblrPublisher::eReady));
        QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        ASSERT_TRUE(Reaches(dialog, TumblrPublisher::ePublished)) << dialog.errorText.toStdString();
        EXPECT_EQ(dialog.postLink, post.link);
        EXPECT_TRUE(dialog.Widget<QPushButton>("btnEdit")->isVisible());
    }
}

// Sign-out removes the access pair, the last blog and the cookies; the blogs stay listed.
TEST_F(TumblrPublisherTest, SignOutForgetsTheAccount)
{
    StoreAccess();
    TumblrProbe dialog;
    StartReady(dialog);
    // Written after the blogs are listed, so that sign-out has a stored value to remove.
    dialog.PutSettingValue(QStringLiteral("Tumblr"), QStringLiteral("last_blog"), QStringLiteral("second.example"));
    QNetworkCookie cookie("session", "tumblr-cookie-3");
    // Domain and path have to fit the server's address. Qt's cookie jar rejects a cookie from a
    // foreign domain, and the jar would then be empty before sign-out had done anything.
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    const QUrl site(service.server.BaseUrl());
    dialog.findChild<PermaNetworkCookieJar*>()->setCookiesFromUrl({cookie}, site);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnSignOut"), Qt::LeftButton);
    EXPECT_EQ(dialog.state, TumblrPublisher::eLogin);
    EXPECT_TRUE(service.Stored("auth_token").isEmpty());
    EXPECT_TRUE(service.Stored("auth_secret").isEmpty());
    // The fallback "none" comes back only if the setting is gone; a setting left behind as an
    // empty string would not pass.
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Tumblr"), QStringLiteral("last_blog"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_TRUE(dialog.findChild<PermaNetworkCookieJar*>()->cookiesForUrl(site).isEmpty());
    EXPECT_EQ(dialog.blogs.size(), 2);
    // The pair must leave the dialog's memory as well as the store, or the next signed request
    // would still use the old account.
    EXPECT_TRUE(dialog.oauth.token.isEmpty() && dialog.oauth.tokenSecret.isEmpty());
}

// The dispatcher takes replies without network or web view, and no reply leaves a waiting state
// waiting.
TEST_F(TumblrPublisherTest, EveryReplyMovesAWaitingStateOn)
{
    TumblrProbe dialog;
    // Lists the states in which the dialog waits for a reply. A new waiting state has to be added
    // here to be covered.
    ExpectEveryReplyMovesOn(dialog, {TumblrPublisher::eCheckingLogin, TumblrPublisher::eRequestToken, TumblrPublisher::eAccessToken, TumblrPublisher::eUserInfo, TumblrPublisher::eUploading});
}

} // namespace
