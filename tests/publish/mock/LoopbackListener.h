#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace Nurvo::Publish::Testing {

// Listens on a loopback redirect address of an OAuth 2 login and counts who connects: a
// publisher must catch the redirect in its web view, so nothing should ever reach it.
class LoopbackListener : public QTcpServer
{
    Q_OBJECT

public:
    explicit LoopbackListener(QObject* parent = nullptr) : QTcpServer(parent) {}

    bool Start(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0)
    {
        return listen(address, port);
    }
    // http://<address>:<port><path>
    QString RedirectUri(const QString& path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(serverAddress().toString()).arg(serverPort()).arg(path);
    }
    int ConnectionCount() const { return m_connections; }

signals:
    void connected();

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++m_connections;
        QTcpSocket socket;
        socket.setSocketDescriptor(descriptor);
        socket.abort();
        emit connected();
    }

private:
    int m_connections = 0;
};

} // namespace Nurvo::Publish::Testing
