/*
 * Publishes one image to Dropbox through a chain of web requests in which each reply starts the
 * next: account, folder list, a new folder if one was typed, an upload session sent in chunks, and
 * a share link. `state` names the step under way, so that OnReplyFinished can pass the current
 * reply to its handler, and SetState shapes the window to match. Without a stored token the chain
 * begins with a web login, whose redirect carries the token. SetError breaks the chain off and
 * returns to the login state with a message.
 */
#include "DropboxPublisher.h"

#include "publish/web/JsonItem.h"
#include "publish/web/LoginWebView.h"
#include "publish/web/OAuth.h"
#include "publish/web/SecretStore.h"
#include "ServiceSupport.h"
#include "publish/ui_publishui.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWebPage>

namespace Nurvo::Publish {

namespace {

const QString kService = QStringLiteral("Dropbox");
const QString kTokenKey = QStringLiteral("auth_token");
const QString kLastPathKey = QStringLiteral("lastPath");
// Holds a folder's full path, while the item's visible text is just the last part of it.
constexpr int kPathRole = Qt::UserRole;

QString Tr(const char* text) { return QCoreApplication::translate("Nurvo::Publish", text); }

// The first item of the subtree, in depth-first pre-order, whose path is the value.
QTreeWidgetItem* findItemByPath(QTreeWidgetItem* item, const QVariant& path)
{
    if (!item)
        return nullptr;
    if (item->data(0, kPathRole) == path)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = findItemByPath(item->child(i), path))
            return found;
    return nullptr;
}

} // namespace

DropboxPublisher::DropboxPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = kService;
    setWindowTitle(Tr("%1 Publishing").arg(serviceName));
    accessToken = SecretStore::Lookup(kService, kTokenKey);

    pathEdit = new QLineEdit(this);
    // Takes the place of the text edit in the layout, which is hidden below.
    ui->contentLayout->insertWidget(ui->contentLayout->indexOf(ui->textEdit), pathEdit);
    connect(pathEdit, &QLineEdit::textChanged, this, &DropboxPublisher::OnLineEditChanged);

    folderTree = new QTreeWidget(this);
    folderTree->setColumnCount(1);
    folderTree->header()->hide();
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    ResetTree();
    ui->contentLayout->addWidget(folderTree);
    connect(folderTree, &QTreeWidget::itemSelectionChanged, this, &DropboxPublisher::OnTreeItemActivated);

    ui->textEdit->hide();
    ui->comboBox->hide();
    webView->SetAllowedHosts({Config("web_host")});
    // SetState shows and hides the tree and the path field, so both must have been created by now.
    SetState(eGetFolders);
}

QString DropboxPublisher::Config(const char* key) { return ServiceConfigValue(settings, kService, QLatin1String(key)); }

// Sent with the login request and compared with the redirect in CatchRedirect, so both uses have
// to take it from here.
QString DropboxPublisher::RedirectUri()
{
    return QStringLiteral("http://") + Config("redirect_host") + QStringLiteral("/sign-in-with-dropbox/");
}

// A false result has already moved the dialog to the login state through SetError, so
// OnLoginPressed can simply return.
bool DropboxPublisher::Configured()
{
    if (ServiceConfigured(settings, kService, {"api_host", "upload_host", "content_host", "web_host", "redirect_host", "client_id"}))
        return true;
    SetError(QStringLiteral("Dropbox is not configured"));
    return false;
}

// Leaves exactly one top-level item, the root. AddFolder, OnFoldersReply and OnLineEditChanged
// rely on finding it at index 0.
void DropboxPublisher::ResetTree()
{
    folderTree->clear();
    auto* root = new QTreeWidgetItem;
    root->setText(0, QStringLiteral("/"));
    root->setData(0, kPathRole, QStringLiteral("/"));
    folderTree->addTopLevelItem(root);
    root->setExpanded(true);
}

