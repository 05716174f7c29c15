/*
 * Checks the mock OAuth 2 endpoints by playing the client against them over HTTPS. The helpers
 * build the authorize and token requests, and each request ends in a small record of status,
 * redirect target and JSON body that the tests compare. A code travels from the redirect of one
 * request into the form of the next, and the access token from there into a bearer header for a
 * protected route. The endpoints keep a list of violations across the requests of a test, so both
 * tests check its content as well as the answers.
 */
#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth2Endpoints.h"

#include "common/WaitFor.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <functional>
#include <memory>

using namespace Nurvo::Publish::Testing;
using Nurvo::Test::waitFor;

namespace {

// Shared by the request for a code and its exchange: the first sends its S256 hash, the second the
// verifier itself. The two must match for an exchange to succeed.
const QString kVerifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");

class OAuth2EndpointsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }

    // Runs for each test on a new fixture, so codes, tokens and violations start out empty every
    // time.
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        // Stands for the protected resource: it leaves the decision on the bearer token to the
        // endpoints, so a token's validity shows as 200 or 401.
        server.Route("GET", "/account", [this](const MockRequest& request) {
            return endpoints.IsAuthorized(request) ? MockResponse::Json(200, "{\"name\":\"x\"}")
                                                   : MockResponse::Json(401, "{\"error\":\"invalid_token\"}");
        });
    }

    // What a reply lacks stays empty: no Location header gives an empty URL, and a body that is no
    // JSON object gives an empty object, whose fields read as empty strings.
    struct Answer
    {
        int status = 0;
        QUrl location;
        QJsonObject json;
    };

    // Takes ownership of the reply and deletes it on return, so everything needed is copied out
    // first.
    Answer Finish(QNetworkReply* raw)
    {
        std::unique_ptr<QNetworkReply> reply(raw);
        EXPECT_TRUE(waitFor([&] { return reply->isFinished(); }));
        Answer answer;
        // Reads as 0 when no HTTP response arrived, which matches none of the expected statuses.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The redirect itself is the result under test. This relies on the manager handing the 302
        // back instead of following it to the redirect URI, where nothing in these tests listens.
        answer.location = QUrl::fromEncoded(reply->rawHeader("Location"));
        answer.json = QJsonDocument::fromJson(reply->readAll()).object();
        return answer;
    }

    Answer Authorize(const QList<QPair<QString, QString>>& items)
    {
        QUrlQuery query;
        for (const auto& item : items)
            query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
        QUrl url(server.BaseUrl() + QStringLiteral("/oauth2/authorize"));
        url.setQuery(query);
        return Finish(manager.get(QNetworkRequest(url)));
    }

    Answer Token(const QList<QPair<QString, QString>>& fields)
    {
        QByteArray body;
        // The separator depends on whether anything was written yet: the first field gives
        // grant_type=refresh_token, the next one starts with an ampersand. The space in the client
        // secret becomes %20.
        for (const auto& field : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(field.first) + '='
                    + QUrl::toPercentEncoding(field.second);
        QNetworkRequest request(QUrl(server.BaseUrl() + QStringLiteral("/oauth2/token")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        return Finish(manager.post(request, body));
    }

    int Account(const QString& token)
    {
        QNetworkRequest request(QUrl(server.BaseUrl() + QStringLiteral("/account")));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        return Finish(manager.get(request)).status;
    }

    // A valid request, which the refusal cases then spoil in one item. The state has 11
    // characters, where the endpoints ask for at least 8.
    QList<QPair<QString, QString>> CodeRequest() const
    {
        return {{QStringLiteral("response_type"), QStringLiteral("code")},
                {QStringLiteral("client_id"), client.clientId},
                {QStringLiteral("redirect_uri"), client.redirectUri},
                {QStringLiteral("state"), QStringLiteral("state-12345")},
                {QStringLiteral("code_challenge"), OAuth2Endpoints::S256(kVerifier)},
                {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}};
    }

    // The form that goes with CodeRequest: client, redirect URI and verifier all agree with it, so
    // only the code varies from call to call.
    QList<QPair<QString, QString>> CodeExchange(const QString& code) const
    {
        return {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                {QStringLiteral("code"), code},
                {QStringLiteral("redirect_uri"), client.redirectUri},
                {QStringLiteral("client_id"), client.clientId},
                {QStringLiteral("client_secret"), client.clientSecret},
                {QStringLiteral("code_verifier"), kVerifier}};
    }

    // Members are initialised in the order they are declared, and endpoints is constructed from
    // server and client, so it has to stay below both.
    MockHttpsServer server{TestCertificates::Get().trusted};
    OAuth2Client client{QStringLiteral("client-1"), QStringLiteral("client secret"),
                        QStringLiteral("http://127.0.0.1:4/sign-in/")};
    OAuth2Endpoints endpoints{server, client};
    QNetworkAccessManager manager;
};

// RFC 7636 appendix B: the verifier and challenge of the published example.
TEST_F(OAuth2EndpointsTest, S256OfThePublishedExample)
{
    EXPECT_EQ(OAuth2Endpoints::S256(kVerifier), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

// The implicit grant returns the token and the state in the redirect's fragment; the code grant
// returns a code in the query that the right verifier exchanges once, and the refresh token gives
// a new access token. Each access token opens the protected resource.
TEST_F(OAuth2EndpointsTest, GrantsTokensByTheRfc)
{
    const Answer implicit = Authorize({{QStringLiteral("response_type"), QStringLiteral("token")},
                                       {QStringLiteral("client_id"), client.clientId},
                                       {QStringLiteral("redirect_uri"), client.redirectUri},
                                       {QStringLiteral("state"), QStringLiteral("state-abcdef")}});
    ASSERT_EQ(implicit.status, 302);
    // With the fragment removed, the exact registered URI must remain, so nothing was added to the
    // query.
    EXPECT_TRUE(implicit.location.toString(QUrl::RemoveFragment) == client.redirectUri) << implicit.location.toString().toStdString();
    // The fragment has the same name=value form as a query, so the query parser reads it.
    const QUrlQuery fragment(implicit.location.fragment());
    EXPECT_EQ(fragment.queryItemValue(QStringLiteral("state")), QStringLiteral("state-abcdef"));
    EXPECT_EQ(fragment.queryItemValue(QStringLiteral("access_token")), endpoints.LastAccessToken());
    EXPECT_EQ(Account(endpoints.LastAccessToken()), 200);

    const Answer authorized = Authorize(CodeRequest());
    ASSERT_EQ(authorized.status, 302);
    // The counterpart of the implicit grant: here nothing may be in the fragment, as the code
    // belongs in the query.
    EXPECT_TRUE(authorized.location.fragment().isEmpty());
    const QUrlQuery query(authorized.location);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("state-12345"));
    const QString code = query.queryItemValue(QStringLiteral("code"));
    const Answer exchanged = Token(CodeExchange(code));
    ASSERT_EQ(exchanged.status, 200);
    const QString access = exchanged.json.value(QStringLiteral("access_token")).toString();
    const QString refresh = exchanged.json.value(QStringLiteral("refresh_token")).toString();
    EXPECT_EQ(exchanged.json.value(QStringLiteral("token_type")).toString(), QStringLiteral("bearer"));
    EXPECT_EQ(Account(access), 200);

    const Answer refreshed = Token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                    {QStringLiteral("refresh_token"), refresh},
                                    {QStringLiteral("client_id"), client.clientId},
                                    {QStringLiteral("client_secret"), client.clientSecret}});
    ASSERT_EQ(refreshed.status, 200);
    // A refresh must issue a new token; handing out the old one again would still pass the account
    // check that follows.
    EXPECT_NE(refreshed.json.value(QStringLiteral("access_token")).toString(), access);
    EXPECT_EQ(Account(refreshed.json.value(QStringLiteral("access_token")).toString()), 200);

    // A code replayed is refused and takes its access token with it.
    const Answer replayed = Token(CodeExchange(code));
    EXPECT_EQ(replayed.status, 400);
    EXPECT_EQ(replayed.json.value(QStringLiteral("error")).toString(), QStringLiteral("invalid_grant"));
    // This token opened the account with 200 before the replay, so the 401 comes from the second
    // use of its code.
    EXPECT_EQ(Account(access), 401);
    EXPECT_EQ(Account(QStringLiteral("made-up")), 401);
    // Comparing the whole list also shows that the valid steps before the replay, and the refused
    // account requests after it, were not counted as violations.
    EXPECT_EQ(endpoints.Violations(), QStringList{QStringLiteral("token: code used twice")});
}

// What a client gets wrong is answered as the RFC says and kept as a violation; a wrong client or
// redirect URI is never redirected to.
TEST_F(OAuth2EndpointsTest, RefusesWhatTheRfcRefuses)
{
    using Items = QList<QPair<QString, QString>>;
    // Works on its own copy and walks from the end, so removing an item does not shift those still
    // to be visited. Every item of that name goes, duplicates included.
    auto without = [](Items items, const QString& name) {
        for (int i = items.size() - 1; i >= 0; --i)
            if (items[i].first == name)
                items.removeAt(i);
        return items;
    };
    // Removes before adding, so the name is sent exactly once. The changed item moves to the end
    // of the list.
    auto with = [&](Items items, const QString& name, const QString& value) {
        items = without(items, name);
        items << qMakePair(name, value);
        return items;
    };
    struct Case
    {
        const char* name;
        // Called in the loop, not while the table is built. Codes are therefore issued within
        // their own case, and the violation count rises row by row.
        std::function<Answer()> send;
        int status;
        // Left empty in the two rows answered with a bare 400, where the client or the redirect
        // URI is the thing that is wrong.
        QString error; // in the redirect's query or the JSON body
        QString violation;
    } cases[] = {
        {"no state", [&] { return Authorize(without(CodeRequest(), QStringLiteral("state"))); }, 302,
         QStringLiteral("invalid_request"), QStringLiteral("authorize: no state of at least 8 characters")},
        {"plain challenge",
         [&] { return Authorize(with(CodeRequest(), QStringLiteral("code_challenge_method"), QStringLiteral("plain"))); },
         302, QStringLiteral("invalid_request"), QStringLiteral("authorize: code_challenge_method is not S256")},
        {"other response type",
         [&] { return Authorize(with(CodeRequest(), QStringLiteral("response_type"), QStringLiteral("id_token"))); },
         302, QStringLiteral("unsupported_response_type"),
         QStringLiteral("authorize: response_type is neither token nor code")},
        {"other redirect URI",
         [&] { return Authorize(with(CodeRequest(), QStringLiteral("redirect_uri"), QStringLiteral("http://evil.invalid/"))); },
         400, QString(), QStringLiteral("authorize: redirect_uri is not the registered one")},
        {"unknown client",
         [&] { return Authorize(with(CodeRequest(), QStringLiteral("client_id"), QStringLiteral("client-2"))); }, 400,
         QString(), QStringLiteral("authorize: unknown client_id")},
        {"wrong verifier",
         [&] {
             // A complete and valid authorization comes first, so the exchange below fails for its
             // verifier and nothing else.
             const QString code = QUrlQuery(Authorize(CodeRequest()).location).queryItemValue(QStringLiteral("code"));
             // Turns the leading d into an e: the length and the characters used stay valid, and
             // only the hash differs.
             return Token(with(CodeExchange(code), QStringLiteral("code_verifier"), QString(kVerifier).replace(0, 1, 'e')));
         },
         400, QStringLiteral("invalid_grant"), QStringLiteral("token: code_verifier does not match the challenge")},
        {"wrong client secret",
         [&] {
             // Needs a code of its own, since a code can be exchanged only once.
             const QString code = QUrlQuery(Authorize(CodeRequest()).location).queryItemValue(QStringLiteral("code"));
             return Token(with(CodeExchange(code), QStringLiteral("client_secret"), QStringLiteral("guess")));
         },
         401, QStringLiteral("invalid_client"), QStringLiteral("token: client authentication failed")},
        {"unknown refresh token",
         [&] {
             return Token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                           {QStringLiteral("refresh_token"), QStringLiteral("rt-made-up")},
                           {QStringLiteral("client_id"), client.clientId},
                           {QStringLiteral("client_secret"), client.clientSecret}});
         },
         400, QStringLiteral("invalid_grant"), QStringLiteral("token: unknown refresh token")},
    };
    int violations = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = c.send();
        EXPECT_EQ(answer.status, c.status);
        // The place of the error depends on the answer: in the query of a 302, in the JSON body of
        // a token error, and nowhere for a wrong client or redirect URI, where the missing
        // Location is checked instead.
        if (c.status == 302) {
            EXPECT_EQ(answer.location.toString(QUrl::RemoveQuery), client.redirectUri);
            EXPECT_EQ(QUrlQuery(answer.location).queryItemValue(QStringLiteral("error")), c.error);
        } else if (c.status == 400 && c.error.isEmpty()) {
            EXPECT_TRUE(answer.location.isEmpty());
        } else {
            EXPECT_EQ(answer.json.value(QStringLiteral("error")).toString(), c.error);
        }
        // Each case adds exactly one violation. The wrong verifier case sends two requests, yet
        // the count goes only from 5 to 6, as its authorization is valid. ASSERT also keeps last()
        // from running on an empty list.
        ASSERT_EQ(endpoints.Violations().size(), ++violations);
        EXPECT_EQ(endpoints.Violations().last(), c.violation);
    }
}

} // namespace
