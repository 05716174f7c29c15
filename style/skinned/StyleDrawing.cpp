/*
 * Holds the helpers that drawing code runs on its option first: a scoped change that makes an
 * option look enabled, the colours derived from its palette, and the shape property of its widget.
 */
#include "style/skinned/StyleDrawing_p.h"

#include "style/skinned/NurvoStyle.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QWidget>

namespace Nurvo {
namespace Style {

FakeEnabledOption::FakeEnabledOption(const QStyleOption* option, const QWidget* widget)
{
    // option_ stays null on this path, which tells the destructor that nothing was changed.
    if (!option || !widget || option->state.testFlag(QStyle::State_Enabled)
        || !StyleManager::GetFakeDisabledState(widget, false))
        return;
    option_ = const_cast<QStyleOption*>(option);
    state_ = option_->state;
    group_ = option_->palette.currentColorGroup();
    option_->state |= QStyle::State_Enabled;
    if (group_ == QPalette::Disabled)
        option_->palette.setCurrentColorGroup(QPalette::Active);
}

FakeEnabledOption::~FakeEnabledOption()
{
    if (!option_)
        return;
    option_->state = state_;
    option_->palette.setCurrentColorGroup(group_);
}

ControlColors::ControlColors(const QStyleOption* option, const QWidget* widget)
{
    const QPalette& palette = option->palette;
    // darker(178) divides the brightness by 1.78, so a window grey of 178 gives a border grey of
    // 100.
    border = palette.color(QPalette::Window).darker(178);
    const QColor background = widget ? palette.color(widget->backgroundRole()) : palette.color(QPalette::Window);
    corner = mixColors(background, border, 50);
    lightGradient = palette.color(QPalette::Button).lighter(104);
    darkGradient = palette.color(QPalette::Button).darker(105);
}

QString widgetShape(const QWidget* widget)
{
    return widget ? widget->property(nurvoShapeProperty).toString() : QString();
}

} // namespace Style
} // namespace Nurvo
