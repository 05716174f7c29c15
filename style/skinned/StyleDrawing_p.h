#pragma once

// What the skinned style's drawing files share: the option check, the fake-enabled entry rule
// and the colours every control element derives from its option.

#include <QColor>
#include <QString>
#include <QStyleOption>

class QWidget;

namespace Nurvo {
namespace Style {

// The option as the subclass T when it really is one of at least `version`. Qt 5 merged the
// versioned option classes and gives each the highest version, so qstyleoption_cast would
// refuse the lower versions some elements accept; the style compares type and version itself.
template <class T>
const T* optionAs(const QStyleOption* option, int version = 1)
{
    if (!option || option->type != T::Type || option->version < version)
        return nullptr;
    return static_cast<const T*>(option);
}

// While it lives, a disabled option of a widget in a fake-disabled tree is drawn as enabled:
// State_Enabled is added and a Disabled current colour group becomes Active. Both go back when
// it ends, on every path. The option is the caller's own; the entry points of the style may
// change it only for the length of their call.
class FakeEnabledOption
{
public:
    FakeEnabledOption(const QStyleOption* option, const QWidget* widget);
    ~FakeEnabledOption();

    FakeEnabledOption(const FakeEnabledOption&) = delete;
    FakeEnabledOption& operator=(const FakeEnabledOption&) = delete;

private:
    QStyleOption* option_ = nullptr;
    QStyle::State state_;
    QPalette::ColorGroup group_ = QPalette::Active;
};

// The four colours every control element derives from its option's palette (current group).
struct ControlColors
{
    QColor border;        // Window darkened by 178
    QColor corner;        // half background role of the widget (or Window), half border
    QColor lightGradient; // Button lightened by 104
    QColor darkGradient;  // Button darkened by 105

    ControlColors(const QStyleOption* option, const QWidget* widget);
};

// The widget's skin shape ("nurvoShape"); empty without a widget or property.
QString widgetShape(const QWidget* widget);

} // namespace Style
} // namespace Nurvo
