/*
 * Drives a FacebookPublisher dialog through login, album choice, upload and sign-out against a
 * local HTTPS server, checking both the requests sent and the widgets shown. MockFacebook starts
 * that server, points the service settings at it and answers Graph requests, so it has to exist
 * before the dialog is made. TestFacebook opens up the publisher's inner state and supplies ready
 * image bytes, so no encoder runs. Control passes through asynchronous states, which the tests
 * follow by polling the dialog's state until an expected one is reached. The keyring and the
 * settings outlive a dialog, so the fixture clears them before a test, and the table tests clear
 * them again for each case.
 */
#include "publish/services/DropboxPublisher.h"
#include "publish/services/FacebookPublisher.h"
#include "publish/web/SecretStore.h"
#include "publish/ServiceTestSupport.h"

#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth2Endpoints.h"
#include "publish/mock/SecretRegistry.h"

#include "common/WaitFor.h"
#include "gui/params/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QUrlQuery>
#include <QTest>

#include <memory>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

using P = FacebookPublisher;
// The user and the two pages have different tokens, so the Authorization header alone tells on
// whose behalf a request was made.
const QString kUserToken = QStringLiteral("stored-facebook-token-8812");
const QString kPageToken = QStringLiteral("page-token-A-3391");
const QString kOtherPageToken = QStringLiteral("page-token-C-7730");
// Used twice: as the client the login endpoints expect and as the client_id configured for the
// publisher, so the two must stay equal.
const QString kAppId = QStringLiteral("123456789012345");

// The publisher with its state in reach and the encoded file given by the test.
class TestFacebook : public FacebookPublisher
{
public:
    TestFacebook() : FacebookPublisher(nullptr) {}
    using P::accessToken;
    using P::lastError;
    using P::oauthState;
    using P::pages;
    using P::pendingAlbumRequests;
    using P::permissions;
    using P::photoLink;
    using P::rerequest;
    using P::RetrieveAlbums;
    using P::state;
    // Looks a child widget up by its object name and type. findChild gives null when nothing
    // matches and callers use the result directly, so the names must be exactly those set in the
    // dialog.
    template<class T> T* W(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    QComboBox* PageCombo() const { return pageCombo; }
    QNetworkAccessManager* Manager() const { return networkManager; }
    // Reads the album combo as text, writing an entry that has no user data as "----". That lets
    // one list comparison cover the divider between the user's albums and the pages as well.
    QStringList Albums() const
    {
        QStringList items;
        auto* combo = W<QComboBox>("comboBox");
        for (int i = 0; i < combo->count(); ++i)
            items << (combo->itemData(i).isValid() ? combo->itemText(i) : QStringLiteral("----"));
        return items;
    }

    // Not a decodable picture, which is fine because the tests only compare the uploaded bytes
    // with these.
    QByteArray image = QByteArrayLiteral("\x89PNG encoded bytes");
    QString name = QStringLiteral("holiday");
    QString format = QStringLiteral("jpeg");

protected:
    // Hands over the three values at once and reports success. They are read when this is called,
    // so a test can change image, name and format on the dialog up to the upload.
    bool WaitForImage() override
    {
        imageData = image;
        baseName = name;
        imageFormat = format;
        return true;
    }
};

struct Album
{
    const char* name;
    const char* id;
    // Written without quotes, so "true" gives a JSON boolean, while "\"true\"" gives a JSON
    // string, a difference one of the album tests uses.
    const char* canUpload; // the literal, or null for none
    const char* type;
};

// Builds the body of an album listing by joining the entries; an empty vector gives an empty
// "data" array.
QByteArray AlbumList(const std::vector<Album>& albums)
{
    QByteArray data;
    for (const Album& album : albums) {
        // data is empty only before the first entry, so the comma lands between entries and never
        // at the front.
        data += data.isEmpty() ? "" : ", ";
        data += "{\"name\": \"" + QByteArray(album.name) + "\", \"id\": \"" + album.id + "\", \"type\": \"" + album.type + "\"";
        if (album.canUpload)
            data += ", \"can_upload\": " + QByteArray(album.canUpload);
        data += "}";
    }
    return "{\"data\": [" + data + "], \"paging\": {}}";
}

// Builds the body of a permissions reply from name and status pairs. The QByteArray around the
// second operand is needed, since the separator is a plain C string and two of those cannot be
// added.
QByteArray Permissions(const QList<QPair<const char*, const char*>>& granted)
{
    QByteArray data;
    for (const auto& item : granted)
        data += (data.isEmpty() ? "" : ", ") + QByteArray("{\"permission\": \"") + item.first + "\", \"status\": \"" + item.second + "\"}";
    return "{\"data\": [" + data + "]}";
}

// The default permissions reply. With these five granted the publisher stores 31, that is 1 + 2 +
// 4 + 8 + 16, as the login test checks.
const QByteArray kAllGranted = Permissions({{"public_profile", "granted"}, {"publish_actions", "granted"},
                                            {"user_photos", "granted"}, {"manage_pages", "granted"},
                                            {"publish_pages", "granted"}});

// The Graph API, the login dialog and the login-success page of one mock server. Every Graph
// request must carry its token as "Authorization: Bearer": one with a token in its address is
// refused and recorded.
class MockFacebook
{
public:
    // The server is started first because its address goes into the login redirect and the service
    // settings. Both Graph routes capture this, so the object must not be copied or moved once
    // built.
    MockFacebook()
    {
        server.Start();
        endpoints = std::make_unique<OAuth2Endpoints>(
            server, OAuth2Client{kAppId, QString(), server.BaseUrl() + QStringLiteral("/connect/login_success.html")},
            "/dialog/oauth");
        // graph_host uses the name localhost while web_host uses the server's default name, though
        // one server answers both. The cookie domain is the one the sign-out test gives its
        // cookie.
        ConfigureService(QStringLiteral("Facebook"), {{QStringLiteral("graph_host"), server.HostAndPort(QStringLiteral("localhost"))},
                                                      {QStringLiteral("web_host"), server.HostAndPort()},
                                                      {QStringLiteral("cookie_domain"), QStringLiteral("127.0.0.1")},
                                                      {QStringLiteral("client_id"), kAppId}});
        for (const QString& secret : {kUserToken, kPageToken, kOtherPageToken})
            RegisterSecret(secret);
        server.Route("GET", "/connect/login_success.html", MockResponse::Text(200, "text/html", "<html><body>Success</body></html>"));
        server.Route("GET", "/v2.9/*", [this](const MockRequest& request) { return Graph(request); });
        server.Route("POST", "/v2.9/*", [this](const MockRequest& request) { return Graph(request); });
    }

