#include "TumblrPublisher.h"

#include "publish/web/JsonItem.h"
#include "publish/web/LoginWebView.h"
#include "publish/ui_publishui.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace Nurvo::Publish {

namespace {

const QString kLastBlog = QStringLiteral("last_blog");

QString Unslashed(QString text) { return text.replace(QLatin1String("\\/"), QLatin1String("/")); }

} // namespace

TumblrPublisher::TumblrPublisher(QWidget* parent)
    : OAuth1Publisher(parent, QStringLiteral("Tumblr"), QStringLiteral("/sign-in-with-tumblr/"))
{
    lastBlog = GetSettingValue(serviceName, kLastBlog, QString());
    byteLimit = kByteLimit;
    SetState(eCheckingLogin);
}

void TumblrPublisher::SetState(const ePublisherState& s)
{
    state = s;
    const bool choice = s == eReady && !blogs.isEmpty();
    ui->comboLabel->setVisible(choice);
    ui->comboBox->setVisible(choice);
    if (choice) {
        ui->comboLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Select Blog:"));
        ui->comboBox->clear();
        for (const QString& blog : blogs)
            ui->comboBox->addItem(QIcon(), blog);
        const int last = blogs.indexOf(lastBlog);
        ui->comboBox->setCurrentIndex(last < 0 ? 0 : last);
    }
    ApplyLayout(RoleOf<TumblrPublisher>(s), !postLink.isEmpty());
}

void TumblrPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(eLogin);
    webView->load(QUrl());
}

void TumblrPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void TumblrPublisher::OnLoginPressed()
{
    errorText.clear();
    if (!IsConfigured({"api_host", "oauth_host"})) {
        SetError(QLatin1String(kNotConfigured));
        return;
    }
    SendUserInfo();
    SetState(eCheckingLogin);
}

void TumblrPublisher::SendUserInfo()
{
    SendSigned("GET", ServiceUrl("api_host", QStringLiteral("/v2/user/info")), QueryItems(), kOAuthToken);
}

void TumblrPublisher::GetAccessToken()
{
    SendSigned("GET", ServiceUrl("oauth_host", QStringLiteral("/oauth/access_token")), QueryItems(),
               kOAuthToken | kOAuthVerifier);
    SetState(eAccessToken);
}

void TumblrPublisher::RetrieveUserdata(QString text)
{
    JsonItem json;
    if (!json.Parse(text))
        return;
    blogs.clear();
    const JsonItem* response = json.getMember(QStringLiteral("response"));
    const JsonItem* user = response ? response->getMember(QStringLiteral("user")) : nullptr;
    if (!user)
        return;
    if (const JsonItem* name = user->getMember(QStringLiteral("name")))
        ShowUserName(PlainJsonText(name->getValue()));
    const JsonItem* list = user->getMember(QStringLiteral("blogs"));
    static const QRegularExpression scheme(QStringLiteral("https?://"));
    for (int i = 0; list && i < list->getItemsNumber(); ++i) {
        const JsonItem* blog = list->getItem(i);
        QString url = Unslashed(blog ? blog->getMemberValue(QStringLiteral("url")) : QString());
        url.remove(scheme);
        // Only a trailing slash goes: an address written without one keeps its last letter.
        if (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        blogs.append(url);
    }
}

void TumblrPublisher::OnReplyFinished(QNetworkReply* reply)
{
    if (reply != currentReply)
        return;
    const int status = StatusOf(reply);
    const QString body = ReplyText(ReplyBody(reply));
    const bool handled = state == eCheckingLogin || state == eRequestToken || state == eAccessToken
                         || state == eUserInfo || state == eUploading;
    // Without any status nothing answered; waiting on would leave "Connecting..." for ever.
    if (handled && status == 0) {
        SetError(QLatin1String(kNoReply));
        return;
    }
    switch (state) {
    case eCheckingLogin:
        if (status == 200) {
            RetrieveUserdata(body);
            if (blogs.isEmpty())
                SetError(QStringLiteral("No blogs aviable"));
            else
                SetState(eReady);
            return;
        }
        SendSigned("GET", ServiceUrl("oauth_host", QStringLiteral("/oauth/request_token")), QueryItems(),
                   kOAuthCallback);
        SetState(eRequestToken);
        return;
    case eRequestToken:
        if (!ReadTokenReply(status, body, false)) {
            SetError(QStringLiteral("Can't get token"));
            return;
        }
        ShowAuthorization(ServiceUrl("oauth_host", QStringLiteral("/oauth/authorize")));
        SetState(eAuthorizing);
        return;
    case eAccessToken:
        if (!ReadTokenReply(status, body, true)) {
            SetError(QStringLiteral("Can't get auth token"));
            return;
        }
        StoreAccess();
        SendUserInfo();
        SetState(eUserInfo);
        return;
    case eUserInfo:
        RetrieveUserdata(body);
        if (blogs.isEmpty())
            SetError(QStringLiteral("No blogs avilable"));
        else
            SetState(eReady);
        return;
    case eUploading: {
        if (status != 201) {
            SetError(QStringLiteral("Can't upload image"));
            return;
        }
        JsonItem json;
        const JsonItem* response = json.Parse(body) ? json.getMember(QStringLiteral("response")) : nullptr;
        if (response)
            postLink = Unslashed(QStringLiteral("https://") + ui->comboBox->currentText() + QStringLiteral("/post/")
                                 + response->getMemberValue(QStringLiteral("id")));
        SetState(ePublished);
        return;
    }
    default:
        return;
    }
}

void TumblrPublisher::OnPageReplyFinished(QNetworkReply* reply)
{
    if (state != eAuthorizing)
        return;
    switch (CatchCallback(reply)) {
    case Callback::WithoutVerifier: SetError(QStringLiteral("Can't get token")); return;
    case Callback::WithVerifier: GetAccessToken(); return;
    case Callback::Elsewhere: return;
    }
}

bool TumblrPublisher::PhotoPostFields(const QString& caption, const QByteArray& data, QueryItems& fields)
{
    const QString encodedData = QString::fromLatin1(data.toPercentEncoding());
    if (encodedData.size() > kMaxEncodedData)
        return false;
    fields = {{QStringLiteral("type"), PercentEncode(QStringLiteral("photo"))},
              {QStringLiteral("caption"), PercentEncode(caption)},
              {QStringLiteral("data"), encodedData}};
    return true;
}

void TumblrPublisher::OnUploadPressed()
{
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QLatin1String(kNoImage));
        return;
    }
    if (blogs.isEmpty()) {
        SetError(QStringLiteral("No blogs available for posting"));
        return;
    }
    const QString blog = ui->comboBox->currentText();
    lastBlog = blog;
    PutSettingValue(serviceName, kLastBlog, blog);
    QueryItems fields;
    if (!PhotoPostFields(ui->textEdit->toPlainText(), imageData, fields)) {
        SetError(QStringLiteral("url-encoded image data is too big"));
        return;
    }
    SendSigned("POST", ServiceUrl("api_host", QStringLiteral("/v2/blog/") + blog + QStringLiteral("/post")), fields,
               kOAuthToken, "application/x-www-form-urlencoded", MakeQueryString(fields).toLatin1());
    connect(currentReply, &QNetworkReply::uploadProgress, this, &TumblrPublisher::OnUploadProgress);
    ui->progressBar->setValue(0);
    SetState(eUploading);
}

void TumblrPublisher::OnEditPressed() { QDesktopServices::openUrl(QUrl(postLink)); }

void TumblrPublisher::OnSignOut()
{
    ForgetAccount();
    SetState(eLogin);
}

} // namespace Nurvo::Publish
