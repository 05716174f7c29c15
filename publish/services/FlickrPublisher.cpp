/*
 * Runs the Flickr login and photo upload as a state machine over one pending request. Each sending
 * method makes its request the current reply and sets the state that OnReplyFinished uses to
 * decide how to read the answer. Showing the dialog starts the image encoding and tests the stored
 * token; if that fails, the path goes through request token, authorization page and access token
 * before it reaches eReady. Replies of the web page take a separate route, OnPageReplyFinished,
 * which ends the authorization. Failures pass through SetError, which returns to eLogin.
 */
#include "FlickrPublisher.h"

#include "publish/web/JsonItem.h"
#include "publish/web/LoginWebView.h"
#include "publish/ui_publishui.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <QWebPage>

namespace Nurvo::Publish {

// The dashes belong to the boundary itself: the part builders put two more before it, while the
// Content-Type header names it without those two. The text must not occur inside a field or the
// photo, or the part would end there.
const char* const FlickrPublisher::kBoundary = "---------------------------76870192734562382929347231238914";

FlickrPublisher::FlickrPublisher(QWidget* parent)
    : OAuth1Publisher(parent, QStringLiteral("Flickr"), QStringLiteral("/sign-in-with-flickr/"))
{
    ui->copyrightLabel->setText(QCoreApplication::translate(
        "Nurvo::Publish", "Flickr and the Flickr dots logo are trademarks of their owner; reproduced with permission."));
    ui->logoLabel->setPixmap(QPixmap(QStringLiteral(":/images/flickr_logo.png")));
    SetState(eCheckingLogin);
}

void FlickrPublisher::SetState(const ePublisherState& s)
{
    state = s;
    ui->logoLabel->setVisible(s == eReady);
    ui->copyrightLabel->setVisible(s == eReady);
    // RoleOf folds the nine states into seven layouts: eCheckingLogin, eRequestToken and
    // eAccessToken have no case of their own and all show as Connecting.
    ApplyLayout(RoleOf<FlickrPublisher>(s), true, QSize(450, 310));
}

void FlickrPublisher::SetError(const QString& text)
{
    // The text has to be stored before SetState, because ApplyLayout builds the login prompt from
    // errorText.
    errorText = text;
    SetState(eLogin);
    webView->load(QUrl());
}

void FlickrPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void FlickrPublisher::OnLoginPressed()
{
    // Clears the message of an earlier failure, so that it does not reach the layouts of this new
    // attempt.
    errorText.clear();
    if (!IsConfigured({"api_host", "web_host", "upload_host", "site_host"})) {
        SetError(QLatin1String(kNotConfigured));
        return;
    }
    // The same list is signed and sent as the form body, so the two cannot drift apart. Values
    // must be percent-encoded already, as SendSigned expects; hence the encoding of the key.
    const QueryItems params{{QStringLiteral("method"), QStringLiteral("flickr.test.login")},
                            {QStringLiteral("format"), QStringLiteral("json")},
                            {QStringLiteral("nojsoncallback"), QStringLiteral("1")},
                            {QStringLiteral("api_key"), PercentEncode(oauth.consumerKey)}};
    // The test is sent even when no token is stored; the failed answer then starts a new login in
    // OnReplyFinished.
    SendSigned("POST", ServiceUrl("api_host", QStringLiteral("/services/rest")), params, kOAuthToken,
               "application/x-www-form-urlencoded", MakeQueryString(params).toUtf8());
    SetState(eCheckingLogin);
}

void FlickrPublisher::SendRequestToken()
{
    // Both calls in OnReplyFinished come right after ForgetAccess, so no old token or secret is
    // left in the record when this request is signed.
    SendSigned("POST", ServiceUrl("web_host", QStringLiteral("/services/oauth/request_token")), QueryItems(),
               kOAuthCallback, "application/x-www-form-urlencoded");
    SetState(eRequestToken);
}

void FlickrPublisher::GetAccessToken()
{
    // Needs the verifier that CatchCallback has just put into the record, and the secret that came
    // with the request token, which CatchCallback leaves in place.
    SendSigned("GET", ServiceUrl("web_host", QStringLiteral("/services/oauth/access_token")), QueryItems(),
               kOAuthToken | kOAuthVerifier);
    SetState(eAccessToken);
}

void FlickrPublisher::OnReplyFinished(QNetworkReply* reply)
{
    // A reply that a later request has replaced is dropped here; otherwise it would be read as the
    // answer to the current state.
    if (reply != currentReply)
        return;
    const int status = StatusOf(reply);
    const QString body = ReplyText(ReplyBody(reply));
    // Only these states wait for a reply. In any other, such as eLogin after a sign-out, a late
    // reply changes nothing.
    const bool handled = state == eCheckingLogin || state == eRequestToken || state == eAccessToken
                         || state == eUploading;
    // Without any status nothing answered; waiting on would leave "Connecting..." for ever.
    if (handled && status == 0) {
        SetError(QLatin1String(kNoReply));
        return;
    }
    switch (state) {
    case eCheckingLogin: {
        if (status != 200) {
            // A rejected token goes with its secret: a new login brings a new pair.
            ForgetAccess();
            SendRequestToken();
            return;
        }
        JsonItem json;
        if (!json.Parse(body) || json.GetType() != JsonItem::Object) {
            SetError(QLatin1String(kUnreadableReply));
            return;
        }
        // Status 200 alone does not prove the token: the service can report a failed call inside
        // the JSON, so "stat" must be "ok" as well. Anything else is treated like a rejected
        // token.
        if (json.getMemberValue(QStringLiteral("stat")) != QLatin1String("ok")) {
            ForgetAccess();
            SendRequestToken();
            return;
        }
        // The name is nested as user, username, _content. If a level is missing the label stays as
        // it was and the login still counts, since the name is for display only.
        const JsonItem* user = json.getMember(QStringLiteral("user"));
        const JsonItem* username = user ? user->getMember(QStringLiteral("username")) : nullptr;
        if (const JsonItem* content = username ? username->getMember(QStringLiteral("_content")) : nullptr)
            ShowUserName(PlainJsonText(content->getValue()));
        SetState(eReady);
        return;
    }
    case eRequestToken:
        if (!ReadTokenReply(status, body, false)) {
            SetError(QStringLiteral("Can't get token"));
            return;
        }
        // The extra item asks for write permission, which the upload needs; it follows the request
        // token in the page's address.
        ShowAuthorization(ServiceUrl("web_host", QStringLiteral("/services/oauth/authorize")),
                          {{QStringLiteral("perms"), QStringLiteral("write")}});
        SetState(eAuthorizing);
        return;
    case eAccessToken: {
        if (!ReadTokenReply(status, body, true)) {
            SetError(QStringLiteral("Can't get access token"));
            return;
        }
        QString name;
        // The name arrives percent-encoded in the form-encoded body: "a%20b" is shown as "a b".
        // Without a username the name stays empty and the login still completes.
        for (const auto& item : GetQueryItems(body))
            if (item.first == QLatin1String("username"))
                name = QString::fromUtf8(QByteArray::fromPercentEncoding(item.second.toUtf8()));
        // Stored only now that ReadTokenReply has confirmed both token and secret; the request
        // token's pair is never written to the store.
        StoreAccess();
        ShowUserName(name);
        SetState(eReady);
        return;
    }
    case eUploading:
        if (status != 200)
            SetError(QStringLiteral("Can't upload image"));
        else
            OnUploadReply(body);
        return;
    default:
        return;
    }
}

bool FlickrPublisher::IsMakerSite(const QUrl& url) const
{
    const QString maker = Config("maker_host");
    // An unset host matches nothing. The closing slash makes the host match as a whole: with "a.b"
    // configured, an address on "a.b.c" is not taken for it.
    return !maker.isEmpty() && url.toString().startsWith(QStringLiteral("http://") + maker + QLatin1Char('/'));
}

void FlickrPublisher::OnPageReplyFinished(QNetworkReply* reply)
{
    // The web view also delivers replies outside the authorization, and these must not start a
    // token request.
    if (state != eAuthorizing)
        return;
    // The callback is tested first. With a verifier the record is complete and the access token
    // can be requested at once; without one the login ends in an error.
    switch (CatchCallback(reply)) {
    case Callback::WithoutVerifier: SetError(QStringLiteral("Can't get token")); return;
    case Callback::WithVerifier: GetAccessToken(); return;
    case Callback::Elsewhere: break;
    }
    // The refusal leads to the maker's plain-http site: recognised from the redirect there, so
    // the view never loads it.
    if (IsMakerSite(PageTarget(reply))) {
        webView->page()->triggerAction(QWebPage::Stop);
        SetError(QStringLiteral("Write permission was not granted"));
    }
}

void FlickrPublisher::linkClicked(const QUrl& url)
{
    // Covers a refusal that comes as a clicked link instead of a redirect. All other links keep
    // the base class's handling.
    if (state == eAuthorizing && IsMakerSite(url)) {
        webView->page()->triggerAction(QWebPage::Stop);
        SetError(QStringLiteral("Write permission was not granted"));
        return;
    }
    OAuth1Publisher::linkClicked(url);
}

void FlickrPublisher::OnUploadPressed()
{
    // Set before the wait, so that the dialog shows the preparing layout while the encoding is
    // still running.
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QLatin1String(kNoImage));
        return;
    }
    const QString description = ui->textEdit->toPlainText();
    // The title also names the uploaded file: without a base name and with the format "jpg" it is
    // sent as "Image.jpg".
    const QString title = baseName.isEmpty() ? QStringLiteral("Image") : baseName;
    // Every entry is both signed and sent as a form part, so a new field belongs in this list
    // before the signature is made. The nonce is used in its encoded form in both places, as the
    // braces of the UUID text would need encoding.
    QueryItems fields{{QStringLiteral("title"), title},
                      {QStringLiteral("description"), description},
                      {QStringLiteral("api_key"), oauth.consumerKey},
                      {QStringLiteral("oauth_consumer_key"), oauth.consumerKey},
                      {QStringLiteral("oauth_nonce"), PercentEncode(QUuid::createUuid().toString())},
                      {QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")},
                      {QStringLiteral("oauth_token"), oauth.token},
                      {QStringLiteral("oauth_timestamp"), QString::number(QDateTime::currentSecsSinceEpoch())},
                      {QStringLiteral("oauth_version"), QStringLiteral("1.0")}};
    const QString url = ServiceUrl("upload_host", QStringLiteral("/services/upload"));
    // Computed before oauth_signature joins the list, since a signature cannot cover itself. The
    // photo is not in the list either, so its bytes are not signed.
    const QString signature = GetOAuthSignature(fields, url, QStringLiteral("POST"), oauth, true);
    fields.append({QStringLiteral("oauth_signature"), signature});

    // UTF-8 throughout: the signature covers the UTF-8 of every value, whatever the locale.
    const QByteArray boundary(kBoundary);
    QByteArray body;
    for (const auto& field : fields)
        body += FormPart(boundary, field.first, field.second.toUtf8());
    body += FilePart(boundary, QStringLiteral("photo"), title + QLatin1Char('.') + imageFormat,
                     "image/" + imageFormat.toLatin1(), imageData);
    body += ClosingBoundary(boundary);

    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    // The reply has to become currentReply, or OnReplyFinished would ignore the result of the
    // upload.
    currentReply = networkManager->post(request, body);
    connect(currentReply, &QNetworkReply::uploadProgress, this, &FlickrPublisher::OnUploadProgress);
    // Puts the bar back to the start, as an earlier upload may have left it full.
    ui->progressBar->setValue(0);
    SetState(eUploading);
}