    // The token that currently counts as the user's. Until a login has issued one it is the stored
    // token; afterwards it is the issued one, and Graph then refuses the stored token.
    QString UserToken() const { return endpoints->LastAccessToken().isEmpty() ? kUserToken : endpoints->LastAccessToken(); }
    // Picks the Graph calls out of everything the server received, in the order of
    // server.Requests(), leaving out the login dialog and the success page.
    std::vector<MockRequest> GraphRequests() const
    {
        std::vector<MockRequest> graph;
        for (const MockRequest& request : server.Requests())
            if (request.Path().startsWith("/v2.9/"))
                graph.push_back(request);
        return graph;
    }
    QByteArray Bearer(const MockRequest& request) const { return request.Header("Authorization"); }

    // Declared before endpoints, which are built on it: members are constructed in this order and
    // destroyed in reverse, so the server outlives them.
    MockHttpsServer server{TestCertificates::Get().trusted};
    std::unique_ptr<OAuth2Endpoints> endpoints;
    // Replies by "METHOD /path" (without the version); the defaults below otherwise.
    QMap<QByteArray, MockResponse> replies;
    // Read at the time of the request, so a test can replace it after the mock is built, as long
    // as the dialog has not asked yet.
    QByteArray permissions = kAllGranted;
    // Filled by Graph when a token turns up in an address. It is separate from server.Faults(), so
    // a test that cares about both must check both.
    QStringList faults;

private:
    // Answers a Graph request in a fixed order: first the address is checked for tokens, then the
    // bearer token, then the test's own replies, then the defaults. A reply set by a test is
    // therefore never given to a request without a valid token.
    MockResponse Graph(const MockRequest& request)
    {
        // Drops the five characters of "/v2.9" and keeps the slash after them, so "/v2.9/me"
        // becomes "/me" and the key "GET /me".
        const QByteArray path = request.Path().mid(5);
        const QByteArray key = request.method + ' ' + path;
        const QByteArray bearer = request.Header("Authorization");
        // Looks for the parameter name as well as the token values, so an address with an unknown
        // token is refused too.
        for (const QString& token : {UserToken(), kPageToken, kOtherPageToken})
            if (request.target.contains(token.toLatin1()) || request.target.contains("access_token")) {
                faults << QStringLiteral("token in the address of ") + QString::fromLatin1(key);
                return MockResponse::Json(400, "{\"error\": {\"message\": \"token in URL\", \"code\": 1}}");
            }
        // Any of the three tokens is accepted for any path. Whether the right one was used is left
        // to the tests, which compare the recorded header.
        const bool user = bearer == "Bearer " + UserToken().toLatin1();
        const bool page = bearer == "Bearer " + kPageToken.toLatin1() || bearer == "Bearer " + kOtherPageToken.toLatin1();
        // A request with no token ends here too. This refusal of the first "/me" is what sends a
        // fresh dialog to the login page.
        if (!user && !page)
            return MockResponse::Json(400, "{\"error\": {\"message\": \"An active access token must be used\", \"type\": "
                                           "\"OAuthException\", \"code\": 2500}}");
        // Matched on method and path only, so the query plays no part and one reply serves
        // repeated requests.
        if (replies.contains(key))
            return replies.value(key);
        // The id 1001 returns in the paths for the user's own photos and new albums. The escaped ö
        // checks that the name is decoded before it is shown.
        if (key == "GET /me")
            return MockResponse::Json(200, "{\"name\": \"Bj\\u00f6rn Smith\", \"id\": \"1001\"}");
        if (key == "GET /me/permissions")
            return MockResponse::Json(200, permissions);
        // One entry for each filter case. Holidays and Café are expected in the combo; the others
        // drop out because can_upload is false, the type is "app" or can_upload is absent.
        if (key == "GET /me/albums")
            return MockResponse::Json(200, AlbumList({{"Holidays", "a1", "true", "normal"},
                                                      {"Profile Pictures", "a2", "false", "profile"},
                                                      {"App Uploads", "a3", "true", "app"},
                                                      {"No Answer", "a5", nullptr, "normal"},
                                                      {"Caf\\u00e9", "a4", "true", "normal"}}));
        // Page One and Page Three carry CREATE_CONTENT and are expected to be offered. Look Only
        // has just ANALYZE, and No Perms has neither perms nor a token, so both are left out.
        if (key == "GET /me/accounts")
            return MockResponse::Json(200, "{\"data\": ["
                                           "{\"name\": \"Page One\", \"id\": \"p1\", \"access_token\": \"" + kPageToken.toLatin1()
                                               + "\", \"perms\": [\"ADMINISTER\", \"CREATE_CONTENT\"]},"
                                           "{\"name\": \"Look Only\", \"id\": \"p2\", \"access_token\": \"x\", \"perms\": [\"ANALYZE\"]},"
                                           "{\"name\": \"No Perms\", \"id\": \"p4\"},"
                                           "{\"name\": \"Page Three\", \"id\": \"p3\", \"access_token\": \"" + kOtherPageToken.toLatin1()
                                               + "\", \"perms\": [\"CREATE_CONTENT\"]}]}");
        if (key == "GET /p1/albums")
            return MockResponse::Json(200, AlbumList({{"Page Events", "pa1", "true", "normal"}}));
        if (key == "GET /p3/albums")
            return MockResponse::Json(200, AlbumList({{"Third Album", "pa3", "true", "normal"}}));
        // Any target id is accepted here, so the tests must look up the exact path to prove that
        // the album was created for the right user or page.
        if (request.method == "POST" && path.endsWith("/albums"))
            return MockResponse::Json(200, "{\"id\": \"new-album-9\"}");
        // Both id and post_id are given so that the login test can show the photo link is built
        // from id.
        if (request.method == "POST" && path.endsWith("/photos"))
            return MockResponse::Json(200, "{\"id\": \"photo-55\", \"post_id\": \"1001_2\"}");
        return MockResponse::Json(404, "{\"error\": {\"code\": 803}}");
    }
};

// Shared setup and helpers for the dialog tests. A test that loops over a table calls SetUp itself
// at the start of each case, because gtest runs it only once per test.
class FacebookPublisherTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }
    void SetUp() override
    {
        // An upload stores the last album and page, and a login stores a token and permissions.
        // Left in place, they would change what the next dialog requests and selects.
        SecretStore::RemoveService(QStringLiteral("Facebook"));
        ForgetServiceSettings(QStringLiteral("Facebook"));
    }
    // Gives a new QSettings on the same storage at each call. Returning it by value works because
    // the temporary is built directly in the caller, as QSettings cannot be copied. Objects in one
    // process see each other's changes at once.
    static QSettings Store() { return QSettings(QSettings::UserScope, Nurvo::AppVars::companyName(), QStringLiteral("Publish")); }
    // Called before the dialog is made, so that its first "/me" already carries a token and no
    // login page is needed.
    static void StoreToken() { SecretStore::Store(QStringLiteral("Facebook"), QStringLiteral("auth_token"), kUserToken); }
    static void SetPermissions(unsigned bits) { Store().setValue(QStringLiteral("Facebook/permissions"), bits); }

    // Polls until the state is one of those given and returns at once if it already is. Callers
    // list the failing states too, so that a wrong turn ends the wait early instead of running to
    // the timeout.
    static bool WaitFor(TestFacebook& dialog, std::initializer_list<P::ePublisherState> states)
    {
        return waitFor([&] { return std::find(states.begin(), states.end(), dialog.state) != states.end(); });
    }
    // Shows the dialog with a stored token and waits for the album chooser.
    static bool OpenLoggedIn(TestFacebook& dialog)
    {
        dialog.show();
        // The wait ends on any of three outcomes, but only the album chooser counts as success.
        // With no token stored it also works, provided the mock's login endpoints complete the
        // login.
        return WaitFor(dialog, {P::eSelectAlbum, P::eLogin, P::eNeedPermissions}) && dialog.state == P::eSelectAlbum;
    }
    // True means only that the upload has ended, whether published or in the error state, so
    // callers check the state afterwards. A permission refusal is not among the awaited states, so
    // that test clicks the button itself.
    static bool Upload(TestFacebook& dialog)
    {
        QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
        return WaitFor(dialog, {P::ePublished, P::eLogin});
    }
    static void Choose(QComboBox* combo, int index)
    {
        combo->setFocus();
        combo->setCurrentIndex(index);
    }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The field of a multipart or form body.
    static QByteArray Part(const MockRequest& request, const QByteArray& name)
    {
        for (const MockPart& part : request.parts)
            if (part.name == name)
                return part.body;
        // A visible marker rather than an empty array, so that an absent field cannot pass for one
        // sent empty.
        return QByteArray("<missing>");
    }
};

