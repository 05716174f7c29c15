/*
 * Computes one frame's layout of a pyramid level by arithmetic alone, keeping nothing between
 * calls. The view is scaled from base pixels to level pixels, rounded outwards, clipped and
 * covered with tiles, then mapped to the screen.
 */
#include "gpu/viewport/VirtualImageFrame.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::GPU {

namespace {

constexpr int kTile = 128;

int RoundAway(double v)
{
    return int(std::round(v)); // std::round takes halves away from zero
}

} // namespace

bool LayoutVirtualFrame(const sVirtualFrameInput& in, sVirtualFrame& frame)
{
    frame.screen = {};
    // Above 30 the shift below would no longer fit an int.
    if (in.view.isEmpty() || in.level < 0 || in.level > 30)
        return false;
    // One level pixel spans k base pixels per axis. At level 2, k is 4 and a view from 100 to 901
    // becomes 25 to 225.25, rounded outwards to 25 to 226.
    const double k = double(1 << in.level);
    const RectT<double> view(in.view.x0 / k, in.view.y0 / k, in.view.x1 / k, in.view.y1 / k);

    RectT<int> rect(int(std::floor(view.x0)), int(std::floor(view.y0)), int(std::ceil(view.x1)),
                    int(std::ceil(view.y1)));
    if (!rect.isEmpty())
        rect &= RectT<int>(in.levelSize);
    if (rect.isEmpty())
        return false;
    frame.levelRect = rect;

    frame.levelScale = {in.imageScale.x * k, in.imageScale.y * k};
    frame.transform = tAffineTransform<double>(frame.levelScale.x, 0, 0, frame.levelScale.y, in.origin.x, in.origin.y);

    // Start rounded down, end rounded up: level pixels 25 to 226 give tiles 0 to (226 + 127) / 128
    // = 2, end exclusive.
    RectT<int> tiles(rect.x0 / kTile, rect.y0 / kTile, (rect.x1 + kTile - 1) / kTile, (rect.y1 + kTile - 1) / kTile);
    if (tiles.x1 <= tiles.x0)
        tiles.x1 = tiles.x0 + 1;
    if (tiles.y1 <= tiles.y0)
        tiles.y1 = tiles.y0 + 1;
    frame.tiles = tiles;

    // Smoothing when shrinking needs averaging and a suitable palette; enlarging looks at flag bit
    // 2 alone.
    frame.minFilter = (in.remainingZoom < 1 && in.displayFlags != 0 && in.paletteSmooth) ? FilterLinear : FilterNearest;
    frame.magFilter = (in.displayFlags & 2) ? FilterLinear : FilterNearest;

    // The screen rectangle follows the unrounded view, so a partly visible pixel counts.
    const double xs[2] = {view.x0, view.x1};
    const double ys[2] = {view.y0, view.y1};
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    // Minimum and maximum over the four corners keep the rectangle ordered even if a negative
    // scale flips an axis.
    bool first = true;
    for (double x : xs) {
        for (double y : ys) {
            const int px = RoundAway(frame.transform.mapX(x, y));
            const int py = RoundAway(frame.transform.mapY(x, y));
            sx0 = first ? px : std::min(sx0, px);
            sy0 = first ? py : std::min(sy0, py);
            sx1 = first ? px : std::max(sx1, px);
            sy1 = first ? py : std::max(sy1, py);
            first = false;
        }
    }
    // A view from 10.2 to 10.4 rounds to 10 at both ends; widening it to 11 keeps the image from
    // vanishing.
    if (sx1 == sx0)
        ++sx1;
    if (sy1 == sy0)
        ++sy1;
    RectT<int> screen(sx0, sy0, sx1, sy1);
    if (!screen.isEmpty())
        screen &= in.bounds;
    // Clipping may leave this empty although the result is true.
    frame.screen = screen;
    return true;
}

} // namespace Nurvo::GPU