void FlickrPublisher::OnUploadReply(const QString& body)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(body, &message, &line, &column)) {
        // The parser's message is appended after the arg calls, so a percent sign followed by a
        // digit in it is not taken for a placeholder.
        SetError(QStringLiteral("XML Syntax error line %1, column %2:\n").arg(line).arg(column) + message);
        return;
    }
    const QDomElement rsp = document.firstChildElement(QStringLiteral("rsp"));
    // A document without an rsp root gives a null element, whose attribute is empty, so it ends in
    // the same error as a reported failure.
    if (rsp.attribute(QStringLiteral("stat")) != QLatin1String("ok")) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString photoId = rsp.firstChildElement(QStringLiteral("photoid")).text();
    // The link must be ready before ePublished, the state in which the user can open it through
    // OnEditPressed.
    editLink = QStringLiteral("https://") + Config("site_host") + QStringLiteral("/photos/upload/edit/?ids=") + photoId;
    SetState(ePublished);
}

void FlickrPublisher::OnEditPressed() { QDesktopServices::openUrl(QUrl(editLink)); }

void FlickrPublisher::OnSignOut()
{
    ForgetAccount();
    // In eLogin OnReplyFinished ignores replies, so a request still under way cannot bring the
    // signed-out account back.
    SetState(eLogin);
}

} // namespace Nurvo::Publish
