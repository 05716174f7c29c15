#pragma once

#include "OAuth1Publisher.h"

#include <QStringList>

namespace Nurvo::Publish {

// Publishes to one of the user's Tumblr blogs: a three-legged OAuth 1.0a login, the blogs read
// from the user's information, and the image posted url-encoded in a signed form.
class TumblrPublisher : public OAuth1Publisher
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
        eUserInfo = 6,
        eReady = 7,
        eUploading = 8,
        ePublished = 9,
    };

    // The most url-encoded characters a post may hold, and the bytes that fit in them for sure.
    static constexpr int kMaxEncodedData = 10485760;
    static constexpr int kByteLimit = kMaxEncodedData / 3;

    explicit TumblrPublisher(QWidget* parent);

    void SetState(const ePublisherState& state);
    void SetError(const QString& text);
    void GetAccessToken();
    void RetrieveUserdata(QString json);

    // The post's signed fields type, caption and data, percent-encoded; false when the encoded
    // data is too long for a post.
    static bool PhotoPostFields(const QString& caption, const QByteArray& data, QueryItems& fields);

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    void OnPageReplyFinished(QNetworkReply* reply) override;
    void SendUserInfo();

    QString postLink;
    QString lastBlog;
    QStringList blogs;
    ePublisherState state = eLogin;
};

} // namespace Nurvo::Publish
