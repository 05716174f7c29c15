#pragma once

#include "publish/web/OAuth.h"
#include "publish/dialog/PublishDialog.h"

#include <vector>

class QComboBox;

namespace Nurvo::Publish {

// Publishes to Facebook: the implicit login in the web view, the granted permissions and their
// re-request, the user's and the pages' albums, album creation and the photo upload with a link
// to the photo for "Show".
class FacebookPublisher : public PublishDialog
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        ePreparing = 0,
        eLogin,
        eCheckToken,
        eCheckPermissions,
        eWebLogin,
        eGetAlbums,
        eGetPageAlbums,
        eGetPages,
        eCreateAlbum,
        eSelectAlbum,
        eUpload,
        eNeedPermissions,
        ePublished,
    };

    // One choice of an album list; an empty id is a separator.
    struct AlbumItem
    {
        QString name;
        QString id;
    };
    // Where a photo can go: the user (entry 0) or a page, with the token that publishes there.
    struct PageItem
    {
        QString name;
        QString id;
        QString accessToken;
        std::vector<AlbumItem> albums;
    };

    explicit FacebookPublisher(QWidget* parent);

    void reset() override;

public slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;
    virtual void OnPageComboChanged(int idx);

protected:
    // The end of the login, caught in the page's own replies.
    void OnPageReplyFinished(QNetworkReply* reply) override;
    // Waits for the encoded file; false when there is none to send.
    virtual bool WaitForImage() { return WaitSaving(); }

    void SetState(const ePublisherState& s);
    void SetError(const QString& text);
    void AskLogin();
    void CheckLoginReply(const QString& url);
    void GetPermissions();
    void GetPagesList();
    void GetPageAlbumsList(const QString& id, const QString& token);
    void CreateAlbum(const QString& name);
    void UploadImage(const QString& targetId);
    void RetrieveUsername(const QString& reply);
    void RetrievePermissions(const QString& reply);
    void RetrieveAlbums(const QString& id, const QString& reply, bool intoUser);
    void RetrievePages(const QString& reply);

    // Entry of pages that uploads go to: the page combo's choice when pages are usable.
    int TargetIndex() const;
    bool PagesUsable() const;

    QString lastError;
    QString accessToken;
    QString photoLink;
    QString lastAlbum;
    int pendingAlbumRequests = 0;
    QString lastPage;
    ePublisherState state = eLogin;
    unsigned permissions = 0;
    bool rerequest = false;
    std::vector<PageItem> pages;
    QComboBox* pageCombo = nullptr;
    // The "state" of the last login request, checked on its return.
    QString oauthState;

private:
    QString Config(const char* key);
    QString LoginSuccessUrl();
    bool Configured();
    // A Graph API request with its token in the Authorization header, never in the address.
    QNetworkReply* Graph(const QByteArray& method, const QString& path, const QueryItems& query, const QString& token,
                         const QByteArray& contentType = QByteArray(), const QByteArray& body = QByteArray());
    void OnAlbumsReply(int status, const QString& text);
    void OnPageAlbumsReply(int status, const QString& text, const QUrl& url);
    void OnPagesReply(int status, const QString& text);
    void OnCreateAlbumReply(int status, const QString& text);
    void OnUploadReply(int status, const QString& text);
};

} // namespace Nurvo::Publish
