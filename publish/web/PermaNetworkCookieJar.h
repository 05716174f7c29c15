#pragma once

#include <QNetworkCookieJar>
#include <QString>

namespace Nurvo::Publish {

// The cookie jar of the publish dialog's network manager: keeps the services' persistent login
// cookies from one dialog to the next in a file only the user can read.
class PermaNetworkCookieJar : public QNetworkCookieJar
{
public:
    explicit PermaNetworkCookieJar(QObject* parent = nullptr);
    ~PermaNetworkCookieJar() override;

    // web.cookie in the user's cache folder.
    static QString CookieFilePath();

    void LoadCookies();
    void SaveCookies();
    void purgeOldCookies();
    void purgeCookiesForDomain(const QString& domain);
};

} // namespace Nurvo::Publish
