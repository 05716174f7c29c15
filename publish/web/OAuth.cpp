/*
 * Signs OAuth 1.0a requests and joins or splits query parameters. GetOAuthHeader adds the protocol
 * parameters to a copy of the caller's list, GetOAuthSignature signs the text that
 * GetOAuthBaseText makes of them, and the signature is appended last. Each value must be encoded
 * exactly once before it joins the parameter text, so encodeValues has to match how the caller
 * stored the values.
 */
#include "OAuth.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>

namespace Nurvo::Publish {

QString PercentEncode(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString hmacSha1(const QByteArray& key, const QByteArray& message)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1).toBase64());
}

QString GetOAuthBaseText(QueryItems& params, const QString& url, const QString& method, bool encodeValues)
{
    // RFC 5849 sorts by the encoded forms: a name such as "c@" sorts as "c%40".
    QList<QPair<QPair<QString, QString>, QPair<QString, QString>>> keyed;
    keyed.reserve(params.size());
    for (const auto& p : params) {
        const QString value = encodeValues ? PercentEncode(p.second) : p.second;
        // The original pair travels beside its encoded sort key, so params gets its own values
        // back, reordered but not encoded.
        keyed.append({{PercentEncode(p.first), value}, p});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString text;
    params.clear();
    for (const auto& k : keyed) {
        if (!text.isEmpty())
            text += QLatin1Char('&');
        text += k.first.first + QLatin1Char('=') + k.first.second;
        params.append(k.second);
    }
    // The parameter text is encoded again as a whole: a value "x y" stands in it as "x%20y" and
    // ends up as "x%2520y".
    return method + QLatin1Char('&') + PercentEncode(url) + QLatin1Char('&') + PercentEncode(text);
}

QString GetOAuthSignature(QueryItems& params, const QString& url, const QString& method, const OAuth& oauth,
                          bool encodeValues)
{
    // The "&" stays even when the token secret is empty, so the key then ends in "&".
    const QString key = PercentEncode(oauth.consumerSecret) + QLatin1Char('&') + PercentEncode(oauth.tokenSecret);
    return hmacSha1(key.toLatin1(), GetOAuthBaseText(params, url, method, encodeValues).toLatin1());
}

QByteArray GetOAuthHeader(const QueryItems& params, const QString& url, const QString& method, const OAuth& oauth,
                          int flags)
{
    return GetOAuthHeader(params, url, method, oauth, flags, QUuid::createUuid().toString(),
                          QDateTime::currentSecsSinceEpoch());
}

QByteArray GetOAuthHeader(const QueryItems& params, const QString& url, const QString& method, const OAuth& oauth,
                          int flags, const QString& nonce, qint64 timestamp)
{
    // Every value goes in encoded, the key and token too: a reserved character in either would
    // otherwise be signed as one text and sent as another.
    QueryItems copy = params;
    copy.append({QStringLiteral("oauth_consumer_key"), PercentEncode(oauth.consumerKey)});
    copy.append({QStringLiteral("oauth_nonce"), PercentEncode(nonce)});
    copy.append({QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")});
    copy.append({QStringLiteral("oauth_timestamp"), QString::number(timestamp)});
    copy.append({QStringLiteral("oauth_version"), QStringLiteral("1.0")});
    if (flags & kOAuthToken)
        copy.append({QStringLiteral("oauth_token"), PercentEncode(oauth.token)});
    if (flags & kOAuthCallback)
        copy.append({QStringLiteral("oauth_callback"), PercentEncode(oauth.callback)});
    if (flags & kOAuthVerifier)
        copy.append({QStringLiteral("oauth_verifier"), PercentEncode(oauth.verifier)});
    // The values in copy are already encoded, hence false. Signing also sorts copy, so the header
    // lists its parameters in signed order; oauth_signature follows afterwards because it can't be
    // part of the text it signs.
    const QString signature = GetOAuthSignature(copy, url, method, oauth, false);
    copy.append({QStringLiteral("oauth_signature"), PercentEncode(signature)});

    QByteArray header = "OAuth ";
    bool first = true;
    for (const auto& p : qAsConst(copy)) {
        // Other parameters count towards the signature but stay out of the header; the request
        // itself has to carry them.
        if (!p.first.startsWith(QLatin1String("oauth_")))
            continue;
        if (!first)
            header += ", ";
        first = false;
        header += p.first.toLatin1() + "=\"" + p.second.toLatin1() + '"';
    }
    return header;
}

QUrl MakeQueryUrl(const QString& url, const QueryItems& items)
{
    QUrl result(url, QUrl::TolerantMode);
    QUrlQuery query;
    query.setQueryItems(items);
    // Replaces a query already present in url instead of extending it.
    result.setQuery(query);
    return result;
}

QString MakeQueryString(const QueryItems& items)
{
    QString text;
    for (const auto& item : items)
        text += item.first + QLatin1Char('=') + item.second + QLatin1Char('&');
    // Drops the trailing "&"; without items the text is empty and stays so.
    text.chop(1);
    return text;
}

QueryItems GetQueryItems(const QString& query)
{
    // The host is only a carrier that lets the QUrl overload parse a bare query such as "a=1&b=2".
    return GetQueryItems(QUrl(QStringLiteral("http://localhost/?") + query));
}

QueryItems GetQueryItems(const QUrl& url) { return QUrlQuery(url).queryItems(QUrl::FullyDecoded); }

} // namespace Nurvo::Publish
