#pragma once

#include <QImage>
#include <QString>

namespace Themes {

// The sizes of the application icon, in pixels (square).
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};

// The application icon at `pixels` by `pixels`: a textured object under a dashed selection
// outline on a blue tile, the editor's job in one picture.
QImage appIcon(int pixels);
// Its path below the resources folder: the application object loads
// ":/appicon/Resources/Palvorine_<n>x<n>.png".
QString appIconPath(int pixels);

// The product logo on the main window's top bar, at the button's icon size: the application
// icon's picture, shown until the style gives the button its themed icon.
QImage logoPicture();
// Its path below the resources folder, loaded as ":/png/Resources/click_me-normal.png".
QString logoPicturePath();

} // namespace Themes
