/*
 * Drives the Dropbox publishing dialog through its own widgets against a mock HTTPS service, then
 * checks both what the dialog shows and what it sent. MockDropbox has to exist before the dialog,
 * because its constructor points the service's host settings at the mock; a TestDropbox then logs
 * in, lists folders, uploads and asks for a link. Tests steer the service by queuing replies or
 * replacing routes, wait for the dialog's state to change, and read the recorded requests
 * afterwards. The secret store and the settings outlive a dialog, so SetUp() clears them, and
 * tables that build a new mock for each row call it again.
 */
#include "publish/services/DropboxPublisher.h"
#include "publish/web/SecretStore.h"
#include "publish/ServiceTestSupport.h"

#include "publish/mock/LoopbackListener.h"
#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth2Endpoints.h"
#include "publish/mock/SecretRegistry.h"

#include "common/WaitFor.h"
#include "gui/params/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QTest>

#include <algorithm>
#include <deque>
#include <memory>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Test::saveForReview;
using Nurvo::Test::waitFor;

namespace {

// The mock API accepts this token beside the one its own login hands out, so a test that stores it
// reaches the folder chooser without the authorization page.
const QString kStoredToken = QStringLiteral("stored-dropbox-token-5521");

// The publisher with its state in reach and the encoded file given by the test.
class TestDropbox : public DropboxPublisher
{
public:
    TestDropbox() : DropboxPublisher(nullptr) {}
    using DropboxPublisher::accessToken;
    using DropboxPublisher::folderTree;
    using DropboxPublisher::GetFoldersTree;
    using DropboxPublisher::lastError;
    using DropboxPublisher::oauthState;
    using DropboxPublisher::pathEdit;
    using DropboxPublisher::ResetTree;
    using DropboxPublisher::shareUrl;
    using DropboxPublisher::state;
    using DropboxPublisher::uploadOffset;
    using DropboxPublisher::uploadTotal;
    // Finds a descendant by object name and type. The result is null when nothing matches both,
    // and callers dereference it directly, so the names must be the ones the dialog gives its
    // widgets.
    template<class T> T* W(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    // The sign-out test needs the manager for its cookie jar, where it plants cookies and looks
    // for them afterwards.
    QNetworkAccessManager* Manager() const { return networkManager; }

    // The outer bytes are not valid UTF-8, so a comparison of the uploaded body would show any
    // conversion to text. The blank after \xd8 matters: without it the "e" of "encoded" would be
    // read as part of the hex escape.
    QByteArray image = QByteArrayLiteral("\xff\xd8 encoded holiday \xff\xd9");
    // May be set to empty; the upload target is then expected to be "Image.jpeg".
    QString name = QStringLiteral("holiday");
    // False makes WaitForImage() report failure, although it still fills in the image fields.
    bool encoded = true;

protected:
    // Takes the place of the encoder: it fills in the fields the upload uses and returns at once.
    // The values are read at the time of the call, so a test may change image, name or encoded
    // until it presses the upload button.
    bool WaitForImage() override
    {
        imageData = image;
        baseName = name;
        imageFormat = QStringLiteral("jpeg");
        return encoded;
    }
};

// One folder of a listing reply, its path as the JSON text writes it.
struct Folder
{
    // Both constructors are implicit so that tables can write a folder as {"/a"}. The path goes
    // into the JSON text unchanged, so quotes, backslashes and escapes must already be written for
    // JSON.
    Folder(const char* p, const char* s = "") : path(p), sharing(s) {}
    // For a path kept in a variable, such as oddFolder, which the test builds as bytes beforehand.
    Folder(const QByteArray& p) : path(p) {}
    QByteArray path;
    QByteArray sharing; // the "sharing_info" object's members, empty for none
};

// Builds the body of one listing page. An empty cursor marks the last page: has_more is false and
// the cursor reads "done". With "c1", has_more is true and the publisher is expected to send "c1"
// back, which brings the page at index 1.
QByteArray Listing(const std::vector<Folder>& folders, const QByteArray& cursor = QByteArray())
{
    QByteArray entries;
    for (const Folder& folder : folders) {
        if (!entries.isEmpty())
            entries += ", ";
        // The name is "n" for each folder, so the tree's labels can match the tests' expected
        // names only if they are taken from path_display.
        entries += "{\".tag\": \"folder\", \"name\": \"n\", \"path_display\": \"" + folder.path + "\"";
        // Without members the whole "sharing_info" object is left out, so plain folders also cover
        // a reply where it is absent.
        if (!folder.sharing.isEmpty())
            entries += ", \"sharing_info\": {" + folder.sharing + "}";
        entries += "}";
    }
    // A file entry is never a folder.
    entries += QByteArray(entries.isEmpty() ? "" : ", ") + "{\".tag\": \"file\", \"path_display\": \"/notes.txt\"}";
    return "{\"entries\": [" + entries + "], \"cursor\": \"" + (cursor.isEmpty() ? "done" : cursor)
           + "\", \"has_more\": " + (cursor.isEmpty() ? "false" : "true") + "}";
}

// The Dropbox API, web site and authorization server on one mock server; the loopback
// redirect address has a listener that nothing must reach.
class MockDropbox
{
public:
    // Starts the servers, points the publisher's settings at them and installs the API routes. The
    // handlers capture this object's address, so it must stay in place while its server can
    // answer.
    MockDropbox()
    {
        // Both are started before their addresses are read below for the redirect and the host
        // settings.
        listener.Start();
        server.Start();
        const QString redirect = listener.RedirectUri(QStringLiteral("/sign-in-with-dropbox/"));
        // The client id and redirect address must agree with the settings given to the publisher
        // below, since the login test finds both in the authorization request.
        endpoints = std::make_unique<OAuth2Endpoints>(server, OAuth2Client{QStringLiteral("k7q2m9x4p1z8c3v"), QString(), redirect});
        const QString host = server.HostAndPort();
        ConfigureService(QStringLiteral("Dropbox"),
                         {{QStringLiteral("api_host"), host},
                          {QStringLiteral("upload_host"), server.HostAndPort(QStringLiteral("localhost"))},
                          {QStringLiteral("content_host"), host},
                          {QStringLiteral("web_host"), host},
                          {QStringLiteral("redirect_host"), redirect.section(QLatin1Char('/'), 2, 2)},
                          {QStringLiteral("cookie_domain"), QStringLiteral("127.0.0.1")},
                          {QStringLiteral("client_id"), QStringLiteral("k7q2m9x4p1z8c3v")}});
        RegisterSecret(kStoredToken);

        // The queues are read when a request arrives, not when the route is made, so tests can
        // script replies after constructing the mock.
        Api("/2/users/get_current_account", [this](const MockRequest&) { return Next(account, DefaultAccount()); });
        Api("/2/files/list_folder", [this](const MockRequest&) { return Page(0); });
        // A cursor is one letter and a page index: "c2" loses its first character and asks for
        // listing[2]. Text that is no number reads as 0.
        Api("/2/files/list_folder/continue", [this](const MockRequest& request) {
            const QString cursor = JsonOf(request.body).object().value(QStringLiteral("cursor")).toString();
            return Page(cursor.mid(1).toInt());
        });
        // The usual reply gives back the requested path as if the folder had been made under just
        // that name. The path is not escaped here, so one with quotes needs a scripted reply, as
        // the "typed without slash" row has.
        Api("/2/files/create_folder", [this](const MockRequest& request) {
            const QString path = JsonOf(request.body).object().value(QStringLiteral("path")).toString();
            return Next(createFolder, MockResponse::Json(200, "{\"path_display\": \"" + path.toUtf8() + "\"}"));
        });
        // The append and finish requests must carry this session id back in their cursor; the
        // chunk test compares it.
        Api("/2/files/upload_session/start", [this](const MockRequest&) {
            return Next(start, MockResponse::Json(200, "{\"session_id\": \"session-77\"}"));
        });
        Api("/2/files/upload_session/append_v2", [this](const MockRequest&) { return Next(append, MockResponse::Json(200, "null")); });
        // The finish request has its argument in a header and an empty body. Its path is given
        // back through QJsonDocument, which escapes quotes and backslashes, so the odd folder name
        // survives into the shared link request.
        Api("/2/files/upload_session/finish", [this](const MockRequest& request) {
            const QJsonObject arg = JsonOf(request.Header("Dropbox-API-Arg")).object();
            const QString path = arg.value(QStringLiteral("commit")).toObject().value(QStringLiteral("path")).toString();
            QJsonObject reply{{QStringLiteral("path_display"), path}, {QStringLiteral("name"), QStringLiteral("x")}};
            return Next(finish, MockResponse::Json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        });
        // The tests expect exactly this address to be opened by the button after publishing.
        Api("/2/sharing/create_shared_link_with_settings", [this](const MockRequest&) {
            return Next(share, MockResponse::Json(200, "{\"url\": \"https://share.example/s/holiday.jpeg\", \".tag\": \"file\"}"));
        });
    }

    QString Token() const { return endpoints->LastAccessToken(); }
    // The API requests, in order (the login's requests left out).
    std::vector<MockRequest> ApiRequests() const
    {
        // The prefix "/2/" is enough to tell API calls from the login, whose address begins with
        // "/oauth2/", and from site pages such as "/home".
        std::vector<MockRequest> api;
        for (const MockRequest& request : server.Requests())
            if (request.Path().startsWith("/2/"))
                api.push_back(request);
        return api;
    }
    // The start, append and finish requests in the order the server recorded them, so that a test
    // can compare them one by one with its list of chunks.
    std::vector<MockRequest> Uploads() const
    {
        std::vector<MockRequest> uploads;
        for (const MockRequest& request : server.Requests())
            if (request.Path().startsWith("/2/files/upload_session/"))
                uploads.push_back(request);
        return uploads;
    }

    // Declared before endpoints, which are built on it: members are destroyed in reverse order, so
    // the server outlasts them.
    MockHttpsServer server{TestCertificates::Get().trusted};
    LoopbackListener listener;
    // Held by pointer because it needs the redirect address, which is read from the listener only
    // in the constructor's body.
    std::unique_ptr<OAuth2Endpoints> endpoints;
    // Scripted replies, taken in order; when none is left, the usual success.
    std::deque<MockResponse> account, createFolder, start, append, finish, share;
    // Page 0 answers list_folder and page n answers the cursor "cn". A test that wants more pages
    // gives each page but the last the cursor of the one after it.
    std::vector<QByteArray> listing{Listing({{"/Trips"}, {"/Trips/2019"}})};
    // Breaches of the API rules that the handlers notice. They are collected here, and the tests
    // that care assert at the end that the list is empty.
    QStringList faults;

private:
    // The É is sent as a JSON escape, so the user name label is right only after the reply was
    // properly decoded.
    static MockResponse DefaultAccount()
    {
        return MockResponse::Json(200, "{\"account_id\": \"dbid:1\", \"name\": {\"display_name\": \"Ann \\u00c9lise\"}}");
    }
    // Uses up one scripted reply, or returns the usual one when the queue is empty. One queued
    // failure therefore affects one request, and a retry succeeds.
    static MockResponse Next(std::deque<MockResponse>& queue, const MockResponse& otherwise)
    {
        if (queue.empty())
            return otherwise;
        // Copied before the pop, which destroys the queue's element.
        MockResponse next = queue.front();
        queue.pop_front();
        return next;
    }
    // Returns the page's bytes as they are, so a test can also serve a listing that is not JSON,
    // as the last failure case does with an empty page.
    MockResponse Page(int index)
    {
        // A cursor that leads past the listing is answered with an API error instead of reading
        // outside the vector.
        if (index < 0 || index >= int(listing.size()))
            return MockResponse::Json(409, "{\"error_summary\": \"reset/\"}");
        return MockResponse::Json(200, listing[size_t(index)]);
    }
    // Every API call is a POST with the bearer token, and no token ever stands in an address.
    void Api(const QByteArray& path, MockHttpsServer::Handler handler)
    {
        // The path and handler are captured by value because the route is used long after this
        // call has returned.
        server.Route("POST", path, [this, path, handler](const MockRequest& request) {
            const QByteArray bearer = request.Header("Authorization");
            // Before a login Token() can be empty; without that check a header of just "Bearer "
            // would count as known.
            const bool known = (!Token().isEmpty() && bearer == "Bearer " + Token().toLatin1())
                               || bearer == "Bearer " + kStoredToken.toLatin1();
            // None of the API paths contains the word "token", so a match must come from something
            // added to the address, be it a parameter's name or the stored value itself.
            if (request.target.contains("token") || request.target.contains(kStoredToken.toLatin1()))
                faults << QStringLiteral("token in the address of ") + QLatin1String(path);
            // Refused before the handler runs, so a request with an unknown token does not use up
            // a scripted reply.
            if (!known)
                return MockResponse::Json(401, "{\"error_summary\": \"invalid_access_token/\", \"error\": {\".tag\": \"invalid_access_token\"}}");
            return handler(request);
        });
        // Each path also gets a GET route, so that a request made with the wrong method is named
        // in faults as well as refused.
        server.Route("GET", path, [this, path](const MockRequest&) {
            faults << QStringLiteral("GET of ") + QLatin1String(path);
            return MockResponse::Json(405, "{}");
        });
    }
};

// Each test starts without a stored login or settings, and its helpers wait on the dialog's state
// instead of sleeping for a fixed time.
class DropboxPublisherTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, because only clients made after the change verify
    // the mock server against the test CA.
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }
    void SetUp() override
    {
        // A token left from an earlier test would skip the login page, and a remembered folder
        // would change which item starts out selected.
        SecretStore::RemoveService(QStringLiteral("Dropbox"));
        ForgetServiceSettings(QStringLiteral("Dropbox"));
    }

