#pragma once

#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "document/model/Scriptable.h"

class QWidget;

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class ChannelSet;
class ChannelsDirty;
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {

// The kinds of adjustment; the numbers are stored in documents. 4 has a name but no kind.
enum eLayerAdjustmentType : int {
    AdjustmentLevels = 0,
    AdjustmentCurves = 1,
    AdjustmentBrightnessContrast = 2,
    AdjustmentHueSaturation = 3,
    AdjustmentColorBalance = 4,
    AdjustmentInvert = 5,
    AdjustmentThreshold = 6,
    AdjustmentPosterize = 7,
    AdjustmentBlackAndWhite = 8,
};
constexpr int AdjustmentTypeCount = 9;

// The adjustment an adjustment layer holds (Levels, Curves, Brightness/Contrast, Hue/Saturation,
// Black and White, Invert, Threshold, Posterize): a document object that the compositor applies to
// everything under the layer in its group. It is immutable while shared; panels write only an
// exclusive copy. MakePropertyUI (from Scriptable) makes the kind's panel for the AdjustLayer
// passed as context.
//
// Apply's contract, which every kind keeps: src and dst have one size and sample type and may be
// one plane (the scene graph always passes one); only the colour channels of the dirty record are
// adjusted (Invert and Threshold also take a lone non-colour channel by itself); other types than
// 8-bit, 16-bit and float change nothing; a progress record gets an isolation that ends on every
// way out, and a cancel leaves the rest of dst as it was; nothing is kept between calls.
class Adjustment : public Scriptable
{
    Q_OBJECT

public:
    Adjustment();
    Adjustment(const Adjustment& other);
    ~Adjustment() override;

    // Whether the parameters are valid in that colour space; base: always.
    virtual bool CompatibleColorSpace(DataStorage::ColorSpace space) const;
    // Back to the adjustment's default parameters.
    virtual void SetDefaultParams() = 0;
    virtual eLayerAdjustmentType AdjustmentType() const = 0;
    // Whether other gives the same result; never across kinds. Base (kinds without parameters):
    // true for every adjustment of the same kind.
    virtual bool IsEqualParameters(const Adjustment* other) const;
    // Turns the three into the format the adjustment works in; base: any format. True when a change
    // of any one channel affects every colour channel.
    virtual bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                                      SmartPtr<CMM::cProfile>& profile) const;
    // Adjusts `area` of src into dst (they may be the same plane); `level` is the pyramid level.
    virtual void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst,
                       const DataStorage::ChannelsDirty& area, int level, DataStorage::ProgressData* progress,
                       tBufferMgr<DataStorage::PixelPlane>& buffers) const = 0;

    // The untranslated name of a kind (context "Adjustments"); empty for an unknown value.
    static const char* TypeName(int type);
    // Frames panel in a group box titled with the kind's translated name, with a "Defaults" button
    // connected to defaultsSlot when that is not null; returns panel.
    static QWidget* WrapWithGroup(QWidget* panel, eLayerAdjustmentType type, const char* defaultsSlot);
};

} // namespace Nurvo::Document