// Changes only the state and the look of the window and sends nothing. The steps that send a
// request post it first and set the state afterwards, which works because the reply can finish
// only once control is back in the event loop.
void DropboxPublisher::SetState(const ePublisherState& s)
{
    state = s;
    const bool select = s == eSelectFolder;
    ui->btnLogin->setVisible(s == eLogin);
    ui->btnUpload->setVisible(select);
    // Visibility is decided on entering the state, so shareUrl has to be filled before ePublished
    // is set, as OnShareLinkReply does.
    ui->btnEdit->setVisible(s == ePublished && !shareUrl.isEmpty());
    ui->btnFinish->setVisible(s == ePublished);
    ui->btnCancel->setVisible(s != ePublished);
    ui->progressBar->setVisible(s == ePreparing || s == eUploadStart || s == eUploadAppend || s == eUploadFinish);
    ui->textLabel->setVisible(s != eWebLogin);
    for (QWidget* widget : {static_cast<QWidget*>(ui->pixmapLabel), static_cast<QWidget*>(ui->usernameLabel),
                            static_cast<QWidget*>(ui->btnSignOut), static_cast<QWidget*>(folderTree),
                            static_cast<QWidget*>(pathEdit)})
        widget->setVisible(select);

    FitStateWindow(*this, select ? StateWindow::Ready : s == eWebLogin ? StateWindow::WebLogin : StateWindow::Small);

    switch (s) {
    case ePreparing: ui->textLabel->setText(Tr("Preparing image...")); break;
    case eLogin: ui->textLabel->setText(LoginPromptText(lastError, serviceName)); break;
    case eGetAccount:
    case eGetFolders:
    case eWebLogin: ui->textLabel->setText(Tr("Connecting...")); break;
    case eCreateFolder:
    case eGetShareLink:
    case eUploadStart:
    case eUploadAppend:
    case eUploadFinish: ui->textLabel->setText(Tr("Uploading...")); break;
    case eSelectFolder: ui->textLabel->setText(Tr("Upload Directory")); break;
    case ePublished: ui->textLabel->setText(Tr("Image published. Press 'Show' to check it out")); break;
    }
}

// The text is stored first because SetState builds the login prompt from it. The empty address
// then takes the web view off whatever login page it was showing.
void DropboxPublisher::SetError(const QString& text)
{
    lastError = text;
    SetState(eLogin);
    webView->setUrl(QUrl());
}

// Sends an API request with the bearer token and makes its reply the current one. The reply before
// it loses that place, so OnReplyFinished ignores it should it end later. A null apiArg leaves the
// Dropbox-API-Arg header out; the upload calls use it for their arguments because their body holds
// the file's bytes.
QNetworkReply* DropboxPublisher::Post(const char* hostKey, const char* path, const QByteArray& contentType,
                                      const QByteArray& body, const QByteArray& apiArg)
{
    QNetworkRequest request(QUrl(QStringLiteral("https://") + Config(hostKey) + QLatin1String(path)));
    request.setRawHeader("Authorization", "Bearer " + accessToken.toLocal8Bit());
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!apiArg.isNull())
        request.setRawHeader("Dropbox-API-Arg", apiArg);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    currentReply = networkManager->post(request, body);
    return currentReply;
}

void DropboxPublisher::PostJson(const char* path, const JsonItem& body)
{
    Post("api_host", path, "application/json", body.toString().toUtf8());
}

void DropboxPublisher::GetAccountInfo()
{
    lastError.clear();
    // The call takes no arguments, which a JSON body expresses as null.
    Post("api_host", "/2/users/get_current_account", "application/json", "null");
    SetState(eGetAccount);
}

void DropboxPublisher::GetFoldersTree()
{
    lastError.clear();
    // The API names the root folder by an empty path, not by a slash. The recursive listing may
    // come in several pages, which OnFoldersReply follows.
    PostJson("/2/files/list_folder", JsonItem({{QStringLiteral("path"), QString()}, {QStringLiteral("recursive"), true}}));
    SetState(eGetFolders);
}

