#pragma once

#include "document/Scriptable.h"

namespace Nurvo::Document {

// How a layer or a layer effect is laid over what lies under it: a blend mode and an opacity.
// The mode numbers are stored in files as they are and must not change; a combiner keeps any
// number it is given (unlisted ones compose as Normal). Immutable once shared.
class LayerCombiner : public Scriptable
{
    Q_OBJECT

public:
    enum eMode : int {
        PassThrough = 1,
        Normal = 2,
        Dissolve = 3,
        Darken = 10,
        Multiply = 11,
        ColorBurn = 12,
        Lighten = 20,
        Screen = 21,
        ColorDodge = 22,
        LinearDodge = 23,
        Overlay = 30,
        SoftLight = 31,
        HardLight = 32,
        Difference = 40,
        Exclusion = 41,
        Subtract = 42,
        Divide = 43,
    };

    // Normal at opacity 1.
    LayerCombiner();
    LayerCombiner(const LayerCombiner& other);
    ~LayerCombiner() override;

    Scriptable* Clone() const override;

    float Opacity() const { return m_opacity; }
    eMode Mode() const { return m_mode; }

    // Same mode and opacities equal as floats.
    bool IsEqualParameters(const LayerCombiner* other) const;
    // Clamped to 0..1 (NaN counts as 0).
    void SetOpacityCoeff(float opacity);
    void SetMode(eMode mode);

private:
    float m_opacity = 1.0f;
    eMode m_mode = Normal;
};

} // namespace Nurvo::Document
