#pragma once

#include "style/skinned/NurvoStyle.h"

namespace Nurvo {
namespace Style {

// The dark theme: the skinned style over the folder ":/Styles/DarkStyle/".
class DarkStyle : public NurvoStyle
{
    Q_OBJECT
public:
    DarkStyle();
    ~DarkStyle() override;
};

} // namespace Style
} // namespace Nurvo
