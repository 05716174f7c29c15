#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cstring>

namespace Nurvo::Publish::Testing {

// A finished reply made up by a test or a fuzz target: an HTTP status (0 for none), an optional
// redirect target and a body, so that a publisher's reply handling runs without network. Header
// only, so that the fuzz targets, which link no test code, share it.
class FakeReply : public QNetworkReply
{
public:
    FakeReply(int status, const QByteArray& body, const QUrl& url = QUrl(), const QUrl& redirect = QUrl())
        : m_body(body)
    {
        setUrl(url);
        setRequest(QNetworkRequest(url));
        setOperation(QNetworkAccessManager::GetOperation);
        if (status > 0)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (!redirect.isEmpty())
            setAttribute(QNetworkRequest::RedirectionTargetAttribute, redirect);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
    }

    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_position + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_body.size() - m_position);
        if (count <= 0)
            return m_position >= m_body.size() ? -1 : 0;
        std::memcpy(data, m_body.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_position = 0;
};

} // namespace Nurvo::Publish::Testing
