/*
 * Locates the theme folders on disk and builds a style over one of them. Name list and constructor
 * check both read the directory anew, so a folder added while the program runs is found.
 */
#include "style/themes/LoadableStyle.h"

#include "services/app/Locations.h"
#include "style/themes/StyleManager_p.h"

#include <QDir>

#include <stdexcept>

namespace Nurvo {
namespace Style {

namespace {

QStringList subFolders(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace

LoadableStyle::LoadableStyle(const QString& name)
{
    setObjectName(name);
    // The listing holds bare names without the dot entries, so a path such as "a/b" or ".." does
    // not match.
    if (!subFolders(stylesFolder()).contains(name))
        throw std::runtime_error("Style entry not present!");
    // The closing slash is needed because picture paths are made by appending a relative name
    // directly.
    setProperty("ResourcePath", QString(stylesFolder() + QLatin1Char('/') + name + QLatin1Char('/')));
}

LoadableStyle::~LoadableStyle() = default;

QString LoadableStyle::ResourcePath()
{
    QString base = applicationSetting(QStringLiteral("ResourcePath")).toString();
    // Not beside the executable: on Linux that is a system folder of binaries.
    if (base.isEmpty())
        base = Locations::resourceFolder();
    // "/opt/data/" becomes "/opt/data", so stylesFolder() gives "/opt/data/Styles" without a
    // doubled slash.
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    return base;
}

QString LoadableStyle::stylesFolder() { return ResourcePath() + QLatin1String("/Styles"); }

QStringList LoadableStyle::styleNames() { return subFolders(stylesFolder()); }

LoadableStyle* LoadableStyle::create(const QString& name) { return buildOrNull<LoadableStyle>(name); }

} // namespace Style
} // namespace Nurvo
