#include "FacebookPublisher.h"

#include "publish/web/JsonItem.h"
#include "publish/web/LoginWebView.h"
#include "publish/web/SecretStore.h"
#include "ServiceSupport.h"
#include "publish/ui_publishui.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWebPage>

namespace Nurvo::Publish {

namespace {

const QString kService = QStringLiteral("Facebook");
const QString kTokenKey = QStringLiteral("auth_token");
const QString kLastAlbumKey = QStringLiteral("last_album");
const QString kLastPageKey = QStringLiteral("last_page");
const QString kPermissionsKey = QStringLiteral("permissions");
// The Graph API version: the first segment of every API path.
const QString kGraphVersion = QStringLiteral("v2.9");
const QByteArray kBoundary = "---------------------------76870192734562382929347231238914";

QString Tr(const char* text) { return QCoreApplication::translate("Nurvo::Publish", text); }

struct Permission
{
    const char* name;
    unsigned bit;
};
constexpr Permission kPermissions[] = {
    {"public_profile", 1}, {"publish_actions", 2}, {"user_photos", 4}, {"manage_pages", 8}, {"publish_pages", 16},
};
constexpr unsigned kUserPermissions = 7;
constexpr unsigned kPagePermissions = 24;

// A file name that cannot end the quoted header value or start another header line.
QString SafeFileName(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        if (c != QLatin1Char('"') && c.category() != QChar::Other_Control && c != QChar::LineSeparator
            && c != QChar::ParagraphSeparator)
            safe += c;
    return safe;
}

// The Graph API's error code of a permission refusal: 10, or 200 to 299.
bool IsPermissionError(const QString& text)
{
    JsonItem reply;
    if (!reply.Parse(text))
        return false;
    const JsonItem* error = reply.getMember(QStringLiteral("error"));
    if (!error)
        return false;
    bool ok = false;
    const int code = error->getMemberValue(QStringLiteral("code")).toInt(&ok);
    return ok && (code == 10 || (code >= 200 && code <= 299));
}

} // namespace

FacebookPublisher::FacebookPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = kService;
    setWindowTitle(Tr("%1 Publishing").arg(serviceName));
    pageCombo = new QComboBox(this);
    pageCombo->setIconSize(QSize(0, 0));
    ui->usernameLayout->insertWidget(1, pageCombo);
    ui->textEdit->setPlainText(QString());
    connect(pageCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FacebookPublisher::OnPageComboChanged);
    webView->SetAllowedHosts({Config("web_host")});
    SetState(eCheckToken);
}

QString FacebookPublisher::Config(const char* key) { return ServiceConfigValue(settings, kService, QLatin1String(key)); }

QString FacebookPublisher::LoginSuccessUrl()
{
    return QStringLiteral("https://") + Config("web_host") + QStringLiteral("/connect/login_success.html");
}

bool FacebookPublisher::Configured()
{
    if (ServiceConfigured(settings, kService, {"graph_host", "web_host", "client_id"}))
        return true;
    SetError(QStringLiteral("Facebook is not configured"));
    return false;
}

void FacebookPublisher::reset()
{
    PublishDialog::reset();
    lastError.clear();
    photoLink.clear();
    pendingAlbumRequests = 0;
    pages.clear();
    accessToken = SecretStore::Lookup(kService, kTokenKey);
    lastAlbum = GetSettingValue(kService, kLastAlbumKey);
    lastPage = GetSettingValue(kService, kLastPageKey, QStringLiteral("me"));
    settings.beginGroup(kService);
    permissions = settings.value(kPermissionsKey, 0u).toUInt();
    settings.endGroup();
}

bool FacebookPublisher::PagesUsable() const
{
    return (permissions & kPagePermissions) == kPagePermissions && pages.size() > 1;
}

int FacebookPublisher::TargetIndex() const
{
    const int index = PagesUsable() ? pageCombo->currentIndex() : 0;
    return index >= 0 && index < int(pages.size()) ? index : 0;
}

