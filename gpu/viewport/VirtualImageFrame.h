#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"
#include "gpu/gl/GPUTypes.h"

namespace Nurvo::GPU {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

// What a virtual image hands its texture grid for one frame: the part of one pyramid level in
// view, the tiles over it, where the level lands on screen and how it is filtered.
struct sVirtualFrame
{
    RectT<int> levelRect;   // level pixels in view, clipped to the level
    RectT<int> tiles;       // in tiles of 128 level pixels, never 0 wide or high
    PointT<double> levelScale;
    tAffineTransform<double> transform; // level pixels to viewport pixels
    eTexFilter minFilter = FilterNearest;
    eTexFilter magFilter = FilterNearest;
    RectT<int> screen;      // the view's screen rectangle, clipped to the bounds
};

struct sVirtualFrameInput
{
    RectT<double> view;        // in the pyramid's base pixels
    int level = 0;             // chosen for the zoom
    double remainingZoom = 1;  // the scale left over at that level
    SizeT<int> levelSize;
    PointT<double> imageScale; // the viewport's, per axis
    PointT<double> origin;     // screen point of the source's origin
    int displayFlags = 1;      // the pyramid's averaging flags
    bool paletteSmooth = true; // no palette, or one whose flag byte allows smoothing
    RectT<int> bounds;
};

// False when nothing of the level is in view; `frame` is then undefined except for an empty
// screen rectangle.
bool LayoutVirtualFrame(const sVirtualFrameInput& in, sVirtualFrame& frame);

} // namespace Nurvo::GPU
