#pragma once

#include "OAuth1Publisher.h"

namespace Nurvo::Publish {

// Publishes to Flickr: a three-legged OAuth 1.0a login, the stored token tested with
// "flickr.test.login", and one signed multipart upload whose reply is XML.
class FlickrPublisher : public OAuth1Publisher
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        ePreparing = 0,
        eLogin = 1,
        eCheckingLogin = 2,
        eRequestToken = 3,
        eAuthorizing = 4,
        eAccessToken = 5,
        eReady = 6,
        eUploading = 7,
        ePublished = 8,
    };

    explicit FlickrPublisher(QWidget* parent);

    // The fixed boundary of the upload's multipart body.
    static const char* const kBoundary;

    void SetState(const ePublisherState& state);
    void SetError(const QString& text);
    void GetAccessToken();

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    void OnPageReplyFinished(QNetworkReply* reply) override;
    void linkClicked(const QUrl& url) override;

    // The page the service leads a user to who refuses the access.
    bool IsMakerSite(const QUrl& url) const;
    void SendRequestToken();
    void OnUploadReply(const QString& body);

    QString editLink;
    ePublisherState state = eLogin;
};

} // namespace Nurvo::Publish