void FacebookPublisher::SetState(const ePublisherState& s)
{
    state = s;
    const bool pagesUsable = PagesUsable();
    const int t = TargetIndex();
    const bool hasAlbums = !pages.empty() && !pages[t].albums.empty();
    const bool select = s == eSelectAlbum;

    ui->btnLogin->setVisible(s == eLogin || s == eNeedPermissions);
    ui->btnUpload->setVisible(select);
    ui->btnEdit->setVisible(s == ePublished && !photoLink.isEmpty());
    ui->btnFinish->setVisible(s == ePublished);
    ui->btnCancel->setVisible(s != ePublished);
    ui->progressBar->setVisible(s == ePreparing || s == eUpload);
    ui->textEdit->setVisible(select);
    ui->textLabel->setVisible(s != eWebLogin);
    ui->pixmapLabel->setVisible(select);
    ui->usernameLabel->setVisible(select);
    ui->btnSignOut->setVisible(select);
    pageCombo->setVisible(select && pagesUsable);
    ui->comboLabel->setVisible(select && hasAlbums);
    ui->comboBox->setVisible(select && hasAlbums);
    ui->albumCheckBox->setVisible(select && hasAlbums);

    if (select && hasAlbums) {
        ui->comboLabel->setText(Tr("Select album:"));
        OnPageComboChanged(t);
        const int album = lastAlbum.isEmpty() ? -1 : ui->comboBox->findText(lastAlbum, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ui->comboBox->setCurrentIndex(album < 0 ? 0 : album);
    }
    if (pagesUsable)
        ui->usernameLabel->setText(Tr("Publish on behalf of "));

    FitStateWindow(*this, select ? StateWindow::Ready : s == eWebLogin ? StateWindow::WebLogin : StateWindow::Small);

    switch (s) {
    case ePreparing: ui->textLabel->setText(Tr("Preparing image...")); break;
    case eLogin: ui->textLabel->setText(LoginPromptText(lastError, serviceName)); break;
    case eCheckToken:
    case eCheckPermissions:
    case eWebLogin:
    case eGetAlbums:
    case eGetPages: ui->textLabel->setText(Tr("Connecting...")); break;
    case eGetPageAlbums: break;
    case eCreateAlbum:
    case eUpload: ui->textLabel->setText(Tr("Uploading...")); break;
    case eSelectAlbum: ui->textLabel->setText(Tr("Write something:")); break;
    case eNeedPermissions:
        ui->textLabel->setText(Tr("The Program requires access to your photo albums and publish permission to "
                                  "upload photos on your behalf"));
        break;
    case ePublished: ui->textLabel->setText(Tr("Image published. Press 'Show' to check it out")); break;
    }
}

void FacebookPublisher::SetError(const QString& text)
{
    lastError = text;
    SetState(eLogin);
    webView->setUrl(QUrl());
}

QNetworkReply* FacebookPublisher::Graph(const QByteArray& method, const QString& path, const QueryItems& query,
                                        const QString& token, const QByteArray& contentType, const QByteArray& body)
{
    QNetworkRequest request(MakeQueryUrl(QStringLiteral("https://") + Config("graph_host") + QLatin1Char('/')
                                             + kGraphVersion + path,
                                         query));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLocal8Bit());
    if (method == "GET") {
        currentReply = networkManager->get(request);
    } else {
        request.setRawHeader("Content-Type", contentType);
        request.setRawHeader("Content-Length", QByteArray::number(body.size()));
        currentReply = networkManager->post(request, body);
    }
    return currentReply;
}

void FacebookPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void FacebookPublisher::OnLoginPressed()
{
    if (rerequest) {
        AskLogin();
        rerequest = false;
        return;
    }
    reset();
    if (!Configured())
        return;
    Graph("GET", QStringLiteral("/me"), {}, accessToken);
    SetState(eCheckToken);
}

