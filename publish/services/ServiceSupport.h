#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <initializer_list>

class QNetworkReply;
class QSettings;
class Ui_publishui;

namespace Nurvo::Publish {

class PublishDialog;

// The window of a publisher's state: the ready state's, the web login's (the only one that
// shows the web view) or the small one of every other state; sizes follow the style's scale.
enum class StateWindow
{
    Small,
    Ready,
    WebLogin,
};
void FitStateWindow(PublishDialog& dialog, StateWindow window, const QSize& readySize = QSize(450, 280));

// The login prompt's text: after a failure "An error occurred!" with the publisher's error text
// on the next line, else the invitation to log in.
QString LoginPromptText(const QString& lastError, const QString& serviceName);
// The user name line: "You've signed in as " and the name.
QString SignedInText(const QString& name);

// What a state is to the plain form of the publishers that show only a caption and a picture;
// their states map onto these.
enum class StateRole
{
    Preparing,
    Login,
    Connecting,
    WebLogin,
    Ready,
    Uploading,
    Published,
};
// Shows the plain form's widgets, window and text of the role. showLink: "Show" has a link to
// open; loginPrompt is the login state's text.
void ApplyStateLayout(PublishDialog& dialog, Ui_publishui& ui, StateRole role, bool showLink,
                      const QString& loginPrompt, const QSize& readySize = QSize(450, 280));

// Where a service lives and who the program is to it: hosts, redirect host, cookie domain and
// client id. They are kept in the "Publish" store under "Services/<service>", apart from the
// service's own group, which signing out clears. Empty by default: nothing is built in.
QString ServiceConfigGroup(const QString& service);
QString ServiceConfigValue(const QSettings& settings, const QString& service, const QString& key);
// True when every one of the keys has a value.
bool ServiceConfigured(const QSettings& settings, const QString& service, std::initializer_list<const char*> keys);

// A reply's body as the service sent it, up to its first zero byte.
QByteArray ReplyBody(QNetworkReply* reply);
// A reply body as the text the services send: UTF-8, up to its first zero byte.
QString ReplyText(const QByteArray& body);

// A string value of a reply as the text it stands for: every JSON escape decoded (\uXXXX, and
// the two-character ones such as \" and \\), so names with quotes or backslashes stay whole.
QString PlainJsonText(const QString& raw);

// An unguessable value for an OAuth 2 "state": a random UUID without its braces.
QString NewOAuthState();
// Random bytes of the system's generator as base64url without padding: 32 bytes give the 43
// characters a PKCE verifier needs at the least.
QString NewRandomToken(int bytes = 32);

} // namespace Nurvo::Publish
