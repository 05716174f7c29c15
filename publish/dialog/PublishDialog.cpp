#include "PublishDialog.h"

#include "publish/web/LoginWebView.h"
#include "publish/web/PermaNetworkCookieJar.h"
#include "publish/ui_publishui.h"

#include "document/model/MetaData.h"
#include "services/app/AppVars.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSslError>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebHistory>

// The dialog's pictures are compiled into this library.
static void InitPublishResources() { Q_INIT_RESOURCE(Publish); }

namespace Nurvo::Publish {

namespace {

constexpr char kScrambleKey = 0x5a;

QByteArray UpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

QByteArray Xor(QByteArray bytes)
{
    for (char& byte : bytes)
        byte = char(byte ^ kScrambleKey);
    return bytes;
}

void CentreIn(QWidget* widget, int width, int height, int left = 0, int top = 0)
{
    widget->move(left + width / 2 - widget->width() / 2, top + height / 2 - widget->height() / 2);
}

int HexValue(QChar ch)
{
    const ushort c = ch.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString EncryptXOR(const QString& text) { return QString::fromLatin1(Xor(UpToZero(text.toUtf8())).toBase64()); }

QString DecryptXOR(const QString& text)
{
    return QString::fromUtf8(UpToZero(Xor(QByteArray::fromBase64(UpToZero(text.toLatin1())))));
}

QString UnescapeUtf8(const QString& text)
{
    QString result = text;
    for (int i = 0; i + 6 <= result.size(); ++i) {
        if (result[i] != QLatin1Char('\\') || result[i + 1] != QLatin1Char('u'))
            continue;
        int value = 0;
        bool hex = true;
        for (int k = 2; k < 6 && hex; ++k) {
            const int digit = HexValue(result[i + k]);
            hex = digit >= 0;
            value = value * 16 + digit;
        }
        if (hex)
            result.replace(i, 6, QChar(ushort(value)));
    }
    return result;
}

PublishDialog::PublishDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      settings(QSettings::UserScope, AppVars::companyName(), QStringLiteral("Publish"))
{
    InitPublishResources();
    ui = new Ui_publishui;
    ui->setupUi(this);
    ui->logoLabel->hide();
    ui->copyrightLabel->hide();
    ui->btnBack->setEnabled(false);
    ui->albumCheckBox->hide();
    ui->comboBox->setIconSize(QSize(0, 0));
    layout()->setSizeConstraint(QLayout::SetMinimumSize);

    if (!ui->webkitWidget->layout()) {
        auto* webLayout = new QVBoxLayout(ui->webkitWidget);
        webLayout->setContentsMargins(0, 0, 0, 0);
    }
    webView = new LoginWebView(ui->webkitWidget);
    connect(webView, &QWebView::linkClicked, this, &PublishDialog::linkClicked);
    connect(webView, &QWebView::loadStarted, this, &PublishDialog::OnLoadStarted);
    connect(webView, &QWebView::loadFinished, this, &PublishDialog::OnLoadFinished);
    ui->webkitWidget->layout()->addWidget(webView);

    loaderLabel = new QLabel(webView);
    auto* movie = new QMovie(QStringLiteral(":/images/loader.gif"), QByteArray(), loaderLabel);
    loaderLabel->setMovie(movie);
    movie->start();
    loaderLabel->adjustSize();
    // The dialog's own resize comes before its layout has sized the view (and a hidden dialog
    // lays out only when shown), so the view's resizes centre the loader too.
    webView->installEventFilter(this);

    ui->usernameLabel->setText(QString());

    networkManager = webView->page()->networkAccessManager();
    cookieJar = new PermaNetworkCookieJar(networkManager);
    cookieJar->LoadCookies();
    networkManager->setCookieJar(cookieJar);

    connect(ui->btnLogin, &QPushButton::clicked, this, &PublishDialog::OnLoginPressed);
    connect(ui->btnUpload, &QPushButton::clicked, this, &PublishDialog::OnUploadPressed);
    connect(ui->btnCancel, &QPushButton::clicked, this, &PublishDialog::OnCancelPressed);
    connect(ui->btnFinish, &QPushButton::clicked, this, &PublishDialog::OnFinishPressed);
    connect(ui->btnEdit, &QPushButton::clicked, this, &PublishDialog::OnEditPressed);
    connect(ui->btnSignOut, &QPushButton::clicked, this, &PublishDialog::OnSignOut);
    connect(ui->btnBack, &QPushButton::clicked, this, &PublishDialog::OnBackPressed);
    connect(ui->albumCheckBox, &QCheckBox::stateChanged, this, &PublishDialog::OnNewAlbumChecked);
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PublishDialog::OnComboChanged);
    connect(networkManager, &QNetworkAccessManager::finished, this, &PublishDialog::DispatchReplyFinished);
    connect(networkManager, &QNetworkAccessManager::sslErrors, this, &PublishDialog::OnSslErrors);

    ui->textEdit->setPlainText(QCoreApplication::translate("Nurvo::Publish", "Made with ") + QLatin1Char(' ')
                               + AppVars::companyName() + QLatin1Char(' ') + AppVars::applicationName());
    ui->comboLabel->hide();
    ui->comboBox->hide();

    QPalette preview = palette();
    const QBrush frame(preview.color(QPalette::Inactive, QPalette::Dark));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        preview.setBrush(group, QPalette::WindowText, frame);
    ui->pixmapLabel->setPalette(preview);
}

PublishDialog::~PublishDialog()
{
    cookieJar->SaveCookies();
    // The view and its page go with the dialog's children, after this body: a load they end then
    // (loadFinished) or a reply that finishes must not reach the half-destroyed dialog.
    disconnect(networkManager, nullptr, this, nullptr);
    disconnect(webView, nullptr, this, nullptr);
    // Replies still running go with the manager, after this dialog's own members.
    for (QNetworkReply* reply : qAsConst(m_ownReplies))
        disconnect(reply, nullptr, this, nullptr);
    delete ui;
    ui = nullptr;
}

void PublishDialog::PutSettingValue(const QString& group, const QString& key, const QString& value)
{
    settings.beginGroup(group);
    settings.setValue(key, EncryptXOR(value));
    settings.endGroup();
}

QString PublishDialog::GetSettingValue(const QString& group, const QString& key, const QString& defaultValue)
{
    settings.beginGroup(group);
    const bool present = settings.contains(key);
    const QString stored = settings.value(key).toString();
    settings.endGroup();
    return present ? DecryptXOR(stored) : defaultValue;
}

void PublishDialog::RemoveSettingValue(const QString& group, const QString& key)
{
    settings.beginGroup(group);
    settings.remove(key);
    settings.endGroup();
}

void PublishDialog::SetWebView(bool show)
{
    ui->webkitWidget->setVisible(show);
    ui->btnBack->setVisible(show);
    CentreIn(loaderLabel, webView->width(), webView->height());
    const QRect desktop = QApplication::desktop()->geometry();
    CentreIn(this, desktop.width(), desktop.height(), desktop.left(), desktop.top());
}

void PublishDialog::PurgeCookiesForDomain(const QString& domain) { cookieJar->purgeCookiesForDomain(domain); }

QSize PublishDialog::ScaledSize(int width, int height)
{
    const double scale = Style::StyleManager::StyleScale();
    return QSize(int(width * scale), int(height * scale));
}

void PublishDialog::TrackReply(QNetworkReply* reply)
{
    m_ownReplies.insert(reply);
    connect(reply, &QObject::destroyed, this, [this, reply] { m_ownReplies.remove(reply); });
}

void PublishDialog::DispatchReplyFinished(QNetworkReply* reply)
{
    if (reply != currentReply && !m_ownReplies.contains(reply)) {
        OnPageReplyFinished(reply);
        return;
    }
    m_ownReplies.remove(reply);
    OnReplyFinished(reply);
    if (currentReply == reply)
        currentReply = nullptr;
    reply->deleteLater();
}

void PublishDialog::OnCancelPressed()
{
    webView->stop();
    reject();
}

void PublishDialog::OnFinishPressed() { accept(); }

void PublishDialog::OnBackPressed() { webView->page()->triggerAction(QWebPage::Back); }

void PublishDialog::OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    // None is ignored: the reply ends with its network error and the publisher's error path.
    // Only the host is logged, since a request's address may carry a token.
    for (const QSslError& error : errors)
        qWarning("Publish: certificate refused for %s: %s", qPrintable(reply->url().host()),
                 qPrintable(error.errorString()));
}

void PublishDialog::OnUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    // The bar holds int: scale both counts down together until the total fits comfortably.
    while (bytesTotal > 8000000) {
        bytesTotal /= 10;
        bytesSent /= 10;
    }
    if (ui->progressBar->maximum() != bytesTotal)
        ui->progressBar->setMaximum(int(bytesTotal));
    ui->progressBar->setValue(int(bytesSent));
}

void PublishDialog::OnNewAlbumChecked(int state)
{
    ui->comboBox->setEditable(state == Qt::Checked);
    if (state == Qt::Checked)
        ui->comboBox->setEditText(QCoreApplication::translate("Nurvo::Publish", "New Album"));
}

void PublishDialog::OnComboChanged(int) { ui->albumCheckBox->setCheckState(Qt::Unchecked); }

void PublishDialog::OnLoadStarted() { loaderLabel->show(); }

void PublishDialog::OnLoadFinished(bool)
{
    loaderLabel->hide();
    ui->btnBack->setEnabled(webView->history()->currentItemIndex() > 0);
}

void PublishDialog::linkClicked(const QUrl& url) { webView->OpenLink(url); }

void PublishDialog::resizeEvent(QResizeEvent*) { CentreIn(loaderLabel, webView->width(), webView->height()); }

bool PublishDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == webView && event->type() == QEvent::Resize)
        CentreIn(loaderLabel, webView->width(), webView->height());
    return QDialog::eventFilter(watched, event);
}

void PublishDialog::showEvent(QShowEvent* event)
{
    if (event->spontaneous())
        return;
    QTimer::singleShot(50, this, &PublishDialog::OnShowBegins);
}

} // namespace Nurvo::Publish
