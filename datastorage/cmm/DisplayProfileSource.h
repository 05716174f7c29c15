#pragma once

#include <QByteArray>
#include <QString>

// Where the display profile comes from on Linux, in the registry's order of asking: a profile
// path in the application's settings, then the ICC profile that colour-managed X11 desktops
// publish on the root window. Neither needs the application object.
namespace Nurvo::DataStorage {

// The settings key of the display profile's path in the store QSettings("NURVO", "Palvorine").
extern const char* const DisplayProfileKey;

// The path stored under DisplayProfileKey, empty when none.
QString displayProfilePath();

// The bytes of the "_ICC_PROFILE" property (8-bit items) of the default screen's root window on
// the display named by $DISPLAY; empty without a display, without the property, or when it is
// larger than MaxDisplayProfileBytes.
QByteArray x11RootWindowIccProfile();

constexpr unsigned MaxDisplayProfileBytes = 16u << 20;

} // namespace Nurvo::DataStorage
