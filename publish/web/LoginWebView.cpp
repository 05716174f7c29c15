/*
 * Limits what a web view may run, has clicked links reported instead of followed, and decides by
 * scheme, host and port whether a URL loads here or goes to the desktop. OpenLink asks IsAllowed,
 * which walks the host list on each call; an empty list allows nothing.
 */
#include "LoginWebView.h"

#include <QDesktopServices>
#include <QWebPage>
#include <QWebSettings>

namespace Nurvo::Publish {

LoginWebView::LoginWebView(QWidget* parent) : QWebView(parent)
{
    QWebSettings* web = settings();
    web->setAttribute(QWebSettings::PluginsEnabled, false);
    web->setAttribute(QWebSettings::JavaEnabled, false);
    web->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    web->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
}

bool LoginWebView::IsAllowed(const QUrl& url) const
{
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    for (const QString& entry : m_allowedHosts) {
        const QUrl allowed(QStringLiteral("https://") + entry);
        if (!allowed.isValid() || allowed.host().isEmpty())
            continue;
        if (allowed.host().compare(url.host(), Qt::CaseInsensitive) != 0)
            continue;
        // A missing port counts as 443 on both sides, so the entry "example.com" matches an
        // explicit :443 but not :8443.
        if (allowed.port(443) == url.port(443))
            return true;
    }
    return false;
}

void LoginWebView::OpenLink(const QUrl& url)
{
    if (IsAllowed(url))
        load(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace Nurvo::Publish