void FacebookPublisher::AskLogin()
{
    if (!Configured())
        return;
    QString scope = QStringLiteral("publish_actions,user_photos");
    if (permissions == 0 || (permissions & kPagePermissions) == kPagePermissions)
        scope += QStringLiteral(",manage_pages,publish_pages");
    oauthState = NewOAuthState();
    QueryItems items{{QStringLiteral("client_id"), Config("client_id")},
                     {QStringLiteral("redirect_uri"), LoginSuccessUrl()},
                     {QStringLiteral("scope"), scope},
                     {QStringLiteral("response_type"), QStringLiteral("token")}};
    if (rerequest)
        items << qMakePair(QStringLiteral("auth_type"), QStringLiteral("rerequest"));
    // Ties the returning token to this request, so that a forged redirect cannot log the user
    // in to someone else's account.
    items << qMakePair(QStringLiteral("state"), oauthState);
    webView->load(MakeQueryUrl(QStringLiteral("https://") + Config("web_host") + QStringLiteral("/dialog/oauth"), items));
    SetState(eWebLogin);
}

void FacebookPublisher::OnPageReplyFinished(QNetworkReply* reply)
{
    if (state != eWebLogin)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString url;
    if (status == 301 || status == 302)
        url = reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl()).toString();
    else if (status == 200)
        url = reply->url().toString();
    else
        return;
    url.replace(QLatin1Char('#'), QLatin1Char('?'));
    if (url.startsWith(LoginSuccessUrl()))
        CheckLoginReply(url);
}

void FacebookPublisher::CheckLoginReply(const QString& url)
{
    webView->page()->triggerAction(QWebPage::Stop);
    accessToken.clear();
    QString token;
    bool stateMatches = false;
    for (const auto& item : GetQueryItems(QUrl(url))) {
        if (item.first == QLatin1String("access_token"))
            token = item.second;
        if (item.first == QLatin1String("state"))
            stateMatches = !oauthState.isEmpty() && item.second == oauthState;
    }
    if (!stateMatches) {
        webView->stop();
        SetError(QStringLiteral("Invalid state"));
        return;
    }
    if (token.isEmpty()) {
        webView->stop();
        SetError(QStringLiteral("Can't get access token"));
        return;
    }
    accessToken = token;
    SecretStore::Store(kService, kTokenKey, token);
    OnLoginPressed();
}

void FacebookPublisher::OnReplyFinished(QNetworkReply* reply)
{
    if (reply != currentReply && state != eGetPageAlbums)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString text = ReplyText(reply->readAll());
    if (status == 403 && IsPermissionError(text)) {
        SetState(eNeedPermissions);
        rerequest = true;
        return;
    }
    switch (state) {
    case eCheckToken:
        if (status != 200) {
            AskLogin();
        } else {
            RetrieveUsername(text);
            GetPermissions();
        }
        break;
    case eCheckPermissions:
        if (status != 200) {
            SetError(QStringLiteral("Can't check permissions"));
        } else {
            RetrievePermissions(text);
            if ((permissions & kUserPermissions) == kUserPermissions) {
                rerequest = false;
                GetPageAlbumsList(QStringLiteral("me"), accessToken);
                SetState(eGetAlbums);
            } else {
                SetState(eNeedPermissions);
                rerequest = true;
            }
        }
        break;
    case eGetAlbums: OnAlbumsReply(status, text); break;
    case eGetPageAlbums: OnPageAlbumsReply(status, text, reply->url()); break;
    case eGetPages: OnPagesReply(status, text); break;
    case eCreateAlbum: OnCreateAlbumReply(status, text); break;
    case eUpload: OnUploadReply(status, text); break;
    case ePreparing:
    case eLogin:
    case eWebLogin:
    case eSelectAlbum:
    case eNeedPermissions:
    case ePublished: break;
    }
}

void FacebookPublisher::RetrieveUsername(const QString& reply)
{
    JsonItem user;
    if (!user.Parse(reply))
        return;
    const QString name = PlainJsonText(user.getMemberValue(QStringLiteral("name")));
    ui->usernameLabel->setText(SignedInText(name));
    pages.clear();
    pages.push_back({name, PlainJsonText(user.getMemberValue(QStringLiteral("id"))), accessToken, {}});
}

