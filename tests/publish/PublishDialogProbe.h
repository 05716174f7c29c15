/*
 * A publish dialog for tests that sorts finished replies by sender: those to Send and SendParallel
 * end in own, those to the loaded page's requests in page. Both lists fill from the event loop, so
 * a test waits before reading them.
 */
#pragma once

#include "publish/web/LoginWebView.h"
#include "publish/dialog/PublishDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <vector>

namespace Nurvo::Publish::Testing {

// A publisher of no service: it records what the dialog base hands it, and lets a test send a
// request of its own through the page's network manager as a publisher does.
class PublishDialogProbe : public PublishDialog
{
public:
    explicit PublishDialogProbe(QWidget* parent = nullptr) : PublishDialog(parent)
    {
        serviceName = QStringLiteral("Probe");
    }

    struct Finished
    {
        QUrl url;
        QNetworkReply::NetworkError error;
        // 0 when no HTTP answer came, as after a refused TLS handshake.
        int status;
        QByteArray body;
    };

    // Counted, not flagged, so that a second start shows.
    void OnShowBegins() override { ++showBegins; }
    void OnReplyFinished(QNetworkReply* reply) override
    {
        // Copies the values out, so an entry outlives its reply.
        own.push_back({reply->url(), reply->error(),
                       reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()});
    }
    // Notes the address only: reading the body here would take it from the page.
    void OnPageReplyFinished(QNetworkReply* reply) override { page.push_back(reply->url()); }

    QNetworkReply* Send(const QUrl& url)
    {
        // Overwrites the pointer to an earlier reply, so overlapping requests belong in
        // SendParallel.
        currentReply = networkManager->get(QNetworkRequest(url));
        return currentReply;
    }
    QNetworkReply* SendParallel(const QUrl& url)
    {
        QNetworkReply* reply = networkManager->get(QNetworkRequest(url));
        // Marks the reply as the publisher's while currentReply stays as it was.
        TrackReply(reply);
        return reply;
    }

    // Null when no child has both this name and type T.
    template<class T> T* Widget(const char* name) const { return findChild<T*>(QLatin1String(name)); }
    LoginWebView* View() const { return webView; }
    QLabel* Loader() const { return loaderLabel; }
    QNetworkAccessManager* Manager() const { return networkManager; }
    QNetworkReply* CurrentReply() const { return currentReply; }

    int showBegins = 0;
    std::vector<Finished> own;
    std::vector<QUrl> page;
};

} // namespace Nurvo::Publish::Testing
