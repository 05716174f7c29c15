/*
 * Runs the Flickr upload dialog against a mock OAuth 1.0a service and checks both what the user
 * sees and what goes over the wire. The fixture routes a working login and upload. A test replaces
 * single routes, opens a probe dialog, clicks its buttons and waits for the publisher's state to
 * change. From there it compares the recorded requests, stored secrets, labels and opened links
 * with what that path should leave behind. Stored tokens must be in place before the dialog is
 * made, and routes before the step that calls them. The server keeps its requests for a whole
 * test, so loops over cases compare counts taken before and after.
 */
#include "publish/OAuth1ServiceSupport.h"

#include "publish/services/FlickrPublisher.h"
#include "publish/web/LoginWebView.h"

#include "gui/params/GuiTestSupport.h"
#include "publish/web/PermaNetworkCookieJar.h"

#include <QNetworkCookie>

#include <QDir>
#include <QLabel>
#include <QMessageAuthenticationCode>
#include <QProgressBar>
#include <QPushButton>
#include <QDir>
#include <QTcpServer>
#include <QTextEdit>
#include <QTest>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

// Lifts members of the publisher into public view with using declarations, so the tests can read
// state, error text and tokens directly. The dialog under test is otherwise the real one, with its
// own widgets and web view.
class FlickrProbe : public FlickrPublisher
{
public:
    // Has no metadata, so there is no original file name to build a title from; uploads from such
    // a probe are expected to be titled "Image".
    FlickrProbe() : FlickrPublisher(nullptr) { SetDataSource(nullptr, TestPyramid()); }
    FlickrProbe(Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta, const Nurvo::DataStorage::DataPyramid& pyramid)
        : FlickrPublisher(nullptr)
    {
        SetDataSource(meta, pyramid);
    }
    using FlickrPublisher::editLink;
    using FlickrPublisher::errorText;
    using FlickrPublisher::oauth;
    using FlickrPublisher::state;
    using FlickrPublisher::currentReply;
    using FlickrPublisher::OnReplyFinished;
    // Looks a child up by type and object name. findChild gives null when either differs, and the
    // callers dereference the result at once, so renaming a widget in the dialog means renaming it
    // here as well.
    template<class T> T* Widget(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    LoginWebView* View() const { return webView; }
};

// The same value is registered as a secret, sent in the redirect and expected in the access token
// request, so all three must go on using this constant.
const QString kVerifier = QStringLiteral("verifier-flickr-77");

class FlickrPublisherTest : public ::testing::Test
{
public:
    // Runs once, before the first test of the suite. The signatures are computed over https
    // addresses, so the test certificate authority has to be in place before a dialog connects.
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }

    // GoogleTest builds a new fixture for each TEST_F, so routes changed in one test do not reach
    // the next. Within a test they stay changed until they are routed again.
    FlickrPublisherTest()
        : service(QStringLiteral("Flickr"), {"api_host", "web_host", "upload_host", "site_host"})
    {
        RegisterSecret(kVerifier);
        RouteHappyPath();
    }

    // Also called at the start of each failure case, where it puts back the routes that the
    // previous case replaced.
    void RouteHappyPath()
    {
        // Wrapped in Signed, this route refuses a login test that comes without a known token.
        // That is why a first use goes on to authorization although the answer written here is a
        // success.
        service.server.Route("POST", "/services/rest", service.Signed([](const MockRequest&) {
            return MockResponse::Json(200, "{\"user\":{\"id\":\"7\",\"username\":{\"_content\":\"J\\u00fcrgen\"}},\"stat\":\"ok\"}");
        }));
        service.server.Route("POST", "/services/oauth/request_token", service.Signed([this](const MockRequest&) {
            return MockResponse::Text(200, "text/plain", service.IssueToken(QStringLiteral("request-token-1"),
                                                                             QStringLiteral("request-secret-1")));
        }));
        RedirectAuthorization("oauth_token=request-token-1&oauth_verifier=" + kVerifier.toLatin1());
        // The name is percent-encoded twice: J%25C3%25BCrgen decodes to J%C3%BCrgen and only a
        // second decoding gives Jürgen. IssueToken supplies the token fields, and the account
        // fields are appended to the same form-encoded body.
        service.server.Route("GET", "/services/oauth/access_token", service.Signed([this](const MockRequest&) {
            return MockResponse::Text(200, "text/plain",
                                      service.IssueToken(QStringLiteral("access-token-1"), QStringLiteral("access-secret-1"))
                                          + "&user_nsid=7&username=J%25C3%25BCrgen");
        }));
        // The photo id 31415 comes back in the edit link that the first-use test expects after
        // "Show".
        UploadReply(MockResponse::Text(200, "text/xml", "<?xml version=\"1.0\"?>\n<rsp stat=\"ok\">\n<photoid>31415</photoid>\n</rsp>\n"));
    }