// A first run: "/me" without a token fails, the login dialog opens with the full scope and a
// random state; the token comes back in the fragment of the login-success redirect and goes to
// the keyring; permissions, the user's and the pages' albums (in parallel, each with its own
// token) fill the form; an upload to an album; "Show" opens the photo's https page.
TEST_F(FacebookPublisherTest, LogsInListsAlbumsAndUploads)
{
    // The mock comes before the dialog so that the settings are in place when the dialog is made.
    // It is also destroyed after it, so the dialog never outlives its server.
    MockFacebook facebook;
    // Collects the addresses the dialog asks the desktop to open, which are compared after "Show"
    // is pressed.
    UrlHandlerStub desktop;
    TestFacebook dialog;
    ASSERT_TRUE(OpenLoggedIn(dialog)) << dialog.lastError.toStdString();
    EXPECT_TRUE(facebook.endpoints->Violations().isEmpty()) << facebook.endpoints->Violations().join('\n').toStdString();

    const std::vector<MockRequest> graph = facebook.GraphRequests();
    // Guards graph[0] here and the loop below, which starts from the second request.
    ASSERT_GE(graph.size(), 2u);
    EXPECT_EQ(graph[0].Path(), QByteArray("/v2.9/me"));
    EXPECT_TRUE(graph[0].Header("Authorization").isEmpty());
    const auto login = facebook.server.RequestsTo("/dialog/oauth");
    ASSERT_EQ(login.size(), 1u);
    const QList<QPair<QString, QString>> items = login[0].Query().queryItems(QUrl::FullyDecoded);
    // Exactly five items also means that a first login carries no "auth_type", which belongs to
    // asking again after a refusal.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], qMakePair(QStringLiteral("client_id"), kAppId));
    EXPECT_EQ(items[1], qMakePair(QStringLiteral("redirect_uri"), facebook.server.BaseUrl() + QStringLiteral("/connect/login_success.html")));
    EXPECT_EQ(items[2], qMakePair(QStringLiteral("scope"), QStringLiteral("publish_actions,user_photos,manage_pages,publish_pages")));
    EXPECT_EQ(items[3], qMakePair(QStringLiteral("response_type"), QStringLiteral("token")));
    EXPECT_EQ(items[4].first, QStringLiteral("state"));
    // Thirty-six lowercase hex digits and dashes, the length of a UUID written without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f-]{36}$")).match(items[4].second).hasMatch());
    EXPECT_EQ(items[4].second, dialog.oauthState);
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Facebook"), QStringLiteral("auth_token")), facebook.endpoints->LastAccessToken());
    EXPECT_EQ(Store().value(QStringLiteral("Facebook/permissions")).toUInt(), 31u);

    // After the login: "/me" again with the token, then the rest, each with the right token.
    QStringList asked;
    // Starts at 1 because graph[0] is the "/me" sent without a token. The loop collects the order
    // of the calls and checks the token of each.
    for (size_t i = 1; i < graph.size(); ++i) {
        const QByteArray path = graph[i].Path();
        asked << QString::fromLatin1(graph[i].method + ' ' + path);
        // A page's albums must be asked for with that page's token, and everything under "/me"
        // with the user's.
        const QString token = path.startsWith("/v2.9/p1/") ? kPageToken : path.startsWith("/v2.9/p3/") ? kOtherPageToken
                                                                                                        : facebook.UserToken();
        EXPECT_EQ(graph[i].Header("Authorization"), "Bearer " + token.toLatin1()) << path.constData();
        if (path.endsWith("/albums")) {
            EXPECT_EQ(graph[i].Query().queryItemValue(QStringLiteral("fields")), QStringLiteral("can_upload,id,name,type"));
        }
    }
    // The first four calls depend on one another and keep their order. The two page album requests
    // run in parallel and may arrive either way round, so they are sorted before comparing.
    QStringList parallel = asked.mid(4);
    parallel.sort();
    EXPECT_EQ(asked.mid(0, 4), (QStringList{"GET /v2.9/me", "GET /v2.9/me/permissions", "GET /v2.9/me/albums", "GET /v2.9/me/accounts"}));
    EXPECT_EQ(parallel, (QStringList{"GET /v2.9/p1/albums", "GET /v2.9/p3/albums"}));
    // Each page's album reply lowers the counter, so after two pages it must be back at zero.
    EXPECT_EQ(dialog.pendingAlbumRequests, 0);

    // Item 0 is the user's own photos, followed by the two albums that pass the filter, the
    // divider and the two usable pages. The other tests pick from this list by index.
    EXPECT_EQ(dialog.Albums(), (QStringList{QStringLiteral("NURVO Software Photos"), "Holidays", QStringLiteral("Café"), "----",
                                            "Page One", "Page Three"}));
    EXPECT_EQ(Items(dialog.PageCombo()), (QStringList{QStringLiteral("Björn Smith"), "Page One", "Page Three"}));
    EXPECT_TRUE(dialog.PageCombo()->isVisible());
    EXPECT_EQ(dialog.W<QLabel>("usernameLabel")->text(), QStringLiteral("Publish on behalf of "));
    EXPECT_EQ(dialog.W<QLabel>("comboLabel")->text(), QStringLiteral("Select album:"));
    EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("Write something:"));
    EXPECT_TRUE(dialog.W<QTextEdit>("textEdit")->toPlainText().isEmpty());
    // The user and the two usable pages. A page's album list begins with an entry for the page
    // itself, so Page One with its single album holds two entries.
    ASSERT_EQ(dialog.pages.size(), 3u);
    EXPECT_EQ(dialog.pages[1].albums.size(), 2u);
    EXPECT_EQ(dialog.pages[1].albums[0].name, QStringLiteral("Page One"));
    EXPECT_EQ(dialog.pages[1].albums[1].name, QStringLiteral("Page Events"));

    // Index 1 is Holidays with the id a1, which is why the photo is looked up under
    // "/v2.9/a1/photos" below.
    Choose(dialog.W<QComboBox>("comboBox"), 1);
    dialog.W<QTextEdit>("textEdit")->setFocus();
    // The sun sign lies outside Latin-1, so the comparison further down fails unless the message
    // is sent as UTF-8.
    TypeText(dialog.W<QTextEdit>("textEdit"), QStringLiteral("Sunset at the lake ☀"));
    saveForReview(dialog.grab().toImage(), QStringLiteral("Facebook_select_album"));
    ASSERT_TRUE(Upload(dialog));
    ASSERT_EQ(dialog.state, P::ePublished) << dialog.lastError.toStdString();
    const auto photos = facebook.server.RequestsTo("/v2.9/a1/photos");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].Header("Authorization"), "Bearer " + facebook.UserToken().toLatin1());
    EXPECT_EQ(Part(photos[0], "message"), QStringLiteral("Sunset at the lake ☀").toUtf8());
    EXPECT_EQ(Part(photos[0], "submit"), QByteArray("Upload"));
    EXPECT_EQ(Part(photos[0], "source"), dialog.image);
    EXPECT_TRUE(facebook.server.Faults().isEmpty()) << facebook.server.Faults().join('\n').toStdString();
    EXPECT_TRUE(facebook.faults.isEmpty()) << facebook.faults.join('\n').toStdString();
    EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("Image published. Press 'Show' to check it out"));
    EXPECT_TRUE(dialog.W<QPushButton>("btnEdit")->isVisible());
    saveForReview(dialog.grab().toImage(), QStringLiteral("Facebook_published"));
    // In the published state btnEdit serves as the "Show" button.
    QTest::mouseClick(dialog.W<QPushButton>("btnEdit"), Qt::LeftButton);
    // The link is made from the configured web host and the "id" of the upload reply, photo-55,
    // not from its post_id.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(facebook.server.BaseUrl() + QStringLiteral("/photo.php?fbid=photo-55"))});
    EXPECT_EQ(desktop.opened.value(0).scheme(), QStringLiteral("https"));
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_album")), QStringLiteral("Holidays"));
    EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_page")), QStringLiteral("Björn Smith"));
}

