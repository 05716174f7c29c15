#pragma once

#include "datastorage/base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "document/model/Scriptable.h"

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class ChannelSet;
class ChannelsDirty;
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document {

// The adjustment an adjustment layer holds (Levels, Curves, Brightness/Contrast, Hue/Saturation,
// Black and White, Invert, Threshold, Posterize): a document object that the compositor applies
// to everything under the layer in its group. The adjustments themselves implement this
// interface; MakePropertyUI (from Scriptable) makes the adjustment's panel for the AdjustLayer
// passed as context.
class Adjustment : public Scriptable
{
    Q_OBJECT

public:
    Adjustment();
    Adjustment(const Adjustment& other);
    ~Adjustment() override;

    // Whether the adjustment works in that colour space.
    virtual bool CompatibleColorSpace(DataStorage::ColorSpace space) const = 0;
    // Back to the adjustment's default parameters.
    virtual void SetDefaultParams() = 0;
    virtual bool IsEqualParameters(const Adjustment* other) const = 0;
    // May turn the three into the format the adjustment works in; true when a change of any one
    // channel affects every channel.
    virtual bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                                      SmartPtr<CMM::cProfile>& profile) const = 0;
    // Adjusts `area` of src into dst (they may be the same plane).
    virtual void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst,
                       const DataStorage::ChannelsDirty& area, int level, DataStorage::ProgressData* progress,
                       tBufferMgr<DataStorage::PixelPlane>& buffers) const = 0;
};

} // namespace Nurvo::Document
