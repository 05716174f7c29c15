/*
 * Builds the application menu's texts from Qt catalogue lookups, adding the product name from
 * AppVars where an entry mentions the program. The local tr() fixes the context to "MacMenu"; an
 * entry kept under another context calls translate() itself.
 */
#include "MacMenuStrings.h"

#include "AppVars.h"

#include <QCoreApplication>

namespace Nurvo {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("MacMenu", text); }
} // namespace

// The context is part of the lookup key, so routing this through tr() would search "MacMenu" and
// miss a "MacMenuBar" translation.
QString MacMenuStrings::File() { return QCoreApplication::translate("MacMenuBar", "File"); }
QString MacMenuStrings::Open() { return tr("&Open..."); }
QString MacMenuStrings::Save() { return tr("&Save..."); }
QString MacMenuStrings::Print() { return tr("&Print..."); }
QString MacMenuStrings::Run() { return tr("&Run"); }
QString MacMenuStrings::Help_menu() { return tr("&Help"); }

QString MacMenuStrings::Help_item()
{
    return QLatin1String("NURVO ") + AppVars::applicationName() + QLatin1Char(' ') + tr("&help...");
}

QString MacMenuStrings::Site() { return tr("NURVO web-site"); }

QString MacMenuStrings::About()
{
    return tr("About NURVO") + QLatin1Char(' ') + AppVars::applicationName() + QLatin1String("...");
}

QString MacMenuStrings::Preferences() { return tr("Preferences..."); }
QString MacMenuStrings::Cancel() { return tr("Cancel"); }

QString MacMenuStrings::Quit()
{
    // The product's name stands where each language puts the object of the verb ("NURVO
    // Palvorine beenden"); a catalogue without the pattern joins its word for "Quit" and the name.
    const QString product = QLatin1String("NURVO ") + AppVars::applicationName();
    const QString translated = tr("Quit %1");
    // translate() hands back its source text when it finds nothing, so equality means there is no
    // pattern. The second test keeps arg() from a text without a place marker, where the name
    // would be lost.
    if (translated != QLatin1String("Quit %1") && translated.contains(QLatin1String("%1")))
        return translated.arg(product);
    return tr("Quit") + QLatin1Char(' ') + product;
}

QString MacMenuStrings::OpenRecent() { return QCoreApplication::translate("OptionsUIClass", "Recent Files"); }

QString MacMenuStrings::ProductWebPage()
{
    return tr("%1 home page...").arg(QLatin1String("NURVO ") + AppVars::applicationName());
}

} // namespace Nurvo
