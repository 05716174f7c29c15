#include "publish/mock/OAuth1Checker.h"

#include "publish/mock/SecretRegistry.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace Nurvo::Publish::Testing {

namespace {

using Pairs = QList<QPair<QByteArray, QByteArray>>; // decoded UTF-8 names and values

// application/x-www-form-urlencoded decoding, as section 3.4.1.3.1 asks for the query and body.
Pairs DecodeForm(const QByteArray& text)
{
    Pairs pairs;
    for (const QByteArray& piece : text.split('&')) {
        if (piece.isEmpty())
            continue;
        const int equals = piece.indexOf('=');
        QByteArray name = equals < 0 ? piece : piece.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : piece.mid(equals + 1);
        pairs << qMakePair(QByteArray::fromPercentEncoding(name.replace('+', ' ')),
                           QByteArray::fromPercentEncoding(value.replace('+', ' ')));
    }
    return pairs;
}

// name="value" pairs after the "OAuth" scheme, values percent-decoded (section 3.5.1).
Pairs DecodeHeader(const QByteArray& header)
{
    Pairs pairs;
    QByteArray text = header.trimmed();
    if (!text.startsWith("OAuth "))
        return pairs;
    text = text.mid(6);
    for (QByteArray piece : text.split(',')) {
        piece = piece.trimmed();
        const int equals = piece.indexOf('=');
        if (equals <= 0)
            continue;
        QByteArray value = piece.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        pairs << qMakePair(piece.left(equals).trimmed(), QByteArray::fromPercentEncoding(value));
    }
    return pairs;
}

QByteArray RawQuery(const MockRequest& request)
{
    const int question = request.target.indexOf('?');
    return question < 0 ? QByteArray() : request.target.mid(question + 1);
}

bool IsFormBody(const MockRequest& request)
{
    return request.Header("Content-Type").trimmed().toLower().startsWith("application/x-www-form-urlencoded");
}

} // namespace

void OAuth1Checker::AddConsumer(const QString& key, const QString& secret)
{
    RegisterSecret(secret);
    m_consumers[key] = secret;
}

void OAuth1Checker::AddToken(const QString& token, const QString& secret)
{
    RegisterSecret(token);
    RegisterSecret(secret);
    m_tokens[token] = secret;
}

QByteArray OAuth1Checker::Encode(const QByteArray& utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
                                || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_'
                                || byte == '~';
        if (unreserved) {
            out += char(byte);
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

QMap<QString, QString> OAuth1Checker::HeaderParameters(const MockRequest& request)
{
    QMap<QString, QString> result;
    for (const auto& pair : DecodeHeader(request.Header("Authorization")))
        result.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return result;
}

QByteArray OAuth1Checker::BaseString(const MockRequest& request)
{
    Pairs parameters = DecodeForm(RawQuery(request));
    for (const auto& pair : DecodeHeader(request.Header("Authorization")))
        if (pair.first != "realm" && pair.first != "oauth_signature")
            parameters << pair;
    if (IsFormBody(request) && request.parts.isEmpty())
        parameters += DecodeForm(request.body);

    // Section 3.4.1.3.2: encode first, then sort by name and value as bytes.
    QList<QPair<QByteArray, QByteArray>> encoded;
    for (const auto& pair : parameters)
        encoded << qMakePair(Encode(pair.first), Encode(pair.second));
    std::sort(encoded.begin(), encoded.end());
    QByteArray normalized;
    for (const auto& pair : encoded) {
        if (!normalized.isEmpty())
            normalized += '&';
        normalized += pair.first + '=' + pair.second;
    }

    // Section 3.4.1.2: lower-case scheme and host, the port only when not the default.
    const QUrl& url = request.url;
    const QString scheme = url.scheme().toLower();
    QByteArray uri = scheme.toLatin1() + "://" + url.host(QUrl::FullyEncoded).toLower().toLatin1();
    const int port = url.port();
    if (port >= 0 && !((scheme == QLatin1String("http") && port == 80) || (scheme == QLatin1String("https") && port == 443)))
        uri += ':' + QByteArray::number(port);
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    uri += path.isEmpty() ? QByteArray("/") : path;

    return request.method.toUpper() + '&' + Encode(uri) + '&' + Encode(normalized);
}

QString OAuth1Checker::Check(const MockRequest& request)
{
    const QMap<QString, QString> oauth = HeaderParameters(request);
    if (oauth.isEmpty())
        return QStringLiteral("no OAuth Authorization header");
    for (const char* required :
         {"oauth_consumer_key", "oauth_signature_method", "oauth_timestamp", "oauth_nonce", "oauth_signature"}) {
        if (!oauth.contains(QLatin1String(required)))
            return QStringLiteral("missing ") + QLatin1String(required);
    }
    if (oauth.value(QStringLiteral("oauth_signature_method")) != QLatin1String("HMAC-SHA1"))
        return QStringLiteral("signature method is not HMAC-SHA1");
    if (oauth.contains(QStringLiteral("oauth_version")) && oauth.value(QStringLiteral("oauth_version")) != QLatin1String("1.0"))
        return QStringLiteral("oauth_version is not 1.0");
    bool numeric = false;
    oauth.value(QStringLiteral("oauth_timestamp")).toLongLong(&numeric);
    if (!numeric)
        return QStringLiteral("oauth_timestamp is not a number");
    const QString consumer = oauth.value(QStringLiteral("oauth_consumer_key"));
    if (!m_consumers.contains(consumer))
        return QStringLiteral("unknown consumer key");
    QString tokenSecret;
    if (oauth.contains(QStringLiteral("oauth_token"))) {
        const QString token = oauth.value(QStringLiteral("oauth_token"));
        if (!m_tokens.contains(token))
            return QStringLiteral("unknown token");
        tokenSecret = m_tokens.value(token);
    }

    const QByteArray key =
        Encode(m_consumers.value(consumer).toUtf8()) + '&' + Encode(tokenSecret.toUtf8());
    const QByteArray expected =
        QMessageAuthenticationCode::hash(BaseString(request), key, QCryptographicHash::Sha1).toBase64();
    if (oauth.value(QStringLiteral("oauth_signature")).toLatin1() != expected)
        return QStringLiteral("signature does not match");

    // Section 3.3: a nonce serves once per timestamp and client.
    const QString used = consumer + QLatin1Char('\n') + oauth.value(QStringLiteral("oauth_timestamp"))
                         + QLatin1Char('\n') + oauth.value(QStringLiteral("oauth_nonce"));
    if (m_seenNonces.contains(used))
        return QStringLiteral("nonce used before");
    m_seenNonces.insert(used);
    return QString();
}

} // namespace Nurvo::Publish::Testing
