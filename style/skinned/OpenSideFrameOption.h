#pragma once

#include <QStyleOption>

namespace Nurvo {
namespace Style {

// The option of the skinned style's open-sided frame, drawn as the control element
// QStyle::CE_CustomBase + 1: a frame around the option rectangle with one side left open, so
// that it joins a neighbouring widget. Side 1 opens the left edge, 2 the right edge, any other
// value closes all four.
struct OpenSideFrameOption : public QStyleOption
{
    enum StyleOptionType { Type = SO_CustomBase + 1 };
    enum StyleOptionVersion { Version = 1 };
    enum Side { Closed = 0, LeftOpen = 1, RightOpen = 2 };

    int side = Closed;

    OpenSideFrameOption()
        : QStyleOption(Version, Type)
    {
    }
};

// The control element that draws it.
constexpr QStyle::ControlElement CE_OpenSideFrame = QStyle::ControlElement(QStyle::CE_CustomBase + 1);

} // namespace Style
} // namespace Nurvo
