#pragma once

#include "style/skinned/NurvoStyle.h"

namespace Nurvo {
namespace Style {

// The grey theme, the one the program starts with: the skinned style over the folder ":/Styles/MidStyle/".
class MidStyle : public NurvoStyle
{
    Q_OBJECT
public:
    MidStyle();
    ~MidStyle() override;
};

} // namespace Style
} // namespace Nurvo
