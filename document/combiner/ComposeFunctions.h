#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"

namespace Nurvo::DataStorage {
class ChannelSet;
class DataChannel;
class PixelPlane;
}

// The compose functions: one layer plane laid over a destination plane in one blend mode, over
// one region, by the tile operators run channel by channel. A layer combiner stores the one its
// mode picks (BlendModeTable) and calls it from Apply.
//
// Arguments: `dst` is the composite, changed in place over `region` (dst coordinates) only;
// src's sample (x, y) lands on dst (x + offset.x, y + offset.y); only the colour channels of
// `channels` that both planes have are composed, and dst's Alpha only when `channels` holds it;
// `alpha` is the layer's coverage, in src coordinates (read at `offset`) when `alphaFromSource`,
// else in dst coordinates; `opacity` scales the coverage (0 to 1).
//
// Every colour formula sees dst's alpha as it was before the call: the colour pass runs before
// the alpha union. A dst without Alpha counts as opaque and a null `alpha` as full coverage.
namespace Nurvo::Document {

using ComposeSignature = void(DataStorage::PixelPlane& dst, const Detail::tRegion<int>& region,
                              const DataStorage::PixelPlane& src, const Detail::PointT<int>& offset,
                              const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* alpha,
                              float opacity, bool alphaFromSource);
using ComposeFunction = ComposeSignature*;

// Source-over with the mode's blend function B(Cb, Cs), coverage alpha x opacity. Over a CMYK
// destination the mode table swaps Darken and Lighten, Multiply and Screen, Color Burn and Color
// Dodge, and complements the colours of Linear Dodge, Difference, Exclusion, Subtract and Divide.
ComposeSignature ComposeNormal;
ComposeSignature ComposeDarken;
ComposeSignature ComposeMultiply;
ComposeSignature ComposeColorBurn;
ComposeSignature ComposeLighten;
ComposeSignature ComposeScreen;
ComposeSignature ComposeColorDodge;
ComposeSignature ComposeLinearDodge;
ComposeSignature ComposeOverlay;
ComposeSignature ComposeSoftLight;
ComposeSignature ComposeHardLight;
ComposeSignature ComposeDifference;
ComposeSignature ComposeExclusion;
ComposeSignature ComposeSubtract;
ComposeSignature ComposeDivide;

// Copies the layer colour wherever `alpha` is not zero and unites the alphas at full strength;
// `opacity` is not used: the caller has already dissolved `alpha` at the layer's opacity.
ComposeSignature ComposeDissolve;

} // namespace Nurvo::Document
