#pragma once

// What the publisher tests share: the services' configuration pointed at the mock, a stand-in
// for the desktop's URL handler, and reading a recorded request's JSON.

#include "publish/mock/MockHttpsServer.h"

#include "services/app/AppVars.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QUrl>
#include <QTest>

namespace Nurvo::Publish::Testing {

// The publishers' settings store.
inline QSettings PublishSettings() { return QSettings(QSettings::UserScope, AppVars::companyName(), QStringLiteral("Publish")); }

// Writes the service's hosts, redirect host, cookie domain, client credentials and the like where
// the publishers read them; an empty map removes them.
inline void ConfigureService(const QString& service, const QMap<QString, QString>& values)
{
    QSettings settings = PublishSettings();
    settings.remove(QStringLiteral("Services/") + service);
    settings.beginGroup(QStringLiteral("Services/") + service);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
}

// Forgets everything a service's dialogs kept: its settings group.
inline void ForgetServiceSettings(const QString& service) { PublishSettings().remove(service); }

// Stands in for the desktop's URL handler: records what the dialog hands out ("Show" among them).
class UrlHandlerStub : public QObject
{
    Q_OBJECT
public:
    UrlHandlerStub()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    ~UrlHandlerStub() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Types the text into the widget key by key, letters beyond ASCII too (as an input method
// hands them over: a key event carrying the text).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A request's JSON body or header as a standard reader sees it; null on a parse error.
inline QJsonDocument JsonOf(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}

} // namespace Nurvo::Publish::Testing
