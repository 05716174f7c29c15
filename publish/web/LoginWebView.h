#pragma once

#include <QStringList>
#include <QWebView>

namespace Nurvo::Publish {

// The web view in which the user logs in to a service. It runs the service's pages and nothing
// else: plugins and local file access are off, and a clicked link opens in the view only when it
// is https on one of the service's hosts; any other goes to the desktop's URL handler.
class LoginWebView : public QWebView
{
    Q_OBJECT

public:
    explicit LoginWebView(QWidget* parent = nullptr);

    // Entries are "host" (port 443) or "host:port".
    void SetAllowedHosts(const QStringList& hosts) { m_allowedHosts = hosts; }
    const QStringList& AllowedHosts() const { return m_allowedHosts; }
    bool IsAllowed(const QUrl& url) const;

    // Loads an allowed link here, hands any other to the desktop.
    void OpenLink(const QUrl& url);

private:
    QStringList m_allowedHosts;
};

} // namespace Nurvo::Publish
