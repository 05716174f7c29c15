/*
 * Supplies the program's fixed names and versions, and composes the product address and window
 * title from them. The web site and domain can be set by the build; the defaults here apply
 * otherwise.
 */
#include "AppVars.h"

#include "NurvoApplication.h"

#include <QCoreApplication>

#ifndef NURVO_WEB_SITE
#define NURVO_WEB_SITE "https://www.nurvo.com"
#endif
#ifndef NURVO_WEB_DOMAIN
#define NURVO_WEB_DOMAIN "nurvo.com"
#endif

namespace Nurvo {

QString AppVars::applicationName() { return QStringLiteral("Palvorine"); }
QString AppVars::companyName() { return QStringLiteral("NURVO"); }
QString AppVars::applicationVersion() { return QStringLiteral("6.0"); }
QString AppVars::applicationBuildRev() { return QStringLiteral("6.0.729.16013") + QStringLiteral(" (64bit)"); }
int AppVars::applicationId() { return 9; }
QString AppVars::organisationDomain() { return QStringLiteral(NURVO_WEB_DOMAIN); }

QString AppVars::productUrl()
{
    const QString name = applicationName().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    QString url = QStringLiteral(NURVO_WEB_SITE "/en/%1/index.php").arg(name);
    QString lang = QStringLiteral("en");
    // Without a NurvoApplication instance the cast gives null and the language stays "en".
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        lang = app->currentLanguage;
    // With language "de", "/en/palvorine/index.php" becomes "/de/palvorine/index.php", and the
    // reference is added below unless a query is already there.
    url.replace(QLatin1String("/en/"), QLatin1Char('/') + lang + QLatin1Char('/'));
    if (!url.contains(QLatin1Char('?')))
        url += QLatin1String("?ref=btn");
    return url;
}

QString AppVars::titleWithVersion()
{
    return QStringLiteral("%1 %2 v.%3").arg(companyName(), applicationName(), applicationVersion());
}

} // namespace Nurvo