    // Takes the query already encoded, so a case can leave out a parameter, such as the verifier,
    // while the redirect still goes to the proper callback address.
    void RedirectAuthorization(const QByteArray& query)
    {
        const QByteArray target = service.CallbackUri(QStringLiteral("/sign-in-with-flickr/")).toLatin1() + '?' + query;
        service.server.Route("GET", "/services/oauth/authorize", MockResponse::Redirect(target));
    }

    // The upload's signature, rebuilt from the fields that came over the wire as RFC 5849 does
    // for a form body: every non-file field but the signature itself, each encoded.
    void UploadReply(const MockResponse& reply)
    {
        // The handler runs long after this function has returned, so it holds its own copy of the
        // reply. It also writes to the fixture through this.
        service.server.Route("POST", "/services/upload", [this, reply](const MockRequest& request) {
            QList<QPair<QByteArray, QByteArray>> encoded;
            QByteArray signature;
            // The photo is recognised by its file name and stays out of the signature, and the
            // signature cannot cover itself. What remains is encoded before sorting, because the
            // standard orders the encoded bytes and not the raw ones.
            for (const MockPart& part : request.parts) {
                if (part.name == "oauth_signature")
                    signature = part.body;
                else if (part.fileName.isEmpty())
                    encoded << qMakePair(OAuth1Checker::Encode(part.name), OAuth1Checker::Encode(part.body));
            }
            // QPair compares the name first and then the value, which is the order the standard
            // asks for when a name occurs twice.
            std::sort(encoded.begin(), encoded.end());
            QByteArray normalized;
            // Joins the pairs with & between them and none in front: title=Image after api_key=k
            // gives api_key=k&title=Image.
            for (const auto& pair : encoded)
                normalized += (normalized.isEmpty() ? "" : "&") + pair.first + '=' + pair.second;
            const QByteArray url = "https://" + service.server.HostAndPort().toLatin1() + request.Path();
            // The joined parameters are encoded a second time as a whole, so = becomes %3D, &
            // becomes %26, and a space that was already %20 becomes %2520.
            const QByteArray base = "POST&" + OAuth1Checker::Encode(url) + '&' + OAuth1Checker::Encode(normalized);
            // The token secret is fixed here, so the comparison can only succeed for an upload
            // made with the access-token-1 pair, whether that came from StoreAccess or from the
            // routed login.
            const QByteArray key = OAuth1Checker::Encode(service.consumerSecret.toUtf8()) + '&'
                                   + OAuth1Checker::Encode(QByteArray("access-secret-1"));
            // A mismatch is only noted and the reply is sent all the same, so a wrong signature
            // does not stop the dialog from publishing. A test that cares has to check the flag
            // after the upload.
            uploadSignatureMatches =
                QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1).toBase64() == signature;
            return reply;
        });
    }

    // Polls through waitFor, which suits states that last. A state the dialog passes through
    // quickly may be gone before the condition is looked at, so tests hold the flow still, for
    // example with a page that does not redirect.
    static bool Reaches(FlickrProbe& dialog, FlickrPublisher::ePublisherState state)
    {
        return waitFor([&] { return dialog.state == state; });
    }

    // Shows a dialog made after StoreAccess and waits until the stored pair has made it ready.
    void StoreAccess() { service.StoreAccess(QStringLiteral("access-token-1"), QStringLiteral("access-secret-1")); }
    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper,
    // and the calling test carries on with its next line.
    void StartReady(FlickrProbe& dialog)
    {
        dialog.show();
        ASSERT_TRUE(Reaches(dialog, FlickrPublisher::eReady)) << dialog.errorText.toStdString();
    }

    // The login state after a failure, and Login starting afresh with the login test.
    void ExpectFailedWith(FlickrProbe& dialog, const QString& text)
    {
        ASSERT_TRUE(Reaches(dialog, FlickrPublisher::eLogin)) << dialog.state;
        EXPECT_EQ(dialog.errorText, text);
        EXPECT_EQ(dialog.Widget<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.errorText);
        EXPECT_TRUE(dialog.Widget<QPushButton>("btnLogin")->isVisible());
        // Counted before the click, since earlier login tests are in the list too; exactly one
        // more must arrive.
        const size_t tests = service.server.RequestsTo("/services/rest").size();
        QTest::mouseClick(dialog.Widget<QPushButton>("btnLogin"), Qt::LeftButton);
        // Checked without waiting: the click itself has to clear the old error, before a reply to
        // the new login test can come in.
        EXPECT_TRUE(dialog.errorText.isEmpty());
        EXPECT_TRUE(waitFor([&] { return service.server.RequestsTo("/services/rest").size() == tests + 1; }));
    }

    OAuth1Service service;
    // Holds the result for the latest upload only; each upload overwrites it.
    bool uploadSignatureMatches = false;
};

