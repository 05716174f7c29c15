/*
 * Drives the mock HTTPS server through real TLS connections on the loopback address and compares
 * what it recorded with what was sent. Well-formed requests go through QNetworkAccessManager;
 * malformed ones are written as raw bytes to a QSslSocket, since the manager frames requests
 * itself. The server tests start a server, add routes, send, poll with waitFor until the event
 * they need has happened, and then read back requests, parts, faults or handshake failures. The
 * test CA has to be trusted before the first connection. The last test covers the plain TCP
 * listener, without TLS or HTTP.
 */
#include "publish/mock/LoopbackListener.h"
#include "publish/mock/MockHttpsServer.h"

#include "common/WaitFor.h"

#include <gtest/gtest.h>

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslSocket>

#include <memory>

using namespace Nurvo::Publish::Testing;
using Nurvo::Test::waitFor;

namespace {

class MockHttpsServerTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so every client socket made later already
    // finds the CA among the trusted ones.
    static void SetUpTestSuite() { ASSERT_TRUE(TrustTestCa()) << TestCertificates::Get().Error().toStdString(); }

    // Sends the request and waits for its end; the reply is owned by the caller.
    std::unique_ptr<QNetworkReply> Get(const QString& url)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return one. After a timeout the caller gets a reply that is still running, and its own
        // checks then report on that.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        EXPECT_TRUE(waitFor([&] { return reply->isFinished(); }));
        return reply;
    }

    // googletest builds a new fixture for each test, so connections are not shared between tests,
    // only between the requests of one test. Replies are locals of the test body and so are gone
    // before the manager is.
    QNetworkAccessManager manager;
};

