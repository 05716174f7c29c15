#include "publish/mock/MockHttpsServer.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace Nurvo::Publish::Testing {

namespace {

// Bounds on what one request may make the server hold.
constexpr int kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;

const QList<QByteArray> kMethods = {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH"};

QByteArray FindHeader(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return QByteArray();
}

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The value of a parameter such as boundary="x" or name=x within a header value.
QByteArray HeaderParameter(const QByteArray& value, const QByteArray& parameter)
{
    for (QByteArray piece : value.split(';')) {
        piece = piece.trimmed();
        const int equals = piece.indexOf('=');
        if (equals <= 0 || piece.left(equals).trimmed().toLower() != parameter)
            continue;
        QByteArray result = piece.mid(equals + 1).trimmed();
        if (result.size() >= 2 && result.startsWith('"') && result.endsWith('"'))
            result = result.mid(1, result.size() - 2);
        return result;
    }
    return QByteArray();
}

HeaderList ParseHeaderLines(const QByteArray& block, QStringList& faults)
{
    HeaderList headers;
    const QList<QByteArray> lines = block.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray text = lines[i];
        if (i == lines.size() - 1 && text.isEmpty())
            break; // after the block's last CRLF
        if (text.endsWith('\r'))
            text.chop(1);
        else
            faults << QStringLiteral("header line not ended by CRLF");
        if (text.isEmpty())
            continue;
        const int colon = text.indexOf(':');
        if (colon <= 0 || text.left(colon).contains(' ')) {
            faults << QStringLiteral("malformed header line");
            continue;
        }
        headers << qMakePair(text.left(colon), text.mid(colon + 1).trimmed());
    }
    return headers;
}

// RFC 7578 framing: "--boundary" CRLF, part headers, CRLF CRLF, content, CRLF "--boundary" ...
// and "--boundary--" to close. The parts of a multipart/related body (RFC 2387) are framed alike
// but carry no form-data disposition.
QList<MockPart> ParseMultipart(const QByteArray& body, const QByteArray& boundary, QStringList& faults,
                               bool formData)
{
    QList<MockPart> parts;
    const QByteArray opening = "--" + boundary + "\r\n";
    const QByteArray delimiter = "\r\n--" + boundary;
    if (!body.startsWith(opening)) {
        faults << QStringLiteral("multipart body does not open with its boundary");
        return parts;
    }
    int position = opening.size();
    for (;;) {
        const int end = body.indexOf(delimiter, position);
        if (end < 0) {
            faults << QStringLiteral("multipart body has no closing boundary");
            return parts;
        }
        const QByteArray chunk = body.mid(position, end - position);
        const int headersEnd = chunk.indexOf("\r\n\r\n");
        MockPart part;
        if (headersEnd < 0) {
            faults << QStringLiteral("multipart part without a header block");
        } else {
            part.headers = ParseHeaderLines(chunk.left(headersEnd + 2), faults);
            part.body = chunk.mid(headersEnd + 4);
            const QByteArray disposition = part.Header("Content-Disposition");
            part.name = HeaderParameter(disposition, "name");
            part.fileName = HeaderParameter(disposition, "filename");
            if (formData && !disposition.trimmed().toLower().startsWith("form-data"))
                faults << QStringLiteral("multipart part without form-data disposition");
            if (formData && part.name.isEmpty())
                faults << QStringLiteral("multipart part without a name");
        }
        parts << part;
        position = end + delimiter.size();
        if (body.mid(position, 2) == "--") {
            const QByteArray rest = body.mid(position + 2);
            if (!rest.isEmpty() && rest != "\r\n")
                faults << QStringLiteral("bytes after the closing boundary");
            return parts;
        }
        if (body.mid(position, 2) != "\r\n") {
            faults << QStringLiteral("boundary not followed by CRLF");
            return parts;
        }
        position += 2;
    }
}

void CheckBody(MockRequest& request)
{
    const QByteArray type = request.Header("Content-Type").trimmed().toLower();
    const bool formData = type.startsWith("multipart/form-data");
    if (formData || type.startsWith("multipart/related")) {
        const QByteArray boundary = HeaderParameter(request.Header("Content-Type"), "boundary");
        if (boundary.isEmpty())
            request.faults << QStringLiteral("multipart Content-Type without a boundary");
        else
            request.parts = ParseMultipart(request.body, boundary, request.faults, formData);
    }
}

} // namespace