void DropboxPublisher::OnShowBegins()
{
    // Encoding begins at once and runs while the user logs in and picks a folder; UploadStart
    // waits for whatever is left of it.
    StartSaving();
    // A stored token is tried without asking the user. If the service turns it down,
    // OnAccountReply drops it and opens the login.
    if (!accessToken.isEmpty() && Configured())
        GetAccountInfo();
    else
        OnLoginPressed();
}

void DropboxPublisher::OnLoginPressed()
{
    lastError.clear();
    if (!Configured())
        return;
    // A new value for each login. The service sends it back in the redirect, where CatchRedirect
    // compares it, so an answer to some other login is not accepted.
    oauthState = NewOAuthState();
    // The response type "token" makes the service put the access token into the redirect itself,
    // so no second request is needed to exchange a code.
    webView->load(MakeQueryUrl(QStringLiteral("https://") + Config("web_host") + QStringLiteral("/oauth2/authorize"),
                               {{QStringLiteral("response_type"), QStringLiteral("token")},
                                {QStringLiteral("client_id"), Config("client_id")},
                                {QStringLiteral("redirect_uri"), RedirectUri()},
                                {QStringLiteral("state"), oauthState}}));
    SetState(eWebLogin);
}

// Watches the login page's own traffic for the redirect that ends the login. Outside the web login
// state page replies are of no interest.
void DropboxPublisher::OnPageReplyFinished(QNetworkReply* reply)
{
    if (state != eWebLogin)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 301 && status != 302)
        return;
    // The target of a redirect may be relative, so it is resolved against the address that was
    // asked for.
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    CatchRedirect(reply->url().resolved(target).toString());
}

void DropboxPublisher::CatchRedirect(const QString& target)
{
    // The address comes first and the parameters follow, whether they stood in the query or in the
    // fragment: an ending of #access_token=abc&state=xyz gives "access_token=abc" and "state=xyz".
    const QStringList pieces = target.split(QRegularExpression(QStringLiteral("[?#&]")));
    // The login pages may redirect among themselves; those steps are left to the web view.
    if (!pieces.first().startsWith(RedirectUri()))
        return;
    // The loopback address is never asked for: the token stays in this program.
    webView->page()->triggerAction(QWebPage::Stop);

    QString errorText;
    bool failed = false;
    bool stateSeen = false;
    QString token;
    for (int i = 1; i < pieces.size(); ++i) {
        const QStringList pair = pieces[i].split(QLatin1Char('='));
        // Pieces without exactly one equals sign are passed over.
        if (pair.size() != 2)
            continue;
        const QString& key = pair[0];
        const QString& value = pair[1];
        if (key == QLatin1String("access_token"))
            token = value;
        if (key == QLatin1String("error"))
            failed = true;
        if (key == QLatin1String("error_description"))
            errorText = value;
        if (key == QLatin1String("state")) {
            stateSeen = true;
            if (value != oauthState) {
                errorText = QStringLiteral("Invalid state");
                failed = true;
            }
        }
    }
    // A redirect that carries no state is treated like one with the wrong state.
    if (!stateSeen) {
        errorText = QStringLiteral("Invalid state");
        failed = true;
    }
    // The token is taken over only after all pieces have been read, since the state or an error
    // may follow it in the address.
    if (!failed && !token.isEmpty()) {
        accessToken = token;
        SecretStore::Store(kService, kTokenKey, token);
    }
    if (!failed && !accessToken.isEmpty())
        GetAccountInfo();
    else
        SetError(errorText.isEmpty() ? QStringLiteral("Unknown error") : errorText);
}

