#pragma once

#include "publish/dialog/PublishDialog.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Nurvo::Publish {

class JsonItem;

// Publishes to Dropbox: the OAuth 2 implicit login in the web view, the folder tree to choose or
// type the target folder, an upload session in chunks and a public shared link for "Show".
class DropboxPublisher : public PublishDialog
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        ePreparing = 0,
        eLogin,
        eGetAccount,
        eGetFolders,
        eWebLogin,
        eCreateFolder,
        eGetShareLink,
        eSelectFolder,
        eUploadStart,
        eUploadAppend,
        eUploadFinish,
        ePublished,
    };

    // Every chunk but the last of an upload session has this size.
    static constexpr int kChunkSize = 50 * 1048576;

    explicit DropboxPublisher(QWidget* parent);

public slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;
    virtual void OnTreeItemActivated();
    virtual void OnLineEditChanged(const QString& text);
    void OnUploadProgress(qint64 bytesSent, qint64 bytesTotal) override;

protected:
    // The login's redirect to the loopback address, caught in the page's own replies.
    void OnPageReplyFinished(QNetworkReply* reply) override;
    // Waits for the encoded file; false when there is none to send.
    virtual bool WaitForImage() { return WaitSaving(); }

    void ResetTree();
    void SetState(const ePublisherState& s);
    void SetError(const QString& text);
    void GetAccountInfo();
    void GetFoldersTree();
    void UploadStart(const QString& folder);
    void UploadAppend();
    void UploadFinish();
    void GetShareLink(const QString& path);

    QString lastError;
    QString accessToken;
    QString shareUrl;
    QString oauthState;
    QString uploadPath;
    QString sessionId;
    int uploadTotal = 0;
    int uploadOffset = 0;
    QTreeWidget* folderTree = nullptr;
    QLineEdit* pathEdit = nullptr;
    ePublisherState state = eLogin;

private:
    QString Config(const char* key);
    QString RedirectUri();
    // False, after the error, when the service's hosts or client id are not configured.
    bool Configured();
    QNetworkReply* Post(const char* hostKey, const char* path, const QByteArray& contentType,
                        const QByteArray& body, const QByteArray& apiArg = QByteArray());
    void PostJson(const char* path, const JsonItem& body);
    void CatchRedirect(const QString& target);
    // Parses a 200 reply into `reply`; false, after the error, for any other status, a body that
    // does not parse, or the service's own "error".
    bool ReadReply(int status, const QString& text, JsonItem& reply, const QString& failure, const QString& errorPrefix);
    void OnAccountReply(int status, const QString& text);
    void OnFoldersReply(int status, const QString& text);
    void AddFolder(const QString& path);
    void OnCreateFolderReply(int status, const QString& text);
    void OnChunkReply(int status, const QString& text);
    void OnFinishReply(int status, const QString& text);
    void OnShareLinkReply(const QString& text);
};

} // namespace Nurvo::Publish
