#include "publish/ServiceSupport.h"

#include "publish/PublishDialog.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUuid>

#include <cctype>

namespace Nurvo::Publish {

QString ServiceConfigValue(QSettings& settings, const QString& service, const QString& key)
{
    settings.beginGroup(QStringLiteral("Services/") + service);
    const QString value = settings.value(key).toString();
    settings.endGroup();
    return value;
}

QString ReplyText(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? body : body.left(zero));
}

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

void FitStateWindow(PublishDialog& dialog, StateWindow window)
{
    switch (window) {
    case StateWindow::Ready: dialog.resize(PublishDialog::ScaledSize(450, 280)); break;
    case StateWindow::WebLogin: dialog.resize(PublishDialog::ScaledSize(1024, 700)); break;
    case StateWindow::Small: dialog.resize(PublishDialog::ScaledSize(300, 100)); break;
    }
    dialog.SetWebView(window == StateWindow::WebLogin);
}

QString LoginPromptText(const QString& lastError, const QString& serviceName)
{
    return lastError.isEmpty() ? QCoreApplication::translate("Nurvo::Publish", "Press 'Login' to log in %1").arg(serviceName)
                               : QCoreApplication::translate("Nurvo::Publish", "An error occurred!");
}

QString NewOAuthState() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace Nurvo::Publish
