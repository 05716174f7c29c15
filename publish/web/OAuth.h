#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace Nurvo::Publish {

// The credentials of one OAuth 1.0a client; empty fields are empty texts.
struct OAuth
{
    QString consumerKey;
    QString consumerSecret;
    QString callback;
    QString token;
    QString verifier;
    QString tokenSecret;
};

using QueryItems = QList<QPair<QString, QString>>;

// Bits of GetOAuthHeader's flags.
enum OAuthHeaderFlag
{
    kOAuthToken = 1,
    kOAuthCallback = 2,
    kOAuthVerifier = 4,
};

// Percent-encoding as OAuth 1.0a uses it: UTF-8, everything but letters, digits and "-._~" as %XX.
QString PercentEncode(const QString& text);

// Base64 of the HMAC-SHA1 digest of message under key.
QString hmacSha1(const QByteArray& key, const QByteArray& message);

// The signature base text: method, the encoded URL and the encoded, sorted parameter text.
// Sorts params in place by their encoded names and values. With encodeValues the stored values
// are plain text; otherwise they are stored already encoded.
QString GetOAuthBaseText(QueryItems& params, const QString& url, const QString& method, bool encodeValues);

QString GetOAuthSignature(QueryItems& params, const QString& url, const QString& method, const OAuth& oauth,
                          bool encodeValues);

// The Authorization header value for a request with these (encoded) parameters; flags add the
// token, callback and verifier. The nonce and the clock are taken fresh.
QByteArray GetOAuthHeader(const QueryItems& params, const QString& url, const QString& method, const OAuth& oauth,
                          int flags);

// The same with the nonce (plain text, encoded here) and the time in seconds since the epoch given,
// so that a request can be reproduced.
QByteArray GetOAuthHeader(const QueryItems& params, const QString& url, const QString& method, const OAuth& oauth,
                          int flags, const QString& nonce, qint64 timestamp);

QUrl MakeQueryUrl(const QString& url, const QueryItems& items);
// name=value joined by "&", nothing encoded: callers pass encoded values where they need them.
QString MakeQueryString(const QueryItems& items);
QueryItems GetQueryItems(const QString& query);
QueryItems GetQueryItems(const QUrl& url);

} // namespace Nurvo::Publish
