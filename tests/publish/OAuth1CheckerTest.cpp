/*
 * Tests the OAuth 1.0a signature checker in two steps. First it is fed hand-built requests with
 * published results, without any network. Then it sits behind a route of the mock HTTPS server and
 * judges requests whose Authorization header comes from GetOAuthHeader, the client's own signing
 * code. An empty verdict means accepted, and any other text is the reason for refusal; the route
 * turns the two into status 200 and 401. The checker remembers nonces, so the order of the cases
 * sharing one matters.
 */
#include "publish/web/OAuth.h"

#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth1Checker.h"
#include "publish/mock/SecretRegistry.h"

#include "common/WaitFor.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

using namespace Nurvo::Publish;
using namespace Nurvo::Publish::Testing;
using Nurvo::Test::waitFor;

namespace {

// Builds the request as the server would have parsed it, with the absolute URL, the target of the
// request line and the headers. The URL needs a slash after its host, since the target is cut from
// there.
MockRequest HandMade(const QByteArray& method, const QByteArray& url, const QByteArray& authorization,
                     const QByteArray& body = QByteArray())
{
    MockRequest request;
    request.method = method;
    // Taken as already encoded, so escapes such as %3D%253D in the examples keep their exact form.
    request.url = QUrl::fromEncoded(url, QUrl::StrictMode);
    const int path = url.indexOf('/', url.indexOf("//") + 2);
    request.target = url.mid(path);
    request.headers << qMakePair(QByteArray("Authorization"), authorization);
    // Body parameters belong to the signature only when the body is form-encoded, so the type is
    // set along with the body.
    if (!body.isEmpty()) {
        request.headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        request.body = body;
    }
    return request;
}

// The checker against the published examples, so that it is known right before it judges ours.
TEST(OAuth1CheckerTest, AgreesWithThePublishedExamples)
{
    // RFC 5849 section 3.4.1.1, the header's own signature being left out of the base string.
    const MockRequest rfc = HandMade(
        "POST", "http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b",
        "OAuth realm=\"Example\", oauth_consumer_key=\"9djdj82h48djs9d2\", oauth_token=\"kkg2d1bg8f75shh5\", "
        "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131201\", oauth_nonce=\"7d8f3e4a\", "
        "oauth_signature=\"djosJKDKJSD8743243%2Fjdk33klY%3D\"",
        "c2&a3=2+q");
    // Shows the double encoding: b5=%3D%253D stands for "=%3D" and appears as %253D%25253D. The
    // plus in the body's a3=2+q is a space, which becomes %2520, and that a3 sorts before the
    // query's a3=a.
    EXPECT_EQ(OAuth1Checker::BaseString(rfc),
              QByteArray("POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%"
                         "25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%"
                         "26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%"
                         "3Dkkg2d1bg8f75shh5"));

    // The OAuth Core 1.0 example request, signature included.
    const QByteArray header =
        "OAuth realm=\"http://photos.example.net/\", oauth_consumer_key=\"dpf43f3p2l4k3l03\", "
        "oauth_token=\"nnpp935s01sl7vtp\", oauth_signature_method=\"HMAC-SHA1\", "
        "oauth_signature=\"%1\", oauth_timestamp=\"1191242096\", oauth_nonce=\"kllo9940pd9333jh\", "
        "oauth_version=\"1.0\"";
    struct Case
    {
        const char* name;
        // Percent-encoded, as it stands in the header. The second signature ends in N instead of
        // M, which are 13 and 12 in Base64 and differ only in the two padding bits after a 20-byte
        // digest. Both decode to the same bytes, so the expected refusal depends on the texts
        // being told apart.
        QByteArray signature;
        QString verdict;
    } cases[] = {
        {"published signature", "tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D", QString()},
        {"one character off", "tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWN%3D", QStringLiteral("signature does not match")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new checker for each case, because both rows carry the same nonce and a used nonce is
        // itself a reason for refusal.
        OAuth1Checker checker;
        checker.AddConsumer(QStringLiteral("dpf43f3p2l4k3l03"), QStringLiteral("kd94hf93k423kf44"));
        checker.AddToken(QStringLiteral("nnpp935s01sl7vtp"), QStringLiteral("pfkkdhi9sl3r4s00"));
        const MockRequest request =
            HandMade("GET", "http://photos.example.net/photos?file=vacation.jpg&size=original",
                     QByteArray(header).replace("%1", c.signature));
        EXPECT_EQ(checker.Check(request), c.verdict);
    }
}

// Requests signed by the client's code and sent over TLS pass the server's own check, reserved
// and non-ASCII characters in values, key and token included; a wrong secret, an unknown token and
// a replayed nonce do not.
TEST(OAuth1CheckerTest, JudgesRequestsSignedByTheClient)
{
    ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString();
    MockHttpsServer server(TestCertificates::Get().trusted);
    ASSERT_TRUE(server.Start());
    OAuth1Checker checker;
    checker.AddConsumer(QStringLiteral("key/with+reserved=chars"), QStringLiteral("consumer&secret"));
    checker.AddToken(QStringLiteral("token:1"), QStringLiteral("token/secret"));
    // Written by the route and read after the reply has finished. Requests go out one at a time,
    // so it belongs to the case just sent.
    QString lastVerdict;
    for (const QByteArray& method : {QByteArray("GET"), QByteArray("POST")}) {
        server.Route(method, "/api", [&](const MockRequest& request) {
            lastVerdict = checker.Check(request);
            return lastVerdict.isEmpty() ? MockResponse::Json(200, "{}") : MockResponse::Json(401, "{}");
        });
    }
    QNetworkAccessManager manager;

    OAuth good;
    good.consumerKey = QStringLiteral("key/with+reserved=chars");
    good.consumerSecret = QStringLiteral("consumer&secret");
    good.token = QStringLiteral("token:1");
    good.tokenSecret = QStringLiteral("token/secret");
    good.callback = QStringLiteral("http://127.0.0.1:9/callback?x=1");
    good.verifier = QStringLiteral("ver ifier");
    RegisterSecret(good.verifier);
    // The copies are taken once good is complete, and each changes only what its case is about.
    // Here that is the case of one letter in the secret.
    OAuth wrongSecret = good;
    wrongSecret.consumerSecret = QStringLiteral("consumer&secreT");
    RegisterSecret(wrongSecret.consumerSecret);
    // Keeps the secret of token:1, so the token's name is the only thing wrong.
    OAuth unknownToken = good;
    unknownToken.token = QStringLiteral("token:2");
    // The state of a client before its first token: the consumer alone signs.
    OAuth noToken = good;
    noToken.token.clear();
    noToken.tokenSecret.clear();

    struct Case
    {
        const char* name;
        QByteArray method;
        const OAuth* oauth;
        int flags;
        QString nonce; // empty: a fresh one
        QString verdict;
    } cases[] = {
        {"query with token", "GET", &good, kOAuthToken, QString(), QString()},
        {"form body with token", "POST", &good, kOAuthToken, QString(), QString()},
        {"request token with callback", "POST", &noToken, kOAuthCallback, QString(), QString()},
        {"access token with verifier", "POST", &good, kOAuthToken | kOAuthVerifier, QString(), QString()},
        {"wrong consumer secret", "GET", &wrongSecret, kOAuthToken, QString(), QStringLiteral("signature does not match")},
        {"unknown token", "GET", &unknownToken, kOAuthToken, QString(), QStringLiteral("unknown token")},
        {"first use of a nonce", "GET", &good, kOAuthToken, QStringLiteral("fixed nonce"), QString()},
        {"the same nonce again", "GET", &good, kOAuthToken, QStringLiteral("fixed nonce"), QStringLiteral("nonce used before")},
    };
    const QString url = server.BaseUrl() + QStringLiteral("/api");
    // One list feeds both the signature and the sent query or body, with values already encoded.
    // The name a comes twice with 2 before 1, whereas the signature needs equal names sorted by
    // value, so the order given here must not leak into it.
    const QueryItems params = {{QStringLiteral("title"), PercentEncode(QStringLiteral("a b/c+d=e&f"))},
                               {QStringLiteral("caption"), PercentEncode(QStringLiteral("été ~ 100%"))},
                               {QStringLiteral("a"), PercentEncode(QStringLiteral("2"))},
                               {QStringLiteral("a"), PercentEncode(QStringLiteral("1"))}};
    // All rows share one checker. The last row repeats the nonce of the row before it and is
    // refused only because that one ran first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a fixed nonce the timestamp is fixed too, so the last two rows sign identical
        // input. The repeated request therefore has a correct signature and fails by its nonce
        // alone. The URL is passed without a query, as the parameters come separately.
        const QByteArray header = c.nonce.isEmpty()
                                      ? GetOAuthHeader(params, url, QString::fromLatin1(c.method), *c.oauth, c.flags)
                                      : GetOAuthHeader(params, url, QString::fromLatin1(c.method), *c.oauth,
                                                       c.flags, c.nonce, 1700000000);
        std::unique_ptr<QNetworkReply> reply;
        if (c.method == "GET") {
            // fromEncoded keeps the escapes as they were signed instead of encoding them again.
            QNetworkRequest request(QUrl::fromEncoded((url + QLatin1Char('?') + MakeQueryString(params)).toLatin1()));
            request.setRawHeader("Authorization", header);
            reply.reset(manager.get(request));
        } else {
            // The extra parentheses keep this from being read as the declaration of a function
            // named request.
            QNetworkRequest request((QUrl(url)));
            request.setRawHeader("Authorization", header);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
            reply.reset(manager.post(request, MakeQueryString(params).toLatin1()));
        }
        ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
        EXPECT_EQ(lastVerdict, c.verdict);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.verdict.isEmpty() ? 200 : 401);
    }
    // The three refused requests are well-formed HTTP, so a 401 leaves no fault behind.
    EXPECT_TRUE(server.Faults().isEmpty()) << server.Faults().join('\n').toStdString();
}

} // namespace
