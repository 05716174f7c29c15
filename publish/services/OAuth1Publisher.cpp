/*
 * Implements the OAuth 1.0a steps around one shared record, oauth, which holds the client
 * credentials, the callback, the current token pair and the verifier. A login fills it in order:
 * ReadTokenReply takes the request token, ShowAuthorization opens the page, CatchCallback adds the
 * verifier, and a second ReadTokenReply replaces the request pair with the access pair, which
 * StoreAccess then keeps. The same token fields serve both pairs, so the order of the steps
 * matters. Subclasses decide when each step runs.
 */
#include "OAuth1Publisher.h"

#include "publish/web/LoginWebView.h"
#include "publish/web/SecretStore.h"
#include "publish/ui_publishui.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebPage>

namespace Nurvo::Publish {

namespace {

// The constructor reads with these keys what StoreAccess wrote. Changing one makes existing logins
// unreadable, and users have to sign in again.
const QString kTokenKey = QStringLiteral("auth_token");
const QString kSecretKey = QStringLiteral("auth_secret");

} // namespace

OAuth1Publisher::OAuth1Publisher(QWidget* parent, const QString& service, const QString& path)
    : PublishDialog(parent), callbackPath(path)
{
    // Must come first: Config and the secret store lookups below use serviceName.
    serviceName = service;
    setWindowTitle(QCoreApplication::translate("Nurvo::Publish", "%1 Publishing").arg(serviceName));
    oauth.consumerKey = Config("consumer_key");
    oauth.consumerSecret = Config("consumer_secret");
    const QString callbackHost = Config("callback_host");
    // Without a host the callback stays empty, which IsConfigured reports as not configured and
    // CatchCallback never matches.
    if (!callbackHost.isEmpty())
        oauth.callback = QStringLiteral("http://") + callbackHost + callbackPath;
    oauth.token = SecretStore::Lookup(serviceName, kTokenKey);
    oauth.tokenSecret = SecretStore::Lookup(serviceName, kSecretKey);
}

QString OAuth1Publisher::Config(const char* key) const
{
    return ServiceConfigValue(settings, serviceName, QLatin1String(key));
}

QString OAuth1Publisher::ServiceUrl(const char* hostKey, const QString& path) const
{
    return QStringLiteral("https://") + Config(hostKey) + path;
}

bool OAuth1Publisher::IsConfigured(std::initializer_list<const char*> hostKeys) const
{
    return !oauth.consumerKey.isEmpty() && !oauth.consumerSecret.isEmpty() && !oauth.callback.isEmpty()
           && ServiceConfigured(settings, serviceName, hostKeys);
}

QNetworkReply* OAuth1Publisher::SendSigned(const QByteArray& method, const QString& url,
                                           const QueryItems& signedParams, int flags,
                                           const QByteArray& contentType, const QByteArray& body)
{
    QNetworkRequest request{QUrl(url)};
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    // The signature covers the method, the address and signedParams, but not body. Form parameters
    // sent in the body must therefore be passed in signedParams too.
    request.setRawHeader("Authorization", GetOAuthHeader(signedParams, url, QString::fromLatin1(method), oauth, flags));
    // Any method but POST goes out as GET and without the body, so callers should pass only these
    // two; otherwise the signed method would differ from the one sent.
    if (method == "POST")
        currentReply = networkManager->post(request, body);
    else
        currentReply = networkManager->get(request);
    return currentReply;
}

bool OAuth1Publisher::ReadTokenReply(int status, const QString& body, bool needSecret)
{
    if (status != 200)
        return false;
    // Cleared first so that nothing old can fill a gap: an access reply without a secret would
    // otherwise pass with the request token's secret. A status other than 200 has already returned
    // and leaves the record as it was.
    oauth.token.clear();
    oauth.verifier.clear();
    oauth.tokenSecret.clear();
    for (const auto& item : GetQueryItems(body)) {
        if (item.first == QLatin1String("oauth_token"))
            oauth.token = item.second;
        else if (item.first == QLatin1String("oauth_token_secret"))
            oauth.tokenSecret = item.second;
    }
    return !oauth.token.isEmpty() && (!needSecret || !oauth.tokenSecret.isEmpty());
}

void OAuth1Publisher::ShowAuthorization(const QString& url, const QueryItems& extraItems)
{
    QueryItems items{{QStringLiteral("oauth_token"), oauth.token}};
    items += extraItems;
    const QUrl page = MakeQueryUrl(url, items);
    // The view follows links on the authorization page's own host and on the service's
    // configured login hosts only.
    QStringList hosts{page.authority()};
    for (const QString& host : Config("login_hosts").split(QLatin1Char(','), Qt::SkipEmptyParts))
        hosts << host.trimmed();
    // The list must be in place before the page loads, as the view checks links against it.
    webView->SetAllowedHosts(hosts);
    webView->load(page);
}

QUrl OAuth1Publisher::PageTarget(QNetworkReply* pageReply)
{
    const QUrl target = pageReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // A redirect target may be relative, so it is resolved against the address of the reply that
    // sent it.
    return target.isEmpty() ? pageReply->url() : pageReply->url().resolved(target);
}

OAuth1Publisher::Callback OAuth1Publisher::CatchCallback(QNetworkReply* pageReply)
{
    // Any redirect to the callback is caught, not only 301 and 302: a 303 or 307 would
    // otherwise take the verifier to whatever listens on the loopback address.
    const QUrl target = PageTarget(pageReply);
    // The check for an empty callback is needed because every string starts with the empty string,
    // and each page would then count as the callback.
    if (oauth.callback.isEmpty() || !target.toString().startsWith(oauth.callback))
        return Callback::Elsewhere;
    webView->page()->triggerAction(QWebPage::Stop);
    // A verifier from an earlier attempt must not make a callback without one look like a grant.
    oauth.verifier.clear();
    for (const auto& item : GetQueryItems(target)) {
        if (item.first == QLatin1String("oauth_token"))
            oauth.token = item.second;
        else if (item.first == QLatin1String("oauth_verifier"))
            oauth.verifier = item.second;
    }
    return oauth.verifier.isEmpty() ? Callback::WithoutVerifier : Callback::WithVerifier;
}

void OAuth1Publisher::StoreAccess()
{
    SecretStore::Store(serviceName, kTokenKey, oauth.token);
    SecretStore::Store(serviceName, kSecretKey, oauth.tokenSecret);
}

void OAuth1Publisher::ForgetAccess()
{
    oauth.token.clear();
    oauth.verifier.clear();
    oauth.tokenSecret.clear();
    // Removes the stored pair as well, or the next dialog would load the rejected token again.
    SecretStore::RemoveService(serviceName);
}

void OAuth1Publisher::ForgetAccount()
{
    ForgetAccess();
    RemoveSettingValue(serviceName, QString());
    // The hosts and domains can still be read after the service's group has been cleared, because
    // Config reads from a separate group. Without the purge the login page could still recognise
    // the old account.
    for (const QString& domain : Config("cookie_domains").split(QLatin1Char(','), Qt::SkipEmptyParts))
        PurgeCookiesForDomain(domain.trimmed());
    webView->load(QUrl());
}

QByteArray OAuth1Publisher::FormPart(const QByteArray& boundary, const QString& name, const QByteArray& value)
{
    // The empty line ends the part's headers. The last line break belongs to the next boundary and
    // not to the value, so the value arrives unchanged.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" + value + "\r\n";
}

QByteArray OAuth1Publisher::FilePart(const QByteArray& boundary, const QString& name, const QString& fileName,
                                     const QByteArray& contentType, const QByteArray& data)
{
    QString safe;
    // Characters are dropped, not escaped: a"b\c becomes abc. Letters beyond ASCII stay and are
    // sent as UTF-8.
    for (const QChar c : fileName)
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7f)
            safe += c;
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"; filename=\""
           + safe.toUtf8() + "\"\r\nContent-Type: " + contentType + "\r\n\r\n" + data + "\r\n";
}

void OAuth1Publisher::ShowUserName(const QString& name)
{
    ui->usernameLabel->setText(SignedInText(name));
}

int OAuth1Publisher::StatusOf(QNetworkReply* reply)
{
    // When no HTTP answer came the attribute is missing and converts to 0, which callers take as
    // "no reply".
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void OAuth1Publisher::ApplyLayout(Role role, bool showLink, const QSize& readySize)
{
    // The prompt is built from errorText on each call, so a change to it shows only after the next
    // layout.
    ApplyStateLayout(*this, *ui, role, showLink, LoginPromptText(errorText, serviceName), readySize);
}

} // namespace Nurvo::Publish