void FacebookPublisher::GetPermissions()
{
    Graph("GET", QStringLiteral("/me/permissions"), {}, accessToken);
    SetState(eCheckPermissions);
}

void FacebookPublisher::RetrievePermissions(const QString& reply)
{
    JsonItem list;
    if (!list.Parse(reply))
        return;
    permissions = 0;
    if (const JsonItem* data = list.getMember(QStringLiteral("data"))) {
        for (int i = 0; i < data->getItemsNumber(); ++i) {
            const JsonItem* item = data->getItem(i);
            if (!item || item->getMemberValue(QStringLiteral("status")) != QLatin1String("granted"))
                continue;
            const QString name = item->getMemberValue(QStringLiteral("permission"));
            for (const Permission& permission : kPermissions)
                if (name == QLatin1String(permission.name))
                    permissions |= permission.bit;
        }
    }
    settings.beginGroup(kService);
    settings.setValue(kPermissionsKey, permissions);
    settings.endGroup();
}

void FacebookPublisher::GetPagesList()
{
    Graph("GET", QStringLiteral("/me/accounts"), {}, accessToken);
    SetState(eGetPages);
}

void FacebookPublisher::GetPageAlbumsList(const QString& id, const QString& token)
{
    // The lists of all pages are asked for at once: each reply counts, not only the last sent.
    TrackReply(Graph("GET", QLatin1Char('/') + id + QStringLiteral("/albums"),
                     {{QStringLiteral("fields"), QStringLiteral("can_upload,id,name,type")}}, token));
    ++pendingAlbumRequests;
}

void FacebookPublisher::RetrieveAlbums(const QString& id, const QString& reply, bool intoUser)
{
    JsonItem list;
    const auto found = std::find_if(pages.begin(), pages.end(), [&](const PageItem& page) { return page.id == id; });
    if (!list.Parse(reply) || found == pages.end()) {
        --pendingAlbumRequests;
        return;
    }
    const size_t i = size_t(found - pages.begin());
    std::vector<AlbumItem>& albums = pages[intoUser ? 0 : i].albums;
    albums.clear();
    albums.push_back({pages[i].name, pages[i].id});
    if (const JsonItem* data = list.getMember(QStringLiteral("data"))) {
        for (int k = 0; k < data->getItemsNumber(); ++k) {
            const JsonItem* album = data->getItem(k);
            if (!album || album->getMemberValue(QStringLiteral("can_upload")) != QLatin1String("true")
                || album->getMemberValue(QStringLiteral("type")) == QLatin1String("app"))
                continue;
            albums.push_back({PlainJsonText(album->getMemberValue(QStringLiteral("name"))),
                              PlainJsonText(album->getMemberValue(QStringLiteral("id")))});
        }
    }
    --pendingAlbumRequests;
}

void FacebookPublisher::OnAlbumsReply(int status, const QString& text)
{
    if (status != 200) {
        SetError(QStringLiteral("Can't get albums"));
        return;
    }
    if (pages.empty())
        --pendingAlbumRequests;
    else
        RetrieveAlbums(pages[0].id, text, true);
    if (!pages.empty() && !pages[0].albums.empty())
        pages[0].albums[0].name = QStringLiteral("NURVO Software Photos");
    if ((permissions & kPagePermissions) == kPagePermissions)
        GetPagesList();
    else
        SetState(eSelectAlbum);
}

void FacebookPublisher::OnPageAlbumsReply(int status, const QString& text, const QUrl& url)
{
    if (status != 200) {
        SetError(QStringLiteral("Can't get page albums"));
        return;
    }
    // The page's id stands just before "albums" in the request's path.
    const QStringList parts = url.toString().split(QRegularExpression(QStringLiteral("[?#&/]")));
    QString id = parts.size() < 2 ? parts.value(0) : parts.last();
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("albums")) {
            id = parts[i - 1];
            break;
        }
    }
    RetrieveAlbums(id, text, false);
    // A reply beyond those sent must not leave the count below zero and the dialog waiting.
    if (pendingAlbumRequests <= 0) {
        pendingAlbumRequests = 0;
        SetState(eSelectAlbum);
    }
}

