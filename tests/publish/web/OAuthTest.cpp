/*
 * Checks OAuth 1.0 request signing from the bottom up: the HMAC-SHA1 digest, the text that gets
 * signed, the finished Authorization header, and the query helpers. GetOAuthHeader() joins the
 * request's parameters with the oauth_ ones, sorts and signs them, and emits the oauth_ pairs
 * alone. Tests that need a known signature pass a fixed nonce and timestamp, since otherwise both
 * are made afresh. Much of the detail concerns percent-encoding, which is applied once to names
 * and values and once more to the joined parameters in the base text.
 */
#include "publish/web/OAuth.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

using namespace Nurvo::Publish;

namespace {

// The Authorization header's pairs as (name, value), in order.
QueryItems headerPairs(const QByteArray& header)
{
    // Values are returned still percent-encoded, so the tests can check exactly what is sent.
    QueryItems pairs;
    EXPECT_TRUE(header.startsWith("OAuth "));
    // The first six characters are the scheme and its space. Splitting on a comma and a space is
    // sound because encoded values contain neither.
    const QStringList parts = QString::fromLatin1(header.mid(6)).split(QStringLiteral(", "));
    const QRegularExpression pair(QStringLiteral("^([a-z_]+)=\"([^\"]*)\"$"));
    for (const QString& part : parts) {
        const auto match = pair.match(part);
        // A part that does not match is reported and then added as a pair of empty strings, since
        // the function returns a value and cannot use ASSERT.
        EXPECT_TRUE(match.hasMatch()) << part.toStdString();
        pairs.append({match.captured(1), match.captured(2)});
    }
    return pairs;
}

// A missing name gives a null string, which Qt treats as equal to an empty one. A test for absence
// therefore needs a second check, such as searching the raw header.
QString headerValue(const QueryItems& pairs, const QString& name)
{
    for (const auto& p : pairs)
        if (p.first == name)
            return p.second;
    return QString();
}

} // namespace

