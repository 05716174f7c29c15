/*
 * Plays the authorisation server that a client's OAuth 2 login is tested against, and records a
 * violation for each request it refuses. An accepted authorisation request becomes a PendingGrant,
 * which Grant turns into a redirect with an access token or a one-time code, either at once or
 * after Approve has seen the consent link. Token exchanges the code, checked against the stored
 * PKCE challenge, for an access and a refresh token, and later trades the refresh token for
 * further access tokens. IsAuthorized looks only at the list of live tokens these steps fill.
 */
#include "publish/mock/OAuth2Endpoints.h"

#include "publish/mock/SecretRegistry.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace Nurvo::Publish::Testing {

namespace {

// Parameters of a query or form body, decoded; the last of a repeated name wins in Value, and
// Count tells repeats apart (section 3.1: parameters must not be repeated).
struct Parameters
{
    QList<QPair<QString, QString>> pairs;

    QString Value(const QString& name) const
    {
        QString value;
        for (const auto& pair : pairs)
            if (pair.first == name)
                value = pair.second;
        return value;
    }
    int Count(const QString& name) const
    {
        int count = 0;
        for (const auto& pair : pairs)
            count += pair.first == name ? 1 : 0;
        return count;
    }
};

Parameters QueryOf(const MockRequest& request)
{
    Parameters parameters;
    for (const auto& item : QUrlQuery(request.url).queryItems(QUrl::FullyDecoded))
        parameters.pairs << item;
    return parameters;
}

QString Html(const QString& text) { return text.toHtmlEscaped(); }

MockResponse Page(int status, const QString& body)
{
    return MockResponse::Text(status, "text/html; charset=utf-8",
                              ("<!DOCTYPE html><html><body>" + body + "</body></html>").toUtf8());
}

// Section 4.1.2: the reply travels in the redirect URI's query (code) or fragment (token).
MockResponse RedirectWith(const QString& redirectUri, const QList<QPair<QString, QString>>& items, bool fragment)
{
    // QUrlQuery expects names and values already percent-encoded. Encoding them first keeps a
    // delimiter inside a value from splitting it: a state of "a&b=c" travels as "a%26b%3Dc" and
    // comes back whole.
    QUrlQuery query;
    for (const auto& item : items)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.first)),
                           QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    QUrl url(redirectUri);
    if (fragment)
        url.setFragment(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    else
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return MockResponse::Redirect(url.toEncoded());
}

} // namespace

// The handlers capture this object, so it has to stay at its address and live as long as the
// server may call them. With the default path the consent route is /oauth2/authorize/approve.
OAuth2Endpoints::OAuth2Endpoints(MockHttpsServer& server, const OAuth2Client& client,
                                 const QByteArray& authorizePath, const QByteArray& tokenPath)
    : m_client(client)
{
    RegisterSecret(client.clientSecret);
    server.Route("GET", authorizePath, [this](const MockRequest& request) { return Authorize(request); });
    server.Route("GET", authorizePath + "/approve", [this](const MockRequest& request) { return Approve(request); });
    server.Route("POST", tokenPath, [this](const MockRequest& request) { return Token(request); });
}

// The 32 bytes of the hash make 44 base64 characters with one "=" of padding, so 43 without it,
// the length Authorize demands of a code_challenge. Latin-1 is enough because Token lets only
// ASCII verifiers through before it calls this.
QString OAuth2Endpoints::S256(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The prefix tells consent ids, codes and tokens apart, and 24 random bytes give exactly 32
// base64url characters, so "at-" yields 35 in total. Such a value needs no escaping in a URL, in
// HTML or in JSON, which the callers rely on. It is registered with the leak guard before anyone
// receives it.
QString OAuth2Endpoints::NewSecret(const char* kind)
{
    QByteArray bytes(24, 0);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QString secret = QLatin1String(kind)
                           + QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding
                                                                | QByteArray::OmitTrailingEquals));
    m_issued << secret;
    RegisterSecret(secret);
    return secret;
}

// The scheme is matched with its case and one space, seven characters in all, and the rest is the
// token. No clock plays a part: a token stays live until it is taken off the list.
bool OAuth2Endpoints::IsAuthorized(const MockRequest& request) const
{
    const QByteArray header = request.Header("Authorization");
    if (!header.startsWith("Bearer "))
        return false;
    return m_accessTokens.contains(QString::fromLatin1(header.mid(7).trimmed()));
}

