#pragma once

#include "publish/mock/MockHttpsServer.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace Nurvo::Publish::Testing {

// The mock services' side of OAuth 1.0a (RFC 5849): it rebuilds the signature base string of a
// received request from what came over the wire and recomputes the HMAC-SHA1 signature with the
// secrets it was told. Kept apart from the client's signing code, so that one cannot hide a
// fault of the other.
class OAuth1Checker
{
public:
    // Both register their secrets (and the token) with the leak guard.
    void AddConsumer(const QString& key, const QString& secret);
    void AddToken(const QString& token, const QString& secret);

    // Empty when the request is signed correctly with a known consumer (and token, when it names
    // one) and its nonce is new; otherwise what is wrong.
    QString Check(const MockRequest& request);

    // The protocol parameters of the Authorization header, decoded; empty without one.
    static QMap<QString, QString> HeaderParameters(const MockRequest& request);
    // RFC 5849 section 3.4.1: the base string of the request as received.
    static QByteArray BaseString(const MockRequest& request);
    // Section 3.6.
    static QByteArray Encode(const QByteArray& utf8);

private:
    QMap<QString, QString> m_consumers;
    QMap<QString, QString> m_tokens;
    QSet<QString> m_seenNonces;
};

} // namespace Nurvo::Publish::Testing