TEST(OAuth, HmacSha1MatchesRfc2202)
{
    struct Case
    {
        QByteArray key;
        QByteArray message;
        const char* hex;
    };
    // The 80-byte key is longer than SHA-1's 64-byte block, so HMAC must hash it first; the other
    // two are shorter and are padded instead.
    const Case cases[] = {
        {QByteArray(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const QString base64 = hmacSha1(c.key, c.message);
        // A digest of 20 bytes becomes 28 Base64 characters, the last of them padding. The length
        // check catches a result that was encoded from hex text.
        EXPECT_EQ(base64.size(), 28);
        EXPECT_EQ(QByteArray::fromBase64(base64.toLatin1()).toHex(), QByteArray(c.hex));
    }
}

TEST(OAuth, CoreExampleRequestSignsAsPublished)
{
    OAuth oauth;
    oauth.consumerKey = QStringLiteral("dpf43f3p2l4k3l03");
    oauth.consumerSecret = QStringLiteral("kd24iq12o263ja94");
    oauth.token = QStringLiteral("nnpp935s01sl7vtp");
    oauth.tokenSecret = QStringLiteral("pfsferu6ol9j7j98");
    const QueryItems params = {{QStringLiteral("file"), QStringLiteral("vacation.jpg")},
                               {QStringLiteral("size"), QStringLiteral("original")}};
    // Nonce and timestamp are given explicitly because both are part of the signed text; with
    // generated ones the signature could not be compared with a constant.
    const QByteArray header = GetOAuthHeader(params, QStringLiteral("http://photos.example.net/photos"),
                                             QStringLiteral("GET"), oauth, kOAuthToken,
                                             QStringLiteral("kllo9940pd9333jh"), 1191242096);
    const QueryItems pairs = headerPairs(header);
    // The signature's "+", "/" and "=" travel encoded.
    EXPECT_EQ(headerValue(pairs, QStringLiteral("oauth_signature")), QStringLiteral("tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D"));
    EXPECT_EQ(headerValue(pairs, QStringLiteral("oauth_nonce")), QStringLiteral("kllo9940pd9333jh"));
    EXPECT_EQ(headerValue(pairs, QStringLiteral("oauth_timestamp")), QStringLiteral("1191242096"));
    // The request's own parameters are signed but stay out of the header.
    EXPECT_EQ(headerValue(pairs, QStringLiteral("file")), QString());
    // Looks at the raw bytes as well, because headerValue() returns the same for a missing name as
    // for an empty value.
    EXPECT_FALSE(header.contains("vacation"));
}

TEST(OAuth, BaseTextOfTheRfc5849Example)
{
    // Not const, because GetOAuthBaseText() sorts the list it is given. The name a3 occurs twice
    // and two values are empty, so neither repeats nor empty values may be dropped.
    QueryItems params = {
        {QStringLiteral("b5"), QStringLiteral("=%3D")},
        {QStringLiteral("a3"), QStringLiteral("a")},
        {QStringLiteral("c@"), QString()},
        {QStringLiteral("a2"), QStringLiteral("r b")},
        {QStringLiteral("oauth_consumer_key"), QStringLiteral("9djdj82h48djs9d2")},
        {QStringLiteral("oauth_token"), QStringLiteral("kkg2d1bg8f75shh5")},
        {QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")},
        {QStringLiteral("oauth_timestamp"), QStringLiteral("137131201")},
        {QStringLiteral("oauth_nonce"), QStringLiteral("7d8f3e4a")},
        {QStringLiteral("c2"), QString()},
        {QStringLiteral("a3"), QStringLiteral("2 q")},
    };
    // With the last argument true the values are plain and get encoded before the whole is encoded
    // again. The space in "r b" becomes %20 and then %2520, and the value "=%3D" becomes %3D%253D
    // and then %253D%25253D.
    EXPECT_EQ(GetOAuthBaseText(params, QStringLiteral("http://example.com/request"), QStringLiteral("POST"), true),
              QStringLiteral("POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%"
                             "253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%"
                             "3D7d8f3e4a%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_"
                             "token%3Dkkg2d1bg8f75shh5"));
    // Sorted in place, by the encoded names: "c%40" before "c2".
    EXPECT_EQ(params.at(0).first, QStringLiteral("a2"));
    // Equal names are ordered by value, so "2 q" comes before "a".
    EXPECT_EQ(params.at(1).second, QStringLiteral("2 q"));
    // The percent sign sorts before the digit 2, whereas a raw @ would sort after it. Sorting
    // before encoding would therefore swap these two names and change the signature.
    EXPECT_EQ(params.at(4).first, QStringLiteral("c@"));
}

TEST(OAuth, StoredValuesAreEncodedOnceMoreInTheBaseText)
{
    struct Case
    {
        QString stored;
        bool encodeValues;
    };
    // A value stored encoded and passed with false must give the same text as the plain value
    // passed with true. Mixing the two up would encode once too often or too seldom.
    for (const Case& c : {Case{QStringLiteral("a%20b"), false}, Case{QStringLiteral("a b"), true}}) {
        SCOPED_TRACE(c.stored.toStdString());
        QueryItems params = {{QStringLiteral("x"), c.stored}};
        EXPECT_EQ(GetOAuthBaseText(params, QStringLiteral("https://h/p"), QStringLiteral("GET"), c.encodeValues),
                  QStringLiteral("GET&https%3A%2F%2Fh%2Fp&x%3Da%2520b"));
    }
}

TEST(OAuth, HeaderFlagsChooseThePairsInSortedOrder)
{
    // The fields are filled by position: consumer key, consumer secret, callback, token, verifier,
    // token secret.
    OAuth oauth{QStringLiteral("key"), QStringLiteral("secret"), QStringLiteral("https://cb.example/x?y=1"),
                QStringLiteral("tok"),  QStringLiteral("ver"),    QStringLiteral("tsecret")};
    struct Case
    {
        int flags;
        QStringList names;
    };
    // With no flags six pairs remain, and each flag adds its own. The signature comes last,
    // outside the sorted order, because it is computed from the pairs before it.
    const Case cases[] = {
        {0,
         {"oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp", "oauth_version",
          "oauth_signature"}},
        {kOAuthToken | kOAuthCallback | kOAuthVerifier,
         {"oauth_callback", "oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
          "oauth_token", "oauth_verifier", "oauth_version", "oauth_signature"}},
    };
    // This parameter is signed along with the rest, but the expected name lists show that it must
    // not appear in the header.
    const QueryItems params = {{QStringLiteral("status"), QStringLiteral("hello%20there")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const QueryItems pairs =
            headerPairs(GetOAuthHeader(params, QStringLiteral("https://api.example/1"), QStringLiteral("POST"), oauth, c.flags));
        QStringList names;
        for (const auto& p : pairs)
            names << p.first;
        EXPECT_EQ(names, c.names);
    }
    // The literal 7 has to include the callback flag, or the lookup below would find nothing.
    const QueryItems all = headerPairs(GetOAuthHeader(params, QStringLiteral("https://api.example/1"),
                                                      QStringLiteral("POST"), oauth, 7));
    EXPECT_EQ(headerValue(all, QStringLiteral("oauth_callback")), QStringLiteral("https%3A%2F%2Fcb.example%2Fx%3Fy%3D1"));
}

TEST(OAuth, FreshNoncesKeepTheirEncodedBracesAndDifferWithinOneSecond)
{
    const OAuth oauth{QStringLiteral("k"), QStringLiteral("s"), {}, {}, {}, {}};
    // No nonce or timestamp is passed, so each call makes its own.
    const QueryItems first = headerPairs(GetOAuthHeader({}, QStringLiteral("https://a/"), QStringLiteral("GET"), oauth, 0));
    const QueryItems second = headerPairs(GetOAuthHeader({}, QStringLiteral("https://a/"), QStringLiteral("GET"), oauth, 0));
    const QString nonce = headerValue(first, QStringLiteral("oauth_nonce"));
    // The nonce is a UUID in braces, sent with the braces encoded as %7B and %7D and with
    // lower-case hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%7B[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}%7D$"))
                    .match(nonce)
                    .hasMatch())
        << nonce.toStdString();
    // Two calls within one second can share a timestamp, which leaves the nonce alone to tell the
    // requests apart. As it is signed too, the signatures must differ as well.
    EXPECT_NE(nonce, headerValue(second, QStringLiteral("oauth_nonce")));
    EXPECT_NE(headerValue(first, QStringLiteral("oauth_signature")), headerValue(second, QStringLiteral("oauth_signature")));
}

TEST(OAuth, ReservedCharactersInKeyAndTokenAreSignedAsSent)
{
    const OAuth oauth{QStringLiteral("k+y/1"), QStringLiteral("s&x"), {}, QStringLiteral("t=k"), {}, QStringLiteral("ts")};
    const QueryItems pairs = headerPairs(GetOAuthHeader({}, QStringLiteral("https://a/b"), QStringLiteral("GET"), oauth,
                                                        kOAuthToken, QStringLiteral("n"), 7));
    // In the header the plus sign and the slash are encoded once, as %2B and %2F. In the base text
    // they appear encoded twice, as %252B and %252F.
    EXPECT_EQ(headerValue(pairs, QStringLiteral("oauth_consumer_key")), QStringLiteral("k%2By%2F1"));
    EXPECT_EQ(headerValue(pairs, QStringLiteral("oauth_token")), QStringLiteral("t%3Dk"));
    // What a server computes from the decoded header values, by RFC 5849 written out by hand.
    const QByteArray base = "GET&https%3A%2F%2Fa%2Fb&oauth_consumer_key%3Dk%252By%252F1%26oauth_nonce%3Dn%26oauth_"
                            "signature_method%3DHMAC-SHA1%26oauth_timestamp%3D7%26oauth_token%3Dt%253Dk%26oauth_"
                            "version%3D1.0";
    // The signature is decoded first because it travels percent-encoded. In the signing key each
    // secret is encoded before the joining ampersand: "s&x" and "ts" give s%26x&ts, so an
    // ampersand within a secret cannot be taken for the separator.
    EXPECT_EQ(QUrl::fromPercentEncoding(headerValue(pairs, QStringLiteral("oauth_signature")).toLatin1()),
              hmacSha1("s%26x&ts", base));
}

TEST(OAuth, QueryHelpers)
{
    // MakeQueryString() joins the pairs as they are; the space stays a space, so values that need
    // encoding must be encoded beforehand.
    EXPECT_EQ(MakeQueryString({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("x y")}}),
              QStringLiteral("a=1&b=x y"));
    EXPECT_EQ(MakeQueryString({}), QString());

    // Reading goes the other way and decodes: c%2Fd comes back as c/d.
    const QueryItems reply = GetQueryItems(QStringLiteral("oauth_token=ab12&oauth_token_secret=c%2Fd"));
    ASSERT_EQ(reply.size(), 2);
    EXPECT_EQ(reply.at(0), qMakePair(QStringLiteral("oauth_token"), QStringLiteral("ab12")));
    EXPECT_EQ(reply.at(1), qMakePair(QStringLiteral("oauth_token_secret"), QStringLiteral("c/d")));
    // The text after the number sign is a fragment and not part of the query, so one pair is left.
    EXPECT_EQ(GetQueryItems(QStringLiteral("a=1#b=2")).size(), 1);

    // The delimiters inside a value are encoded, so the pairs read back as given.
    const QUrl url = MakeQueryUrl(QStringLiteral("https://www.example.com/oauth2/authorize?old=1"),
                                  {{QStringLiteral("state"), QStringLiteral("a&b=c")}, {QStringLiteral("n"), QStringLiteral("2")}});
    EXPECT_EQ(url.path(), QStringLiteral("/oauth2/authorize"));
    const QueryItems back = GetQueryItems(url);
    // Two pairs and not three: the query already in the address is replaced by the given items,
    // not extended. An unencoded ampersand in the first value would also show here as an extra
    // pair.
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).second, QStringLiteral("a&b=c"));
    EXPECT_EQ(back.at(1).first, QStringLiteral("n"));
}