// The client trusts the test CA and nothing else it was not already trusting: a leaf from another
// CA, or one for another host, ends the request in a TLS error before any HTTP reaches the server.
TEST_F(MockHttpsServerTest, ClientAcceptsOnlyTheTestCaForTheRightHost)
{
    const TestCertificates& certificates = TestCertificates::Get();
    struct Case
    {
        const char* name;
        // The certificate the server presents, while host is the name the client asks for. The two
        // vary separately, so a row can fail by its issuer or by its host name.
        const ServerIdentity* identity;
        QString host;
        bool accepted;
    } cases[] = {
        {"trusted leaf by address", &certificates.trusted, QStringLiteral("127.0.0.1"), true},
        {"trusted leaf by name", &certificates.trusted, QStringLiteral("localhost"), true},
        {"leaf of an unknown CA", &certificates.unknownCa, QStringLiteral("127.0.0.1"), false},
        {"leaf for another host", &certificates.wrongHost, QStringLiteral("127.0.0.1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MockHttpsServer server(*c.identity);
        ASSERT_TRUE(server.Start());
        server.Route("GET", "/hello", MockResponse::Text(200, "text/plain", "hello"));
        // The manager outlives the server of each round. Dropping its kept connections makes every
        // case start with a handshake of its own, which is the thing under test.
        manager.clearConnectionCache();
        const auto reply = Get(server.BaseUrl(c.host) + QStringLiteral("/hello"));
        if (c.accepted) {
            EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
            EXPECT_EQ(reply->readAll(), QByteArray("hello"));
            // ASSERT, because the next line indexes the first request.
            ASSERT_EQ(server.Requests().size(), 1u);
            EXPECT_EQ(server.Requests()[0].method, QByteArray("GET"));
            EXPECT_TRUE(server.Faults().isEmpty()) << server.Faults().join('\n').toStdString();
        } else {
            EXPECT_EQ(reply->error(), QNetworkReply::SslHandshakeFailedError) << reply->errorString().toStdString();
            // The client and the server end the failed handshake as separate events, so the
            // server's record may come after the client's reply has finished and has to be waited
            // for.
            EXPECT_TRUE(waitFor([&] { return !server.HandshakeFailures().isEmpty(); }));
            EXPECT_TRUE(server.Requests().empty());
        }
    }
}

// What the client sends arrives as sent: the body by its Content-Length and a multipart body in
// its parts, and routes answer by method and path.
TEST_F(MockHttpsServerTest, RecordsRequestsAndTheirParts)
{
    MockHttpsServer server(TestCertificates::Get().trusted);
    ASSERT_TRUE(server.Start());
    // The answer is built from the parsed request, so the "parts":2 expected below shows that the
    // parts were already split when the handler ran.
    server.Route("POST", "/upload", [](const MockRequest& request) {
        return MockResponse::Json(201, "{\"parts\":" + QByteArray::number(request.parts.size()) + "}");
    });
    server.Route("GET", "/files/*", MockResponse::Text(200, "text/plain", "file"));

    // A TLS record carries at most 16384 bytes, so 70000 bytes need at least five. The fill byte
    // is neither CR, LF nor a hyphen, so the image cannot contain anything like a boundary line.
    const QByteArray image(70000, '\xd8'); // more than one TLS record
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart caption;
    caption.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"caption\""));
    caption.setBody("a caption");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"photo\"; filename=\"holiday.jpg\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    file.setBody(image);
    multiPart->append(caption);
    multiPart->append(file);
    // The route was added as /upload, without a query. The request carries ?x=1 and still has to
    // reach it, while the query stays readable through Query() below.
    std::unique_ptr<QNetworkReply> upload(
        manager.post(QNetworkRequest(QUrl(server.BaseUrl() + QStringLiteral("/upload?x=1"))), multiPart));
    // post() does not take ownership of the multipart object, which must live as long as the
    // upload reads from it. As a child of the reply it is deleted together with it.
    multiPart->setParent(upload.get());
    ASSERT_TRUE(waitFor([&] { return upload->isFinished(); }));
    EXPECT_EQ(upload->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    EXPECT_EQ(upload->readAll(), QByteArray("{\"parts\":2}"));

    const auto file1 = Get(server.BaseUrl() + QStringLiteral("/files/a/b"));
    EXPECT_EQ(file1->readAll(), QByteArray("file"));
    // No route matches this path. The server answers 404 by itself, still records the request and
    // does not count it as a fault.
    const auto missing = Get(server.BaseUrl() + QStringLiteral("/elsewhere"));
    EXPECT_EQ(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

    EXPECT_TRUE(server.Faults().isEmpty()) << server.Faults().join('\n').toStdString();
    const auto uploads = server.RequestsTo("/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const MockRequest& request = uploads[0];
    EXPECT_EQ(request.Query().queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
    ASSERT_EQ(request.parts.size(), 2);
    EXPECT_EQ(request.parts[0].name, QByteArray("caption"));
    EXPECT_EQ(request.parts[0].body, QByteArray("a caption"));
    EXPECT_EQ(request.parts[1].name, QByteArray("photo"));
    EXPECT_EQ(request.parts[1].fileName, QByteArray("holiday.jpg"));
    EXPECT_EQ(request.parts[1].Header("Content-Type"), QByteArray("image/jpeg"));
    EXPECT_EQ(request.parts[1].body, image);
    // The upload, /files/a/b and /elsewhere make three, the unrouted one included.
    EXPECT_EQ(server.Requests().size(), 3u);
}

// The server's checks catch the framing faults a hand-built request can make, and a body that
// ends before its Content-Length is recorded as cut off, not as a shorter request.
TEST_F(MockHttpsServerTest, FindsFramingFaults)
{
    const QByteArray multipartHead = "POST /up HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=XY\r\n";
    // Completes a head that ends after its last header line: it adds the length, the blank line
    // and the body. For "x\r\n--XY--\r\n" it writes Content-Length: 11, so the framing is right
    // and only the multipart content is at fault.
    auto withLength = [&](const QByteArray& head, const QByteArray& body) {
        return head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // Set for the request that promises 10 bytes and sends 3: only the close shows that the
        // other 7 will not come. In the other cases the socket stays open, so the fault must be
        // found from the bytes alone.
        bool closeAfter;
        QString fault;
    } cases[] = {
        {"post without length", "POST /a HTTP/1.1\r\nHost: h\r\n\r\n", false, QStringLiteral("no Content-Length")},
        {"no host", "GET /a HTTP/1.1\r\n\r\n", false, QStringLiteral("not exactly one Host header")},
        {"two lengths", "POST /a HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false,
         QStringLiteral("more than one Content-Length")},
        {"bare line feed", "GET /a HTTP/1.1\r\nHost: h\nAccept: x\r\n\r\n", false,
         QStringLiteral("header line not ended by CRLF")},
        {"unknown method", "FETCH /a HTTP/1.1\r\nHost: h\r\n\r\n", false, QStringLiteral("unknown method")},
        {"body cut short", "POST /a HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\nabc", true,
         QStringLiteral("connection closed inside a request")},
        {"multipart without opening", withLength(multipartHead, "x\r\n--XY--\r\n"), false,
         QStringLiteral("multipart body does not open with its boundary")},
        {"multipart never closed",
         withLength(multipartHead, "--XY\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue"), false,
         QStringLiteral("multipart body has no closing boundary")},
        {"multipart part without name",
         withLength(multipartHead, "--XY\r\nContent-Disposition: form-data\r\n\r\nvalue\r\n--XY--\r\n"), false,
         QStringLiteral("multipart part without a name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MockHttpsServer server(TestCertificates::Get().trusted);
        ASSERT_TRUE(server.Start());
        server.Route("POST", "/up", MockResponse::Text(200, "text/plain", "ok"));
        QSslSocket socket;
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
        // Nothing here ignores certificate errors, so this also needs the CA trusted by
        // SetUpTestSuite.
        ASSERT_TRUE(waitFor([&] { return socket.isEncrypted(); })) << socket.errorString().toStdString();
        socket.write(c.bytes);
        if (c.closeAfter) {
            // bytesToWrite counts plain bytes not yet encrypted, encryptedBytesToWrite the TLS
            // bytes not yet written out. With both at zero the partial request has left the socket
            // before the close follows.
            ASSERT_TRUE(waitFor([&] { return socket.bytesToWrite() == 0 && socket.encryptedBytesToWrite() == 0; }));
            socket.disconnectFromHost();
        }
        ASSERT_TRUE(waitFor([&] { return !server.Requests().empty(); }));
        // Looks for the expected fault among those of this request; others may stand beside it.
        // The message prints the whole server's list.
        EXPECT_TRUE(server.Requests()[0].faults.contains(c.fault)) << server.Faults().join('\n').toStdString();
    }
}

// The redirect listener notices any connection at all.
TEST_F(MockHttpsServerTest, LoopbackListenerCountsConnections)
{
    LoopbackListener listener;
    ASSERT_TRUE(listener.Start());
    EXPECT_TRUE(listener.RedirectUri(QStringLiteral("/cb")).startsWith(QStringLiteral("http://127.0.0.1:")));
    // Zero beforehand, so the count of one below can only come from the socket opened here.
    EXPECT_EQ(listener.ConnectionCount(), 0);
    // The socket writes nothing: the bare TCP connection is enough to be counted.
    QTcpSocket socket;
    socket.connectToHost(listener.serverAddress(), listener.serverPort());
    ASSERT_TRUE(waitFor([&] { return listener.ConnectionCount() == 1; }));
}

} // namespace
