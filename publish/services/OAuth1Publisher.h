#pragma once

#include "publish/web/OAuth.h"
#include "publish/dialog/PublishDialog.h"
#include "ServiceSupport.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <initializer_list>

class QNetworkReply;

namespace Nurvo::Publish {

// What the publishers that log in with three-legged OAuth 1.0a share: the service's configured
// hosts and client credentials, signed requests, the request token, the authorization page in the
// web view with its callback caught before the view follows it, the access token, and the access
// pair kept in the secret store. Each publisher keeps its own states and reply handling.
class OAuth1Publisher : public PublishDialog
{
    Q_OBJECT

public:
    // Where the service's configuration lives: plain settings, empty by default, in a group of
    // their own, so that a sign-out, which clears the service's group, keeps them.
    static QString ConfigGroup(const QString& service) { return ServiceConfigGroup(service); }

    // Stored error texts of steps that the services leave undefined. Like the services' own
    // texts the login state shows them under "An error occurred!".
    static constexpr const char* kNotConfigured = "The service is not configured";
    static constexpr const char* kNoReply = "No reply from the service";
    static constexpr const char* kUnreadableReply = "Unreadable reply from the service";
    static constexpr const char* kNoImage = "Can't prepare image";

protected:
    // callbackPath is the fixed path of the service's loopback callback.
    OAuth1Publisher(QWidget* parent, const QString& service, const QString& callbackPath);

    // A value of the service's configuration.
    QString Config(const char* key) const;
    // https://<the configured host><path>
    QString ServiceUrl(const char* hostKey, const QString& path) const;
    // True when the client credentials, the callback host and these hosts are configured.
    bool IsConfigured(std::initializer_list<const char*> hostKeys) const;

    // Sends a request with the OAuth Authorization header over the signed parameters (already
    // percent-encoded); it becomes currentReply.
    QNetworkReply* SendSigned(const QByteArray& method, const QString& url, const QueryItems& signedParams,
                              int flags, const QByteArray& contentType = QByteArray(),
                              const QByteArray& body = QByteArray());

    // A token reply: for status 200 clears token, verifier and secret, then takes oauth_token and
    // oauth_token_secret of the form-encoded body. True when the token came, and its secret
    // where needSecret asks for it.
    bool ReadTokenReply(int status, const QString& body, bool needSecret);
    // Shows the authorization page for the request token in the web view.
    void ShowAuthorization(const QString& url, const QueryItems& extraItems = QueryItems());

    enum class Callback
    {
        Elsewhere,
        WithoutVerifier,
        WithVerifier,
    };
    // A page reply of the authorization: when it redirects to the callback (or, too late, is the
    // callback itself) the page is stopped before the view follows, and the redirect's token and
    // verifier go into the record.
    Callback CatchCallback(QNetworkReply* pageReply);
    // The address a page reply leads to: its redirect target, else its own address.
    static QUrl PageTarget(QNetworkReply* pageReply);

    // The access pair goes to the secret store only; forgetting clears it there and here.
    void StoreAccess();
    void ForgetAccess();
    // Sign-out: the access pair, every value of the service's group and the cookies of every
    // domain of the "cookie_domains" setting (comma-separated) go, and the web view is emptied.
    void ForgetAccount();

    // Parts of a multipart/form-data body, each opened by its boundary line. The file name loses
    // quotes, backslashes and control characters, which would end the header or the part early.
    static QByteArray FormPart(const QByteArray& boundary, const QString& name, const QByteArray& value);
    static QByteArray FilePart(const QByteArray& boundary, const QString& name, const QString& fileName,
                               const QByteArray& contentType, const QByteArray& data);
    static QByteArray ClosingBoundary(const QByteArray& boundary) { return "--" + boundary + "--\r\n"; }

    // "You've signed in as " and the name.
    void ShowUserName(const QString& name);

    static int StatusOf(QNetworkReply* reply);

    using Role = StateRole;
    template<class Publisher> static Role RoleOf(typename Publisher::ePublisherState s)
    {
        if (s == Publisher::ePreparing)
            return Role::Preparing;
        if (s == Publisher::eLogin)
            return Role::Login;
        if (s == Publisher::eAuthorizing)
            return Role::WebLogin;
        if (s == Publisher::eReady)
            return Role::Ready;
        if (s == Publisher::eUploading)
            return Role::Uploading;
        if (s == Publisher::ePublished)
            return Role::Published;
        return Role::Connecting;
    }
    // Shows the widgets, size, web view and text of the role. showLink: "Show" has a link to open.
    void ApplyLayout(Role role, bool showLink, const QSize& readySize = QSize(450, 280));

    OAuth oauth;
    QString errorText;
    QString callbackPath;
};

} // namespace Nurvo::Publish
