#pragma once

#include "base/tRegion.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/Scriptable.h"

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
} // namespace Nurvo::DataStorage

// The pixel work the layer effects share; the sample-type templates live in EffectKernels.cpp.
// Every step polls the cancel word; false means it stopped with the output partly written.
namespace Nurvo::Document::EffectDetail {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::tRegion;
using EffectBuffers = Scriptable::tBufferMgr<DataStorage::PixelPlane>;

// A blurred, choked copy of the layer's alpha shifted by `offset`, as the shadows and glows make it
// over `area` of `out` (its Alpha the coverage, its colour channels `colour`).
struct BlurredCoverage
{
    const DataStorage::DataChannel* alpha = nullptr;
    tRegion<int> area;
    PointT<int> offset;
    int size = 0;
    float strength = 0.0f;
    bool inner = false; // the coverage of the outside (inner choke) instead of the inside
    DataStorage::ColorExchange colour;
};
bool RenderBlurredCoverage(const BlurredCoverage& job, DataStorage::PixelPlane& out, volatile int& cancel,
                           EffectBuffers& buffers);

// The satin bands over `area` of `out`: coverage max - |a - b| (or |a - b| inverted) of the layer's
// alpha at p + offset and p - offset, both blurred by `size`.
struct SatinBands
{
    const DataStorage::DataChannel* alpha = nullptr;
    tRegion<int> area;
    PointT<int> offset;
    int size = 0;
    bool invert = false;
    DataStorage::ColorExchange colour;
};
bool RenderSatinBands(const SatinBands& job, DataStorage::PixelPlane& out, volatile int& cancel,
                      EffectBuffers& buffers);

// The stroke's band along the edge of the layer's shape at one level, with its
// lengths already clamped and scaled. Position 0 lays it inside the edge, 1
// across it, 2 outside; any other position draws nothing.
struct StrokeShape
{
    int size = 10;
    int smooth = 0;
    int border = 10;
    int position = 1;
    DataStorage::ColorExchange colour;

    // G: the band's half-width (its width when inside or outside).
    float halfWidth() const { return position == 1 ? float(size + 1) * 0.5f : float(size); }
    // H: how far beyond the layer's content the band reads and writes.
    int reach() const { return smooth + int(halfWidth()) + 1; }
    // M: how far a change of the layer's alpha changes the stroked layer.
    int dirtyMargin() const { return 2 * (int(halfWidth()) + smooth) + 2; }
};
// Brings `out` up to date over `region`: the colour in its colour channels, the
// band's coverage in its Alpha, the margin around cleared; `rect` (the layer's
// bounds) grows by the reach. Nothing for an alpha of another sample type than
// 8-bit, 16-bit or float.
void RenderStroke(const tRegion<int>& region, RectT<int>& rect, const DataStorage::DataChannel& alpha,
                  DataStorage::PixelPlane& out, const StrokeShape& shape, volatile int& cancel, EffectBuffers& buffers);
// Spreads the squared distance to the edge point from element (x0, y0) toward
// (tx, ty) of a block `width` elements wide, stopping beyond `limit` and at
// edge elements (mask 2). The edge point (ex, ey) is given from the start
// element's centre, so that no distance depends on where the block starts (a
// cut between blocks would otherwise show in the last bits).
void StrokeSweep(float* d2, const unsigned char* mask, int width, int x0, int y0, int tx, int ty, float ex, float ey,
                 float limit);
// The stroke's alpha step: dst's Alpha becomes s x opacity + (1 - s) x d over
// region, s the stroke's coverage at the same place.
void StrokeAlphaStep(DataStorage::PixelPlane& dst, const tRegion<int>& region, const DataStorage::DataChannel& stroke,
                     float opacity);

// The relief of Bevel, Emboss and Scarf at one level, every field already clamped and the lengths
// scaled. Position 0 lays the slope inside the edge, 1 across it, 2 outside.
struct ReliefShape
{
    int size = 20;
    int smooth = 5;
    int angle = 45;
    int altitude = 50;
    int depth = 50;
    int border = 10;
    int position = 1;
    int highlightOpacity = 100;
    int shadowOpacity = 100;
    DataStorage::ColorExchange highlight;
    DataStorage::ColorExchange shadow;

    // r: the radius of the gradient's Gaussian.
    int gradientRadius() const { return smooth < 2 ? 2 : (smooth > 15 ? 15 : smooth); }
    int reach() const { return size + smooth + gradientRadius() + 1; }
};
// Brings `out` up to date over `region`: the highlight or shadow colour in its colour channels and
// the light's strength in its Alpha, the margin around cleared; `rect` grows by the reach. Nothing
// for an alpha of another sample type than 8-bit, 16-bit or float.
void RenderRelief(const tRegion<int>& region, RectT<int>& rect, const DataStorage::DataChannel& alpha,
                  DataStorage::PixelPlane& out, const ReliefShape& shape, volatile int& cancel, EffectBuffers& buffers);
// The gradient of the height field F over the buffer rectangle B (level coordinates), smoothed by
// a Gaussian of radius r, at the pixels of K (those of them `need` marks, when given).
void MakeGradXY(int r, RectT<int> B, const float* F, float* gx, float* gy, tRegion<int> K, EffectBuffers& buffers,
                const unsigned char* need = nullptr);
// A light or shadow strength from the lighting cosine and the fade, in samples of `full` (integral
// samples truncated).
float ReliefStrength(float lighting, float fade, float full, bool integral);

// The channels of `out` that `filter` picks take `colour` converted under out's profile over
// `region`.
void FillColour(DataStorage::PixelPlane& out, const tRegion<int>& region, const DataStorage::ColorExchange& colour,
                DataStorage::ChannelFilter filter);
// out's Alpha becomes 0 over region.
void ClearCoverage(DataStorage::PixelPlane& out, const tRegion<int>& region);

} // namespace Nurvo::Document::EffectDetail