QByteArray MockPart::Header(const QByteArray& name) const { return FindHeader(headers, name); }

QByteArray MockRequest::Header(const QByteArray& name) const { return FindHeader(headers, name); }

int MockRequest::HeaderCount(const QByteArray& name) const
{
    int count = 0;
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    return count;
}

QList<QPair<QString, QString>> MockRequest::FormFields() const
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const int equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        auto decode = [](QByteArray text) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        fields << qMakePair(decode(name), decode(value));
    }
    return fields;
}

MockResponse MockResponse::Json(int status, const QByteArray& body)
{
    return Text(status, "application/json", body);
}

MockResponse MockResponse::Text(int status, const QByteArray& contentType, const QByteArray& body)
{
    MockResponse response;
    response.status = status;
    response.headers << qMakePair(QByteArray("Content-Type"), contentType);
    response.body = body;
    return response;
}

MockResponse MockResponse::Redirect(const QByteArray& location)
{
    MockResponse response;
    response.status = 302;
    response.headers << qMakePair(QByteArray("Location"), location);
    return response;
}

struct MockHttpsServer::Connection
{
    QSslSocket* socket = nullptr;
    QByteArray buffer;
    bool encrypted = false;
    bool closing = false;
};

MockHttpsServer::MockHttpsServer(const ServerIdentity& identity, QObject* parent)
    : QTcpServer(parent), m_identity(identity)
{
}

MockHttpsServer::~MockHttpsServer() { close(); }

bool MockHttpsServer::Start(const QHostAddress& address) { return listen(address, 0); }

QString MockHttpsServer::HostAndPort(const QString& host) const
{
    const QString name = host.isEmpty() ? serverAddress().toString() : host;
    return QStringLiteral("%1:%2").arg(name).arg(serverPort());
}

QString MockHttpsServer::BaseUrl(const QString& host) const
{
    return QStringLiteral("https://") + HostAndPort(host);
}

void MockHttpsServer::Route(const QByteArray& method, const QByteArray& path, Handler handler)
{
    m_routes.push_back({method, path, std::move(handler)});
}

void MockHttpsServer::Route(const QByteArray& method, const QByteArray& path, const MockResponse& response)
{
    Route(method, path, [response](const MockRequest&) { return response; });
}

std::vector<MockRequest> MockHttpsServer::RequestsTo(const QByteArray& path) const
{
    std::vector<MockRequest> result;
    for (const MockRequest& request : m_requests)
        if (request.Path() == path)
            result.push_back(request);
    return result;
}

QStringList MockHttpsServer::Faults() const
{
    QStringList result;
    for (const MockRequest& request : m_requests)
        for (const QString& fault : request.faults)
            result << QStringLiteral("%1 %2: %3")
                          .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.target), fault);
    return result;
}

void MockHttpsServer::incomingConnection(qintptr descriptor)
{
    ++m_connections;
    auto connection = std::make_shared<Connection>();
    auto* socket = new QSslSocket(this);
    connection->socket = socket;
    if (!socket->setSocketDescriptor(descriptor)) {
        m_handshakeFailures << socket->errorString();
        socket->deleteLater();
        emit handshakeFailed();
        return;
    }
    socket->setLocalCertificate(m_identity.certificate);
    socket->setPrivateKey(m_identity.key);
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setLocalCertificateChain(QList<QSslCertificate>{m_identity.certificate} + m_identity.chain);
    socket->setSslConfiguration(configuration);
    connect(socket, &QSslSocket::encrypted, this, [connection] { connection->encrypted = true; });
    connect(socket, &QSslSocket::readyRead, this, [this, connection] { OnReadable(connection.get()); });
    connect(socket, &QSslSocket::disconnected, this, [this, connection] {
        if (!connection->encrypted) {
            m_handshakeFailures << connection->socket->errorString();
            emit handshakeFailed();
        } else if (!connection->buffer.isEmpty() && !connection->closing) {
            MockRequest request;
            request.faults << QStringLiteral("connection closed inside a request");
            request.body = connection->buffer;
            m_requests.push_back(request);
            emit requestRecorded();
        }
        connection->socket->deleteLater();
    });
    socket->startServerEncryption();
}