MockResponse OAuth2Endpoints::Authorize(const MockRequest& request)
{
    const Parameters query = QueryOf(request);
    // Section 4.1.2.1: a wrong client or redirect URI is told to the user, never redirected to.
    if (query.Value(QStringLiteral("client_id")) != m_client.clientId) {
        m_violations << QStringLiteral("authorize: unknown client_id");
        return Page(400, QStringLiteral("<p>Unknown client</p>"));
    }
    if (query.Value(QStringLiteral("redirect_uri")) != m_client.redirectUri) {
        m_violations << QStringLiteral("authorize: redirect_uri is not the registered one");
        return Page(400, QStringLiteral("<p>Redirect URI mismatch</p>"));
    }
    PendingGrant grant;
    grant.responseType = query.Value(QStringLiteral("response_type"));
    grant.redirectUri = m_client.redirectUri;
    grant.state = query.Value(QStringLiteral("state"));
    grant.challenge = query.Value(QStringLiteral("code_challenge"));
    // Settled before any refusal, because an error travels in the same part of the URI as the
    // answer would: the fragment for "token", the query for anything else, an unknown
    // response_type included.
    const bool fragment = grant.responseType == QLatin1String("token");
    // Usable only after the client and redirect URI checks above, since it sends the browser to
    // the redirect URI. The state goes back with the error so that the client can match the reply
    // to its login.
    auto refuse = [&](const char* error, const QString& violation) {
        m_violations << QStringLiteral("authorize: ") + violation;
        QList<QPair<QString, QString>> items{{QStringLiteral("error"), QLatin1String(error)}};
        if (!grant.state.isEmpty())
            items << qMakePair(QStringLiteral("state"), grant.state);
        return RedirectWith(grant.redirectUri, items, fragment);
    };
    // Value has already taken the last of each repeated name, so a repeat that ends in the right
    // client_id gets past the checks above and is caught here.
    for (const QString& name : {QStringLiteral("response_type"), QStringLiteral("client_id"),
                                QStringLiteral("redirect_uri"), QStringLiteral("state")}) {
        if (query.Count(name) > 1)
            return refuse("invalid_request", name + QStringLiteral(" repeated"));
    }
    if (grant.responseType != QLatin1String("token") && grant.responseType != QLatin1String("code"))
        return refuse("unsupported_response_type", QStringLiteral("response_type is neither token nor code"));
    // Section 10.12: without state a login can be forged; the clients here always send one.
    if (grant.state.size() < 8)
        return refuse("invalid_request", QStringLiteral("no state of at least 8 characters"));
    if (grant.responseType == QLatin1String("code")) {
        if (query.Value(QStringLiteral("code_challenge_method")) != QLatin1String("S256"))
            return refuse("invalid_request", QStringLiteral("code_challenge_method is not S256"));
        static const QRegularExpression challengeForm(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
        if (!challengeForm.match(grant.challenge).hasMatch())
            return refuse("invalid_request", QStringLiteral("code_challenge is not a S256 value"));
    }
    if (!m_consentPage)
        return Grant(grant);
    // The checked request waits under a random id, so the link carries that id alone and nothing
    // has to be validated again. The link's path must lead to the approve route set up in the
    // constructor.
    const QString id = NewSecret("consent-");
    m_pending.insert(id, grant);
    return Page(200, QStringLiteral("<p>Allow the application to publish?</p><a id=\"allow\" href=\"%1\">Allow</a>")
                         .arg(Html(request.Path() + QStringLiteral("/approve?request=") + id)));
}

MockResponse OAuth2Endpoints::Approve(const MockRequest& request)
{
    const QString id = QueryOf(request).Value(QStringLiteral("request"));
    // take on an unknown id would return a default PendingGrant, and Grant would issue a code for
    // its empty response type, so the id is checked first. Taking the entry also makes the link
    // good for one use: a second visit gets the 400.
    if (!m_pending.contains(id)) {
        m_violations << QStringLiteral("approve: unknown request");
        return Page(400, QStringLiteral("<p>Unknown request</p>"));
    }
    return Grant(m_pending.take(id));
}

// Expects a grant that Authorize has checked, since any response type other than "token" gets a
// code. The implicit answer has no refresh token; a code is stored with the redirect URI and
// challenge that Token will compare.
MockResponse OAuth2Endpoints::Grant(const PendingGrant& grant)
{
    if (grant.responseType == QLatin1String("token")) {
        m_lastAccessToken = NewSecret("at-");
        m_accessTokens << m_lastAccessToken;
        return RedirectWith(grant.redirectUri,
                            {{QStringLiteral("access_token"), m_lastAccessToken},
                             {QStringLiteral("token_type"), QStringLiteral("bearer")},
                             {QStringLiteral("expires_in"), QStringLiteral("3600")},
                             {QStringLiteral("state"), grant.state}},
                            true);
    }
    const QString code = NewSecret("code-");
    m_codes.insert(code, IssuedCode{grant.redirectUri, grant.challenge, false, {}});
    return RedirectWith(grant.redirectUri, {{QStringLiteral("code"), code}, {QStringLiteral("state"), grant.state}},
                        false);
}

// The violation text stays on the test's side and the client sees only the error code, which goes
// into the JSON unescaped and so has to be a plain literal.
MockResponse OAuth2Endpoints::TokenError(int status, const char* error, const QString& violation)
{
    m_violations << QStringLiteral("token: ") + violation;
    MockResponse response = MockResponse::Json(status, QByteArray("{\"error\":\"") + error + "\"}");
    response.headers << qMakePair(QByteArray("Cache-Control"), QByteArray("no-store"));
    return response;
}

MockResponse OAuth2Endpoints::Token(const MockRequest& request)
{
    if (!request.Header("Content-Type").trimmed().toLower().startsWith("application/x-www-form-urlencoded"))
        return TokenError(400, "invalid_request", QStringLiteral("body is not form-encoded"));
    if (!QueryOf(request).pairs.isEmpty())
        return TokenError(400, "invalid_request", QStringLiteral("parameters in the query"));
    Parameters form;
    form.pairs = request.FormFields();

    // Section 2.3.1: a confidential client authenticates by Basic or by client_secret in the body.
    QString clientId = form.Value(QStringLiteral("client_id"));
    QString clientSecret = form.Value(QStringLiteral("client_secret"));
    const QByteArray authorization = request.Header("Authorization");
    // Basic credentials replace those in the body. Each half is percent-encoded before the two are
    // joined, so the first colon is the separator even when an id contains one: "app%3A1:s%20t"
    // gives the id "app:1" and the secret "s t".
    if (authorization.startsWith("Basic ")) {
        const QByteArray decoded = QByteArray::fromBase64(authorization.mid(6).trimmed());
        const int colon = decoded.indexOf(':');
        clientId = QString::fromUtf8(QByteArray::fromPercentEncoding(decoded.left(colon)));
        clientSecret = QString::fromUtf8(QByteArray::fromPercentEncoding(decoded.mid(colon + 1)));
    }
    if (clientId != m_client.clientId || clientSecret != m_client.clientSecret)
        return TokenError(401, "invalid_client", QStringLiteral("client authentication failed"));

    const QString grantType = form.Value(QStringLiteral("grant_type"));
    QString refreshToken;
    if (grantType == QLatin1String("authorization_code")) {
        const QString code = form.Value(QStringLiteral("code"));
        if (!m_codes.contains(code))
            return TokenError(400, "invalid_grant", QStringLiteral("unknown code"));
        IssuedCode& issued = m_codes[code];
        if (issued.used) {
            // Section 4.1.2: a code used twice revokes what it gave.
            for (const QString& token : issued.accessTokens)
                m_accessTokens.removeAll(token);
            return TokenError(400, "invalid_grant", QStringLiteral("code used twice"));
        }
        // Set before the remaining checks, so a wrong redirect_uri or verifier spends the code
        // too: a corrected retry is answered with "code used twice".
        issued.used = true;
        if (form.Value(QStringLiteral("redirect_uri")) != issued.redirectUri)
            return TokenError(400, "invalid_grant", QStringLiteral("redirect_uri differs from the authorisation"));
        const QString verifier = form.Value(QStringLiteral("code_verifier"));
        static const QRegularExpression verifierForm(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
        if (!verifierForm.match(verifier).hasMatch())
            return TokenError(400, "invalid_grant", QStringLiteral("code_verifier is not 43 to 128 unreserved characters"));
        if (S256(verifier) != issued.challenge)
            return TokenError(400, "invalid_grant", QStringLiteral("code_verifier does not match the challenge"));
        refreshToken = NewSecret("rt-");
        m_refreshTokens << refreshToken;
        m_lastAccessToken = NewSecret("at-");
        issued.accessTokens << m_lastAccessToken;
    } else if (grantType == QLatin1String("refresh_token")) {
        // The same refresh token is handed back and stays usable, and access tokens from earlier
        // refreshes stay live beside the new one.
        refreshToken = form.Value(QStringLiteral("refresh_token"));
        if (!m_refreshTokens.contains(refreshToken))
            return TokenError(400, "invalid_grant", QStringLiteral("unknown refresh token"));
        m_lastAccessToken = NewSecret("at-");
    } else {
        return TokenError(400, "unsupported_grant_type", QStringLiteral("grant_type ") + grantType);
    }
    // Reached only when a grant succeeded, so a refused request adds no live token and leaves the
    // last refresh token alone.
    m_lastRefreshToken = refreshToken;
    m_accessTokens << m_lastAccessToken;
    MockResponse response = MockResponse::Json(
        200, QStringLiteral("{\"access_token\":\"%1\",\"token_type\":\"bearer\",\"expires_in\":3600,"
                            "\"refresh_token\":\"%2\"}")
                 .arg(m_lastAccessToken, refreshToken)
                 .toLatin1());
    response.headers << qMakePair(QByteArray("Cache-Control"), QByteArray("no-store"));
    return response;
}

} // namespace Nurvo::Publish::Testing