// The whole first use: the login test refused, request token with the callback, the
// authorization page redirecting to the callback (caught, never requested), access token with
// token and verifier, then the signed multipart upload and "Show".
TEST_F(FlickrPublisherTest, FirstLoginAndUpload)
{
    // Collects the addresses the dialog opens in the desktop browser, so it has to live until
    // "Show" has been clicked at the end.
    UrlHandlerStub desktop;
    FlickrProbe dialog;
    dialog.show();
    ASSERT_TRUE(Reaches(dialog, FlickrPublisher::eReady)) << dialog.errorText.toStdString();
    // Exactly one refusal is expected, the login test made without a token. A bad signature on a
    // later signed request would add an entry and fail here.
    EXPECT_EQ(service.refused, QStringList{QStringLiteral("/services/rest: unknown token")});

    const auto requestToken = service.OAuthOf("/services/oauth/request_token");
    EXPECT_EQ(requestToken.value(QStringLiteral("oauth_callback")),
              service.CallbackUri(QStringLiteral("/sign-in-with-flickr/")));
    // The two signed steps differ: the request token call carries the callback and no token, while
    // the access token call carries token and verifier and no callback.
    EXPECT_FALSE(requestToken.contains(QStringLiteral("oauth_token")));
    const auto authorize = service.server.RequestsTo("/services/oauth/authorize");
    ASSERT_EQ(authorize.size(), 1u);
    EXPECT_EQ(authorize[0].Query().queryItemValue(QStringLiteral("oauth_token")), QStringLiteral("request-token-1"));
    EXPECT_EQ(authorize[0].Query().queryItemValue(QStringLiteral("perms")), QStringLiteral("write"));
    const auto access = service.OAuthOf("/services/oauth/access_token");
    EXPECT_EQ(access.value(QStringLiteral("oauth_token")), QStringLiteral("request-token-1"));
    EXPECT_EQ(access.value(QStringLiteral("oauth_verifier")), kVerifier);
    EXPECT_FALSE(access.contains(QStringLiteral("oauth_callback")));
    // The redirect has to be caught inside the web view. A connection here would mean that the
    // verifier had left the dialog for the callback's host.
    EXPECT_EQ(service.callback.ConnectionCount(), 0);

    EXPECT_EQ(service.Stored("auth_token"), QStringLiteral("access-token-1"));
    EXPECT_EQ(service.Stored("auth_secret"), QStringLiteral("access-secret-1"));
    // The pair must be found in the secret store, as checked above, and must not turn up in the
    // ordinary settings.
    service.ExpectNotInSettings({QStringLiteral("access-token-1"), QStringLiteral("access-secret-1")});
    EXPECT_EQ(dialog.Widget<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Jürgen"));
    EXPECT_TRUE(dialog.Widget<QPushButton>("btnUpload")->isVisible());
    EXPECT_FALSE(dialog.View()->isVisible());
    saveForReview(dialog.grab().toImage(), QStringLiteral("Flickr_ready"));

    // Accents, Japanese text, quotes and an ampersand test the UTF-8 body and the signature
    // together; an & left unencoded would read as the start of another parameter.
    const QString description = QStringLiteral("Été à Zürich & 東京 \"quoted\"");
    dialog.Widget<QTextEdit>("textEdit")->setPlainText(description);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(Reaches(dialog, FlickrPublisher::ePublished)) << dialog.errorText.toStdString();

    const auto uploads = service.server.RequestsTo("/services/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const MockRequest& upload = uploads[0];
    EXPECT_TRUE(upload.faults.isEmpty()) << upload.faults.join('\n').toStdString();
    // For the upload the OAuth values travel as form fields, which is why they appear among the
    // parts below and not in the header.
    EXPECT_TRUE(upload.Header("Authorization").isEmpty());
    EXPECT_EQ(upload.Header("Content-Type"), "multipart/form-data; boundary=" + QByteArray(FlickrPublisher::kBoundary));
    EXPECT_EQ(upload.Header("Content-Length").toInt(), upload.body.size());
    EXPECT_TRUE(uploadSignatureMatches);
    QList<QByteArray> names;
    for (const MockPart& part : upload.parts)
        names << part.name;
    // The order is part of the check and the numeric indexes below rely on it: nine fields sorted
    // by name, then the signature made from them, then the photo. A new field shifts those
    // indexes, also in the title test.
    EXPECT_EQ(names, (QList<QByteArray>{"api_key", "description", "oauth_consumer_key", "oauth_nonce",
                                         "oauth_signature_method", "oauth_timestamp", "oauth_token", "oauth_version",
                                         "title", "oauth_signature", "photo"}));
    EXPECT_EQ(upload.parts[1].body, description.toUtf8());
    EXPECT_EQ(upload.parts[8].body, QByteArray("Image"));
    // The nonce's braces are sent already percent-encoded, %7B for { and %7D for }. The signature
    // encodes the value once more, so %7B enters the parameter string as %257B.
    EXPECT_TRUE(upload.parts[3].body.startsWith("%7B") && upload.parts[3].body.endsWith("%7D"));
    EXPECT_EQ(upload.parts[6].body, QByteArray("access-token-1"));
    EXPECT_EQ(upload.parts[10].fileName, QByteArray("Image.jpeg"));
    EXPECT_EQ(upload.parts[10].Header("Content-Type"), QByteArray("image/jpeg"));
    // Decoding the received bytes shows that the photo came through the multipart body as a whole
    // image, which the part's headers alone would not prove.
    EXPECT_EQ(QImage::fromData(upload.parts[10].body).size(), QSize(64, 48));

    EXPECT_TRUE(dialog.Widget<QPushButton>("btnEdit")->isVisible());
    EXPECT_TRUE(dialog.Widget<QPushButton>("btnFinish")->isVisible());
    EXPECT_FALSE(dialog.Widget<QPushButton>("btnCancel")->isVisible());
    saveForReview(dialog.grab().toImage(), QStringLiteral("Flickr_published"));
    QTest::mouseClick(dialog.Widget<QPushButton>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(desktop.opened,
              QList<QUrl>{QUrl(service.server.BaseUrl() + QStringLiteral("/photos/upload/edit/?ids=31415"))});
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
}

// What the login test of a stored token leads to.
TEST_F(FlickrPublisherTest, LoginTestOfAStoredToken)
{
    // One row per answer to the login test: the reply, the state it must lead to, and whether the
    // stored pair survives. An explicit refusal drops the pair, but a reply that cannot be read
    // says nothing about the token, so the pair is kept.
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        FlickrPublisher::ePublisherState next;
        bool keepsAccess;
    } cases[] = {
        {"accepted", 200, "{\"user\":{\"username\":{\"_content\":\"ana\"}},\"stat\":\"ok\"}", FlickrPublisher::eReady, true},
        {"accepted without a name", 200, "{\"user\":{},\"stat\":\"ok\"}", FlickrPublisher::eReady, true},
        {"refused", 401, "{\"stat\":\"fail\"}", FlickrPublisher::eAuthorizing, false},
        {"answered 200 but not ok", 200, "{\"stat\":\"fail\",\"code\":98}", FlickrPublisher::eAuthorizing, false},
        {"answered 200 but not JSON", 200, "<html>maintenance</html>", FlickrPublisher::eLogin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routed without Signed, so the row alone decides the answer and the token check plays no
        // part.
        service.server.Route("POST", "/services/rest", MockResponse::Json(c.status, c.body));
        // The authorization page stays open for these cases: nothing redirects.
        service.server.Route("GET", "/services/oauth/authorize", MockResponse::Text(200, "text/html", "<p>Authorize?</p>"));
        // Pages opened by earlier rows are still counted, so each row works from its own starting
        // number.
        const size_t pages = service.server.RequestsTo("/services/oauth/authorize").size();
        StoreAccess();
        FlickrProbe dialog;
        // A marker text. In the row without a name it must still be there, which shows that a
        // missing name leaves the label alone.
        dialog.Widget<QLabel>("usernameLabel")->setText(QStringLiteral("before"));
        dialog.show();
        ASSERT_TRUE(Reaches(dialog, c.next)) << dialog.state;
        EXPECT_EQ(service.Stored("auth_token").isEmpty(), !c.keepsAccess);
        EXPECT_EQ(service.Stored("auth_secret").isEmpty(), !c.keepsAccess);
        // Only a refused token may open the authorization page. With two pages so far, a refused
        // row expects three and the others still two.
        const size_t expectedPages = pages + (c.next == FlickrPublisher::eAuthorizing ? 1 : 0);
        EXPECT_TRUE(waitFor([&] { return service.server.RequestsTo("/services/oauth/authorize").size() == expectedPages; }));
        if (c.next == FlickrPublisher::eReady) {
            EXPECT_EQ(dialog.Widget<QLabel>("usernameLabel")->text(),
                      c.body.contains("ana") ? QStringLiteral("You've signed in as  ana") : QStringLiteral("before"));
            EXPECT_FALSE(dialog.View()->isVisible());
        }
        if (c.next == FlickrPublisher::eLogin) {
            EXPECT_EQ(dialog.errorText, QLatin1String(OAuth1Publisher::kUnreadableReply));
        }
    }
}

// Every failure of the login and of the upload ends in the login state with its text, and
// Login starts again with the login test.
TEST_F(FlickrPublisherTest, FailuresEndInTheLoginState)
{
    // The script receives the fixture and breaks one step of the working flow; the upload flag
    // selects whether the row starts signed in or goes through the login.
    struct Case
    {
        const char* name;
        std::function<void(FlickrPublisherTest&)> script;
        bool upload;
        QString text;
    } cases[] = {
        {"request token refused",
         [](FlickrPublisherTest& t) { t.service.server.Route("POST", "/services/oauth/request_token", MockResponse::Text(500, "text/plain", "")); },
         false, QStringLiteral("Can't get token")},
        {"request token missing",
         [](FlickrPublisherTest& t) { t.service.server.Route("POST", "/services/oauth/request_token", MockResponse::Text(200, "text/plain", "oauth_callback_confirmed=true")); },
         false, QStringLiteral("Can't get token")},
        {"callback without verifier",
         [](FlickrPublisherTest& t) { t.RedirectAuthorization("oauth_token=request-token-1"); },
         false, QStringLiteral("Can't get token")},
        {"access refused on the maker's site",
         [](FlickrPublisherTest& t) {
             // Sends the web view to the maker's address in place of the callback. The dialog must
             // take this as a refusal from the redirect alone, and the zero connection count after
             // the loop shows that the page is not fetched.
             t.service.server.Route("GET", "/services/oauth/authorize",
                                    MockResponse::Redirect("http://" + OAuth1Service::Authority(t.service.maker).toLatin1() + "/"));
         },
         false, QStringLiteral("Write permission was not granted")},
        {"access token refused",
         [](FlickrPublisherTest& t) { t.service.server.Route("GET", "/services/oauth/access_token", MockResponse::Text(401, "text/plain", "oauth_problem=token_rejected")); },
         false, QStringLiteral("Can't get access token")},
        {"access token without its secret",
         [](FlickrPublisherTest& t) { t.service.server.Route("GET", "/services/oauth/access_token", MockResponse::Text(200, "text/plain", "oauth_token=lonely-token&username=x")); },
         false, QStringLiteral("Can't get access token")},
        {"upload refused",
         [](FlickrPublisherTest& t) { t.UploadReply(MockResponse::Text(500, "text/plain", "")); },
         true, QStringLiteral("Can't upload image")},
        {"upload failed",
         [](FlickrPublisherTest& t) { t.UploadReply(MockResponse::Text(200, "text/xml", "<rsp stat=\"fail\"><err code=\"3\"/></rsp>")); },
         true, QStringLiteral("Can't upload image")},
        {"upload reply not XML",
         [](FlickrPublisherTest& t) { t.UploadReply(MockResponse::Text(200, "text/xml", "<rsp stat=\"ok\">\n<photoid>1</rsp>")); },
         true, QStringLiteral("XML Syntax error line 2, column ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the full set of routes comes first and then the row's script, as the
        // other way round the script's change would be overwritten.
        RouteHappyPath();
        c.script(*this);
        const size_t accessRequests = service.server.RequestsTo("/services/oauth/access_token").size();
        // Upload rows need the stored pair to become ready without a login. Login rows need the
        // store emptied, as a pair left from before could pass the login test and skip the step
        // that is meant to fail.
        if (c.upload)
            StoreAccess();
        else
            SecretStore::RemoveService(QStringLiteral("Flickr"));
        FlickrProbe dialog;
        if (c.upload) {
            StartReady(dialog);
            QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        } else {
            dialog.show();
        }
        ASSERT_TRUE(Reaches(dialog, FlickrPublisher::eLogin)) << dialog.state;
        if (c.text.startsWith(QLatin1String("XML")))
            EXPECT_TRUE(dialog.errorText.startsWith(c.text) && dialog.errorText.contains(QLatin1String(":\n"))
                        && !dialog.errorText.endsWith(QLatin1String(":\n")))
                << dialog.errorText.toStdString();
        else
            EXPECT_EQ(dialog.errorText, c.text);
        if (!c.upload) {
            EXPECT_TRUE(service.Stored("auth_token").isEmpty());
            EXPECT_TRUE(service.Stored("auth_secret").isEmpty());
            EXPECT_TRUE(service.server.RequestsTo("/services/upload").empty());
        }
        // Without a usable request token and verifier there is nothing to exchange, so the access
        // token address must not be called.
        if (c.text == QLatin1String("Can't get token")) {
            EXPECT_EQ(service.server.RequestsTo("/services/oauth/access_token").size(), accessRequests);
        }
        // Passes the dialog's own text because the XML row knows only a prefix. What counts here
        // is the label and the restart. The parameter refers to the live member, which the click
        // empties, so the helper has to compare before it clicks.
        ExpectFailedWith(dialog, dialog.errorText);
    }
    EXPECT_EQ(service.maker.ConnectionCount(), 0);
    EXPECT_EQ(service.callback.ConnectionCount(), 0);
}

// Steps the service leaves open end in the login state too: no configuration sends nothing, and
// a reply without any status (nothing answered) does not leave "Connecting..." for ever.
TEST_F(FlickrPublisherTest, UnansweredAndUnconfiguredEndInTheLoginState)
{
    // Listening for a moment makes the system hand out a free port; after close nothing answers
    // there, which gives a connection that fails without leaving the machine.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // An empty value stands for a missing setting and also selects the checks for an unconfigured
    // service further down.
    struct Case
    {
        const char* name;
        const char* key;
        QString value;
        QString text;
    } cases[] = {
        {"no consumer key", "consumer_key", QString(), QLatin1String(OAuth1Publisher::kNotConfigured)},
        {"no upload host", "upload_host", QString(), QLatin1String(OAuth1Publisher::kNotConfigured)},
        {"nobody answers", "api_host", nobody, QLatin1String(OAuth1Publisher::kNoReply)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each row keeps one row's changed setting out of the next. The setting
        // is changed before the dialog is made, so the dialog starts with it.
        OAuth1Service fresh(QStringLiteral("Flickr"), {"api_host", "web_host", "upload_host", "site_host"});
        fresh.SetConfig(c.key, c.value);
        FlickrProbe dialog;
        dialog.show();
        ASSERT_TRUE(Reaches(dialog, FlickrPublisher::eLogin)) << dialog.state;
        EXPECT_EQ(dialog.errorText, c.text);
        // The dialog says why, and Login, which cannot go on, says it again.
        auto* label = dialog.Widget<QLabel>("textLabel");
        EXPECT_EQ(label->text(), QStringLiteral("An error occurred!\n") + c.text);
        // With a setting missing, Login fails within the click itself, so state and label are
        // compared without waiting. The row with the dead address is left out, since its Login
        // would send a request again.
        if (c.value.isEmpty()) {
            QTest::mouseClick(dialog.Widget<QPushButton>("btnLogin"), Qt::LeftButton);
            EXPECT_EQ(dialog.state, FlickrPublisher::eLogin);
            EXPECT_EQ(label->text(), QStringLiteral("An error occurred!\n") + c.text);
            EXPECT_TRUE(label->isVisible());
            // Saving an image does not create directories. Both unconfigured rows write the same
            // file name, so the second picture replaces the first.
            QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
            EXPECT_TRUE(dialog.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/ShareNotConfigured.png")));
        }
        // Holds for the dead address too: its login test goes to the other port, and the flow ends
        // before another host is needed.
        EXPECT_TRUE(fresh.server.Requests().empty());
    }
}

// Sign-out forgets the access pair, the service's values and its cookies but keeps the
// configuration; the next login test goes without a token and leads to a new authorization.
TEST_F(FlickrPublisherTest, SignOutForgetsTheAccount)
{
    StoreAccess();
    FlickrProbe dialog;
    StartReady(dialog);
    // A value that is neither token nor secret, to show that sign-out clears the service's
    // settings as a whole.
    dialog.PutSettingValue(QStringLiteral("Flickr"), QStringLiteral("note"), QStringLiteral("kept until sign-out"));
    QNetworkCookie cookie("session", "cookie-value-5");
    // Domain and path are set for the site that is asked again below. A cookie belonging elsewhere
    // would be missing there even if sign-out had kept it.
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    const QUrl site(service.server.BaseUrl());
    dialog.findChild<PermaNetworkCookieJar*>()->setCookiesFromUrl({cookie}, site);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnSignOut"), Qt::LeftButton);
    // Read straight after the click, so sign-out has to finish without waiting for the network.
    EXPECT_EQ(dialog.state, FlickrPublisher::eLogin);
    EXPECT_TRUE(dialog.errorText.isEmpty());
    EXPECT_TRUE(dialog.oauth.token.isEmpty() && dialog.oauth.tokenSecret.isEmpty());
    EXPECT_TRUE(service.Stored("auth_token").isEmpty());
    EXPECT_TRUE(service.Stored("auth_secret").isEmpty());
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Flickr"), QStringLiteral("note")), QString());
    EXPECT_TRUE(dialog.findChild<PermaNetworkCookieJar*>()->cookiesForUrl(site).isEmpty());
    EXPECT_EQ(dialog.oauth.consumerKey, service.consumerKey);

    // This page does not redirect, which holds the dialog in the authorizing state; the fixture's
    // own route would move it on to the access token.
    service.server.Route("GET", "/services/oauth/authorize", MockResponse::Text(200, "text/html", "<p>Authorize?</p>"));
    QTest::mouseClick(dialog.Widget<QPushButton>("btnLogin"), Qt::LeftButton);
    ASSERT_TRUE(Reaches(dialog, FlickrPublisher::eAuthorizing));
    const auto tests = service.server.RequestsTo("/services/rest");
    // The last login test is the one made after sign-out. A parameter that was not sent reads as
    // an empty string.
    EXPECT_EQ(OAuth1Checker::HeaderParameters(tests.back()).value(QStringLiteral("oauth_token")), QString());
    EXPECT_TRUE(dialog.View()->isVisible());
    // Links are followed on the authorization host and the configured login hosts only.
    EXPECT_EQ(dialog.View()->AllowedHosts(), (QStringList{service.server.HostAndPort(), QStringLiteral("login.example.invalid"),
                                                          QStringLiteral("id.example.invalid:8443")}));
    saveForReview(dialog.grab().toImage(), QStringLiteral("Flickr_authorizing"));
}

// An upload whose reply is ok without a photo id still publishes; "Show" then opens the edit
// page without an id.
TEST_F(FlickrPublisherTest, OkWithoutPhotoIdPublishes)
{
    UploadReply(MockResponse::Text(200, "text/xml", "<rsp stat=\"ok\"></rsp>"));
    StoreAccess();
    FlickrProbe dialog;
    StartReady(dialog);
    QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(Reaches(dialog, FlickrPublisher::ePublished)) << dialog.errorText.toStdString();
    // The link is still built, with nothing after ids=.
    EXPECT_EQ(dialog.editLink, service.server.BaseUrl() + QStringLiteral("/photos/upload/edit/?ids="));
}

// The title and the file name follow the source: its base name or "Image", and the format of
// the upload; a name that would break the part's header loses quotes and line breaks there only.
TEST_F(FlickrPublisherTest, TitleAndFileNameOfTheUpload)
{
    // This image is expected to be sent as PNG, whereas TestPyramid() goes out as JPEG. The rows
    // keep only its address, so it has to outlive the loop.
    static const Nurvo::DataStorage::DataPyramid transparent(Nurvo::Test::testPlane(32, 24, true, 255, 3));
    // For holiday.jpg the title is holiday and the file name holiday.jpeg: the old extension is
    // dropped and the upload format supplies the new one. In the last row the title keeps its
    // quotes and line break, because it travels as a part's body, while the file name stands
    // inside a header line.
    struct Case
    {
        const char* name;
        QString original; // empty: none known
        const Nurvo::DataStorage::DataPyramid* pyramid;
        QByteArray title, fileName, type;
    } cases[] = {
        {"named jpeg", QStringLiteral("holiday.jpg"), &TestPyramid(), "holiday", "holiday.jpeg", "image/jpeg"},
        {"unnamed png", QString(), &transparent, "Image", "Image.png", "image/png"},
        {"quotes and a line break", QStringLiteral("say \"cheese\"\r\nX-Evil: 1.jpg"), &TestPyramid(),
         "say \"cheese\"\r\nX-Evil: 1", "say cheeseX-Evil: 1.jpeg", "image/jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreAccess();
        const auto meta = c.original.isEmpty() ? Nurvo::Document::shared_ptr<Nurvo::Document::MetaData>()
                                               : Nurvo::Test::metaWithValue("/TMP/FileHints", "OriginalFilename", c.original);
        FlickrProbe dialog(meta, *c.pyramid);
        StartReady(dialog);
        const size_t before = service.server.RequestsTo("/services/upload").size();
        QTest::mouseClick(dialog.Widget<QPushButton>("btnUpload"), Qt::LeftButton);
        ASSERT_TRUE(Reaches(dialog, FlickrPublisher::ePublished)) << dialog.errorText.toStdString();
        // Kept in a local because the reference below points into it.
        const auto uploads = service.server.RequestsTo("/services/upload");
        ASSERT_EQ(uploads.size(), before + 1);
        const MockRequest& upload = uploads.back();
        EXPECT_TRUE(upload.faults.isEmpty()) << upload.faults.join('\n').toStdString();
        EXPECT_TRUE(uploadSignatureMatches);
        // Stops the test here on a different part count, since the checks that follow index the
        // parts directly.
        ASSERT_EQ(upload.parts.size(), 11);
        EXPECT_EQ(upload.parts[8].name, QByteArray("title"));
        EXPECT_EQ(upload.parts[8].body, c.title);
        EXPECT_EQ(upload.parts[10].fileName, c.fileName);
        EXPECT_EQ(upload.parts[10].Header("Content-Type"), c.type);
        // Had the line break stayed in the file name, the rest of the name would have been read as
        // a header of its own.
        EXPECT_TRUE(upload.parts[10].Header("X-Evil").isEmpty());
    }
}

// The dispatcher takes replies without network or web view, and no reply leaves a waiting state
// waiting.
TEST_F(FlickrPublisherTest, EveryReplyMovesAWaitingStateOn)
{
    FlickrProbe dialog;
    // Lists the states that wait for a network reply. Authorizing is not among them, as it waits
    // for the page in the web view. A new state that waits for a reply belongs in this list.
    ExpectEveryReplyMovesOn(dialog, {FlickrPublisher::eCheckingLogin, FlickrPublisher::eRequestToken, FlickrPublisher::eAccessToken, FlickrPublisher::eUploading});
}

} // namespace
