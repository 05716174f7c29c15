#include "TwitterPublisher.h"

#include "FlickrPublisher.h"
#include "publish/web/JsonItem.h"
#include "publish/web/LoginWebView.h"
#include "publish/ui_publishui.h"

#include <QDate>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Nurvo::Publish {

namespace {

const QString kReservedKey = QStringLiteral("characters_reserved");
const QString kSizeKey = QStringLiteral("size_limit");
const QString kUpdateKey = QStringLiteral("last_update");

} // namespace

TwitterPublisher::TwitterPublisher(QWidget* parent)
    : OAuth1Publisher(parent, QStringLiteral("Twitter"), QStringLiteral("/sign-in-with-twitter/"))
{
    settings.beginGroup(serviceName);
    charactersReserved = settings.value(kReservedKey, 25).toInt();
    const QSize size = settings.value(kSizeKey, QSize(0, 0)).toSize();
    settings.endGroup();
    sizeLimit = {size.width(), size.height()};
    SetState(eCheckingLogin);
}

void TwitterPublisher::SetState(const ePublisherState& s)
{
    state = s;
    ApplyLayout(RoleOf<TwitterPublisher>(s), !statusLink.isEmpty());
}

void TwitterPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(eLogin);
    webView->load(QUrl());
}

void TwitterPublisher::OnShowBegins()
{
    // Without a known size the encoding waits for the configuration.
    if (sizeLimit.width > 0 && sizeLimit.height > 0)
        StartSaving();
    OnLoginPressed();
}

void TwitterPublisher::OnLoginPressed()
{
    errorText.clear();
    if (!IsConfigured({"api_host"})) {
        SetError(QLatin1String(kNotConfigured));
        return;
    }
    SendSigned("GET", ServiceUrl("api_host", QStringLiteral("/1.1/account/verify_credentials.json")), QueryItems(),
               kOAuthToken);
    SetState(eCheckingLogin);
}

void TwitterPublisher::GetAccessToken()
{
    SendSigned("GET", ServiceUrl("api_host", QStringLiteral("/oauth/access_token")), QueryItems(),
               kOAuthToken | kOAuthCallback | kOAuthVerifier);
    SetState(eAccessToken);
}

void TwitterPublisher::RetrieveUsername(QString text)
{
    JsonItem json;
    if (!json.Parse(text))
        return;
    const JsonItem* name = json.getMember(QStringLiteral("name"));
    if (name && name->GetType() == JsonItem::String)
        ShowUserName(PlainJsonText(name->getValue()));
}

QString TwitterPublisher::CutStatus(const QString& text, int reserved)
{
    const int limit = kStatusLength - reserved;
    if (text.size() <= limit)
        return text;
    int keep = qMax(0, limit - 3);
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("...");
}

QString TwitterPublisher::StatusLink(const QString& body)
{
    JsonItem json;
    if (!json.Parse(body))
        return QString();
    const JsonItem* entities = json.getMember(QStringLiteral("entities"));
    const JsonItem* media = entities ? entities->getMember(QStringLiteral("media")) : nullptr;
    const JsonItem* first = media ? media->getItem(0) : nullptr;
    const JsonItem* expanded = first ? first->getMember(QStringLiteral("expanded_url")) : nullptr;
    if (!expanded)
        return QString();
    QString link = expanded->getValue();
    const int tail = link.indexOf(QLatin1String("\\/photo"));
    if (tail >= 0)
        link.truncate(tail);
    return link.replace(QLatin1String("\\/"), QLatin1String("/"));
}

