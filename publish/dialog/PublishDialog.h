#pragma once

#include "base/Geometry.h"
#include "document/model/BaseScriptablePtr.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QVariant>

#include <memory>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QSslError;
class QUrl;
class Ui_publishui;

namespace Nurvo {
namespace DataStorage {
class DataPyramid;
}
namespace Document {
class MetaData;
}

namespace Publish {

class LoginWebView;
class PermaNetworkCookieJar;
class SaveThread;

// Lets the dialog hold its encoding thread without the thread's header.
struct SaveThreadDeleter
{
    void operator()(SaveThread* thread) const;
};


// The modal window that sends one image to a web service: the common base of the publishers.
// It owns the form, the login web view and its network manager (through which every request of
// the publisher goes), the cookie jar and the "Publish" settings store; each publisher keeps its
// own states and drives the widgets. The pyramid is kept by address and must outlive the run.
class PublishDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PublishDialog(QWidget* parent);
    ~PublishDialog() override;

    // Also chooses the upload's format and takes its base name from the source file's name.
    void SetDataSource(Document::shared_ptr<Document::MetaData> metaData, const DataStorage::DataPyramid& pyramid);

    // The store itself, for values kept plain; publishers open their group with beginGroup.
    QSettings& GetSettings() { return settings; }
    // Scrambled values (EncryptXOR) of a service's group. Never for secrets: those go to the
    // SecretStore.
    void PutSettingValue(const QString& group, const QString& key, const QString& value);
    // The default when the key is absent; an empty stored text stays empty.
    QString GetSettingValue(const QString& group, const QString& key, const QString& defaultValue = QString());
    // An empty key removes the whole group.
    void RemoveSettingValue(const QString& group, const QString& key);

    void SetWebView(bool show);
    void PurgeCookiesForDomain(const QString& domain);

    // A fixed dialog size times the style's interface scale, truncated.
    static QSize ScaledSize(int width, int height);

public slots:
    virtual void OnShowBegins() {}
    virtual void OnFileSaved() {}
    virtual void OnLoginPressed() {}
    virtual void OnUploadPressed() {}
    virtual void OnCancelPressed();
    virtual void OnFinishPressed();
    virtual void OnEditPressed() {}
    virtual void OnBackPressed();
    // Gets only the replies the publisher sent (TrackReply or currentReply); the base deletes
    // each one after this returns.
    virtual void OnReplyFinished(QNetworkReply*) {}
    virtual void OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    virtual void OnUploadProgress(qint64 bytesSent, qint64 bytesTotal);
    virtual void OnSaveProgressUpdate() {}
    virtual void OnSignOut() {}
    virtual void OnNewAlbumChecked(int state);
    virtual void OnComboChanged(int index);
    virtual void OnLoadStarted();
    virtual void OnLoadFinished(bool ok);
    virtual void linkClicked(const QUrl& url);

public:
    virtual void reset() {}

protected:
    // Shows the preview and starts encoding the upload file within sizeLimit and byteLimit; a
    // running encoding is cancelled first.
    void StartSaving();
    // Keeps the window alive until the encoding has ended. True when imageData then holds the
    // whole file; false without an encoding, or when it failed or was cancelled (imageData is
    // then empty).
    bool WaitSaving();

    // Marks a reply as the publisher's, so that its end reaches OnReplyFinished.
    void TrackReply(QNetworkReply* reply);
    // Every finished reply of the web page's own (its pages and their parts): publishers may
    // look at its address and status to catch a login redirect, but neither read nor delete it.
    virtual void OnPageReplyFinished(QNetworkReply*) {}

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Ui_publishui* ui = nullptr;
    // "jpeg", or "png" for an image with transparency.
    QString imageFormat;
    // The source file's name without its extension; empty when unknown.
    QString baseName;
    QString serviceName;
    QNetworkAccessManager* networkManager = nullptr;
    // Largest upload size; a side of 0 or less means no limit.
    Detail::SizeT<int> sizeLimit;
    // Largest file in bytes; 0 means no limit.
    int byteLimit = 0;
    LoginWebView* webView = nullptr;
    QLabel* loaderLabel = nullptr;
    // The encoded file: written by the encoding thread, read once WaitSaving has returned.
    QByteArray imageData;
    const DataStorage::DataPyramid* sourcePyramid = nullptr;
    QNetworkReply* currentReply = nullptr;
    PermaNetworkCookieJar* cookieJar = nullptr;
    Document::shared_ptr<Document::MetaData> metaData;
    QSettings settings;
    // Declared after everything it reads, so that it is cancelled and joined first.
    std::unique_ptr<SaveThread, SaveThreadDeleter> saveThread;

private:
    void DispatchReplyFinished(QNetworkReply* reply);
    QSet<QNetworkReply*> m_ownReplies;
};

// A new dialog for the named service, or null when no service has that name.
PublishDialog* MakePublishDialog(const QString& service, QWidget* parent);

// The settings scramble: not protection, only keeps values from being read at a glance.
QString EncryptXOR(const QString& text);
QString DecryptXOR(const QString& text);
// Replaces every backslash-u escape of four hex digits by that UTF-16 code unit; other escapes
// stay as they are.
QString UnescapeUtf8(const QString& text);

} // namespace Publish
} // namespace Nurvo
