#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/tRegion.h"
#include "document/model/DocumentRefCounting.h"

#include <QObject>

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
}

namespace Nurvo::Document {

// The blend-if ranges of a layer: where the layer shows by the brightness of its own pixels
// ("This Layer") and of the composite under it ("Underlying Layer"). Held through a
// copy-on-write SharedPtr; immutable while shared.
class LayerCombinerFilter : public QObject, public RefCounted<MultiThreadedLocks>
{
public:
    // One range on the 0..255 scale whatever the sample type: below lowStart and above highEnd
    // the layer vanishes, between lowStart and lowEnd and between highStart and highEnd it fades.
    // (0, 0, 255, 255) lets everything through.
    struct sParam
    {
        unsigned char lowStart = 0;
        unsigned char lowEnd = 0;
        unsigned char highStart = 255;
        unsigned char highEnd = 255;

        bool operator==(const sParam& o) const
        {
            return lowStart == o.lowStart && lowEnd == o.lowEnd && highStart == o.highStart && highEnd == o.highEnd;
        }
        bool operator!=(const sParam& o) const { return !(*this == o); }
        bool IsIdentity() const { return *this == sParam(); }
    };

    LayerCombinerFilter();
    // The eight values; the copy has no parent and count 0.
    LayerCombinerFilter(const LayerCombinerFilter& other);
    LayerCombinerFilter& operator=(const LayerCombinerFilter&) = delete;
    ~LayerCombinerFilter() override;

    bool IsEqualParameters(const LayerCombinerFilter* other) const;

    // Narrows `alpha` over `region` by thisLayer, tested on the brightness of layerPlane (its
    // sample (x, y) under alpha (x + layerOffset.x, y + layerOffset.y)), then by
    // underlyingLayer on underlyingPlane likewise. The brightness is Gray, L, the mean of R, G
    // and B, or K - (C + M + Y) / 3, after the layer plane's colour space; other spaces leave
    // the alpha alone, as do identity ranges and alpha types other than 8-bit, 16-bit and
    // float. Colour channels are read in the alpha's type; a pass whose plane lacks a channel
    // of that space is skipped.
    void Apply(DataStorage::DataChannel& alpha, const Detail::tRegion<int>& region,
               const DataStorage::PixelPlane& layerPlane, const Detail::PointT<int>& layerOffset,
               const DataStorage::PixelPlane& underlyingPlane, const Detail::PointT<int>& underlyingOffset) const;

    sParam thisLayer;
    sParam underlyingLayer;
};

} // namespace Nurvo::Document