void FacebookPublisher::OnPagesReply(int status, const QString& text)
{
    if (status != 200) {
        SetError(QStringLiteral("Can't get pages"));
        return;
    }
    RetrievePages(text);
    SetState(pendingAlbumRequests != 0 ? eGetPageAlbums : eSelectAlbum);
}

void FacebookPublisher::RetrievePages(const QString& reply)
{
    JsonItem list;
    // Pages go after the user's entry; without one (the user's reply did not parse) there is no
    // list to add them to.
    if (pages.empty() || !list.Parse(reply))
        return;
    bool separatorDue = !pages.empty() && !pages[0].albums.empty();
    if (const JsonItem* data = list.getMember(QStringLiteral("data"))) {
        for (int i = 0; i < data->getItemsNumber(); ++i) {
            const JsonItem* page = data->getItem(i);
            const JsonItem* perms = page ? page->getMember(QStringLiteral("perms")) : nullptr;
            bool canCreate = false;
            for (int k = 0; perms && k < perms->getItemsNumber() && !canCreate; ++k)
                canCreate = perms->getItem(k) && perms->getItem(k)->getValue() == QLatin1String("CREATE_CONTENT");
            if (!canCreate)
                continue;
            PageItem item{PlainJsonText(page->getMemberValue(QStringLiteral("name"))),
                          PlainJsonText(page->getMemberValue(QStringLiteral("id"))),
                          PlainJsonText(page->getMemberValue(QStringLiteral("access_token"))),
                          {}};
            pages.push_back(item);
            if (separatorDue) {
                pages[0].albums.push_back({QString(), QString()});
                separatorDue = false;
            }
            pages[0].albums.push_back({item.name, item.id});
            GetPageAlbumsList(item.id, item.accessToken);
        }
    }
    pageCombo->clear();
    for (const PageItem& page : pages)
        pageCombo->addItem(QIcon(), page.name, page.id);
    const int last = lastPage.isEmpty() ? -1 : pageCombo->findText(lastPage, Qt::MatchExactly | Qt::MatchCaseSensitive);
    pageCombo->setCurrentIndex(last < 0 ? 0 : last);
}

void FacebookPublisher::OnPageComboChanged(int idx)
{
    ui->comboBox->clear();
    if (idx < 0 || idx >= int(pages.size()))
        return;
    const std::vector<AlbumItem>& albums = pages[size_t(idx)].albums;
    for (size_t p = 0; p < albums.size(); ++p) {
        if (!albums[p].id.isEmpty())
            ui->comboBox->addItem(QIcon(), albums[p].name, albums[p].id);
        else
            ui->comboBox->insertSeparator(int(p));
    }
}

