#pragma once

#include <QIcon>

class QAbstractButton;
class QPixmap;
class QSize;
class QString;
class QWidget;

namespace Nurvo {
namespace Style {

// Dynamic properties through which widgets tell the skinned style how to draw them: the
// skin shape (one of the shape names below) and a button's icon prefix.
constexpr const char* nurvoShapeProperty = "nurvoShape";
constexpr const char* nurvoIconProperty = "nurvoIcon";

constexpr const char* nurvoShapeNone = "None";
constexpr const char* nurvoShapeTool = "ToolType";
constexpr const char* nurvoShapeToolBtn = "ToolButton";
constexpr const char* nurvoShapeAbout = "AboutButton";
constexpr const char* nurvoShapeLeft = "PushLeft";
constexpr const char* nurvoShapeRight = "PushRight";
constexpr const char* nurvoShapeTopBar = "TopBar";
constexpr const char* nurvoShapeToolBar = "ToolBar";
constexpr const char* nurvoShapeScrollMini = "ScrollMini";
constexpr const char* nurvoShapeScrollMidi = "ScrollMidi";
constexpr const char* nurvoShapeScrollOver = "ScrollOver";
constexpr const char* nurvoShapeMiddle = "ScrollMidi";
constexpr const char* nurvoShapeBorderOver = "BorderOver";
constexpr const char* nurvoShapeBorderNone = "BorderNone";
constexpr const char* nurvoIconMenu = "IconMenu";

// A skin icon named by a prefix without state suffix and extension. A prefix relative to the
// theme folder ("topbar/open") gives a live icon that follows theme and scale switches; a
// full path gives a fixed one.
QIcon iconByPrefix(const QString& prefix, const QSize& size);
// The state icon of a full prefix at StyleScale(): from prefix + ".png" and its "-hover",
// "-clicked" and "-disabled" companions, else from the "-normal"/"-checked" SVG state set,
// else from the same state set as PNG files. Empty when none exists.
QIcon buildStateIcon(const QString& prefix, const QSize& size);
// Sets the button's shape, its icon prefix and its live icon; the size is not used.
void setStyleIcon(QAbstractButton* button, const char* prefix, const char* shape, const QSize& size);
// Sets the widget's shape; a button with an icon gets the icon's natural size as icon size.
void setNurvoShape(QWidget* widget, const char* shape);
// The application icon at `size` pixels (times StyleScale() when `scaled`): the picture of
// that width, else the next larger one scaled down, else the first one scaled.
QPixmap getAppIconPixmap(int size, bool scaled);

} // namespace Style
} // namespace Nurvo
