#pragma once

#include <QByteArray>
#include <QString>

namespace Themes {

// The two palette files of a built-in theme ("Standard.palette", "Extended.palette") with the
// values of the theme's tables. `theme` is the folder name ("NurvoStyle", ...).
QByteArray standardPaletteFile(const QString& theme);
QByteArray extendedPaletteFile(const QString& theme);

} // namespace Themes