void DropboxPublisher::OnReplyFinished(QNetworkReply* reply)
{
    // Only the latest request drives the chain.
    if (reply != currentReply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString text = ReplyText(reply->readAll());
    // The reply itself does not say what it answers, so the state at its end selects the handler.
    // This holds as long as each new request comes with its own state, or keeps the state when the
    // same handler is to run again.
    switch (state) {
    case eGetAccount: OnAccountReply(status, text); break;
    case eGetFolders: OnFoldersReply(status, text); break;
    case eCreateFolder: OnCreateFolderReply(status, text); break;
    case eGetShareLink: OnShareLinkReply(text); break;
    case eUploadStart:
    case eUploadAppend: OnChunkReply(status, text); break;
    case eUploadFinish: OnFinishReply(status, text); break;
    // No request belongs to these states, so a reply that ends in one of them is dropped.
    case ePreparing:
    case eLogin:
    case eWebLogin:
    case eSelectFolder:
    case ePublished: break;
    }
}

void DropboxPublisher::OnAccountReply(int status, const QString& text)
{
    if (status != 200) {
        if (accessToken.isEmpty()) {
            SetError(QStringLiteral("Can't get account info"));
            return;
        }
        // A token the service no longer takes is forgotten, and the user logs in again.
        accessToken.clear();
        SecretStore::RemoveService(kService);
        OnLoginPressed();
        return;
    }
    JsonItem reply;
    if (!reply.Parse(text)) {
        SetError(QStringLiteral("Can't get account info"));
        return;
    }
    if (reply.getMember(QStringLiteral("error"))) {
        OnLoginPressed();
        return;
    }
    const JsonItem* name = reply.getMember(QStringLiteral("name"));
    if (!name) {
        // Neither an account nor an error: nothing to go on with.
        SetError(QStringLiteral("Can't get account info"));
        return;
    }
    ui->usernameLabel->setText(SignedInText(PlainJsonText(name->getMemberValue(QStringLiteral("display_name")))));
    GetFoldersTree();
}

// Runs once for each page of the listing. Folders are merged into the tree, and while the service
// has more, its cursor fetches the next page; the state stays eGetFolders, so that reply comes
// back here. The last page opens the folder selection.
void DropboxPublisher::OnFoldersReply(int status, const QString& text)
{
    JsonItem reply;
    if (!ReadReply(status, text, reply, QStringLiteral("Error during folder tree construction"),
                   QStringLiteral("GettingFolderTree Error: ")))
        return;
    if (const JsonItem* entries = reply.getMember(QStringLiteral("entries"))) {
        for (int i = 0; i < entries->getItemsNumber(); ++i) {
            const JsonItem* entry = entries->getItem(i);
            if (!entry || entry->getMemberValue(QStringLiteral(".tag")) != QLatin1String("folder"))
                continue;
            // Folders the user cannot write to are not offered.
            if (const JsonItem* sharing = entry->getMember(QStringLiteral("sharing_info"))) {
                if (sharing->getMemberValue(QStringLiteral("read_only")) == QLatin1String("true")
                    || sharing->getMemberValue(QStringLiteral("no_access")) == QLatin1String("true"))
                    continue;
            }
            const QString path = entry->getMemberValue(QStringLiteral("path_display"));
            if (!path.isEmpty())
                AddFolder(PlainJsonText(path));
        }
    }
    const QString cursor = reply.getMemberValue(QStringLiteral("cursor"));
    if (reply.getMemberValue(QStringLiteral("has_more")) == QLatin1String("true") && !cursor.isEmpty()) {
        PostJson("/2/files/list_folder/continue", JsonItem({{QStringLiteral("cursor"), PlainJsonText(cursor)}}));
        return;
    }

    settings.beginGroup(kService);
    const QString lastPath = settings.value(kLastPathKey).toString();
    settings.endGroup();
    // A folder path in the tree starts with a slash, so an absent setting, read as empty text,
    // matches no item and the root is chosen.
    QTreeWidgetItem* root = folderTree->topLevelItem(0);
    QTreeWidgetItem* last = findItemByPath(root, lastPath);
    // Making the item current also selects it, and OnTreeItemActivated then puts its path into the
    // edit field.
    folderTree->setCurrentItem(last ? last : root);
    SetState(eSelectFolder);
}

void DropboxPublisher::AddFolder(const QString& path)
{
    // The tree grows by merging paths: parents not listed yet are made on the way and found
    // again when their own entry comes.
    const QStringList parts = path.split(QLatin1Char('/'));
    QTreeWidgetItem* root = folderTree->topLevelItem(0);
    QTreeWidgetItem* parent = root;
    // "/Photos/2020" splits into "", "Photos" and "2020". The empty part before the first slash
    // stands for the root, so the walk starts at 1.
    for (int i = 1; i < parts.size(); ++i) {
        // An accented letter can be one code point or a letter plus a combining mark. Bringing
        // names to the composed form makes equal names compare equal, so a folder is not listed
        // twice.
        const QString name = parts[i].normalized(QString::NormalizationForm_C);
        QTreeWidgetItem* child = nullptr;
        for (int k = 0; k < parent->childCount() && !child; ++k)
            if (parent->child(k)->text(0) == name)
                child = parent->child(k);
        if (!child) {
            // The root's own path is a slash; using it here would give "//Photos" instead of
            // "/Photos".
            const QString parentPath = parent == root ? QString() : parent->data(0, kPathRole).toString();
            child = new QTreeWidgetItem(parent);
            child->setText(0, name);
            child->setData(0, kPathRole, (parentPath + QLatin1Char('/') + name).normalized(QString::NormalizationForm_C));
        }
        parent = child;
    }
}

void DropboxPublisher::OnTreeItemActivated()
{
    const QList<QTreeWidgetItem*> selected = folderTree->selectedItems();
    // OnLineEditChanged clears the selection while the user types, which also arrives here. The
    // typed text must then stay as it is.
    if (selected.size() != 1)
        return;
    // Without the blocker the new text would call OnLineEditChanged, which would change the
    // selection again from inside its own change signal.
    const QSignalBlocker blocker(pathEdit);
    pathEdit->setText(selected.first()->data(0, kPathRole).toString());
}

// Keeps the tree in step with the typed path. The old selection goes first, so that a path
// matching no folder leaves nothing selected and OnUploadPressed falls back to the text.
void DropboxPublisher::OnLineEditChanged(const QString& text)
{
    if (QTreeWidgetItem* current = folderTree->currentItem())
        current->setSelected(false);
    if (QTreeWidgetItem* found = findItemByPath(folderTree->topLevelItem(0), text))
        folderTree->setCurrentItem(found);
}

// A selected folder is known to the service and is used directly. Typed text that matches none is
// taken for a new folder, which is created first; OnCreateFolderReply then goes on with the
// upload.
void DropboxPublisher::OnUploadPressed()
{
    const QList<QTreeWidgetItem*> selected = folderTree->selectedItems();
    if (selected.size() == 1) {
        UploadStart(selected.first()->data(0, kPathRole).toString());
        return;
    }
    // Holds the folder only for this request. UploadStart clears it and builds the file's full
    // path in it.
    uploadPath = pathEdit->text();
    if (uploadPath.isEmpty()) {
        UploadStart(QStringLiteral("/"));
        return;
    }
    // API paths start with a slash, so "Photos" becomes "/Photos".
    if (!uploadPath.startsWith(QLatin1Char('/')))
        uploadPath.prepend(QLatin1Char('/'));
    PostJson("/2/files/create_folder", JsonItem({{QStringLiteral("path"), uploadPath}}));
    SetState(eCreateFolder);
}

// Checks common to several replies. A bad status or unreadable JSON reports the fixed failure
// text, while a readable reply with an error member reports the service's own summary after the
// prefix. On false the dialog is already in the login state, and the caller has only to return.
bool DropboxPublisher::ReadReply(int status, const QString& text, JsonItem& reply, const QString& failure,
                                 const QString& errorPrefix)
{
    if (status != 200 || !reply.Parse(text)) {
        SetError(failure);
        return false;
    }
    if (reply.getMember(QStringLiteral("error"))) {
        SetError(errorPrefix + reply.getMemberValue(QStringLiteral("error_summary")));
        return false;
    }
    return true;
}

void DropboxPublisher::OnCreateFolderReply(int status, const QString& text)
{
    JsonItem reply;
    if (!ReadReply(status, text, reply, QStringLiteral("Can't create folder"), QStringLiteral("CreatingFolder Error: ")))
        return;
    const QString path = reply.getMemberValue(QStringLiteral("path_display"));
    if (path.isEmpty()) {
        SetError(QStringLiteral("Can't create folder"));
        return;
    }
    // Goes on with the path the service reports, which may differ from the typed one.
    UploadStart(PlainJsonText(path).normalized(QString::NormalizationForm_C));
}

// Waits for the encoded image, fixes the target path and opens the upload session with the first
// chunk. OnChunkReply carries on from there.
void DropboxPublisher::UploadStart(const QString& folder)
{
    SetState(ePreparing);
    const bool encoded = WaitForImage();
    // Written before anything can fail, so that the next dialog offers this folder again.
    settings.beginGroup(kService);
    settings.setValue(kLastPathKey, folder);
    settings.endGroup();
    if (!encoded) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }

    uploadPath.clear();
    // The root adds nothing, as the slash before the file name follows anyway. Folder "/Photos",
    // name "cat" and format "jpeg" give "/Photos/cat.jpeg"; without a base name the file is called
    // "Image".
    if (folder != QLatin1String("/"))
        uploadPath += folder;
    uploadPath += QLatin1Char('/') + (baseName.isEmpty() ? QStringLiteral("Image") : baseName) + QLatin1Char('.')
                  + imageFormat;
    uploadTotal = imageData.size();
    uploadOffset = 0;
    // The start request already carries data, so a file that fits into one chunk needs no append.
    // Not closing the session leaves it open for further chunks.
    QNetworkReply* reply = Post("upload_host", "/2/files/upload_session/start", "application/octet-stream",
                                imageData.left(kChunkSize), QByteArrayLiteral("{\"close\": false}"));
    connect(reply, &QNetworkReply::uploadProgress, this, &DropboxPublisher::OnUploadProgress);
    ui->progressBar->setValue(0);
    SetState(eUploadStart);
}

