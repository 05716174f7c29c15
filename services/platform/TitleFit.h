#pragma once

class QWidget;

namespace Nurvo::Platform {

// Window managers draw a dialog's title in their own (often bold) font beside an icon and the
// frame buttons, and cut it short when the window is narrower; Qt's message box reserves only a
// little more than the title's width in a plain font. A least width for the box, set as it is
// shown, keeps the program's title ("NURVO Palvorine v.6.0") whole over a short message.
namespace TitleFit {

// The width a top-level window's title bar needs for its title.
int neededWidth(const QWidget& window);
// Gives a top-level message box about to be shown the least width `neededWidth`, which holds
// through every later sizing of the box (it sizes itself again whenever its layout changes);
// other widgets are left alone.
void widenMessageBox(QWidget* widget);

} // namespace TitleFit

} // namespace Nurvo::Platform