    // Call this before making the dialog, so that the login begins with the account request and
    // not with the authorization page.
    static void StoreToken() { SecretStore::Store(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), kStoredToken); }
    static QString LastPath()
    {
        // A separate QSettings with the same scope, organization and application reads what the
        // dialog wrote, because Qt shares the values between such objects in one process.
        QSettings settings(QSettings::UserScope, Nurvo::AppVars::companyName(), QStringLiteral("Publish"));
        return settings.value(QStringLiteral("Dropbox/lastPath")).toString();
    }
    // An empty path leaves a key that exists with an empty value, which is a different start from
    // a key that was never written.
    static void SetLastPath(const QString& path)
    {
        QSettings settings(QSettings::UserScope, Nurvo::AppVars::companyName(), QStringLiteral("Publish"));
        settings.setValue(QStringLiteral("Dropbox/lastPath"), path);
    }

    // Shows the dialog with a stored token and waits for the folder chooser.
    static bool OpenLoggedIn(TestDropbox& dialog)
    {
        dialog.show();
        // The error state ends the wait too, so a failed login is reported at once and not after
        // the time limit; only the folder chooser then counts as success.
        return waitFor([&] { return dialog.state == DropboxPublisher::eSelectFolder || dialog.state == DropboxPublisher::eLogin; })
               && dialog.state == DropboxPublisher::eSelectFolder;
    }
    // The limit only bounds a hang: the large uploads take their time on a busy machine.
    static bool WaitForEnd(TestDropbox& dialog, int limitMs = 30000)
    {
        // True means that the upload ended, not that it succeeded: eLogin is also the error state,
        // so callers must check which of the two was reached.
        return waitFor([&] { return dialog.state == DropboxPublisher::ePublished || dialog.state == DropboxPublisher::eLogin; },
                       limitMs);
    }