void FacebookPublisher::OnUploadPressed()
{
    if (ui->albumCheckBox->checkState() == Qt::Checked) {
        QString name = ui->comboBox->currentText();
        if (name.isEmpty())
            name = Tr("New Album");
        CreateAlbum(name);
        return;
    }
    if (pages.empty()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const int t = TargetIndex();
    QString targetId = QStringLiteral("me");
    const std::vector<AlbumItem>& albums = pages[size_t(t)].albums;
    if (!albums.empty()) {
        const int a = ui->comboBox->currentIndex();
        if (a < 0 || a >= int(albums.size()) || albums[size_t(a)].id.isEmpty()) {
            SetError(QStringLiteral("Can't upload image"));
            return;
        }
        targetId = albums[size_t(a)].id;
        PutSettingValue(kService, kLastAlbumKey, albums[size_t(a)].name);
    }
    PutSettingValue(kService, kLastPageKey, pages[size_t(t)].name);
    UploadImage(targetId);
}

void FacebookPublisher::CreateAlbum(const QString& name)
{
    // Without the user's entry there is no target to create the album in.
    if (pages.empty()) {
        SetError(QStringLiteral("Can't create custom album"));
        return;
    }
    const PageItem& target = pages[size_t(TargetIndex())];
    lastAlbum = name;
    lastPage = target.name;
    const QString body = MakeQueryString({{QStringLiteral("name"), PercentEncode(name)},
                                          {QStringLiteral("message"), QString()},
                                          {QStringLiteral("privacy"), PercentEncode(QStringLiteral("{'value':'EVERYONE'}"))}});
    Graph("POST", QLatin1Char('/') + target.id + QStringLiteral("/albums"), {}, target.accessToken,
          "application/x-www-form-urlencoded", body.toUtf8());
    SetState(eCreateAlbum);
}

void FacebookPublisher::OnCreateAlbumReply(int status, const QString& text)
{
    JsonItem reply;
    const QString id = status == 200 && reply.Parse(text) ? PlainJsonText(reply.getMemberValue(QStringLiteral("id")))
                                                          : QString();
    if (id.isEmpty()) {
        SetError(QStringLiteral("Can't create custom album"));
        return;
    }
    PutSettingValue(kService, kLastAlbumKey, lastAlbum);
    PutSettingValue(kService, kLastPageKey, lastPage);
    UploadImage(id);
}

void FacebookPublisher::UploadImage(const QString& targetId)
{
    if (pages.empty()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const int t = TargetIndex();
    SetState(ePreparing);
    if (!WaitForImage()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString fileBase = baseName.isEmpty() ? QStringLiteral("Image") : baseName;
    const QString message = ui->textEdit->toPlainText();
    const QByteArray crlf = "\r\n";
    QByteArray body;
    body += "--" + kBoundary + crlf;
    body += "Content-Disposition: form-data; name=\"message\"" + crlf + crlf;
    body += message.toUtf8() + crlf;
    body += "--" + kBoundary + crlf;
    body += "Content-Disposition: form-data; name=\"submit\"" + crlf + crlf;
    body += "Upload" + crlf;
    body += "--" + kBoundary + crlf;
    body += "Content-Disposition: form-data; name=\"source\"; filename=\""
            + SafeFileName(fileBase + QLatin1Char('.') + imageFormat).toLatin1() + "\"" + crlf;
    body += "Content-Type: image/" + SafeFileName(imageFormat).toLatin1() + crlf + crlf;
    body += imageData + crlf;
    body += "--" + kBoundary + "--" + crlf;

    QNetworkReply* reply = Graph("POST", QLatin1Char('/') + targetId + QStringLiteral("/photos"), {},
                                 pages[size_t(t)].accessToken, "multipart/form-data; boundary=" + kBoundary, body);
    connect(reply, &QNetworkReply::uploadProgress, this, &FacebookPublisher::OnUploadProgress);
    ui->progressBar->setValue(0);
    SetState(eUpload);
}

void FacebookPublisher::OnUploadReply(int status, const QString& text)
{
    if (status != 200) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    JsonItem reply;
    if (reply.Parse(text) && reply.getMember(QStringLiteral("id")))
        photoLink = MakeQueryUrl(QStringLiteral("https://") + Config("web_host") + QStringLiteral("/photo.php"),
                                 {{QStringLiteral("fbid"), PlainJsonText(reply.getMemberValue(QStringLiteral("id")))}})
                        .toString(QUrl::FullyEncoded);
    SetState(ePublished);
}

void FacebookPublisher::OnEditPressed() { QDesktopServices::openUrl(QUrl(photoLink)); }

void FacebookPublisher::OnSignOut()
{
    accessToken.clear();
    RemoveSettingValue(kService, QString());
    SecretStore::RemoveService(kService);
    const QString domain = Config("cookie_domain");
    if (!domain.isEmpty())
        PurgeCookiesForDomain(domain);
    SetState(eLogin);
    webView->setUrl(QUrl());
}

} // namespace Nurvo::Publish
