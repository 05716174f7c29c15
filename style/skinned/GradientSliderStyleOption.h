#pragma once

#include <QBrush>
#include <QStyleOptionSlider>

namespace Nurvo {
namespace Style {

// The colour gradient slider's style option: a slider option of version 2 that carries the
// groove brush. The skinned style fills the groove with the brush unless it is solid
// transparent (the default), which asks for the ordinary groove.
//
// The style reads the brush only from an object that really is one of these: every instance
// records its address for as long as it lives, so an ordinary QStyleOptionSlider that merely
// carries version 2 is drawn with the ordinary groove and nothing behind it is read.
class GradientSliderStyleOption : public QStyleOptionSlider
{
public:
    enum StyleOptionVersion { Version = 2 };

    GradientSliderStyleOption();
    GradientSliderStyleOption(const GradientSliderStyleOption& other);
    GradientSliderStyleOption& operator=(const GradientSliderStyleOption& other) = default;
    ~GradientSliderStyleOption();

    // `option` as a gradient slider option when it is a living one (slider type, version 2
    // or more); null for any other option.
    static const GradientSliderStyleOption* fromOption(const QStyleOption* option);

    QBrush grooveBrush;
};

} // namespace Style
} // namespace Nurvo