    // Each item keeps its full path in the user role of column 0. The iterator visits a parent
    // before its children, so for /Trips with a folder 2019 the list is "/", "/Trips",
    // "/Trips/2019".
    static QStringList Paths(QTreeWidget* tree)
    {
        QStringList paths;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            paths << (*it)->data(0, Qt::UserRole).toString();
        return paths;
    }
    // Compares the whole path exactly, letter case included, and returns null when no item has it.
    static QTreeWidgetItem* Item(QTreeWidget* tree, const QString& path)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == path)
                return *it;
        return nullptr;
    }
    // Sends a real click, so the selection goes through the same signals as a user's. The item
    // must not be null.
    static void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // The rectangle below is in viewport coordinates, so an item out of view has to be
        // scrolled in first or the click would miss it.
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
};

// The whole course: the implicit login in the view with a random state, the token caught from
// the redirect's fragment before anything reaches the loopback address, the account, a listing
// over three pages, a folder whose name holds quotes, a backslash and letters beyond ASCII
// chosen with the mouse, the upload session and the shared link that "Show" opens.
TEST_F(DropboxPublisherTest, LogsInListsUploadsAndLinks)
{
    // Declared before the dialog, so that the dialog is destroyed first, while the server it talks
    // to still exists.
    MockDropbox dropbox;
    // Quotes, a backslash and an escaped and a raw non-ASCII letter, as JSON writes them.
    const QByteArray oddFolder = "/Caf\\u00e9 \\\"quoted\\\" back\\\\slash \xc3\xbc";
    const QString oddPath = QStringLiteral("/Café \"quoted\" back\\slash ü");
    // The cursors "c1" and "c2" lead to the second and third page, and the third has none.
    // "/Trips/2019" comes before "/Trips", so its parent is needed before it has been listed.
    dropbox.listing = {Listing({{"/Trips/2019"}, {"/Trips"}}, "c1"), Listing({{oddFolder}}, "c2"), Listing({{"/Work"}})};
    // Records the addresses the dialog asks the desktop to open, for the check of the "Show"
    // button.
    UrlHandlerStub desktop;
    TestDropbox dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.state == DropboxPublisher::eSelectFolder || dialog.state == DropboxPublisher::eLogin; }));
    ASSERT_EQ(dialog.state, DropboxPublisher::eSelectFolder) << dialog.lastError.toStdString();
    EXPECT_TRUE(dropbox.endpoints->Violations().isEmpty()) << dropbox.endpoints->Violations().join('\n').toStdString();
    // The redirect address was recognized inside the view, before any connection to it was made.
    EXPECT_EQ(dropbox.listener.ConnectionCount(), 0);

    const auto authorize = dropbox.server.RequestsTo("/oauth2/authorize");
    ASSERT_EQ(authorize.size(), 1u);
    // The items keep the order of the query, so the indexes below also check the order of the
    // parameters. Full decoding lets the redirect address be compared as plain text.
    const QList<QPair<QString, QString>> items = authorize[0].Query().queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], qMakePair(QStringLiteral("response_type"), QStringLiteral("token")));
    EXPECT_EQ(items[1], qMakePair(QStringLiteral("client_id"), QStringLiteral("k7q2m9x4p1z8c3v")));
    EXPECT_EQ(items[2].first, QStringLiteral("redirect_uri"));
    EXPECT_EQ(items[2].second, dropbox.listener.RedirectUri(QStringLiteral("/sign-in-with-dropbox/")));
    EXPECT_EQ(items[3].first, QStringLiteral("state"));
    // The state has the form of a UUID in lower case without braces. The line after it ties the
    // value that was sent to the one the dialog will compare with the redirect.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(items[3].second).hasMatch()) << items[3].second.toStdString();
    EXPECT_EQ(items[3].second, dialog.oauthState);
    EXPECT_EQ(dialog.accessToken, dropbox.Token());
    EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Dropbox"), QStringLiteral("auth_token")), dropbox.Token());

    EXPECT_EQ(dialog.W<QLabel>("usernameLabel")->text(), QStringLiteral("You've signed in as  Ann Élise"));
    // The root is there though no page lists it, and "/Trips" appears once although it was first
    // made for its child and then listed itself.
    EXPECT_EQ(Paths(dialog.folderTree), (QStringList{QStringLiteral("/"), QStringLiteral("/Trips"), QStringLiteral("/Trips/2019"),
                                                     oddPath, QStringLiteral("/Work")}));
    EXPECT_TRUE(dialog.pathEdit->isVisible());
    // No last folder is stored at this point, so the root is the one chosen.
    EXPECT_EQ(dialog.pathEdit->text(), QStringLiteral("/"));
    EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("Upload Directory"));
    // The X server reports each resize when it gets to it, the one to the state before last
    // perhaps after this one: the dialog's size is what it settles at.
    EXPECT_TRUE(waitFor([&] { return dialog.size() == PublishDialog::ScaledSize(450, 280); }))
        << dialog.width() << "x" << dialog.height();

    QTreeWidgetItem* odd = Item(dialog.folderTree, oddPath);
    ASSERT_NE(odd, nullptr);
    ClickItem(dialog.folderTree, odd);
    // Choosing an item writes its decoded path into the edit, quotes and backslash unescaped.
    EXPECT_EQ(dialog.pathEdit->text(), oddPath);
    saveForReview(dialog.grab().toImage(), QStringLiteral("Dropbox_select_folder"));
    QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(WaitForEnd(dialog));
    ASSERT_EQ(dialog.state, DropboxPublisher::ePublished) << dialog.lastError.toStdString();
    EXPECT_TRUE(dialog.W<QPushButton>("btnEdit")->isVisible());
    EXPECT_TRUE(dialog.W<QPushButton>("btnFinish")->isVisible());
    EXPECT_FALSE(dialog.W<QPushButton>("btnCancel")->isVisible());
    EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("Image published. Press 'Show' to check it out"));
    saveForReview(dialog.grab().toImage(), QStringLiteral("Dropbox_published"));
    // In the published state btnEdit is the button the label calls 'Show'.
    QTest::mouseClick(dialog.W<QPushButton>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://share.example/s/holiday.jpeg"))});

    // Every API request: a POST with the bearer token and the documented bodies.
    const QString bearer = QStringLiteral("Bearer ") + dropbox.Token();
    const std::vector<MockRequest> api = dropbox.ApiRequests();
    QStringList paths;
    for (const MockRequest& request : api) {
        paths << QString::fromLatin1(request.Path());
        EXPECT_EQ(request.method, QByteArray("POST"));
        EXPECT_EQ(request.Header("Authorization"), bearer.toLatin1());
    }
    // The image is much smaller than one chunk, so the start takes all of it and no append comes
    // between start and finish.
    EXPECT_EQ(paths, (QStringList{"/2/users/get_current_account", "/2/files/list_folder", "/2/files/list_folder/continue",
                                  "/2/files/list_folder/continue", "/2/files/upload_session/start",
                                  "/2/files/upload_session/finish", "/2/sharing/create_shared_link_with_settings"}));
    ASSERT_EQ(api.size(), 7u);
    EXPECT_EQ(api[0].body, QByteArray("null"));
    EXPECT_EQ(api[0].Header("Content-Type"), QByteArray("application/json"));
    // The Dropbox API names the root by an empty path and not by "/". One recursive listing brings
    // the folders of all levels.
    EXPECT_EQ(JsonOf(api[1].body).object(), (QJsonObject{{"path", ""}, {"recursive", true}}));
    EXPECT_EQ(JsonOf(api[2].body).object(), (QJsonObject{{"cursor", "c1"}}));
    EXPECT_EQ(JsonOf(api[3].body).object(), (QJsonObject{{"cursor", "c2"}}));
    // Compared as text and not as parsed JSON, so the blank after the colon counts too.
    EXPECT_EQ(api[4].Header("Dropbox-API-Arg"), QByteArray("{\"close\": false}"));
    EXPECT_EQ(api[4].Header("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(api[4].body, dialog.image);
    const QByteArray finishArg = api[5].Header("Dropbox-API-Arg");
    EXPECT_TRUE(std::all_of(finishArg.begin(), finishArg.end(), [](char c) { return uchar(c) < 0x80; })) << finishArg.constData();
    const QString target = oddPath + QStringLiteral("/holiday.jpeg");
    // Parsing the header shows that the escaped path still decodes to the chosen one. The offset
    // is the full image size, since the start request has already carried each byte.
    EXPECT_EQ(JsonOf(finishArg).object(),
              (QJsonObject{{"cursor", QJsonObject{{"session_id", "session-77"}, {"offset", dialog.image.size()}}},
                           {"commit", QJsonObject{{"path", target}, {"autorename", true}}}}));
    EXPECT_TRUE(api[5].body.isEmpty());
    // The mock gives the committed path back unchanged, so the link is asked for the same target.
    EXPECT_EQ(JsonOf(api[6].body).object(),
              (QJsonObject{{"path", target}, {"settings", QJsonObject{{"requested_visibility", "public"}}}}));
    EXPECT_EQ(LastPath(), oddPath);
    EXPECT_TRUE(dropbox.faults.isEmpty()) << dropbox.faults.join('\n').toStdString();
    EXPECT_TRUE(dropbox.server.Faults().isEmpty()) << dropbox.server.Faults().join('\n').toStdString();
    EXPECT_EQ(dropbox.listener.ConnectionCount(), 0);
}

// What the login's redirect carries decides: an error with or without its description, a wrong
// or missing state (even beside a token), no token with or without one held from before, and a
// redirect elsewhere, which the view follows.
TEST_F(DropboxPublisherTest, RedirectsAsATable)
{
    // One row is one redirect: what its fragment carries, what was held before, and the state and
    // error that must follow.
    struct Case
    {
        const char* name;
        // The fragment after "#"; %STATE% is the state the publisher sent.
        const char* fragment;
        bool tokenHeld;       // a stored token the account request answers with "error" first
        bool elsewhere;       // the redirect goes to a page of the site instead
        DropboxPublisher::ePublisherState end;
        // Empty where no error is expected; the label's text is checked from the same value.
        const char* error;    // lastError at the end
    } cases[] = {
        {"error with description", "error=access_denied&error_description=The+user+said+no&state=%STATE%", false, false,
         DropboxPublisher::eLogin, "The+user+said+no"},
        {"error alone", "error=access_denied&state=%STATE%", false, false, DropboxPublisher::eLogin, "Unknown error"},
        {"wrong state beside a token", "access_token=forged-token-1&token_type=bearer&state=not-%STATE%", false, false,
         DropboxPublisher::eLogin, "Invalid state"},
        {"no state beside a token", "access_token=forged-token-1&token_type=bearer", false, false, DropboxPublisher::eLogin,
         "Invalid state"},
        {"state in another case", "access_token=forged-token-1&state=%UPPERSTATE%", false, false, DropboxPublisher::eLogin,
         "Invalid state"},
        {"no token, none held", "state=%STATE%", false, false, DropboxPublisher::eLogin, "Unknown error"},
        {"no token, one held", "state=%STATE%", true, false, DropboxPublisher::eSelectFolder, ""},
        {"elsewhere", "access_token=forged-token-1&state=%STATE%", false, true, DropboxPublisher::eWebLogin, ""},
    };
    RegisterSecret(QStringLiteral("forged-token-1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp() once for a test and not once for a row, so the token and
        // settings of the previous row are cleared here.
        SetUp();
        MockDropbox dropbox;
        // Answers the authorization request straight away with a redirect, using the state from
        // that very request, so a row can return it whole, altered or not at all.
        dropbox.server.Route("GET", "/oauth2/authorize", [&](const MockRequest& request) {
            const QString state = request.Query().queryItemValue(QStringLiteral("state"));
            QString fragment = QLatin1String(c.fragment);
            // The two markers cannot disturb each other, since "%UPPERSTATE%" does not contain
            // "%STATE%" with its leading percent sign. "not-%STATE%" becomes the true state behind
            // "not-", which an exact comparison must refuse.
            fragment.replace(QStringLiteral("%STATE%"), state).replace(QStringLiteral("%UPPERSTATE%"), state.toUpper());
            const QString base = c.elsewhere ? dropbox.server.BaseUrl() + QStringLiteral("/home")
                                             : dropbox.listener.RedirectUri(QStringLiteral("/sign-in-with-dropbox/"));
            return MockResponse::Redirect((base + QLatin1Char('#') + fragment).toLatin1());
        });
        dropbox.server.Route("GET", "/home", MockResponse::Text(200, "text/html", "<html><body>Home</body></html>"));
        if (c.tokenHeld) {
            StoreToken();
            // Only the first account request gets this reply. The login then starts with the token
            // still held, and the account request after the redirect finds the queue empty and
            // succeeds.
            dropbox.account.push_back(MockResponse::Json(200, "{\"error\": {\".tag\": \"other\"}, \"error_summary\": \"other/\"}"));
        }
        TestDropbox dialog;
        dialog.show();
        if (c.elsewhere) {
            // The state is eWebLogin before the redirect as well as after it, so waiting for the
            // state would prove nothing. The request for the page shows that the view really
            // followed.
            ASSERT_TRUE(waitFor([&] { return dropbox.server.RequestsTo("/home").size() == 1; }));
        } else {
            ASSERT_TRUE(waitFor([&] { return dialog.state == c.end; }));
        }
        EXPECT_EQ(dialog.state, c.end);
        // The description is expected as it stands in the fragment, with its plus signs not turned
        // into blanks.
        EXPECT_EQ(dialog.lastError, QLatin1String(c.error));
        EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(),
                  QString(c.end == DropboxPublisher::eLogin ? QStringLiteral("An error occurred!\n") + QLatin1String(c.error)
                          : c.end == DropboxPublisher::eWebLogin ? "Connecting..." : "Upload Directory"));
        EXPECT_EQ(dialog.W<QPushButton>("btnLogin")->isVisible(), c.end == DropboxPublisher::eLogin);
        // A token that came with a failed or foreign redirect is kept nowhere.
        EXPECT_EQ(dialog.accessToken, c.tokenHeld ? kStoredToken : QString());
        EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Dropbox"), QStringLiteral("auth_token")), c.tokenHeld ? kStoredToken : QString());
        // Writes pending values to disk first, because the check below reads the file itself.
        dialog.GetSettings().sync();
        QFile settingsFile(dialog.GetSettings().fileName());
        // Searching the raw bytes finds the token under whatever key it might have been saved.
        // When the file cannot be opened there is nothing to search, and the check is skipped.
        if (settingsFile.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(settingsFile.readAll().contains("forged-token-1"));
        }
        EXPECT_EQ(dropbox.listener.ConnectionCount(), 0);
        EXPECT_TRUE(dropbox.faults.isEmpty()) << dropbox.faults.join('\n').toStdString();
    }
}

// A stored token the account request refuses is forgotten and the authorization page opens
// without an error; an account reply carrying "error" opens it at once, keeping the token.
TEST_F(DropboxPublisherTest, RefusedStoredTokenStartsANewLogin)
{
    // Both rows lead to the authorization page; they differ in whether the stored token survives.
    struct Case
    {
        const char* name;
        MockResponse account;
        bool tokenKept;
    } cases[] = {
        {"401", MockResponse::Json(401, "{\"error_summary\": \"expired_access_token/\"}"), false},
        {"error member", MockResponse::Json(200, "{\"error\": {\".tag\": \"x\"}}"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockDropbox dropbox;
        // The authorization page stays open: the login is not completed here.
        dropbox.server.Route("GET", "/oauth2/authorize", MockResponse::Text(200, "text/html", "<html><body>Allow?</body></html>"));
        // Scripted before the dialog is shown, since the stored token makes the account request
        // the first one.
        dropbox.account.push_back(c.account);
        StoreToken();
        TestDropbox dialog;
        dialog.show();
        // The request for the page is the sign that the stored token was turned down. As the page
        // does not redirect, the dialog then stays in eWebLogin.
        ASSERT_TRUE(waitFor([&] { return dropbox.server.RequestsTo("/oauth2/authorize").size() == 1; }));
        EXPECT_EQ(dialog.state, DropboxPublisher::eWebLogin);
        EXPECT_TRUE(dialog.lastError.isEmpty());
        // The member must be empty exactly when the token is not kept, and the next line asks the
        // same of the stored copy, so the two cannot drift apart.
        EXPECT_EQ(dialog.accessToken.isEmpty(), !c.tokenKept);
        EXPECT_EQ(SecretStore::Lookup(QStringLiteral("Dropbox"), QStringLiteral("auth_token")).isEmpty(), !c.tokenKept);
        EXPECT_TRUE(dialog.W<QWidget>("webkitWidget")->isVisible());
        EXPECT_TRUE(waitFor([&] { return dialog.size() == PublishDialog::ScaledSize(1024, 700); }))
            << dialog.width() << "x" << dialog.height();
    }
}

// Listed paths merge into one tree whatever their order; a folder listed before its parent
// makes the parent on the way; folders the user cannot write to are left out; names are decoded
// and composed.
TEST_F(DropboxPublisherTest, FolderTreeMergesListedPaths)
{
    // One login serves all the lists below; only the tree is rebuilt for each.
    MockDropbox dropbox;
    StoreToken();
    TestDropbox dialog;
    ASSERT_TRUE(OpenLoggedIn(dialog));

    // Replaces the service's listing and loads it into an emptied tree. The wait needs
    // GetFoldersTree() to have left eSelectFolder when it returns, or it would end on the old
    // state.
    auto list = [&](const std::vector<Folder>& folders) {
        dropbox.listing = {Listing(folders)};
        dialog.ResetTree();
        dialog.GetFoldersTree();
        return waitFor([&] { return dialog.state == DropboxPublisher::eSelectFolder; });
    };
    std::vector<Folder> four{{"/a"}, {"/b"}, {"/b/a"}, {"/a/a"}};
    // next_permutation goes through all 24 orders only when it starts from the sorted one, and
    // both calls must use the same comparison.
    std::sort(four.begin(), four.end(), [](const Folder& x, const Folder& y) { return x.path < y.path; });
    do {
        QByteArray order;
        for (const Folder& f : four)
            order += f.path + ' ';
        SCOPED_TRACE(order.constData());
        ASSERT_TRUE(list(four));
        QStringList paths = Paths(dialog.folderTree);
        // Sorted because the order of siblings is left open here. A folder entered twice would
        // still show as an extra path.
        paths.sort();
        EXPECT_EQ(paths, (QStringList{"/", "/a", "/a/a", "/b", "/b/a"}));
        // The list of paths does not prove the nesting, so the parent item is checked itself.
        QTreeWidgetItem* underB = Item(dialog.folderTree, QStringLiteral("/b/a"));
        ASSERT_NE(underB, nullptr);
        EXPECT_EQ(underB->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("/b"));
    } while (std::next_permutation(four.begin(), four.end(), [](const Folder& x, const Folder& y) { return x.path < y.path; }));

    // "/na" is left out for no_access though its read_only is false, so either flag is enough;
    // "/rw" stays. "Cafe" with the bytes cc 81 is an e and a combining accent, which must compose
    // to the é of the first entry, or "Sub" would hang under a second folder. The last path is one
    // character written as a surrogate pair.
    struct Case
    {
        const char* name;
        std::vector<Folder> folders;
        QStringList paths; // pre-order
        QStringList names;
    } cases[] = {
        {"child before parent", {{"/x/y"}, {"/x"}}, {"/", "/x", "/x/y"}, {"/", "x", "y"}},
        {"shared folders", {{"/mine"}, {"/ro", "\"read_only\": true"}, {"/na", "\"no_access\": true, \"read_only\": false"},
                            {"/rw", "\"read_only\": false"}}, {"/", "/mine", "/rw"}, {"/", "mine", "rw"}},
        {"escapes and composition", {{"/Caf\\u00e9"}, {"/Cafe\xcc\x81/Sub"}, {"/\\ud83c\\udf05"}},
         {"/", QStringLiteral("/Café"), QStringLiteral("/Café/Sub"), QStringLiteral("/🌅")},
         {"/", QStringLiteral("Café"), "Sub", QStringLiteral("🌅")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(list(c.folders));
        EXPECT_EQ(Paths(dialog.folderTree), c.paths);
        // The labels are collected in the same order as the paths and show only the last part, so
        // "/x/y" reads "y" and the root "/".
        QStringList names;
        for (QTreeWidgetItemIterator it(dialog.folderTree); *it; ++it)
            names << (*it)->text(0);
        EXPECT_EQ(names, c.names);
    }
}

// The last folder is chosen again when it still exists, else the root; typing a path selects
// the folder of exactly that path and anything else selects nothing.
TEST_F(DropboxPublisherTest, FolderChoiceFollowsLastPathAndTyping)
{
    // The default listing holds /Trips and /Trips/2019, so "/Gone" stands for a folder removed
    // since the last upload.
    struct Start
    {
        const char* lastPath;
        const char* selected;
    } starts[] = {{"/Trips/2019", "/Trips/2019"}, {"/Gone", "/"}, {"", "/"}};
    for (const Start& s : starts) {
        SCOPED_TRACE(s.lastPath);
        SetUp();
        MockDropbox dropbox;
        StoreToken();
        // Written before the dialog is made, so that it is there when the folder tree is filled.
        SetLastPath(QLatin1String(s.lastPath));
        TestDropbox dialog;
        ASSERT_TRUE(OpenLoggedIn(dialog));
        ASSERT_EQ(dialog.folderTree->selectedItems().size(), 1);
        EXPECT_EQ(dialog.folderTree->selectedItems()[0]->data(0, Qt::UserRole).toString(), QLatin1String(s.selected));
        EXPECT_EQ(dialog.pathEdit->text(), QLatin1String(s.selected));
    }

    // No new SetUp() here: the last row above stored an empty path, so this dialog also starts at
    // the root.
    MockDropbox dropbox;
    StoreToken();
    TestDropbox dialog;
    ASSERT_TRUE(OpenLoggedIn(dialog));
    // Near misses select nothing: another letter case, a slash at the end, and a missing slash at
    // the front.
    struct Typed
    {
        const char* text;
        const char* selected; // empty: nothing
    } typed[] = {{"/Trips", "/Trips"}, {"/trips", ""}, {"/Trips/2019", "/Trips/2019"}, {"/Trips/", ""}, {"Trips", ""}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        dialog.pathEdit->clear();
        dialog.pathEdit->setFocus();
        // The keys arrive one at a time, so "/Trips/" passes through "/Trips" on the way. That
        // folder must be deselected again when the last slash comes.
        QTest::keyClicks(dialog.pathEdit, QLatin1String(t.text));
        // A clicked item writes its path into the edit; this makes sure that a match found while
        // typing does not alter what was typed.
        EXPECT_EQ(dialog.pathEdit->text(), QLatin1String(t.text));
        const QList<QTreeWidgetItem*> selected = dialog.folderTree->selectedItems();
        if (*t.selected) {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected[0]->data(0, Qt::UserRole).toString(), QLatin1String(t.selected));
        } else {
            EXPECT_TRUE(selected.isEmpty());
        }
    }
}

// The image goes in chunks of 52,428,800 bytes: the start takes the first, each append the
// next at its offset, the finish names the whole size.
TEST_F(DropboxPublisherTest, UploadGoesInChunks)
{
    constexpr int kChunk = 52428800;
    struct Chunk
    {
        const char* kind;
        int size;
        int offset; // in the argument; -1 for the start
    };
    // An image of exactly one chunk needs no append. One byte more gives an append of size 1 at
    // offset 52,428,800. An empty image still makes a start and a finish, both with empty bodies.
    struct Case
    {
        int total;
        std::vector<Chunk> chunks;
    } cases[] = {
        {kChunk, {{"start", kChunk, -1}, {"finish", 0, kChunk}}},
        {kChunk + 1, {{"start", kChunk, -1}, {"append_v2", 1, kChunk}, {"finish", 0, kChunk + 1}}},
        {0, {{"start", 0, -1}, {"finish", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        SetUp();
        MockDropbox dropbox;
        StoreToken();
        TestDropbox dialog;
        // The content is one repeated byte, since only sizes and offsets are compared below.
        dialog.image = QByteArray(c.total, '\x5a');
        ASSERT_TRUE(OpenLoggedIn(dialog));
        QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
        // Ten times the usual limit, for images of more than fifty million bytes.
        ASSERT_TRUE(WaitForEnd(dialog, 300000));
        ASSERT_EQ(dialog.state, DropboxPublisher::ePublished) << dialog.lastError.toStdString();
        const std::vector<MockRequest> uploads = dropbox.Uploads();
        // An assertion, because the loop below uses the request's index to read the expected
        // chunk.
        ASSERT_EQ(uploads.size(), c.chunks.size());
        for (size_t i = 0; i < uploads.size(); ++i) {
            const Chunk& chunk = c.chunks[i];
            SCOPED_TRACE(chunk.kind);
            EXPECT_EQ(uploads[i].Path(), "/2/files/upload_session/" + QByteArray(chunk.kind));
            EXPECT_EQ(uploads[i].body.size(), chunk.size);
            // The header must be present for an empty body too, where it reads "0".
            EXPECT_EQ(uploads[i].Header("Content-Length"), QByteArray::number(chunk.size));
            const QJsonObject arg = JsonOf(uploads[i].Header("Dropbox-API-Arg")).object();
            // The start has no session yet, so its argument has no cursor to compare.
            if (chunk.offset < 0) {
                EXPECT_EQ(arg, (QJsonObject{{"close", false}}));
            } else {
                const QJsonObject cursor = arg.value(QStringLiteral("cursor")).toObject();
                // QJsonValue holds numbers as doubles, which represent sizes of this range
                // exactly.
                EXPECT_EQ(cursor.value(QStringLiteral("offset")).toDouble(), double(chunk.offset));
                EXPECT_EQ(cursor.value(QStringLiteral("session_id")).toString(), QStringLiteral("session-77"));
            }
        }
        EXPECT_TRUE(dropbox.server.Faults().isEmpty()) << dropbox.server.Faults().join('\n').toStdString();
    }
}

// Where the file goes: the selected folder, the root, or a typed path made into a folder first,
// whose path the service gives back; the file name has no doubled slash. The shared link falls
// back to the site when the service refuses one.
TEST_F(DropboxPublisherTest, UploadTargetsAsATable)
{
    // One row gives a folder choice and the path the finish request must then name. createdAs is
    // pasted into a JSON reply and so is escaped for JSON; createRequest and commit are plain
    // text.
    struct Case
    {
        const char* name;
        const char* select; // item path to select, empty for none
        // Read only when select is empty, so the rows that select an item can leave it null.
        const char* typed;  // typed text, null for none
        const char* createdAs; // path_display of the folder creation's reply
        const char* createRequest; // path sent to create_folder, empty for none
        const char* commit;
        QString baseName;
        bool shareRefused;
    } cases[] = {
        {"nothing and empty", "", "", nullptr, "", "/holiday.jpeg", QStringLiteral("holiday"), false},
        {"root selected", "/", nullptr, nullptr, "", "/holiday.jpeg", QStringLiteral("holiday"), false},
        {"folder selected", "/Trips/2019", nullptr, nullptr, "", "/Trips/2019/holiday.jpeg", QStringLiteral("holiday"), false},
        {"typed without slash", "", "New \"One\"", "/New \\\"One\\\" (1)", "/New \"One\"", "/New \"One\" (1)/Image.jpeg",
         QString(), false},
        {"typed with slash", "", "/Trips/Later", "/Trips/Later", "/Trips/Later", "/Trips/Later/holiday.jpeg",
         QStringLiteral("holiday"), false},
        {"link refused", "", "", nullptr, "", "/holiday.jpeg", QStringLiteral("holiday"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockDropbox dropbox;
        // Lets the service give a name other than the one asked for: "New "One"" is sent as "/New
        // "One"" and comes back with " (1)" added, and the file must go into the folder that came
        // back.
        if (c.createdAs)
            dropbox.createFolder.push_back(MockResponse::Json(200, "{\"path_display\": \"" + QByteArray(c.createdAs) + "\"}"));
        // The upload has succeeded by then, so a refused link must still end in the published
        // state.
        if (c.shareRefused)
            dropbox.share.push_back(MockResponse::Json(409, "{\"error_summary\": \"shared_link_already_exists/\", \"error\": {}}"));
        StoreToken();
        UrlHandlerStub desktop;
        TestDropbox dialog;
        dialog.name = c.baseName;
        ASSERT_TRUE(OpenLoggedIn(dialog));
        if (*c.select) {
            ClickItem(dialog.folderTree, Item(dialog.folderTree, QLatin1String(c.select)));
        } else {
            // The dialog starts with the root selected, so the edit is cleared even when nothing
            // is typed. The "nothing and empty" row then uploads with no folder chosen, and the
            // file goes to the root.
            dialog.pathEdit->clear();
            QTest::keyClicks(dialog.pathEdit, QString::fromUtf8(c.typed));
            ASSERT_TRUE(dialog.folderTree->selectedItems().isEmpty());
        }
        QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
        ASSERT_TRUE(WaitForEnd(dialog));
        ASSERT_EQ(dialog.state, DropboxPublisher::ePublished) << dialog.lastError.toStdString();

        const auto create = dropbox.server.RequestsTo("/2/files/create_folder");
        // A folder is created only for typed text that matches no item; selecting one or leaving
        // the edit empty must send no such request.
        if (*c.createRequest) {
            ASSERT_EQ(create.size(), 1u);
            EXPECT_EQ(JsonOf(create[0].body).object(), (QJsonObject{{"path", QString::fromUtf8(c.createRequest)}}));
        } else {
            EXPECT_TRUE(create.empty());
        }
        const auto finish = dropbox.server.RequestsTo("/2/files/upload_session/finish");
        ASSERT_EQ(finish.size(), 1u);
        EXPECT_EQ(JsonOf(finish[0].Header("Dropbox-API-Arg")).object().value("commit").toObject().value("path").toString(),
                  QString::fromUtf8(c.commit));
        // With the link refused, the site's start page takes its place, both in shareUrl and
        // behind the button.
        const QUrl link = c.shareRefused ? QUrl(dropbox.server.BaseUrl() + QStringLiteral("/"))
                                         : QUrl(QStringLiteral("https://share.example/s/holiday.jpeg"));
        EXPECT_EQ(QUrl(dialog.shareUrl), link);
        QTest::mouseClick(dialog.W<QPushButton>("btnEdit"), Qt::LeftButton);
        EXPECT_EQ(desktop.opened, QList<QUrl>{link});
    }
}

// The bar runs over the whole image across the chunks, scaled by tens above 8,000,000 bytes.
TEST_F(DropboxPublisherTest, ProgressRunsOverTheWholeImage)
{
    // The bar's maximum is the total divided by ten until it is at most 8,000,000: 100,000,000
    // becomes 1,000,000, a divisor of 100. In the second row 52,428,800 + 20,000,000 bytes give
    // 724,288. In the third the sum exceeds the total and the bar stops at its maximum.
    struct Case
    {
        int total, offset;
        qint64 sent;
        int maximum, value;
    } cases[] = {
        {100000000, 0, 1000000, 1000000, 10000},
        {100000000, 52428800, 20000000, 1000000, 524288 + 200000},
        {100000000, 52428800, 60000000, 1000000, 1000000},
        {5000, 0, 1200, 5000, 1200},
        {8000001, 0, 8000001, 800000, 800000},
    };
    // Neither shown nor connected to a mock: the progress handler is called directly with the
    // upload's fields set by hand.
    TestDropbox dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        dialog.uploadTotal = c.total;
        dialog.uploadOffset = c.offset;
        // The second argument is the same for all rows and is none of the expected maxima, so the
        // bar's range has to come from uploadTotal.
        dialog.OnUploadProgress(c.sent, 52428800);
        EXPECT_EQ(dialog.W<QProgressBar>("progressBar")->maximum(), c.maximum);
        EXPECT_EQ(dialog.W<QProgressBar>("progressBar")->value(), c.value);
    }
}

// "lastPath" is written when the upload starts, so a failed upload still chooses that folder
// next time.
TEST_F(DropboxPublisherTest, LastPathWrittenWhenTheUploadStarts)
{
    MockDropbox dropbox;
    // Fails the first request of the upload, so nothing later in the course could have written the
    // path.
    dropbox.start.push_back(MockResponse::Json(500, "{}"));
    StoreToken();
    TestDropbox dialog;
    ASSERT_TRUE(OpenLoggedIn(dialog));
    ClickItem(dialog.folderTree, Item(dialog.folderTree, QStringLiteral("/Trips")));
    QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
    ASSERT_TRUE(WaitForEnd(dialog));
    EXPECT_EQ(dialog.state, DropboxPublisher::eLogin);
    EXPECT_EQ(dialog.lastError, QStringLiteral("Can't upload image"));
    EXPECT_EQ(LastPath(), QStringLiteral("/Trips"));
}

// Signing out forgets the token, the last folder and the service's cookies; the next dialog
// starts with the authorization page.
TEST_F(DropboxPublisherTest, SignOutForgetsTheLogin)
{
    MockDropbox dropbox;
    // A page without a redirect keeps the second dialog in the web login, where its state can be
    // checked.
    dropbox.server.Route("GET", "/oauth2/authorize", MockResponse::Text(200, "text/html", "<html><body>Allow?</body></html>"));
    StoreToken();
    SetLastPath(QStringLiteral("/Trips"));
    {
        // Lives in a block of its own, so the first dialog is gone before the stored values are
        // checked and the next one is made.
        TestDropbox dialog;
        ASSERT_TRUE(OpenLoggedIn(dialog));
        QNetworkCookie kept("session", "dropbox-cookie-3");
        kept.setDomain(QStringLiteral("127.0.0.1"));
        // A cookie of a foreign domain in the same jar shows that signing out removes the
        // service's cookies and not the whole jar.
        QNetworkCookie other("other", "elsewhere");
        other.setDomain(QStringLiteral("example.org"));
        dialog.Manager()->cookieJar()->insertCookie(kept);
        dialog.Manager()->cookieJar()->insertCookie(other);
        QTest::mouseClick(dialog.W<QPushButton>("btnSignOut"), Qt::LeftButton);
        EXPECT_EQ(dialog.state, DropboxPublisher::eLogin);
        EXPECT_TRUE(dialog.accessToken.isEmpty());
        EXPECT_TRUE(dialog.W<QPushButton>("btnLogin")->isVisible());
        EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("Press 'Login' to log in Dropbox"));
        EXPECT_TRUE(dialog.Manager()->cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://127.0.0.1/"))).isEmpty());
        EXPECT_EQ(dialog.Manager()->cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://example.org/"))).size(), 1);
        // The tree goes back to the bare root, so no folder of the old account stays visible.
        EXPECT_EQ(Paths(dialog.folderTree), QStringList{"/"});
        saveForReview(dialog.grab().toImage(), QStringLiteral("Dropbox_signed_out"));
    }
    // Checked after the dialog's destruction, which must not write the token or the folder back.
    EXPECT_TRUE(SecretStore::Lookup(QStringLiteral("Dropbox"), QStringLiteral("auth_token")).isEmpty());
    EXPECT_TRUE(LastPath().isEmpty());
    TestDropbox next;
    next.show();
    ASSERT_TRUE(waitFor([&] { return dropbox.server.RequestsTo("/oauth2/authorize").size() == 1; }));
    EXPECT_EQ(next.state, DropboxPublisher::eWebLogin);
    // The one account request belongs to the first dialog; the second has no token and goes to the
    // authorization page without asking.
    EXPECT_EQ(dropbox.server.RequestsTo("/2/users/get_current_account").size(), 1u);
}

// Replies the course cannot go on from end in the error state, never in a wait: failures,
// 200 replies that do not parse, a finish without the file's path, a missing session id, the
// service's own errors and an encoding that failed.
TEST_F(DropboxPublisherTest, FailuresEndInTheErrorState)
{
    // An empty body under status 200: the request counts as successful, but the reply is not a
    // JSON document.
    const MockResponse garbled = MockResponse::Json(200, "");
    struct Case
    {
        const char* name;
        // A pointer to member names the step that fails: the reply is put into that queue of the
        // row's own mock, and the other steps answer as usual.
        std::deque<MockResponse> MockDropbox::*queue;
        MockResponse reply;
        // Null for rows that upload to the folder selected at the start. Typed text that matches
        // no item is what brings create_folder into play.
        const char* typed; // upload to a typed folder
        bool encoded;
        const char* error;
    } cases[] = {
        {"account garbled", &MockDropbox::account, garbled, nullptr, true, "Can't get account info"},
        {"account without name", &MockDropbox::account, MockResponse::Json(200, "{\"account_id\": \"x\"}"), nullptr, true,
         "Can't get account info"},
        {"create refused", &MockDropbox::createFolder, MockResponse::Json(403, "{}"), "New", true, "Can't create folder"},
        {"create garbled", &MockDropbox::createFolder, garbled, "New", true, "Can't create folder"},
        {"create error", &MockDropbox::createFolder,
         MockResponse::Json(200, "{\"error_summary\": \"path/conflict/\", \"error\": {}}"), "New", true,
         "CreatingFolder Error: path/conflict/"},
        {"create without path", &MockDropbox::createFolder, MockResponse::Json(200, "{\"id\": \"x\"}"), "New", true,
         "Can't create folder"},
        {"start garbled", &MockDropbox::start, garbled, nullptr, true, "Can't upload image"},
        {"start error", &MockDropbox::start, MockResponse::Json(200, "{\"error_summary\": \"too_big/\", \"error\": {}}"),
         nullptr, true, "UpploadStart Error: too_big/"},
        {"start without session", &MockDropbox::start, MockResponse::Json(200, "{\"x\": 1}"), nullptr, true,
         "Can't upload image"},
        {"finish garbled", &MockDropbox::finish, garbled, nullptr, true, "Can't upload image"},
        {"finish refused", &MockDropbox::finish, MockResponse::Json(500, "{}"), nullptr, true, "Can't upload image"},
        {"finish error", &MockDropbox::finish, MockResponse::Json(200, "{\"error_summary\": \"quota/\", \"error\": {}}"),
         nullptr, true, "UpploadFinishError: quota/"},
        {"finish without path", &MockDropbox::finish, MockResponse::Json(200, "{\"name\": \"x\"}"), nullptr, true,
         "Can't upload image"},
        {"encoding failed", &MockDropbox::finish, MockResponse::Json(200, "{}"), nullptr, false, "Can't upload image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MockDropbox dropbox;
        (dropbox.*c.queue).push_back(c.reply);
        StoreToken();
        TestDropbox dialog;
        dialog.encoded = c.encoded;
        dialog.show();
        // The account rows fail before the folder chooser, so either state ends the wait, and the
        // upload is started only for rows that got as far as choosing a folder.
        ASSERT_TRUE(waitFor([&] { return dialog.state == DropboxPublisher::eSelectFolder || dialog.state == DropboxPublisher::eLogin; }));
        if (dialog.state == DropboxPublisher::eSelectFolder) {
            if (c.typed) {
                dialog.pathEdit->clear();
                QTest::keyClicks(dialog.pathEdit, QLatin1String(c.typed));
            }
            QTest::mouseClick(dialog.W<QPushButton>("btnUpload"), Qt::LeftButton);
            ASSERT_TRUE(WaitForEnd(dialog));
        }
        EXPECT_EQ(dialog.state, DropboxPublisher::eLogin);
        EXPECT_EQ(dialog.lastError, QLatin1String(c.error));
        EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.lastError);
        EXPECT_TRUE(dialog.W<QPushButton>("btnLogin")->isVisible());
        EXPECT_FALSE(dialog.W<QProgressBar>("progressBar")->isVisible());
    }
    // A 200 listing that does not parse.
    SetUp();
    MockDropbox dropbox;
    // The first page is an empty body, so the account request succeeds and the course fails at the
    // listing.
    dropbox.listing = {QByteArray()};
    StoreToken();
    TestDropbox dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.state == DropboxPublisher::eLogin; }));
    EXPECT_EQ(dialog.lastError, QStringLiteral("Error during folder tree construction"));
}

// Without configured hosts and client id the service sends nothing and shows its error state.
TEST_F(DropboxPublisherTest, UnconfiguredServiceSendsNothing)
{
    // Replaces the settings with an empty set, and no mock is made. The stored token would
    // otherwise start the account request.
    ConfigureService(QStringLiteral("Dropbox"), {});
    StoreToken();
    TestDropbox dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.state == DropboxPublisher::eLogin; }));
    // The message's wording is left open; it must only be there and appear in the label below.
    EXPECT_FALSE(dialog.lastError.isEmpty());
    EXPECT_TRUE(dialog.W<QPushButton>("btnLogin")->isVisible());
    EXPECT_EQ(dialog.W<QLabel>("textLabel")->text(), QStringLiteral("An error occurred!\n") + dialog.lastError);
}

} // namespace
