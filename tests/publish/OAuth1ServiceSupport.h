#pragma once

// A mock OAuth 1.0a service for the publisher tests: one HTTPS server playing every host of the
// service, the signature checker with the consumer and the tokens it handed out, the loopback
// listener on the callback address, and the service's configuration written where the
// publishers read it.
#include "publish/services/OAuth1Publisher.h"
#include "publish/web/SecretStore.h"
#include "publish/FakeReply.h"
#include "publish/ServiceTestSupport.h"

#include "publish/mock/LoopbackListener.h"
#include "publish/mock/MockHttpsServer.h"
#include "publish/mock/OAuth1Checker.h"
#include "publish/mock/SecretRegistry.h"

#include "common/WaitFor.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "services/app/AppVars.h"
#include "UploadEncodingSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

#include <algorithm>
#include <map>

namespace Nurvo::Publish::Testing {

class OAuth1Service
{
public:
    // Every host key names the one mock server; "maker_host" and "callback_host" name listeners
    // that must never be reached.
    OAuth1Service(const QString& service, std::initializer_list<const char*> hostKeys)
        : m_service(service), server(TestCertificates::Get().trusted)
    {
        EXPECT_TRUE(server.Start());
        EXPECT_TRUE(callback.Start());
        EXPECT_TRUE(maker.Start());
        checker.AddConsumer(consumerKey, consumerSecret);
        ForgetServiceSettings(service);
        QMap<QString, QString> config;
        for (const char* key : hostKeys)
            config[QLatin1String(key)] = server.HostAndPort();
        config[QStringLiteral("consumer_key")] = consumerKey;
        config[QStringLiteral("consumer_secret")] = consumerSecret;
        config[QStringLiteral("callback_host")] = Authority(callback);
        config[QStringLiteral("maker_host")] = Authority(maker);
        config[QStringLiteral("cookie_domains")] = QStringLiteral("127.0.0.1");
        config[QStringLiteral("login_hosts")] = QStringLiteral("login.example.invalid, id.example.invalid:8443");
        ConfigureService(service, config);
        SecretStore::RemoveService(service);
    }
    ~OAuth1Service()
    {
        SecretStore::RemoveService(m_service);
        ForgetServiceSettings(m_service);
    }

    static QString Authority(const LoopbackListener& listener)
    {
        return QStringLiteral("%1:%2").arg(listener.serverAddress().toString()).arg(listener.serverPort());
    }
    QString CallbackUri(const QString& path) const { return callback.RedirectUri(path); }

    void SetConfig(const char* key, const QVariant& value)
    {
        PublishSettings().setValue(OAuth1Publisher::ConfigGroup(m_service) + QLatin1Char('/') + QLatin1String(key), value);
    }

    // A handler that answers only requests the checker accepts, and keeps what it refused.
    MockHttpsServer::Handler Signed(std::function<MockResponse(const MockRequest&)> answer)
    {
        return [this, answer](const MockRequest& request) {
            const QString fault = checker.Check(request);
            if (!fault.isEmpty()) {
                refused << QString::fromLatin1(request.Path()) + QStringLiteral(": ") + fault;
                return MockResponse::Text(401, "text/plain", "oauth_problem=signature_invalid");
            }
            return answer(request);
        };
    }

    // A token pair handed out by the service, known to the checker from now on.
    QByteArray IssueToken(const QString& token, const QString& secret)
    {
        checker.AddToken(token, secret);
        return "oauth_token=" + OAuth1Checker::Encode(token.toUtf8()) + "&oauth_token_secret="
               + OAuth1Checker::Encode(secret.toUtf8()) + "&oauth_callback_confirmed=true";
    }

    // An access pair stored as a finished login leaves it.
    void StoreAccess(const QString& token, const QString& secret)
    {
        checker.AddToken(token, secret);
        SecretStore::Store(m_service, QStringLiteral("auth_token"), token);
        SecretStore::Store(m_service, QStringLiteral("auth_secret"), secret);
    }

    QString Stored(const char* name) const { return SecretStore::Lookup(m_service, QLatin1String(name)); }

    // The protocol parameters of the one request to the path, decoded.
    QMap<QString, QString> OAuthOf(const QByteArray& path) const
    {
        const auto requests = server.RequestsTo(path);
        return requests.size() == 1 ? OAuth1Checker::HeaderParameters(requests[0]) : QMap<QString, QString>();
    }

    // The settings file holds none of these secrets, plain or scrambled.
    void ExpectNotInSettings(const QStringList& secrets) const
    {
        QFile file(PublishSettings().fileName());
        const QByteArray stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (const QString& secret : secrets) {
            EXPECT_FALSE(stored.contains(secret.toUtf8()));
            EXPECT_FALSE(stored.contains(EncryptXOR(secret).toLatin1()));
        }
    }

    QString consumerKey = QStringLiteral("consumer-key-0a1b2c");
    QString consumerSecret = QStringLiteral("consumer-secret-9f8e7d");
    QString m_service;
    MockHttpsServer server;
    OAuth1Checker checker;
    LoopbackListener callback;
    LoopbackListener maker;
    QStringList refused;
};

// The small image every upload test sends.
inline const DataStorage::DataPyramid& TestPyramid()
{
    static const DataStorage::DataPyramid pyramid(Test::testPlane(64, 48, false));
    return pyramid;
}

} // namespace Nurvo::Publish::Testing

namespace Nurvo::Publish::Testing {

// Every reply the service could send, fed to the dispatcher in each state that waits for one,
// moves the publisher on: to the next step or to the login state. None leaves it waiting.
template<class Probe>
void ExpectEveryReplyMovesOn(Probe& dialog, std::initializer_list<typename Probe::ePublisherState> waiting)
{
    const QByteArray bodies[] = {
        QByteArray(),
        "garbage \x01\xff",
        "{\"stat\":\"ok\",\"response\":{\"user\":{\"blogs\":[{\"url\":\"https:\\/\\/b.example\\/\"}]}}}",
        "[1,2",
        "oauth_token=t&oauth_token_secret=s",
        "<rsp stat=\"ok\"><photoid>1</photoid></rsp>",
        "<rsp",
    };
    for (const auto state : waiting) {
        for (const int status : {0, 200, 201, 302, 401, 500}) {
            for (const QByteArray& body : bodies) {
                SCOPED_TRACE(testing::Message() << "state " << state << ", status " << status << ", body " << body.constData());
                FakeReply reply(status, body, QUrl(QStringLiteral("https://service.invalid/reply")));
                dialog.state = state;
                dialog.currentReply = &reply;
                dialog.OnReplyFinished(&reply);
                EXPECT_NE(dialog.state, state);
                dialog.currentReply = nullptr;
            }
        }
    }
}

} // namespace Nurvo::Publish::Testing