// The multipart body as the service reads it: its framing, a Content-Length of exactly its
// bytes, "Image" for an image without a name, and file names stripped of what would break the
// header; an upload reply without "id" publishes with "Show" hidden.
TEST_F(FacebookPublisherTest, MultipartUploadAsATable)
{
    // The second reply has only a post_id and the third is not JSON, so neither gives a link. In
    // the third name the quote, CR, LF and tab are dropped: the quote would close the file name
    // and the line break would end the header. That leaves abX-Evil: 1c.
    struct Case
    {
        QString name, format;
        QByteArray fileName;
        QByteArray reply;
    } cases[] = {
        {QString(), QStringLiteral("jpeg"), "Image.jpeg", "{\"id\": \"77\"}"},
        {QStringLiteral("holiday"), QStringLiteral("png"), "holiday.png", "{\"post_id\": \"1\"}"},
        {QStringLiteral("a\"b\r\nX-Evil: 1\tc"), QStringLiteral("jpeg"), "abX-Evil: 1c.jpeg", "not json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.constData());
        SetUp();
        MockFacebook facebook;
        facebook.replies.insert("POST /1001/photos", MockResponse::Json(200, c.reply));
        // 7 is 1 + 2 + 4 and matches the three permissions in the reply below. With no page
        // permission granted, the page combo is expected to stay hidden.
        SetPermissions(7);
        facebook.permissions = Permissions({{"public_profile", "granted"}, {"publish_actions", "granted"}, {"user_photos", "granted"}});
        StoreToken();
        TestFacebook dialog;
        dialog.name = c.name;
        dialog.format = c.format;
        // Image data that starts like a boundary line and goes on with control bytes. It has to
        // arrive unchanged, so the body cannot be handled as text or split at any line that begins
        // with dashes.
        dialog.image = QByteArray("\r\n--not-a-boundary\r\n") + QByteArray(3000, '\x01');
        ASSERT_TRUE(OpenLoggedIn(dialog)) << dialog.lastError.toStdString();
        EXPECT_FALSE(dialog.PageCombo()->isVisible());
        // Item 0 is the user: the photo goes to the user's own photos.
        ASSERT_TRUE(Upload(dialog));
        ASSERT_EQ(dialog.state, P::ePublished);
        const auto photos = facebook.server.RequestsTo("/v2.9/1001/photos");
        ASSERT_EQ(photos.size(), 1u);
        const MockRequest& upload = photos[0];
        EXPECT_TRUE(upload.faults.isEmpty()) << upload.faults.join('\n').toStdString();
        EXPECT_EQ(upload.Header("Content-Length"), QByteArray::number(upload.body.size()));
        EXPECT_EQ(upload.Header("Content-Type"),
                  QByteArray("multipart/form-data; boundary=---------------------------76870192734562382929347231238914"));
        // The closing line is two dashes, the boundary from the header, two more dashes and a line
        // break. That is why this literal begins with two more dashes than the header's.
        EXPECT_TRUE(upload.body.endsWith("-----------------------------76870192734562382929347231238914--\r\n"));
        // The image is the last of three parts, which is why index 2 is examined below.
        ASSERT_EQ(upload.parts.size(), 3);
        EXPECT_EQ(upload.parts[2].fileName, c.fileName);
        EXPECT_EQ(upload.parts[2].Header("Content-Type"), "image/" + c.format.toLatin1());
        EXPECT_EQ(upload.parts[2].body, dialog.image);
        // The quotes are part of the search, so "post_id" does not count: there an underscore, not
        // a quote, stands before id.
        const bool linked = QByteArray(c.reply).contains("\"id\"");
        EXPECT_EQ(dialog.W<QPushButton>("btnEdit")->isVisible(), linked);
        EXPECT_TRUE(dialog.W<QPushButton>("btnFinish")->isVisible());
        EXPECT_EQ(dialog.photoLink.isEmpty(), !linked);
    }
}

// The scope asked for follows the stored permission bits: the page permissions only while both
// are granted or before any were read.
TEST_F(FacebookPublisherTest, ScopeFollowsTheStoredPermissions)
{
    // Bits 8 and 16 stand for the two page permissions. Either one alone drops both from the
    // scope, 24 = 8 + 16 keeps them, and so does having no stored value, which differs from a
    // stored 7.
    struct Case
    {
        int stored; // -1: none stored
        const char* scope;
    } cases[] = {
        {-1, "publish_actions,user_photos,manage_pages,publish_pages"},
        {8, "publish_actions,user_photos"},
        {16, "publish_actions,user_photos"},
        {24, "publish_actions,user_photos,manage_pages,publish_pages"},
        {7, "publish_actions,user_photos"},
        {31, "publish_actions,user_photos,manage_pages,publish_pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        MockFacebook facebook;
        // Answers with a plain page instead of a redirect, so the login never completes and the
        // dialog stays in eWebLogin while the request is examined.
        facebook.server.Route("GET", "/dialog/oauth", MockResponse::Text(200, "text/html", "<html><body>Log in</body></html>"));
        if (c.stored >= 0)
            SetPermissions(unsigned(c.stored));
        TestFacebook dialog;
        dialog.show();
        ASSERT_TRUE(waitFor([&] { return facebook.server.RequestsTo("/dialog/oauth").size() == 1; }));
        EXPECT_EQ(dialog.state, P::eWebLogin);
        EXPECT_EQ(facebook.server.RequestsTo("/dialog/oauth")[0].Query().queryItemValue(QStringLiteral("scope")), QLatin1String(c.scope));
        EXPECT_TRUE(dialog.lastError.isEmpty());
    }
}

// A 403 naming a permission error leads to "need permissions" in any state, and the next Login
// asks again with "auth_type=rerequest" once; other codes take the state's own way.
TEST_F(FacebookPublisherTest, PermissionRefusalsAskAgain)
{
    // The table walks the edges of the permission codes: 10 and 200 to 299 count, while 199 and
    // 300 lie just outside and give the step's ordinary error. For "/me" any other code, such as
    // 190, leads to the login page instead.
    struct Case
    {
        const char* name;
        QByteArray key; // the request answered with 403
        int code;
        P::ePublisherState end;
        const char* error;
    } cases[] = {
        {"me, code 10", "GET /me", 10, P::eNeedPermissions, ""},
        {"me, code 190", "GET /me", 190, P::eWebLogin, ""},
        {"albums, code 200", "GET /me/albums", 200, P::eNeedPermissions, ""},
        {"albums, code 299", "GET /me/albums", 299, P::eNeedPermissions, ""},
        {"albums, code 300", "GET /me/albums", 300, P::eLogin, "Can't get albums"},
        {"albums, code 199", "GET /me/albums", 199, P::eLogin, "Can't get albums"},
        {"page albums, code 250", "GET /p1/albums", 250, P::eNeedPermissions, ""},
        {"upload, code 200", "POST /a1/photos", 200, P::eNeedPermissions, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockFacebook facebook;
        facebook.server.Route("GET", "/dialog/oauth", MockResponse::Text(200, "text/html", "<html><body>Log in</body></html>"));
        facebook.replies.insert(c.key, MockResponse::Json(403, "{\"error\": {\"message\": \"no\", \"type\": \"OAuthException\", \"code\": "
                                                                    + QByteArray::number(c.code) + "}}"));
        StoreToken();
        TestFacebook dialog;
        dialog.show();
        // An upload can be refused only after an album is chosen. Index 1 is the album a1 named in
        // the key. The button is clicked directly because Upload does not wait for
        // eNeedPermissions.
        if (c.key.startsWith("POST")) {
            ASSERT_TRUE(WaitFor(dialog, {P::eSelectAlbum}));
            Choose(dialog.W<QComboBox>("comboBox"), 1);
            QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
        }
        ASSERT_TRUE(WaitFor(dialog, {c.end}));
        EXPECT_EQ(dialog.lastError, QLatin1String(c.error));
        if (c.end != P::eNeedPermissions)
            continue;
        EXPECT_TRUE(dialog.W<QPushButton>("btnLogin")->isVisible());
        EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(),
                  QStringLiteral("The Program requires access to your photo albums and publish permission to upload photos on your behalf"));
        // Counted before the click to show that this Login goes straight to the login page without
        // asking "/me" first.
        const size_t meBefore = facebook.server.RequestsTo("/v2.9/me").size();
        QTest::mouseClick(dialog.W<QPushButton>("btnLogin"), Qt::LeftButton);
        // The stored token was accepted or refused without opening the login page, so the request
        // that follows the click is the first one there.
        ASSERT_TRUE(waitFor([&] { return facebook.server.RequestsTo("/dialog/oauth").size() == 1; }));
        EXPECT_EQ(facebook.server.RequestsTo("/dialog/oauth")[0].Query().queryItemValue(QStringLiteral("auth_type")),
                  QStringLiteral("rerequest"));
        EXPECT_EQ(facebook.server.RequestsTo("/v2.9/me").size(), meBefore);
        // The flag is used up by the one login request; left set, the next Login would skip "/me"
        // again.
        EXPECT_FALSE(dialog.rerequest);
        // The next Login asks "/me" again and no longer re-requests.
        dialog.OnLoginPressed();
        ASSERT_TRUE(waitFor([&] { return facebook.server.RequestsTo("/v2.9/me").size() == meBefore + 1; }));
        // Taken when the new "/me" has arrived: the login page has not been asked for a second
        // time.
        EXPECT_EQ(facebook.server.RequestsTo("/dialog/oauth").size(), 1u);
    }
}

// The end of the login: a token only with the state sent; a refusal gives "Can't get access
// token"; the token of a failed return is stored nowhere.
TEST_F(FacebookPublisherTest, LoginReturnsAsATable)
{
    // The "wrong state" case puts an x in front of the real state, so a check that merely finds
    // the sent value inside the returned one would let it through.
    struct Case
    {
        const char* name;
        const char* fragment; // %STATE% is the state sent
        bool query;           // in the query rather than the fragment
        const char* error;
    } cases[] = {
        {"denied", "error=access_denied&error_reason=user_denied&state=%STATE%", true, "Can't get access token"},
        {"denied in the fragment", "error=access_denied&state=%STATE%", false, "Can't get access token"},
        {"wrong state", "access_token=forged-fb-token-2&state=x%STATE%", false, "Invalid state"},
        {"no state", "access_token=forged-fb-token-2&expires_in=3600", false, "Invalid state"},
    };
    RegisterSecret(QStringLiteral("forged-fb-token-2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockFacebook facebook;
        // The state is random and known only from the request, so the fragment is completed here.
        // The handler holds references to facebook and c, which both last until the end of this
        // loop pass.
        facebook.server.Route("GET", "/dialog/oauth", [&](const MockRequest& request) {
            QString items = QLatin1String(c.fragment);
            items.replace(QStringLiteral("%STATE%"), request.Query().queryItemValue(QStringLiteral("state")));
            return MockResponse::Redirect((facebook.server.BaseUrl() + QStringLiteral("/connect/login_success.html")
                                           + (c.query ? QLatin1Char('?') : QLatin1Char('#')) + items).toLatin1());
        });
        TestFacebook dialog;
        dialog.show();
        ASSERT_TRUE(WaitFor(dialog, {P::eLogin}));
        EXPECT_EQ(dialog.lastError, QLatin1String(c.error));
        EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.lastError);
        EXPECT_TRUE(dialog.accessToken.isEmpty());
        EXPECT_TRUE(SecretStore::Lookup(QStringLiteral("Facebook"), QStringLiteral("auth_token")).isEmpty());
        // Only the first "/me" without a token was sent, so a failed return is not followed by a
        // try with the token it carried.
        EXPECT_EQ(facebook.server.RequestsTo("/v2.9/me").size(), 1u);
    }
}

// The last page and album are found by their exact names; "me" and a name in another case
// match nothing and select item 0. A user whose only page cannot take content has no page combo.
TEST_F(FacebookPublisherTest, LastChoicesAndUsablePages)
{
    // A stored "me" or "page one" is not found among the pages and falls back to item 0, the user.
    // The album is matched on its own after that, so "Holidays" is still selected in the "me"
    // case.
    struct Case
    {
        const char* name;
        const char* lastPage;  // null: none stored
        const char* lastAlbum;
        bool onlyLookPage;
        const char* page;      // pageCombo's text, null when hidden
        const char* album;
    } cases[] = {
        {"stored page", "Page One", "Page Events", false, "Page One", "Page Events"},
        {"me", "me", "Holidays", false, "Björn Smith", "Holidays"},
        {"case differs", "page one", "holidays", false, "Björn Smith", "NURVO Software Photos"},
        {"none stored", nullptr, nullptr, false, "Björn Smith", "NURVO Software Photos"},
        {"no usable page", nullptr, "Café", true, nullptr, "Café"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockFacebook facebook;
        if (c.onlyLookPage)
            facebook.replies.insert("GET /me/accounts", MockResponse::Json(200, "{\"data\": [{\"name\": \"Look Only\", \"id\": \"p2\", "
                                                                                "\"access_token\": \"x\", \"perms\": [\"ANALYZE\"]}]}"));
        StoreToken();
        {
            // A dialog that is never shown, used just to write settings through the publisher's
            // own method. The block ends its life before the dialog under test is made.
            TestFacebook writer;
            if (c.lastPage)
                writer.PutSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_page"), QString::fromUtf8(c.lastPage));
            if (c.lastAlbum)
                writer.PutSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_album"), QString::fromUtf8(c.lastAlbum));
        }
        TestFacebook dialog;
        ASSERT_TRUE(OpenLoggedIn(dialog));
        EXPECT_EQ(dialog.PageCombo()->isVisible(), c.page != nullptr);
        if (c.page) {
            EXPECT_EQ(dialog.PageCombo()->currentText(), QString::fromUtf8(c.page));
        } else {
            // With no page to choose from, the label names the user instead of introducing the
            // combo. The two spaces before the name are part of the expected text.
            EXPECT_EQ(dialog.W<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Björn Smith"));
        }
        EXPECT_EQ(dialog.W<QComboBox>("comboBox")->currentText(), QString::fromUtf8(c.album));
        if (c.onlyLookPage) {
            // Without usable pages the list ends after the user's albums, with no divider.
            EXPECT_EQ(dialog.Albums(), (QStringList{QStringLiteral("NURVO Software Photos"), "Holidays", QStringLiteral("Café")}));
        }
    }
}

// Where the photo goes and with whose token: a page picked in the user's list posts to the page
// with the user's token, the page picked in the page combo with the page's own token; a new
// album with "&", "=" and "+" in its name is created whole, with the documented privacy.
TEST_F(FacebookPublisherTest, TargetsAndNewAlbums)
{
    // The indices follow the lists built earlier. In the user's list, 4 is Page One after the own
    // photos, Holidays, Café and the divider. With Page One picked in the page combo, 0 is the
    // page itself and 1 is Page Events, pa1.
    struct Case
    {
        const char* name;
        int page;              // pageCombo index
        int album;             // comboBox index, -1 for a new album
        QString newAlbum;      // typed name (empty: cleared)
        QByteArray albumPath;  // album creation's path, empty for none
        QByteArray photoPath;
        QString token;         // the page's or the user's, by name
        QString albumName;
    } cases[] = {
        {"page in the user's list", 0, 4, QString(), "", "/v2.9/p1/photos", QStringLiteral("user"), QString()},
        {"page in the page combo", 1, 0, QString(), "", "/v2.9/p1/photos", QStringLiteral("page"), QString()},
        {"page's album", 1, 1, QString(), "", "/v2.9/pa1/photos", QStringLiteral("page"), QString()},
        {"new album for the user", 0, -1, QStringLiteral("Tom & Jerry = 1+1 été"), "/v2.9/1001/albums", "/v2.9/new-album-9/photos",
         QStringLiteral("user"), QStringLiteral("Tom & Jerry = 1+1 été")},
        {"new album cleared, on a page", 1, -1, QString(), "/v2.9/p1/albums", "/v2.9/new-album-9/photos", QStringLiteral("page"),
         QStringLiteral("New Album")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockFacebook facebook;
        StoreToken();
        TestFacebook dialog;
        ASSERT_TRUE(OpenLoggedIn(dialog));
        // The page has to be chosen before the album, because the album combo then shows that
        // page's list and the album index refers to it.
        Choose(dialog.PageCombo(), c.page);
        if (c.album >= 0) {
            Choose(dialog.W<QComboBox>("comboBox"), c.album);
        } else {
            auto* box = dialog.W<QCheckBox>("albumCheckBox");
            // Clicks near the left edge, where the indicator is. A check box reacts only on its
            // indicator and text, and the centre of a wide one can lie beyond both; the next line
            // confirms that the click took effect.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            ASSERT_TRUE(box->isChecked());
            auto* combo = dialog.W<QComboBox>("comboBox");
            // Clears whatever name is already in the field before typing. In the case with an
            // empty newAlbum nothing is typed, and the album is expected to be called "New Album".
            combo->lineEdit()->selectAll();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
            TypeText(combo->lineEdit(), c.newAlbum);
            saveForReview(dialog.grab().toImage(), QStringLiteral("Facebook_new_album"));
        }
        ASSERT_TRUE(Upload(dialog));
        ASSERT_EQ(dialog.state, P::ePublished) << dialog.lastError.toStdString();
        // The only page picked in this table is Page One, so kPageToken is enough for the "page"
        // cases.
        const QByteArray bearer = "Bearer " + (c.token == QLatin1String("page") ? kPageToken : facebook.UserToken()).toLatin1();
        if (!c.albumPath.isEmpty()) {
            std::vector<MockRequest> albums;
            // Listing and creating a page's albums use the same path, so the earlier GET of
            // "/p1/albums" has to be left out of the count.
            for (const MockRequest& request : facebook.server.RequestsTo(c.albumPath))
                if (request.method == "POST")
                    albums.push_back(request);
            ASSERT_EQ(albums.size(), 1u);
            EXPECT_EQ(albums[0].Header("Authorization"), bearer);
            EXPECT_EQ(albums[0].Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
            // Compared after form decoding. An unescaped & or = would split the name into extra
            // fields, and an unescaped + would come back as a space.
            EXPECT_EQ(albums[0].FormFields(), (QList<QPair<QString, QString>>{{"name", c.albumName}, {"message", ""},
                                                                              {"privacy", "{'value':'EVERYONE'}"}}));
            EXPECT_EQ(dialog.GetSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_album")), c.albumName);
        }
        const auto photos = facebook.server.RequestsTo(c.photoPath);
        ASSERT_EQ(photos.size(), 1u);
        EXPECT_EQ(photos[0].Header("Authorization"), bearer);
        EXPECT_TRUE(facebook.faults.isEmpty()) << facebook.faults.join('\n').toStdString();
    }
}

// Album lists: a reply for an id not among the targets, or one that does not parse, changes no
// list and still counts as answered.
TEST_F(FacebookPublisherTest, AlbumRepliesCountedOnce)
{
    // Never shown and given no server: the replies are passed straight to RetrieveAlbums, so only
    // its handling of them is tested.
    TestFacebook dialog;
    dialog.pages = {{QStringLiteral("Me"), QStringLiteral("1001"), kUserToken, {{QStringLiteral("x"), QStringLiteral("1")}}},
                    {QStringLiteral("Page"), QStringLiteral("p1"), kPageToken, {}}};
    // The dialog is shared, so the counts build up from row to row. The unknown id changes
    // nothing. The first reply for p1 raises its list from 0 to 1 even though it does not parse,
    // the empty one leaves it at 1, and the last adds two, including the album whose can_upload is
    // the string "true".
    struct Case
    {
        const char* id;
        QByteArray reply;
        size_t userAlbums, pageAlbums;
    } cases[] = {
        {"zzz", AlbumList({{"Lost", "l1", "true", "normal"}}), 1, 0},
        {"p1", "{\"data\": [", 1, 1},
        {"p1", "", 1, 1},
        {"p1", AlbumList({{"Kept", "k1", "true", "normal"}, {"Other", "k2", "\"true\"", "normal"}}), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Set to 2 before each call so that one reply leaves 1, which shows a single decrement and
        // keeps the counter from reaching the zero that means all lists are in.
        dialog.pendingAlbumRequests = 2;
        dialog.RetrieveAlbums(QLatin1String(c.id), QString::fromUtf8(c.reply), false);
        EXPECT_EQ(dialog.pendingAlbumRequests, 1);
        EXPECT_EQ(dialog.pages[0].albums.size(), c.userAlbums);
        EXPECT_EQ(dialog.pages[1].albums.size(), c.pageAlbums);
    }
}

// Signing out removes the token, the last album and page, the permissions and the service's
// cookies; the next Login asks "/me" without a token and opens the login with the full scope.
TEST_F(FacebookPublisherTest, SignOutForgetsTheLogin)
{
    MockFacebook facebook;
    // The stored token opens the dialog without this page. It is needed after signing out, when
    // the new login should stop at the login page.
    facebook.server.Route("GET", "/dialog/oauth", MockResponse::Text(200, "text/html", "<html><body>Log in</body></html>"));
    StoreToken();
    TestFacebook dialog;
    ASSERT_TRUE(OpenLoggedIn(dialog));
    // Gives sign-out something to remove: nothing has been uploaded in this test, so the choices
    // are written by hand.
    dialog.PutSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_album"), QStringLiteral("Holidays"));
    dialog.PutSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_page"), QStringLiteral("Page One"));
    QNetworkCookie session("c_user", "facebook-cookie-4");
    // The same domain as the cookie_domain setting, which marks the cookie as one belonging to the
    // service.
    session.setDomain(QStringLiteral("127.0.0.1"));
    dialog.Manager()->cookieJar()->insertCookie(session);
    QTest::mouseClick(dialog.W<QPushButton>("btnSignOut"), Qt::LeftButton);
    EXPECT_EQ(dialog.state, P::eLogin);
    EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("Press 'Login' to log in Facebook"));
    QSettings store = Store();
    store.beginGroup(QStringLiteral("Facebook"));
    // Checks for any remaining key rather than for the known ones, so a setting added later that
    // survives sign-out fails here and is named in the message.
    EXPECT_TRUE(store.childKeys().isEmpty()) << store.childKeys().join(' ').toStdString();
    store.endGroup();
    EXPECT_TRUE(SecretStore::Lookup(QStringLiteral("Facebook"), QStringLiteral("auth_token")).isEmpty());
    EXPECT_TRUE(dialog.Manager()->cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://127.0.0.1/"))).isEmpty());

    // Opening the dialog already asked "/me", so the count is taken now and exactly one more
    // request is expected.
    const size_t me = facebook.server.RequestsTo("/v2.9/me").size();
    QTest::mouseClick(dialog.W<QPushButton>("btnLogin"), Qt::LeftButton);
    // The login page is asked for after "/me" has been refused, so once this request is in, the
    // new "/me" has been recorded too.
    ASSERT_TRUE(waitFor([&] { return facebook.server.RequestsTo("/dialog/oauth").size() == 1; }));
    const auto asked = facebook.server.RequestsTo("/v2.9/me");
    ASSERT_EQ(asked.size(), me + 1);
    EXPECT_TRUE(asked.back().Header("Authorization").isEmpty());
    // The full scope shows that the stored permission bits are gone, since they decide whether the
    // page permissions are asked for.
    EXPECT_EQ(facebook.server.RequestsTo("/dialog/oauth")[0].Query().queryItemValue(QStringLiteral("scope")),
              QStringLiteral("publish_actions,user_photos,manage_pages,publish_pages"));
}

// Failures end in the error state: every refusal of the course, an album creation whose reply
// does not parse or has no id, and an upload or album creation with no target at all (the
// reply to "/me" did not parse).
TEST_F(FacebookPublisherTest, FailuresEndInTheErrorState)
{
    // The first four rows fail while the lists load and end before the album chooser; the others
    // need an upload to fail. In the last two rows "/me" answers 200 with an empty body, so the
    // dialog still reaches the chooser but has no user to post to.
    struct Case
    {
        const char* name;
        QByteArray key;
        MockResponse reply;
        bool newAlbum;
        const char* error;
    } cases[] = {
        {"permissions", "GET /me/permissions", MockResponse::Json(500, "{}"), false, "Can't check permissions"},
        {"albums", "GET /me/albums", MockResponse::Json(500, "{}"), false, "Can't get albums"},
        {"pages", "GET /me/accounts", MockResponse::Json(502, "{}"), false, "Can't get pages"},
        {"page albums", "GET /p3/albums", MockResponse::Json(500, "{}"), false, "Can't get page albums"},
        {"upload", "POST /a1/photos", MockResponse::Json(500, "{}"), false, "Can't upload image"},
        {"album refused", "POST /1001/albums", MockResponse::Json(400, "{}"), true, "Can't create custom album"},
        {"album garbled", "POST /1001/albums", MockResponse::Json(200, ""), true, "Can't create custom album"},
        {"album without id", "POST /1001/albums", MockResponse::Json(200, "{\"name\": \"x\"}"), true, "Can't create custom album"},
        {"no target, upload", "GET /me", MockResponse::Json(200, ""), false, "Can't upload image"},
        {"no target, album", "GET /me", MockResponse::Json(200, ""), true, "Can't create custom album"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockFacebook facebook;
        facebook.replies.insert(c.key, c.reply);
        StoreToken();
        TestFacebook dialog;
        dialog.show();
        // Either outcome is valid here, depending on the row; the steps for uploading run only if
        // the chooser was reached.
        ASSERT_TRUE(WaitFor(dialog, {P::eSelectAlbum, P::eLogin}));
        if (dialog.state == P::eSelectAlbum) {
            if (c.newAlbum) {
                auto* box = dialog.W<QCheckBox>("albumCheckBox");
                // A hidden widget cannot be clicked, so the box is then checked directly, to reach
                // album creation in any case.
                if (box->isVisible())
                    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                else
                    box->setChecked(true);
            } else if (dialog.W<QComboBox>("comboBox")->count() > 1) {
                Choose(dialog.W<QComboBox>("comboBox"), 1);
            }
            ASSERT_TRUE(Upload(dialog));
        }
        EXPECT_EQ(dialog.state, P::eLogin);
        EXPECT_EQ(dialog.lastError, QLatin1String(c.error));
        EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.lastError);
        EXPECT_TRUE(dialog.W<QPushButton>("btnLogin")->isVisible());
    }
}

// The factory makes both publishers by their exact names.
TEST(PublisherFactoryTest, MakesDropboxAndFacebook)
{
    // The dialogs are only created and never shown, so no service address is configured.
    ConfigureService(QStringLiteral("Facebook"), {});
    // Made without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<PublishDialog> facebook(MakePublishDialog(QStringLiteral("Facebook"), nullptr));
    std::unique_ptr<PublishDialog> dropbox(MakePublishDialog(QStringLiteral("Dropbox"), nullptr));
    // A dynamic_cast of a null pointer gives null, so these two checks also fail cleanly if the
    // factory returned nothing; the ASSERT after them guards the calls on the dialogs.
    EXPECT_NE(dynamic_cast<FacebookPublisher*>(facebook.get()), nullptr);
    EXPECT_NE(dynamic_cast<DropboxPublisher*>(dropbox.get()), nullptr);
    ASSERT_TRUE(facebook && dropbox);
    EXPECT_EQ(facebook->windowTitle(), QStringLiteral("Facebook Publishing"));
    EXPECT_EQ(dropbox->windowTitle(), QStringLiteral("Dropbox Publishing"));
    // Wrong case, a trailing space and a capital inside the word: the name must match exactly, and
    // anything else gives null.
    for (const char* name : {"facebook", "dropbox", "Dropbox ", "DropBox"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MakePublishDialog(QLatin1String(name), nullptr), nullptr);
    }
}

} // namespace
