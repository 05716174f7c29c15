#pragma once

#include "document/combiner/ComposeFunctions.h"
#include "document/model/Scriptable.h"

class QComboBox;

namespace Nurvo::Document {

// How a layer or a layer effect is laid over what lies under it: a blend mode and an opacity,
// and the compose function the mode picks (none for Pass Through). The mode numbers are stored
// in files as they are and must not change; a combiner keeps any number it is given (unlisted
// ones compose as Normal). Immutable once shared, so Apply needs no lock.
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
    // The blend property panel for the layer passed (a const Layer*), parentless; null without one.
    QWidget* MakePropertyUI(const void* layer) const override;

    float Opacity() const { return m_opacity; }
    eMode Mode() const { return m_mode; }

    // Null for Pass Through.
    ComposeFunction Compose() const { return m_compose; }

    // Same mode and opacities equal as floats.
    bool IsEqualParameters(const LayerCombiner* other) const;
    // Clamped to 0..1 (NaN counts as 0, as the operators take it).
    void SetOpacityCoeff(float opacity);
    // Nothing for the current mode; else the mode and the compose function of the mode table.
    void SetMode(eMode mode);

    // Lays src over dst with the compose function at the combiner's opacity (see
    // ComposeFunctions.h for the arguments); Pass Through changes nothing. In Dissolve the
    // caller passes the alpha already dissolved at the combiner's opacity.
    virtual void Apply(DataStorage::PixelPlane& dst, const Detail::tRegion<int>& region,
                       const DataStorage::PixelPlane& src, const Detail::PointT<int>& offset,
                       const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* alpha,
                       bool alphaFromSource) const;

    // Fills `box` with the modes (names translated in "Combiners", the mode as item data),
    // grouped by separators, Pass Through first when asked and Dissolve unless refused, and
    // selects `mode` (the first item for an unlisted one). A box filled before for other flags
    // is edited in place; with the same flags and `mode` current it is left alone, so no
    // signal is emitted.
    static void ModesToComboBox(QComboBox* box, bool passThrough, bool noDissolve, eMode mode);
    static void ModesToComboBox(QComboBox* box, bool passThrough, eMode mode);

private:
    float m_opacity = 1.0f;
    eMode m_mode = Normal;
    ComposeFunction m_compose = &ComposeNormal;
};

} // namespace Nurvo::Document
