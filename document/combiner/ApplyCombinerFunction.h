#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "document/combiner/LayerCombiner.h"

namespace Nurvo::DataStorage {
class ChannelSet;
class DataChannel;
class PixelPlane;
}

namespace Nurvo::Document::Helpers {

// Blends src into dst over `region` by a blend mode, outside any layer: the document's general
// routine for painting one plane onto another through a coverage channel.
//
// Every channel of `channels` that both planes have is blended (non-colour ones too), except
// dst's Alpha when dst has an alpha of its own (Alpha beside other channels); with `withAlpha`
// dst's Alpha then receives the union of its alpha and the coverage. A dst without its own
// alpha blends as an opaque one. Operands sit at their offsets (source position = destination
// position - offset). Over CMYK `channels` Darken and Lighten, Multiply and Screen, Color Burn
// and Color Dodge swap and Linear Dodge alone complements its colours. Dissolve (mode 3) copies
// src where a pattern made from `seed` and alpha x opacity lets it through. Pass Through and
// unlisted modes blend as Normal.
//
// Nothing happens without `alpha` or when dst's sample type is not 8-bit, 16-bit or float for
// all its channels.
void ApplyCombinerFunction(DataStorage::PixelPlane& dst, const Detail::tRegion<int>& region,
                           const DataStorage::PixelPlane& src, const DataStorage::ChannelSet& channels,
                           const DataStorage::DataChannel* alpha, const Detail::PointT<int>& srcOffset,
                           const Detail::PointT<int>& alphaOffset, float opacity, LayerCombiner::eMode mode,
                           bool withAlpha, int seed);

} // namespace Nurvo::Document::Helpers
