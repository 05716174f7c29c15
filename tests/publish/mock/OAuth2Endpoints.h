#pragma once

#include "publish/mock/MockHttpsServer.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Nurvo::Publish::Testing {

// A client registered with the mock authorisation server.
struct OAuth2Client
{
    QString clientId;
    QString clientSecret; // empty for a public client
    QString redirectUri;  // the one registered; requests must name exactly this
};

// The OAuth 2 endpoints of a mock service on a MockHttpsServer, as RFC 6749 describes them: the
// authorisation endpoint (implicit grant, and authorisation code with RFC 7636 PKCE, both with
// state) and the token endpoint (authorisation code and refresh token grants). What a client does
// against the protocol is kept in Violations(); the client still gets the error reply the RFC
// gives, so its error path runs.
class OAuth2Endpoints
{
public:
    OAuth2Endpoints(MockHttpsServer& server, const OAuth2Client& client,
                    const QByteArray& authorizePath = "/oauth2/authorize",
                    const QByteArray& tokenPath = "/oauth2/token");

    // With a consent page the authorisation endpoint first answers an HTML page whose link
    // "Allow" (id "allow") grants; without one it grants at once.
    void SetConsentPage(bool consent) { m_consentPage = consent; }

    // True when the request carries "Authorization: Bearer <token>" with a live access token.
    bool IsAuthorized(const MockRequest& request) const;
    void RevokeAccessTokens() { m_accessTokens.clear(); }

    const QStringList& Violations() const { return m_violations; }
    // Every code and token handed out, for tests that look for leaks.
    const QStringList& IssuedSecrets() const { return m_issued; }
    QString LastAccessToken() const { return m_lastAccessToken; }
    QString LastRefreshToken() const { return m_lastRefreshToken; }

    // base64url without padding of SHA-256 of the verifier (RFC 7636 section 4.2, S256).
    static QString S256(const QString& verifier);

private:
    struct PendingGrant
    {
        QString responseType;
        QString redirectUri;
        QString state;
        QString challenge;
    };
    struct IssuedCode
    {
        QString redirectUri;
        QString challenge;
        bool used = false;
        QStringList accessTokens;
    };

    MockResponse Authorize(const MockRequest& request);
    MockResponse Approve(const MockRequest& request);
    MockResponse Grant(const PendingGrant& grant);
    MockResponse Token(const MockRequest& request);
    MockResponse TokenError(int status, const char* error, const QString& violation);
    QString NewSecret(const char* kind);

    OAuth2Client m_client;
    bool m_consentPage = false;
    QMap<QString, PendingGrant> m_pending;
    QMap<QString, IssuedCode> m_codes;
    QStringList m_accessTokens;
    QStringList m_refreshTokens;
    QStringList m_violations;
    QStringList m_issued;
    QString m_lastAccessToken;
    QString m_lastRefreshToken;
};

} // namespace Nurvo::Publish::Testing