void DropboxPublisher::UploadAppend()
{
    // The offset has to equal the number of bytes the session already holds, which is why
    // uploadOffset moves on only after a chunk's reply.
    const JsonItem arg({{QStringLiteral("cursor"),
                         JsonItem({{QStringLiteral("session_id"), sessionId}, {QStringLiteral("offset"), uploadOffset}})}});
    // The last chunk may be shorter, as mid stops at the end of the data.
    QNetworkReply* reply = Post("upload_host", "/2/files/upload_session/append_v2", "application/octet-stream",
                                imageData.mid(uploadOffset, kChunkSize), arg.toString(true).toLatin1());
    connect(reply, &QNetworkReply::uploadProgress, this, &DropboxPublisher::OnUploadProgress);
    SetState(eUploadAppend);
}

void DropboxPublisher::UploadFinish()
{
    // The cursor uses the total rather than uploadOffset, which grows by whole chunks and may lie
    // beyond the end of the file. With autorename a name already taken gets a variant instead of a
    // conflict.
    const JsonItem arg(
        {{QStringLiteral("cursor"),
          JsonItem({{QStringLiteral("session_id"), sessionId}, {QStringLiteral("offset"), uploadTotal}})},
         {QStringLiteral("commit"),
          JsonItem({{QStringLiteral("path"), uploadPath}, {QStringLiteral("autorename"), true}})}});
    Post("content_host", "/2/files/upload_session/finish", "application/octet-stream", QByteArray(""),
         arg.toString(true).toLatin1());
    SetState(eUploadFinish);
}

