#pragma once

#include "publish/dialog/PublishDialog.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QDomDocument;
class QNetworkRequest;
class QUrl;

namespace Nurvo::Publish {

// Publishes into one of the user's Google photo albums ("Google+"): an OAuth 2 authorization
// code caught from the login page's redirect, a refresh token that skips the page next time, the
// Atom album feeds with a default album found or created, and a multipart/related photo post.
class PicasaPublisher : public PublishDialog
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        ePreparing = 0,
        eLogin,
        eRefreshToken,
        eWebLogin,
        eCodeExchange,
        eUserInfo,
        eGetAlbums,
        eCreateAlbum,
        eReady,
        eUploading,
        ePublished,
    };

    struct AlbumItem
    {
        QString title;
        QString feedUrl;
    };

    // Where the service lives and who the client is: plain values of the settings group
    // ConfigGroup(), all empty unless set. Hosts are "host" or "host:port".
    struct Config
    {
        QString accountsHost;
        QString apiHost;
        QString photosHost;
        QString photoPageHost;
        QString redirectUri;
        QString clientId;
        QString clientSecret;
        QString photosCookieDomain;
        QString cookieDomain;

        bool IsComplete() const;
    };

    explicit PicasaPublisher(QWidget* parent);
    ~PicasaPublisher() override;

    // Kept apart from the service's own group, which sign-out empties.
    static QString ConfigGroup();
    static QString ServiceName();

    void SetState(const ePublisherState& state);
    void SetError(const QString& text);

public slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    void OnPageReplyFinished(QNetworkReply* reply) override;

    void ExchangeCode();
    void ExchangeRefreshToken();
    void GetUserInfo();
    void UploadImage(const QString& albumFeedUrl);

    QString errorText;
    QString authCode;
    QString accessToken;
    QString refreshToken;
    QString defaultAlbumId;
    QString userId;
    QString photoLink;
    QString lastAlbum;
    ePublisherState state = eRefreshToken;
    std::vector<AlbumItem> albums;
    Config config;
    // The authorization request's own state and PKCE verifier, new for every login page.
    QString loginState;
    QString codeVerifier;

private:
    void StartWebLogin();
    void CaptureRedirect(QNetworkReply* reply);
    void PostToken(const QByteArray& form);
    void RequestAlbumFeed();
    // A failed status fails with the text; a body that is no XML with the parser's position.
    void ReadXmlReply(bool succeeded, const char* failure, const QByteArray& body,
                      void (PicasaPublisher::*read)(const QDomDocument&));
    void ReadAlbumFeed(const QDomDocument& document);
    void ReadCreatedAlbum(const QDomDocument& document);
    void ReadPhotoLink(const QDomDocument& document);
    QString AlbumFeedAddress() const;
    bool IsServiceAddress(const QUrl& url) const;
    QNetworkRequest ApiRequest(const QUrl& url) const;
    void ShowAlbums();
};

} // namespace Nurvo::Publish
