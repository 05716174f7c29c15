#pragma once

#include "publish/mock/TestCertificates.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

class QSslSocket;

namespace Nurvo::Publish::Testing {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data or multipart/related body.
struct MockPart
{
    HeaderList headers;
    QByteArray name;     // from Content-Disposition
    QByteArray fileName; // from Content-Disposition, empty when none
    QByteArray body;
    QByteArray Header(const QByteArray& name) const;
};

// A request as it came over the wire, with what the server found wrong with its framing.
struct MockRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QUrl url;          // https://host:port + target
    HeaderList headers;
    QByteArray body;
    QList<MockPart> parts; // for multipart/form-data and multipart/related bodies
    QStringList faults;    // malformed framing; the server answered 400

    // Case-insensitive; empty when absent.
    QByteArray Header(const QByteArray& name) const;
    int HeaderCount(const QByteArray& name) const;
    QByteArray Path() const { return url.path(QUrl::FullyEncoded).toLatin1(); }
    QUrlQuery Query() const { return QUrlQuery(url); }
    // The fields of an application/x-www-form-urlencoded body, decoded.
    QList<QPair<QString, QString>> FormFields() const;
};

struct MockResponse
{
    int status = 200;
    HeaderList headers;
    QByteArray body;

    static MockResponse Json(int status, const QByteArray& body);
    static MockResponse Text(int status, const QByteArray& contentType, const QByteArray& body);
    static MockResponse Redirect(const QByteArray& location);
};

// An HTTPS server on a loopback address in this process, scripted per test: handlers answer
// requests by method and path, and every request is recorded with the faults of its framing
// (request line, headers, Content-Length, multipart boundaries). Runs on the thread that makes it,
// so tests drive it and the client from one event loop.
class MockHttpsServer : public QTcpServer
{
    Q_OBJECT

public:
    using Handler = std::function<MockResponse(const MockRequest&)>;

    explicit MockHttpsServer(const ServerIdentity& identity, QObject* parent = nullptr);
    ~MockHttpsServer() override;

    // Port 0: the system chooses. False when the address cannot be bound.
    bool Start(const QHostAddress& address = QHostAddress::LocalHost);
    // https://<host>:<port>, with the host as clients name it (127.0.0.1 or localhost).
    QString BaseUrl(const QString& host = QString()) const;
    // host:port, the form the services' host settings take.
    QString HostAndPort(const QString& host = QString()) const;

    // A path ending in "*" matches every path with that beginning. Later routes win over earlier.
    void Route(const QByteArray& method, const QByteArray& path, Handler handler);
    void Route(const QByteArray& method, const QByteArray& path, const MockResponse& response);

    const std::vector<MockRequest>& Requests() const { return m_requests; }
    // The recorded requests to one path, in order.
    std::vector<MockRequest> RequestsTo(const QByteArray& path) const;
    // Every framing fault of every request, each prefixed with its request line.
    QStringList Faults() const;
    // Connections that never finished the TLS handshake, and why.
    const QStringList& HandshakeFailures() const { return m_handshakeFailures; }
    int ConnectionCount() const { return m_connections; }

signals:
    void requestRecorded();
    void handshakeFailed();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection;
    void OnReadable(Connection* connection);
    // Parses whole requests out of the buffer; false when the connection must close.
    bool ParseNext(Connection* connection);
    void Respond(Connection* connection, MockRequest& request);
    MockResponse Dispatch(const MockRequest& request);

    struct RouteEntry
    {
        QByteArray method;
        QByteArray path;
        Handler handler;
    };

    ServerIdentity m_identity;
    std::vector<RouteEntry> m_routes;
    std::vector<MockRequest> m_requests;
    QStringList m_handshakeFailures;
    int m_connections = 0;
};

} // namespace Nurvo::Publish::Testing