void MockHttpsServer::OnReadable(Connection* connection)
{
    connection->buffer += connection->socket->readAll();
    while (!connection->closing && ParseNext(connection)) {
    }
}

bool MockHttpsServer::ParseNext(Connection* connection)
{
    QByteArray& buffer = connection->buffer;
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > kMaxHeaderBytes) {
            MockRequest request;
            request.faults << QStringLiteral("header block too large");
            Respond(connection, request);
        }
        return false;
    }
    MockRequest request;
    const int lineEnd = buffer.indexOf("\r\n");
    const QList<QByteArray> requestLine = buffer.left(lineEnd).split(' ');
    request.headers = ParseHeaderLines(buffer.mid(lineEnd + 2, headerEnd - lineEnd), request.faults);
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        request.faults << QStringLiteral("malformed request line");
    } else {
        request.method = requestLine[0];
        request.target = requestLine[1];
        if (!kMethods.contains(request.method))
            request.faults << QStringLiteral("unknown method");
        if (!request.target.startsWith('/'))
            request.faults << QStringLiteral("request target is not a path");
    }
    if (request.HeaderCount("Host") != 1)
        request.faults << QStringLiteral("not exactly one Host header");
    const QByteArray host = request.Header("Host");
    request.url = QUrl(QStringLiteral("https://%1%2")
                           .arg(QString::fromLatin1(host.isEmpty() ? HostAndPort().toLatin1() : host),
                                QString::fromLatin1(request.target)),
                       QUrl::StrictMode);

    qint64 length = 0;
    if (!request.Header("Transfer-Encoding").isEmpty()) {
        request.faults << QStringLiteral("Transfer-Encoding instead of Content-Length");
    } else if (request.HeaderCount("Content-Length") > 1) {
        request.faults << QStringLiteral("more than one Content-Length");
    } else if (request.HeaderCount("Content-Length") == 1) {
        bool ok = false;
        const QByteArray text = request.Header("Content-Length");
        length = text.toLongLong(&ok);
        if (!ok || length < 0 || text.startsWith('+'))
            request.faults << QStringLiteral("Content-Length is not a number");
        else if (length > kMaxBodyBytes)
            request.faults << QStringLiteral("body too large");
    } else if (request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
        request.faults << QStringLiteral("no Content-Length");
    }
    if (!request.faults.isEmpty()) {
        Respond(connection, request);
        return false;
    }
    if (buffer.size() - (headerEnd + 4) < length)
        return false; // the rest of the body is still coming
    request.body = buffer.mid(headerEnd + 4, int(length));
    buffer.remove(0, headerEnd + 4 + int(length));
    CheckBody(request);
    Respond(connection, request);
    return !connection->closing;
}

MockResponse MockHttpsServer::Dispatch(const MockRequest& request)
{
    for (auto route = m_routes.rbegin(); route != m_routes.rend(); ++route) {
        if (route->method != request.method)
            continue;
        const QByteArray path = request.Path();
        const bool matches = route->path.endsWith('*') ? path.startsWith(route->path.chopped(1)) : path == route->path;
        if (matches)
            return route->handler(request);
    }
    return MockResponse::Text(404, "text/plain", "no route");
}

void MockHttpsServer::Respond(Connection* connection, MockRequest& request)
{
    MockResponse response;
    if (!request.faults.isEmpty()) {
        // A request whose framing is broken leaves the stream unreadable: answer and close.
        response = MockResponse::Text(400, "text/plain", request.faults.join(QLatin1Char('\n')).toUtf8());
        connection->closing = true;
    } else {
        response = Dispatch(request);
    }
    m_requests.push_back(request);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + ReasonPhrase(response.status) + "\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += connection->closing ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    connection->socket->write(head);
    if (request.method != "HEAD")
        connection->socket->write(response.body);
    if (connection->closing)
        connection->socket->disconnectFromHost();
    emit requestRecorded();
}

} // namespace Nurvo::Publish::Testing