void DropboxPublisher::OnChunkReply(int status, const QString& text)
{
    JsonItem reply;
    const QString prefix = state == eUploadStart ? QStringLiteral("UpploadStart Error: ")
                                                 : QStringLiteral("UpploadAppend Error: ");
    if (!ReadReply(status, text, reply, QStringLiteral("Can't upload image"), prefix))
        return;
    // Only the reply to the start request brings the session id, which the later requests of the
    // session have to repeat.
    if (state == eUploadStart) {
        sessionId = PlainJsonText(reply.getMemberValue(QStringLiteral("session_id")));
        if (sessionId.isEmpty()) {
            SetError(QStringLiteral("Can't upload image"));
            return;
        }
    }
    // If a chunk held 4 bytes and the file 10, the offset would go 4, 8, 12: the start and two
    // appends send everything, and 12 leads to the finish.
    uploadOffset += kChunkSize;
    if (uploadOffset < uploadTotal)
        UploadAppend();
    else
        UploadFinish();
}

void DropboxPublisher::OnFinishReply(int status, const QString& text)
{
    JsonItem reply;
    if (!ReadReply(status, text, reply, QStringLiteral("Can't upload image"), QStringLiteral("UpploadFinishError: ")))
        return;
    const QString path = reply.getMemberValue(QStringLiteral("path_display"));
    if (path.isEmpty()) {
        // Without the stored file's path there is nothing to link to.
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    // The stored path comes from the reply because autorename may have changed the requested one.
    GetShareLink(PlainJsonText(path).normalized(QString::NormalizationForm_C));
}

void DropboxPublisher::GetShareLink(const QString& path)
{
    PostJson("/2/sharing/create_shared_link_with_settings",
             JsonItem({{QStringLiteral("path"), path},
                       {QStringLiteral("settings"), JsonItem({{QStringLiteral("requested_visibility"), "public"}})}}));
    SetState(eGetShareLink);
}

void DropboxPublisher::OnShareLinkReply(const QString& text)
{
    // The upload has succeeded whatever this says: the site itself is the fallback link.
    shareUrl = QStringLiteral("https://") + Config("web_host") + QStringLiteral("/");
    // An unreadable reply, or one without a url, leaves the fallback link in place.
    JsonItem reply;
    if (reply.Parse(text)) {
        const QString url = PlainJsonText(reply.getMemberValue(QStringLiteral("url")));
        if (!url.isEmpty())
            shareUrl = url;
    }
    SetState(ePublished);
}

// The reported bytes count just the current chunk, so those of the earlier chunks are added. The
// signal's own total is ignored for the same reason.
void DropboxPublisher::OnUploadProgress(qint64 bytesSent, qint64)
{
    qint64 total = uploadTotal;
    qint64 offset = uploadOffset;
    // The bar counts in int, so large sizes are scaled down, all three values alike to keep the
    // ratio. A total of 25000000 with 10000000 done and 2000000 sent becomes 1200000 of 2500000,
    // still 48 %.
    while (total > 8000000) {
        total /= 10;
        offset /= 10;
        bytesSent /= 10;
    }
    if (ui->progressBar->maximum() != total)
        ui->progressBar->setMaximum(int(total));
    ui->progressBar->setValue(int(qMin(bytesSent + offset, total)));
}

void DropboxPublisher::OnEditPressed() { QDesktopServices::openUrl(QUrl(shareUrl)); }

void DropboxPublisher::OnSignOut()
{
    accessToken.clear();
    // Otherwise the folders of the next account would be merged into those of this one.
    ResetTree();
    // An empty key drops the whole group, the remembered folder included.
    RemoveSettingValue(kService, QString());
    SecretStore::RemoveService(kService);
    // Cookies left behind could let the next web login continue the old session instead of asking
    // for an account.
    const QString domain = Config("cookie_domain");
    if (!domain.isEmpty())
        PurgeCookiesForDomain(domain);
    SetState(eLogin);
    webView->setUrl(QUrl());
}

} // namespace Nurvo::Publish
