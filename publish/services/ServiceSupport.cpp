/*
 * Helpers for the service publishers: reading their configuration, turning replies into text,
 * laying the dialog out and making random tokens. The functions keep no state of their own. Reply
 * bytes pass through ReplyBody and ReplyText before parsing, and PlainJsonText then decodes single
 * string values. A publisher maps its own states to a StateRole, from which ApplyStateLayout
 * derives visibility, prompt text and, through FitStateWindow, the window size.
 */
#include "ServiceSupport.h"

#include "publish/dialog/PublishDialog.h"
#include "publish/ui_publishui.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSettings>
#include <QUuid>

#include <cctype>

namespace Nurvo::Publish {

namespace {

// Cuts at the first zero byte: "ab\0cd" gives "ab", and bytes without one come back whole.
QByteArray UpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

QString ServiceConfigGroup(const QString& service) { return QStringLiteral("Services/") + service; }

// An unset key reads as an empty string, which ServiceConfigured treats as missing.
QString ServiceConfigValue(const QSettings& settings, const QString& service, const QString& key)
{
    return settings.value(ServiceConfigGroup(service) + QLatin1Char('/') + key).toString();
}

bool ServiceConfigured(const QSettings& settings, const QString& service, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (ServiceConfigValue(settings, service, QLatin1String(key)).isEmpty())
            return false;
    return true;
}

// Reading drains the reply, so call this once and keep the result; a second call would find
// nothing.
QByteArray ReplyBody(QNetworkReply* reply) { return UpToZero(reply->readAll()); }

QString ReplyText(const QByteArray& body) { return QString::fromUtf8(UpToZero(body)); }

// Decodes the escapes in one pass, so a decoded character is never taken for the start of another
// escape: two backslashes and an "n" give one backslash and an "n", not a line break. A lone
// backslash at the end is kept.
QString PlainJsonText(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            // Four hex digits give one UTF-16 unit, so a pair written as two escapes stays a pair;
            // a short escape stays as written.
            const QString digits = raw.mid(i + 1, 4);
            bool hex = digits.size() == 4;
            // isxdigit is defined only for values of an unsigned char, hence the range test before
            // it.
            for (const QChar d : digits)
                hex = hex && d.unicode() < 128 && std::isxdigit(d.unicode());
            if (hex) {
                out += QChar(ushort(digits.toUInt(nullptr, 16)));
                i += 4;
            } else {
                out += c;
                out += next;
            }
            break;
        }
        // A quote, a backslash, a slash, and whatever else stands escaped: the character itself.
        default: out += next; break;
        }
    }
    return out;
}

// Only the Ready size comes from the caller; the other two are fixed. The web view is switched on
// for the login page and off for the rest.
void FitStateWindow(PublishDialog& dialog, StateWindow window, const QSize& readySize)
{
    switch (window) {
    case StateWindow::Ready: dialog.resize(PublishDialog::ScaledSize(readySize.width(), readySize.height())); break;
    case StateWindow::WebLogin: dialog.resize(PublishDialog::ScaledSize(1024, 700)); break;
    case StateWindow::Small: dialog.resize(PublishDialog::ScaledSize(300, 100)); break;
    }
    dialog.SetWebView(window == StateWindow::WebLogin);
}

QString LoginPromptText(const QString& lastError, const QString& serviceName)
{
    if (lastError.isEmpty())
        return QCoreApplication::translate("Nurvo::Publish", "Press 'Login' to log in %1").arg(serviceName);
    // The publisher's own words under the sentence: they say why Login cannot go on ("... is
    // not configured"), which the sentence alone never does.
    return QCoreApplication::translate("Nurvo::Publish", "An error occurred!") + QLatin1Char('\n') + lastError;
}

// Sets each widget from the role alone, so the states may follow in any order and nothing lingers
// from the one before. The edit button also needs a link to open.
void ApplyStateLayout(PublishDialog& dialog, Ui_publishui& ui, StateRole role, bool showLink,
                      const QString& loginPrompt, const QSize& readySize)
{
    const bool ready = role == StateRole::Ready;
    const bool published = role == StateRole::Published;
    const bool webLogin = role == StateRole::WebLogin;
    ui.btnLogin->setVisible(role == StateRole::Login);
    ui.btnUpload->setVisible(ready);
    ui.btnEdit->setVisible(published && showLink);
    ui.btnFinish->setVisible(published);
    ui.btnCancel->setVisible(!published);
    ui.progressBar->setVisible(role == StateRole::Preparing || role == StateRole::Uploading);
    ui.textEdit->setVisible(ready);
    ui.pixmapLabel->setVisible(ready);
    ui.usernameLabel->setVisible(ready);
    ui.btnSignOut->setVisible(ready);
    ui.textLabel->setVisible(!webLogin);
    FitStateWindow(dialog, ready ? StateWindow::Ready : webLogin ? StateWindow::WebLogin : StateWindow::Small, readySize);
    switch (role) {
    case StateRole::Preparing: ui.textLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Preparing image...")); break;
    case StateRole::Login: ui.textLabel->setText(loginPrompt); break;
    case StateRole::Connecting: ui.textLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Connecting...")); break;
    // The label is hidden in this role, so its text doesn't matter.
    case StateRole::WebLogin: break;
    case StateRole::Ready: ui.textLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Write something:")); break;
    case StateRole::Uploading: ui.textLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Uploading...")); break;
    case StateRole::Published:
        ui.textLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Image published. Press 'Show' to check it out"));
        break;
    }
}

QString SignedInText(const QString& name)
{
    return QCoreApplication::translate("Nurvo::Publish", "You've signed in as ") + QLatin1Char(' ') + name;
}

QString NewOAuthState() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Draws each byte, 0 to 255, from the system's generator, as login secrets must not be
// predictable. The URL-safe alphabet without padding goes into an address unescaped; 32 bytes give
// 43 characters.
QString NewRandomToken(int bytes)
{
    QByteArray random(bytes, '\0');
    for (char& byte : random)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace Nurvo::Publish
