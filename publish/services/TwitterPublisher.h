#pragma once

#include "OAuth1Publisher.h"

namespace Nurvo::Publish {

// Posts the image with a short status to Twitter: a three-legged OAuth 1.0a login, the service
// configuration fetched once a day for the media link's length and the photo size, and one
// signed multipart upload.
class TwitterPublisher : public OAuth1Publisher
{
    Q_OBJECT

public:
    enum ePublisherState
    {
        ePreparing = 0,
        eLogin = 1,
        eCheckingLogin = 2,
        eConfiguration = 3,
        eRequestToken = 4,
        eAuthorizing = 5,
        eAccessToken = 6,
        eReady = 7,
        eUploading = 8,
        ePublished = 9,
    };

    static constexpr int kStatusLength = 140;

    explicit TwitterPublisher(QWidget* parent);

    void SetState(const ePublisherState& state);
    void SetError(const QString& text);
    void GetAccessToken();
    void RetrieveUsername(QString json);

    // The status within 140 UTF-16 units less the reserved ones; a longer one is cut and ends
    // in "...", never between the two halves of a surrogate pair.
    static QString CutStatus(const QString& text, int charactersReserved);
    // The status link from an upload reply's "expanded_url", or empty.
    static QString StatusLink(const QString& replyBody);

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    void OnPageReplyFinished(QNetworkReply* reply) override;
    void OnConfiguration(int status, const QString& body);

    QString statusLink;
    int charactersReserved = 0;
    ePublisherState state = eLogin;
};

} // namespace Nurvo::Publish
