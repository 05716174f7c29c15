#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace Nurvo::Publish::Testing {

// A server identity: the leaf certificate, its key and the chain up to its CA.
struct ServerIdentity
{
    QSslCertificate certificate;
    QSslKey key;
    QList<QSslCertificate> chain;
};

// The certificates of the mock services, made by openssl the first time a test asks for them and
// kept in the test process's private folder. No key is ever committed or reused across runs.
class TestCertificates
{
public:
    // Empty when openssl failed; Error() then says why.
    static const TestCertificates& Get();

    bool IsValid() const { return m_error.isEmpty() && !trusted.certificate.isNull(); }
    const QString& Error() const { return m_error; }

    // The test CA that clients trust in tests.
    QSslCertificate testCa;
    // Signed by the test CA, for localhost and 127.0.0.1 to 127.0.0.4.
    ServerIdentity trusted;
    // Signed by the test CA, for a host the clients never ask for.
    ServerIdentity wrongHost;
    // For the right hosts, but signed by a CA that nobody trusts.
    ServerIdentity unknownCa;

private:
    TestCertificates();
    QString m_error;
};

// Adds the test CA to the default TLS configuration of this process, so that every client made
// afterwards (the dialog's network manager, the web view) verifies the mock server against it.
// Verification stays on: only the trust anchors grow.
bool TrustTestCa();

} // namespace Nurvo::Publish::Testing