void TwitterPublisher::OnReplyFinished(QNetworkReply* reply)
{
    if (reply != currentReply)
        return;
    const int status = StatusOf(reply);
    const QString body = ReplyText(ReplyBody(reply));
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
            SendSigned("GET", ServiceUrl("api_host", QStringLiteral("/oauth/request_token")), QueryItems(),
                       kOAuthCallback);
            SetState(eRequestToken);
            return;
        }
        RetrieveUsername(body);
        settings.beginGroup(serviceName);
        const QDate updated = QDate::fromString(settings.value(kUpdateKey).toString(), Qt::ISODate);
        settings.endGroup();
        if (updated == QDate::currentDate()) {
            SetState(eReady);
            return;
        }
        SendSigned("GET", ServiceUrl("api_host", QStringLiteral("/1.1/help/configuration.json")), QueryItems(),
                   kOAuthToken);
        SetState(eConfiguration);
        return;
    }
    case eConfiguration: OnConfiguration(status, body); return;
    case eRequestToken:
        if (!ReadTokenReply(status, body, false)) {
            SetError(QStringLiteral("Can't get token"));
            return;
        }
        ShowAuthorization(ServiceUrl("api_host", QStringLiteral("/oauth/authenticate")));
        SetState(eAuthorizing);
        return;
    case eAccessToken:
        if (!ReadTokenReply(status, body, true)) {
            SetError(QStringLiteral("Can't get access token"));
            return;
        }
        StoreAccess();
        OnLoginPressed();
        return;
    case eUploading:
        if (status != 200) {
            SetError(QStringLiteral("Can't upload image"));
            return;
        }
        statusLink = StatusLink(body);
        SetState(ePublished);
        return;
    default:
        return;
    }
}

void TwitterPublisher::OnConfiguration(int status, const QString& body)
{
    const bool sizeMissing = sizeLimit.width <= 0 || sizeLimit.height <= 0;
    JsonItem json;
    if (status == 200 && json.Parse(body) && json.GetType() == JsonItem::Object) {
        charactersReserved = json.getMemberValue(QStringLiteral("characters_reserved_per_media")).toInt();
        const JsonItem* sizes = json.getMember(QStringLiteral("photo_sizes"));
        if (const JsonItem* large = sizes ? sizes->getMember(QStringLiteral("large")) : nullptr)
            sizeLimit = {large->getMemberValue(QStringLiteral("w")).toInt(), large->getMemberValue(QStringLiteral("h")).toInt()};
        if (charactersReserved != 0 && sizeLimit.width > 0 && sizeLimit.height > 0) {
            settings.beginGroup(serviceName);
            settings.setValue(kReservedKey, charactersReserved);
            settings.setValue(kSizeKey, QSize(sizeLimit.width, sizeLimit.height));
            settings.setValue(kUpdateKey, QDate::currentDate().toString(Qt::ISODate));
            settings.endGroup();
        }
    }
    if (sizeMissing) {
        if (sizeLimit.width <= 0 || sizeLimit.height <= 0)
            sizeLimit = {1024, 2048};
        StartSaving();
    }
    SetState(eReady);
}

void TwitterPublisher::OnPageReplyFinished(QNetworkReply* reply)
{
    if (state != eAuthorizing)
        return;
    // The callback is caught at the redirect like the other services': the view never takes the
    // verifier and token to the loopback address.
    switch (CatchCallback(reply)) {
    case Callback::WithoutVerifier: SetError(QStringLiteral("Can't get token")); return;
    case Callback::WithVerifier: GetAccessToken(); return;
    case Callback::Elsewhere: return;
    }
}

void TwitterPublisher::OnUploadPressed()
{
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QLatin1String(kNoImage));
        return;
    }
    const QString text = CutStatus(ui->textEdit->toPlainText(), charactersReserved);
    const QString title = baseName.isEmpty() ? QStringLiteral("Image") : baseName;
    const QByteArray boundary(FlickrPublisher::kBoundary);
    const QByteArray body = FormPart(boundary, QStringLiteral("status"), text.toUtf8())
                            + FilePart(boundary, QStringLiteral("media[]"), title + QLatin1Char('.') + imageFormat,
                                       "application/octet-stream", imageData)
                            + ClosingBoundary(boundary);

    const QString url = ServiceUrl("api_host", QStringLiteral("/1.1/statuses/update_with_media.json"));
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    request.setRawHeader("Authorization", GetOAuthHeader(QueryItems(), url, QStringLiteral("POST"), oauth, kOAuthToken));
    currentReply = networkManager->post(request, body);
    connect(currentReply, &QNetworkReply::uploadProgress, this, &TwitterPublisher::OnUploadProgress);
    ui->progressBar->setValue(0);
    SetState(eUploading);
}

void TwitterPublisher::OnEditPressed() { QDesktopServices::openUrl(QUrl(statusLink)); }

void TwitterPublisher::OnSignOut()
{
    // The stored configuration goes with the group, so the next login fetches it again.
    ForgetAccount();
    SetState(eLogin);
}

} // namespace Nurvo::Publish
