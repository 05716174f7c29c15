// The effects' pixel templates: the choke, satin, stroke and relief point processors, the stroke
// and relief kernels and the blur calls, one instance per sample type the effects meet.
#include "document/effects/EffectKernels.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"
#include "datastorage/raster/TileBlur.h"
#include "document/effects/EffectSupport.h"
#include "document/model/tBufferMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace Nurvo::Document {

using DataStorage::BasePointProcessingT;
using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressIsolation;
using EffectDetail::PointT;
using EffectDetail::RectT;

namespace {

// Tile coordinates count squares of 64: tile (1, 0) covers x 64..128 and y 0..64. The intersection
// equals the tile only when no part of it sticks out. The point processors ask this before filling
// a whole tile, since a fill would also change pixels outside the rectangle.
bool tileInside(const RectT<int>& rect, const PointT<int>& tile)
{
    const RectT<int> t(tile.x << 6, tile.y << 6, (tile.x << 6) + 64, (tile.y << 6) + 64);
    return (t & rect) == t;
}

} // namespace

// Chokes a float coverage in place; a uniform tile wholly inside the rectangle is mapped once and
// stays uniform.
template <class T, bool Inner>
class Choke_PP : public BasePointProcessingT<Choke_PP<T, Inner>, ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    Choke_PP(DataChannel* channel, float strength, float threshold)
        : m_channel(channel)
        , m_strength(strength)
        , m_threshold(threshold)
    {
        this->m_writers.emplace_back(channel);
    }

    // Either finishes the tile at once and returns 0, or points m_data at its samples and returns
    // 1 so that processPoint handles them one by one. The 0 matters: going on to the points after
    // the fill would choke the tile twice.
    int switchTileAndCheck(const PointT<int>& tile)
    {
        const int index = m_channel->tileIndex(tile);
        if (tileInside(this->m_rect, tile) && m_channel->isTileMonotone(index)) {
            T value;
            m_channel->getTileMonotoneValue(index, &value);
            value = map(value);
            m_channel->tileFill(index, &value);
            return 0;
        }
        this->moveWriters(tile);
        // Fetched anew for each tile, after the writers have moved; the pointer from the tile
        // before no longer applies.
        m_data = static_cast<T*>(this->m_writers.front().data());
        return 1;
    }

    void processPoint(unsigned index) { m_data[index] = map(m_data[index]); }

private:
    T map(T v) const
    {
        return Inner ? EffectDetail::InnerChoke(v, m_strength, m_threshold)
                     : EffectDetail::OuterChoke(v, m_strength, m_threshold);
    }

    DataChannel* m_channel;
    float m_strength;
    float m_threshold;
    T* m_data = nullptr;
};
template <class T>
using OuterChoke_PP = Choke_PP<T, false>;
template <class T>
using InnerChoke_PP = Choke_PP<T, true>;

// Channel a becomes map(a, b) point by point, b read at the same place; a tile uniform in both
// channels and wholly inside the rectangle is mapped once and stays uniform.
template <class T, class Map>
class PairMap_PP : public BasePointProcessingT<PairMap_PP<T, Map>, ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    PairMap_PP(DataChannel* a, const DataChannel* b, const Map& map)
        : m_a(a)
        , m_b(b)
        , m_reader(b)
        , m_map(map)
    {
        this->m_writers.emplace_back(a);
    }

    // Works like the choke's tile step, but both channels must be uniform for the short way: a
    // uniform a over a varying b still gives varying results. The reader for b has to be moved to
    // the tile along with the writer for a.
    int switchTileAndCheck(const PointT<int>& tile)
    {
        const int ia = m_a->tileIndex(tile);
        const int ib = m_b->tileIndex(tile);
        if (tileInside(this->m_rect, tile) && m_a->isTileMonotone(ia) && m_b->isTileMonotone(ib)) {
            T va, vb;
            m_a->getTileMonotoneValue(ia, &va);
            m_b->getTileMonotoneValue(ib, &vb);
            const T v = m_map(va, vb);
            m_a->tileFill(ia, &v);
            return 0;
        }
        this->moveWriters(tile);
        m_reader.prepare(tile);
        m_data = static_cast<T*>(this->m_writers.front().data());
        m_other = static_cast<const T*>(m_reader.data());
        return 1;
    }

    // The channel written is the map's first argument and the one read its second. The maps depend
    // on that order: layer alpha then stroke coverage, highlight then shadow.
    void processPoint(unsigned index) { m_data[index] = m_map(m_data[index], m_other[index]); }

private:
    DataChannel* m_a;
    const DataChannel* m_b;
    DataStorage::RODataChannelPositionHolder m_reader;
    // Held by value, since the callers pass a temporary.
    Map m_map;
    T* m_data = nullptr;
    const T* m_other = nullptr;
};

// The satin coverage from the two shifted copies: |a - b| (invert) or max - |a - b|.
template <class T>
struct SatinMap
{
    bool invert;
    T max;

    T operator()(T a, T b) const
    {
        // The larger sample comes first so that unsigned types do not wrap. For bytes 200 and 50
        // the difference is 150, which is the result with invert, and 255 - 150 = 105 without.
        const T d = a > b ? T(a - b) : T(b - a);
        return invert ? d : T(max - d);
    }
};
template <class T>
using Satin_PP = PairMap_PP<T, SatinMap<T>>;

// The stroke's alpha step: the layer's alpha d under the stroke's coverage s becomes
// s x opacity + (1 - s) x d, in samples of `full`.
template <class T>
struct StrokeAlphaMap
{
    float opacity;
    float full;

    T operator()(T d, T s) const
    {
        // Outside the stroke the alpha is returned untouched; the way through float and the cut to
        // an integer below could otherwise lower it by one.
        if (s == T(0))
            return d;
        // Divided rather than multiplied by the reciprocal, so that a full stroke is exactly 1.
        const float su = float(s) / full;
        // For bytes d = 100, s = 128 and opacity 1, su is about 0.502 and v about 0.697, stored as
        // 177. With s = 255 the old alpha drops out, so opacity 0.5 gives 127 whatever d was.
        const float v = su * opacity + (1.0f - su) * (float(d) / full);
        if constexpr (std::is_same_v<T, float>)
            return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        else {
            const float scaled = v * full;
            return scaled >= full ? T(full) : (scaled > 0.0f ? T(scaled) : T(0));
        }
    }
};
template <class T>
using ColorStroke_PP = PairMap_PP<T, StrokeAlphaMap<T>>;

// The relief's alpha from the highlight strength a and the shadow strength b: (a - b) x the
// highlight's factor where a exceeds b, else (b - a) x the shadow's; equal strengths give nothing.
template <class T>
struct ReliefAlphaMap
{
    float highlight;
    float shadow;

    // The factors are fractions of 1. Bytes 200 and 50 with a highlight factor of 0.75 give 112.5,
    // cut to 112; 50 and 200 with a shadow factor of 0.5 give 75.
    T operator()(T a, T b) const { return T(a > b ? float(a - b) * highlight : float(b - a) * shadow); }
};
template <class T>
using ReliefAlpha_PP = PairMap_PP<T, ReliefAlphaMap<T>>;

// The relief's colour: one colour channel of the output takes the highlight's sample where the
// highlight strength a exceeds the shadow strength b, else the shadow's.
template <class T>
class ReliefColour_PP : public BasePointProcessingT<ReliefColour_PP<T>, ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    ReliefColour_PP(DataChannel* colour, const DataChannel* a, const DataChannel* b, T highlight, T shadow)
        : m_colour(colour)
        , m_a(a)
        , m_b(b)
        , m_readA(a)
        , m_readB(b)
        , m_highlight(highlight)
        , m_shadow(shadow)
    {
        this->m_writers.emplace_back(colour);
    }

    int switchTileAndCheck(const PointT<int>& tile)
    {
        const int ia = m_a->tileIndex(tile), ib = m_b->tileIndex(tile);
        // Uniformity is asked of the two strengths alone. The colour channel's old samples do not
        // enter the result, so its tile can be filled whatever it held.
        if (tileInside(this->m_rect, tile) && m_a->isTileMonotone(ia) && m_b->isTileMonotone(ib)) {
            T a, b;
            m_a->getTileMonotoneValue(ia, &a);
            m_b->getTileMonotoneValue(ib, &b);
            const T v = a > b ? m_highlight : m_shadow;
            m_colour->tileFill(m_colour->tileIndex(tile), &v);
            return 0;
        }
        this->moveWriters(tile);
        m_readA.prepare(tile);
        m_readB.prepare(tile);
        m_data = static_cast<T*>(this->m_writers.front().data());
        m_dataA = static_cast<const T*>(m_readA.data());
        m_dataB = static_cast<const T*>(m_readB.data());
        return 1;
    }

    void processPoint(unsigned index) { m_data[index] = m_dataA[index] > m_dataB[index] ? m_highlight : m_shadow; }

private:
    DataChannel* m_colour;
    const DataChannel* m_a;
    const DataChannel* m_b;
    DataStorage::RODataChannelPositionHolder m_readA;
    DataStorage::RODataChannelPositionHolder m_readB;
    T m_highlight, m_shadow;
    T* m_data = nullptr;
    const T* m_dataA = nullptr;
    const T* m_dataB = nullptr;
};

namespace EffectDetail {

void FillColour(PixelPlane& out, const tRegion<int>& region, const DataStorage::ColorExchange& colour,
                DataStorage::ChannelFilter filter)
{
    if (region.isEmpty())
        return;
    // Empty when the plane has no channel that passes the filter; there is then nothing to fill.
    const DataStorage::PixelFormat format = out.pixelFormat(filter);
    if (format.isEmpty())
        return;
    std::vector<unsigned char> pixel(std::size_t(format.pixelSize) + 8, 0);
    // The colour is converted once, to the plane's own format and profile, and that one pixel is
    // laid over the whole region.
    colour.ConvertTo(format, out.profile(), pixel.data());
    DataStorage::fill(out, region, pixel.data(), format);
}

void ClearCoverage(PixelPlane& out, const tRegion<int>& region)
{
    DataChannel* alpha = region.isEmpty() ? nullptr : out.channelReadWrite(Channel::Alpha);
    if (!alpha)
        return;
    // The alpha alone is reset; the colour samples under it stay as they were.
    for (const RectT<int>& r : region)
        alpha->fillRect(r, nullptr);
}

bool RenderBlurredCoverage(const BlurredCoverage& job, PixelPlane& out, volatile int& cancel, EffectBuffers& buffers)
{
    // Each output pixel p gets the blurred and choked alpha found at p - offset. The work runs in
    // a scratch plane no larger than the source needed, then goes to `out` as flat colour plus
    // coverage. False means no scratch or a cancel, and by then `out` may already have its new
    // colour without the matching coverage.
    const DataChannel& alpha = *job.alpha;
    const RectT<int> doc(alpha.size());
    const PointT<int> d = job.offset;
    const int S = job.size;
    // The source the output area needs, in a float scratch over its bounding box.
    const tRegion<int> needed = job.area.translated(PointT<int>(-d.x, -d.y)).adjusted(S, S);
    const RectT<int> box = needed.BoundsBox();
    const PointT<int> toBox(-box.x0, -box.y0);
    PixelPlane* scratch
        = buffers.Get(QStringLiteral("tmp_pp"), DataStorage::TypeF32, box.size(), ChannelSet{Channel::Alpha}, false);
    DataChannel* a = scratch ? scratch->channelReadWrite(Channel::Alpha) : nullptr;
    if (!a)
        return false;
    // The blur may read anywhere in the box, so each part of it needs a defined value. What lies
    // off the document, or inside the box but outside the needed region, is reset below. As
    // `present` lies within the box, the exclusive or gives just the remainder.
    const tRegion<int> present = needed & doc;
    tRegion<int> absent;
    absent = box;
    absent = absent ^ present;
    for (const RectT<int>& r : absent.translated(toBox))
        a->fillRect(r, nullptr);
    if (EffectCancelled(cancel))
        return false;
    DataStorage::copy(*a, alpha, present, toBox);
    if (EffectCancelled(cancel))
        return false;

    // The output area in scratch coordinates. With an area of x 100..200, an offset of 10 and size
    // 5, the box starts at 85 and q is 5..105. The final copy adds 85 + 10 and lands on 100..200
    // again.
    const tRegion<int> q = job.area.translated(PointT<int>(-box.x0 - d.x, -box.y0 - d.y));
    // A third of the size, so the margin of S taken around the area spans three sigmas: size 6
    // gives sigma 2.
    const float sigma = float(S) / 3.0f;
    DataStorage::Bluring_CLT<float>(a, a, PointT<float>(sigma, sigma), q.BoundsBox(),
                                    RectT<int>(0, 0, box.width(), box.height()), nullptr, false);
    if (EffectCancelled(cancel))
        return false;
    for (const RectT<int>& r : q) {
        if (job.inner) {
            InnerChoke_PP<float> choke(a, job.strength, 0.01f);
            choke.processRectImpl(r, nullptr);
        } else {
            OuterChoke_PP<float> choke(a, job.strength, 0.01f);
            choke.processRectImpl(r, nullptr);
        }
    }
    if (EffectCancelled(cancel))
        return false;
    FillColour(out, job.area, job.colour, DataStorage::FilterColor);
    if (EffectCancelled(cancel))
        return false;
    if (DataChannel* coverage = out.channelReadWrite(Channel::Alpha))
        DataStorage::copy(*coverage, *a, q, PointT<int>(box.x0 + d.x, box.y0 + d.y));
    return true;
}

namespace {

template <class T>
bool satinOf(const SatinBands& job, PixelPlane& scratch, T maximum, volatile int& cancel)
{
    // Makes the bands from two copies of the alpha shifted in opposite directions, blurred, then
    // compared point by point. The result replaces channel A of the scratch, where
    // RenderSatinBands picks it up.
    const DataChannel& alpha = *job.alpha;
    const RectT<int> doc(alpha.size());
    const PointT<int> d = job.offset;
    const int S = job.size;
    DataChannel* a = scratch.channelReadWrite(Channel::A);
    DataChannel* b = scratch.channelReadWrite(Channel::B);
    if (!a || !b)
        return false;
    // b holds the alpha at p - d, a the alpha at p + d.
    b->fillRect(RectT<int>(b->size()), nullptr);
    // With an offset of (3, 0), b at x = 10 holds the alpha at 7 and a the alpha at 13. Both
    // channels are reset first, because a shifted copy leaves a strip with no source along one
    // side of the document. The extra S on each side feeds the blur.
    DataStorage::copy(*b, alpha, job.area.translated(PointT<int>(-d.x, -d.y)).adjusted(S, S) & doc, d);
    if (EffectCancelled(cancel))
        return false;
    a->fillRect(RectT<int>(a->size()), nullptr);
    DataStorage::copy(*a, alpha, job.area.translated(d).adjusted(S, S) & doc, PointT<int>(-d.x, -d.y));
    if (EffectCancelled(cancel))
        return false;
    const float sigma = float(S) / 3.0f;
    DataStorage::Bluring_CLT<T, PixelPlane, PixelPlane>(&scratch, &scratch, PointT<float>(sigma, sigma),
                                                        job.area.BoundsBox(), ChannelSet{Channel::A, Channel::B}, doc,
                                                        nullptr, true, false);
    if (EffectCancelled(cancel))
        return false;
    for (const RectT<int>& r : job.area) {
        Satin_PP<T> satin(a, b, SatinMap<T>{job.invert, maximum});
        satin.processRectImpl(r, nullptr);
    }
    return !EffectCancelled(cancel);
}

} // namespace

bool RenderSatinBands(const SatinBands& job, PixelPlane& out, volatile int& cancel, EffectBuffers& buffers)
{
    // The scratch has the alpha's type and the document's size, so positions match the document's
    // and the last copy needs no offset. The maximum handed to satinOf is the full sample of that
    // type; any other sample type ends with false.
    const DataChannel& alpha = *job.alpha;
    PixelPlane* scratch
        = buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), ChannelSet{Channel::A, Channel::B}, false);
    if (!scratch)
        return false;
    bool done = false;
    switch (alpha.type()) {
    case DataStorage::TypeU8: done = satinOf<unsigned char>(job, *scratch, 255, cancel); break;
    case DataStorage::TypeU16: done = satinOf<unsigned short>(job, *scratch, 65535, cancel); break;
    case DataStorage::TypeF32: done = satinOf<float>(job, *scratch, 1.0f, cancel); break;
    default: return false;
    }
    if (!done)
        return false;
    FillColour(out, job.area, job.colour, DataStorage::FilterColor);
    if (EffectCancelled(cancel))
        return false;
    if (DataChannel* coverage = out.channelReadWrite(Channel::Alpha))
        DataStorage::copy(*coverage, *scratch->channelReadOnly(Channel::A), job.area, PointT<int>(0, 0));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The stroke kernel

void StrokeSweep(float* d2, const unsigned char* mask, int width, int x0, int y0, int tx, int ty, float ex, float ey,
                 float limit)
{
    // The signs give the direction from the edge element (x0, y0) to the target: both zero means
    // the element itself, one zero a straight ray, none a quadrant. ex and ey move the measuring
    // point from the element's centre to the edge point inside the pixel.
    const int sx = tx > x0 ? 1 : (tx < x0 ? -1 : 0);
    const int sy = ty > y0 ? 1 : (ty < y0 ? -1 : 0);
    auto lower = [&](int x, int y) {
        const float dx = float(x - x0) - ex, dy = float(y - y0) - ey;
        // Keeps the smallest squared distance seen so far. From an edge element at x = 5 with ex =
        // 0.5, the element at x = 8 in the same row is 2.5 away and gets 6.25. The return value is
        // this sweep's own distance, not the stored minimum, because the callers stop by how far
        // this edge point reaches.
        const float d = dx * dx + dy * dy;
        float& v = d2[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        if (d < v)
            v = d;
        return d;
    };
    auto edge = [&](int x, int y) { return mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] == 2; };
    if (sx == 0 && sy == 0) {
        lower(x0, y0);
        return;
    }
    if (sx == 0 || sy == 0) {
        int x = x0, y = y0;
        // One of the steps is not zero here, so the target differs from the start and the loop
        // arrives at it. An edge element ends the ray before it is written, as what lies past it
        // is covered by that element's own sweeps.
        do {
            x += sx;
            y += sy;
            if (edge(x, y) || lower(x, y) > limit)
                return;
        } while (x != tx || y != ty);
        return;
    }
    // A quadrant: edge elements met on the way shade what lies behind them from
    // this one.
    int lastColumn = tx, rowLimit = ty;
    // Walks column by column away from the start. k counts the columns and m the rows already
    // passed. An element past the limit ends its column, while later columns are still tried up to
    // lastColumn.
    for (int x = x0 + sx;; x += sx) {
        const int k = std::abs(x - (x0 + sx));
        for (int y = y0 + sy;; y += sy) {
            const int m = std::abs(y - (y0 + sy));
            bool stopRow = y == rowLimit;
            // An edge with m <= k makes this the last column; one with k <= m caps the rows of
            // this column and the later ones; on the diagonal it does both. From (0, 0), an edge
            // at (3, 2) ends the sweep after column 3, and one at (1, 4) keeps later columns
            // within row 4. Unlike on a straight ray, the edge element itself still gets its
            // distance.
            if (edge(x, y)) {
                if (m <= k)
                    lastColumn = x;
                if (k <= m) {
                    rowLimit = y;
                    stopRow = true;
                }
            }
            if (lower(x, y) > limit || stopRow)
                break;
        }
        if (x == lastColumn)
            break;
    }
}

namespace {

RectT<int> grownBy(const RectT<int>& r, int by)
{
    return RectT<int>(r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by);
}

// Polls once every 64 rows of the slower passes; the cheap ones poll once per pass.
constexpr int kRowsPerPoll = 64;

// The squared distance from every element of a W x Hb block to the nearest edge point of the set
// (the elements whose sample is at least V, or below V when `below`), spread up to `limit` from
// each edge element within `window` elements of it. The mask ends 0 outside the set, 1 inside, 2
// on its edge. Beyond the block a side neighbour counts as O (1: in the set), a diagonal one as an
// edge, a sample as 0.
template <class T>
bool edgeDistances(const T* data, unsigned char* mask, float* d2, int W, int Hb, float V, bool below, unsigned char O,
                   int window, float limit, volatile int& cancel)
{
    // Works in three passes: mark the set, mark its edge, then spread distances from each edge
    // element. The distances start at `limit`, so an element no sweep reaches keeps that value,
    // and strokeBlock's test for less than the limit leaves it empty.
    const std::size_t n = std::size_t(W) * std::size_t(Hb);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = float(data[i]);
        mask[i] = (below ? a < V : a >= V) ? 1 : 0;
        d2[i] = limit;
    }
    if (EffectCancelled(cancel))
        return false;

    auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(W) + std::size_t(x); };
    auto side = [&](int x, int y) { return x < 0 || y < 0 || x >= W || y >= Hb ? O : mask[at(x, y)]; };
    auto diagonal = [&](int x, int y) {
        return x < 0 || y < 0 || x >= W || y >= Hb ? static_cast<unsigned char>(2) : mask[at(x, y)];
    };
    auto sample = [&](int x, int y) { return x < 0 || y < 0 || x >= W || y >= Hb ? 0.0f : float(data[at(x, y)]); };
    // Marks an element of the set as edge when one of its four side neighbours lies outside.
    // Writing into the mask during the scan does no harm, because the test asks only for 0 and a
    // neighbour already turned to 2 still counts as inside.
    for (int y = 0; y < Hb; ++y)
        for (int x = 0; x < W; ++x)
            if (mask[at(x, y)] == 1
                && (side(x - 1, y) == 0 || side(x + 1, y) == 0 || side(x, y - 1) == 0 || side(x, y + 1) == 0))
                mask[at(x, y)] = 2;
    if (EffectCancelled(cancel))
        return false;

    for (int i = 0; i < Hb; ++i) {
        if (i % kRowsPerPoll == kRowsPerPoll - 1 && EffectCancelled(cancel))
            return false;
        for (int j = 0; j < W; ++j) {
            if (mask[at(j, i)] != 2)
                continue;
            const unsigned char L = side(j - 1, i), R = side(j + 1, i), U = side(j, i - 1), D = side(j, i + 1);
            const float a = sample(j, i);
            // Where the sample crosses V on the straight line toward the neighbour outside the set.
            float dx = 0.0f, dy = 0.0f;
            // With V = 25.5, a sample of 255 and 0 to its right, dx is 229.5 / 255 = 0.9, so the
            // edge lies nine tenths of a pixel to the right. The divisor is not zero, since the
            // two samples lie on different sides of V. With both neighbours outside, or both
            // inside, the shift stays 0.
            if (L != 0 && R == 0)
                dx = (a - V) / (a - sample(j + 1, i));
            else if (L == 0 && R != 0)
                dx = -(a - V) / (a - sample(j - 1, i));
            if (U != 0 && D == 0)
                dy = (a - V) / (a - sample(j, i + 1));
            else if (U == 0 && D != 0)
                dy = -(a - V) / (a - sample(j, i - 1));
            if (std::fabs(dx) > 1e-6f && std::fabs(dy) > 1e-6f) {
                // A corner: the foot of the perpendicular onto the line through both crossings.
                const float q = dx * dx + dy * dy;
                // Crossings at 0.5 on both axes give q = 0.5 and a foot at (0.25, 0.25). The test
                // above keeps q away from zero and leaves a straight edge with its single shift.
                const float fx = dx * dy * dy / q, fy = dx * dx * dy / q;
                dx = fx;
                dy = fy;
            }
            // The window is cut to the block, so no sweep indexes outside the buffers.
            const int cmin = std::max(0, j - window), cmax = std::min(W - 1, j + window);
            const int rmin = std::max(0, i - window), rmax = std::min(Hb - 1, i + window);
            const unsigned char UL = diagonal(j - 1, i - 1), UR = diagonal(j + 1, i - 1);
            const unsigned char DL = diagonal(j - 1, i + 1), DR = diagonal(j + 1, i + 1);
            // The sweeps cover four quadrants, four straight rays and the element itself. A
            // direction whose first neighbour is an edge is skipped, because that neighbour
            // spreads its own distances there. A quadrant also needs both adjoining sides free of
            // edges; at the block's border the diagonal counts as an edge and holds it back.
            auto sweep = [&](int tx, int ty) { StrokeSweep(d2, mask, W, j, i, tx, ty, dx, dy, limit); };
            if (L != 2 && U != 2 && UL != 2)
                sweep(cmin, rmin);
            if (i > 0 && U != 2)
                sweep(j, rmin);
            if (R != 2 && U != 2 && UR != 2)
                sweep(cmax, rmin);
            if (j > 0 && L != 2)
                sweep(cmin, i);
            sweep(j, i);
            if (j < W - 1 && R != 2)
                sweep(cmax, i);
            if (L != 2 && D != 2 && DL != 2)
                sweep(cmin, rmax);
            if (i < Hb - 1 && D != 2)
                sweep(j, rmax);
            if (R != 2 && D != 2 && DR != 2)
                sweep(cmax, rmax);
        }
    }
    return !EffectCancelled(cancel);
}

// One block of the stroke: the coverage of `block` from the alpha over its extension E.
template <class T>
bool strokeBlock(const DataChannel& alpha, const RectT<int>& E, const RectT<int>& block, DataChannel& coverage,
                 const StrokeShape& s, float full, volatile int& cancel, EffectBuffers& buffers)
{
    // The three buffers have the size of the extension E, not of the block, and rows are W
    // elements apart throughout. `data` first holds the alpha and later the finished coverage, so
    // the distances must be done before the loop writes to it.
    const int W = E.width(), Hb = E.height();
    const std::size_t n = std::size_t(W) * std::size_t(Hb);
    T* data = buffers.Get<T>(QStringLiteral("Data_buf"), n);
    unsigned char* mask = buffers.Get<unsigned char>(QStringLiteral("Mask_buf"), n);
    float* d2 = buffers.Get<float>(QStringLiteral("Float_buf"), n);
    DataStorage::getData(alpha, E, data, unsigned(std::size_t(W) * sizeof(T)));

    const float G = s.halfWidth();
    const float L2 = G * G;
    // An outer stroke measures from the complement: the set is then the elements below the
    // threshold, and its own side is the outside of the shape. Outside the block counts as in that
    // set, so the block's border makes no edge. For the other positions it counts as out, and a
    // shape running up to the border gets an edge there.
    const bool outer = s.position == 2;
    if (!edgeDistances<T>(data, mask, d2, W, Hb, float(s.border) * 0.01f * full, outer, outer ? 1 : 0, int(G), L2,
                          cancel))
        return false;

    const int position = s.position;
    for (std::size_t i = 0; i < n; ++i) {
        const float X = d2[i];
        const float Y = std::sqrt(X);
        float c = 0.0f;
        if (position >= 0 && position <= 2) {
            // Full coverage up to one pixel short of the half width, then a linear fall. With G =
            // 5, a distance of 4 gives 1, 4.4 gives 0.6 and 5 gives 0.
            const float band = Y <= G - 1.0f ? 1.0f : std::max(0.0f, G - Y);
            // A centred stroke uses the band on both sides of the edge. The others use it on the
            // set's side and a thin fringe opposite, where a distance of 0.3 gives 0.7, stored as
            // 178 in bytes.
            if (position == 1 || mask[i] != 0)
                c = X < L2 ? band : 0.0f;
            else // a one-pixel fringe on the other side of the edge
                c = X < 1.0f ? (Y < 1.0f ? std::max(0.0f, 1.0f - Y) : 1.0f) : 0.0f;
        }
        if constexpr (std::is_same_v<T, float>)
            data[i] = c;
        else
            data[i] = T(c * full);
    }
    if (EffectCancelled(cancel))
        return false;
    // The index of the block's first pixel inside E. For a block starting at x = 1000 and an
    // extension starting at 988, the column part is 12; the row stride stays that of E.
    const std::size_t first = std::size_t(block.y0 - E.y0) * std::size_t(W) + std::size_t(block.x0 - E.x0);
    DataStorage::setData(coverage, block, data + first, unsigned(std::size_t(W) * sizeof(T)));
    return true;
}

template <class T>
bool strokeOf(const tRegion<int>& area, const DataChannel& alpha, PixelPlane& out, const StrokeShape& s, float full,
              volatile int& cancel, EffectBuffers& buffers)
{
    const RectT<int> doc(alpha.size());
    const int H = s.reach();
    // The coverage is made for more than the area asked for, because the smoothing at the area's
    // rim reads beyond it.
    const RectT<int> box = (area.adjusted(H, H) & doc).BoundsBox();
    const int BW = box.width(), BH = box.height();
    // Blocks of at most 1024 on a side, of near-equal size; each reads a margin H
    // around it, so the cut does not show.
    int bw = 1024, bh = 1024;
    // Rounds up the number of blocks, then the block size. A width of 2500 gives 3 blocks of 834,
    // 834 and 832 pixels. An empty box gives zero blocks, and the tests keep that from becoming a
    // division by zero; the loops below then do nothing.
    const int nx = (BW + 1023) / 1024;
    if (nx != 0) {
        const int ny = (BH + 1023) / 1024;
        if (ny != 0) {
            bw = (BW + nx - 1) / nx;
            bh = (BH + ny - 1) / ny;
        }
    }
    PixelPlane* scratch
        = buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), ChannelSet{Channel::Alpha}, false);
    DataChannel* coverage = scratch ? scratch->channelReadWrite(Channel::Alpha) : nullptr;
    if (!coverage)
        return false;
    for (int y = box.y0; y < box.y1; y += bh)
        for (int x = box.x0; x < box.x1; x += bw) {
            if (EffectCancelled(cancel))
                return false;
            const RectT<int> block(x, y, std::min(x + bw, box.x1), std::min(y + bh, box.y1));
            // Cut to the document, so at its border a block's extension is narrower than H on that
            // side.
            const RectT<int> E = grownBy(block, H) & doc;
            if (!strokeBlock<T>(alpha, E, block, *coverage, s, full, cancel, buffers))
                return false;
        }
    // Smoothing waits until all blocks are in, since it reads across their seams.
    if (s.smooth > 0) {
        const float sigma = float(s.smooth) / 3.0f;
        DataStorage::Bluring_CLT<T>(coverage, coverage, PointT<float>(sigma, sigma), box, doc, nullptr, true);
    }
    if (EffectCancelled(cancel))
        return false;
    FillColour(out, area, s.colour, DataStorage::FilterColor);
    if (EffectCancelled(cancel))
        return false;
    if (DataChannel* target = out.channelReadWrite(Channel::Alpha))
        DataStorage::copy(*target, *coverage, area, PointT<int>(0, 0));
    return !EffectCancelled(cancel);
}

} // namespace

// Renders the stroke for the changed region and updates `rect`, which comes in as the layer's
// bounds and leaves grown by the reach and cut to the document. An empty region still updates it,
// while an unsupported sample type leaves it as it was. When rendering stops early, the clearing
// at the end is skipped too.
void RenderStroke(const tRegion<int>& region, RectT<int>& rect, const DataChannel& alpha, PixelPlane& out,
                  const StrokeShape& shape, volatile int& cancel, EffectBuffers& buffers)
{
    const DataStorage::ChannelType type = alpha.type();
    if (type != DataStorage::TypeU8 && type != DataStorage::TypeU16 && type != DataStorage::TypeF32)
        return;
    const RectT<int> doc(alpha.size());
    const int H = shape.reach();
    const RectT<int> grown = grownBy(rect, H);
    rect = grown.isEmpty() ? grown : grown & doc;
    if (region.isEmpty())
        return;
    // A change shows in the stroke up to H pixels away. With bounds of x 100..200, a change at
    // 50..110 and H = 12, the bounds become 88..212, `around` is 38..122 and the area drawn
    // 88..122. The rest of `around`, 38..88, is cleared at the end; the exclusive or works as a
    // difference there because the area lies within `around`.
    const tRegion<int> around = region.adjusted(H, H);
    const tRegion<int> area = around & rect;
    if (!area.isEmpty()) {
        bool done = false;
        switch (type) {
        case DataStorage::TypeU8:
            done = strokeOf<unsigned char>(area, alpha, out, shape, 255.0f, cancel, buffers);
            break;
        case DataStorage::TypeU16:
            done = strokeOf<unsigned short>(area, alpha, out, shape, 65535.0f, cancel, buffers);
            break;
        default: done = strokeOf<float>(area, alpha, out, shape, 1.0f, cancel, buffers); break;
        }
        if (!done)
            return;
    }
    // Where the band of the changed area reached and no longer does.
    ClearCoverage(out, (around & doc) ^ area);
}

void StrokeAlphaStep(PixelPlane& dst, const tRegion<int>& region, const DataChannel& stroke, float opacity)
{
    DataChannel* alpha = region.isEmpty() ? nullptr : dst.channelReadWrite(Channel::Alpha);
    // The map reads both channels as one sample type, so a mismatch ends the step with the alpha
    // unchanged.
    if (!alpha || alpha->type() != stroke.type())
        return;
    for (const RectT<int>& r : region) {
        switch (alpha->type()) {
        case DataStorage::TypeU8: {
            ColorStroke_PP<unsigned char> step(alpha, &stroke, {opacity, 255.0f});
            step.processRectImpl(r, nullptr);
            break;
        }
        case DataStorage::TypeU16: {
            ColorStroke_PP<unsigned short> step(alpha, &stroke, {opacity, 65535.0f});
            step.processRectImpl(r, nullptr);
            break;
        }
        case DataStorage::TypeF32: {
            ColorStroke_PP<float> step(alpha, &stroke, {opacity, 1.0f});
            step.processRectImpl(r, nullptr);
            break;
        }
        default: return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The relief kernel

float ReliefStrength(float lighting, float fade, float full, bool integral)
{
    if (!integral) {
        const float v = (lighting > 0.0f ? lighting : 0.0f) * fade;
        return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
    // Integer samples are scaled first, then faded and cut: lighting 0.7 at full fade gives 178.5,
    // stored as 178. Negative lighting gives 0, so of the two calls made with L and -L at most one
    // yields a strength.
    const float v = std::trunc((lighting < 0.0f ? 0.0f : lighting * full) * fade);
    return v < 0.0f ? 0.0f : (v > full ? full : v);
}

namespace {

// The Gaussian of radius r for the gradient: its smoothing weights w and derivative weights dg,
// n taps (from 0) of each.
struct GradientKernel
{
    explicit GradientKernel(int r)
    {
        // The radius spans three sigmas and must be above zero, since sigma is a divisor below.
        const float sigma = float(r) / 3.0f;
        const float s2 = 2.0f * sigma * sigma;
        n = 13;
        for (int i = 0; i < 13; ++i) {
            const float fi = float(i);
            const float g = std::exp(-fi * fi / s2);
            // Each smoothing weight averages the Gaussian at the tap and half a pixel to both
            // sides. n becomes the first tap whose weight falls under 1e-5, and the test for 13
            // keeps later taps from moving it. For r = 3, sigma is 1 and n ends at 6, so taps 0 to
            // 5 are used.
            w[i] = (g + std::exp(-(fi + 0.5f) * (fi + 0.5f) / s2) + std::exp(-(fi - 0.5f) * (fi - 0.5f) / s2)) / 3.0f;
            dg[i] = -fi * g / (sigma * sigma);
            if (w[i] < 1e-5f && n == 13)
                n = i;
        }
    }

    float w[13] = {};
    float dg[13] = {};
    int n = 13;
};

} // namespace

void MakeGradXY(int r, RectT<int> B, const float* F, float* gx, float* gy, tRegion<int> K, EffectBuffers& buffers,
                const unsigned char* need)
{
    // The gradient is taken in two steps, each smoothing across the direction it then derives. V
    // is the field smoothed down the columns and feeds gx; H is smoothed along the rows and feeds
    // gy. `need`, when given, limits the work to the marked pixels.
    const GradientKernel k(r);
    const int n = k.n, w = B.width(), h = B.height();
    const std::size_t count = std::size_t(w) * std::size_t(h);
    float* V = buffers.Get<float>(QStringLiteral("Float_buf4"), count);
    float* H = buffers.Get<float>(QStringLiteral("Float_buf5"), count);
    const tRegion<int> local = K.translated(PointT<int>(-B.x0, -B.y0));
    const tRegion<int> around = local.adjusted(n, n) & RectT<int>(0, 0, w, h);
    // The sum of the weights over both sides, with the middle tap counted once. Dividing by it
    // leaves a constant field unchanged by the smoothing.
    float norm = k.w[0];
    for (int i = 1; i < n; ++i)
        norm += 2.0f * k.w[i];
    auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    // Only the smoothed values a needed derivative reads: V within n - 1 along the row of a needed
    // pixel, H within n - 1 along its column.
    unsigned char* alongRow = nullptr;
    unsigned char* alongColumn = nullptr;
    if (need) {
        alongRow = buffers.Get<unsigned char>(QStringLiteral("Mask_buf2"), count);
        alongColumn = buffers.Get<unsigned char>(QStringLiteral("Mask_buf3"), count);
        const RectT<int> box = around.BoundsBox();
        const int reach = n - 1;
        // Two passes mark each pixel within reach of a needed one: the first looks back to the
        // last needed pixel on the left, the second to the one on the right. With a reach of 5, a
        // needed pixel at x = 10 marks 5..15. The first pass assigns rather than adds, which also
        // overwrites what the shared buffer held; the far starting value of `last` marks nothing.
        for (int y = box.y0; y < box.y1; ++y) {
            int last = -(1 << 20);
            for (int x = box.x0; x < box.x1; ++x) {
                if (need[at(x, y)])
                    last = x;
                alongRow[at(x, y)] = x - last <= reach;
            }
            last = 1 << 20;
            for (int x = box.x1 - 1; x >= box.x0; --x) {
                if (need[at(x, y)])
                    last = x;
                alongRow[at(x, y)] |= last - x <= reach;
            }
        }
        // The same two passes down and up each column, for the values that gy reads.
        for (int x = box.x0; x < box.x1; ++x) {
            int last = -(1 << 20);
            for (int y = box.y0; y < box.y1; ++y) {
                if (need[at(x, y)])
                    last = y;
                alongColumn[at(x, y)] = y - last <= reach;
            }
            last = 1 << 20;
            for (int y = box.y1 - 1; y >= box.y0; --y) {
                if (need[at(x, y)])
                    last = y;
                alongColumn[at(x, y)] |= last - y <= reach;
            }
        }
    }
    for (const RectT<int>& q : around)
        for (int y = q.y0; y < q.y1; ++y)
            for (int x = q.x0; x < q.x1; ++x) {
                const std::size_t i0 = at(x, y);
                if (!need || alongRow[i0]) {
                    float v = k.w[0] * F[i0];
                    // Indexes past the block are held at its first or last row, so the border
                    // sample repeats; the row smoothing below does the same with columns.
                    for (int i = 1; i < n; ++i)
                        v += k.w[i] * (F[at(x, std::min(y + i, h - 1))] + F[at(x, std::max(y - i, 0))]);
                    V[i0] = v / norm;
                }
                if (!need || alongColumn[i0]) {
                    float s = k.w[0] * F[i0];
                    for (int i = 1; i < n; ++i)
                        s += k.w[i] * (F[at(std::min(x + i, w - 1), y)] + F[at(std::max(x - i, 0), y)]);
                    H[i0] = s / norm;
                }
            }
    for (const RectT<int>& q : local)
        for (int y = q.y0; y < q.y1; ++y)
            for (int x = q.x0; x < q.x1; ++x) {
                // gx and gy keep old buffer contents at skipped pixels, so a caller that passes
                // `need` may read them just where it is set.
                if (need && !need[at(x, y)])
                    continue;
                float a = 0.0f, b = 0.0f;
                for (int i = 1; i < n; ++i) {
                    // dg is negative from tap 1 on, so the left sample minus the right one gives a
                    // positive gx where the field rises to the right. In the same way gy is
                    // positive where it rises downward.
                    a += k.dg[i] * (V[at(std::max(x - i, 0), y)] - V[at(std::min(x + i, w - 1), y)]);
                    b += k.dg[i] * (H[at(x, std::max(y - i, 0))] - H[at(x, std::min(y + i, h - 1))]);
                }
                gx[at(x, y)] = a;
                gy[at(x, y)] = b;
            }
}

namespace {

// The light and shadow strengths of the pixels of K into channels A and B of the scratch.
template <class T>
bool reliefBlock(const DataChannel& alpha, const tRegion<int>& K, const ReliefShape& s, float full, DataChannel& outA,
                 DataChannel& outB, volatile int& cancel, EffectBuffers& buffers)
{
    const RectT<int> doc(alpha.size());
    const int r = s.gradientRadius();
    const RectT<int> Kb = K.BoundsBox();
    // The block is widened twice: by r for the samples the gradient reads, then by the size for
    // the alpha that the distances at those samples depend on. Both are cut to the document.
    const RectT<int> R1 = grownBy(Kb, r) & doc;
    const RectT<int> B = grownBy(R1, s.size) & doc;
    const int w = B.width(), h = B.height();
    const std::size_t n = std::size_t(w) * std::size_t(h);
    T* data = buffers.Get<T>(QStringLiteral("Data_buf"), n);
    T* data2 = buffers.Get<T>(QStringLiteral("Data_buf2"), n);
    unsigned char* mask = buffers.Get<unsigned char>(QStringLiteral("Mask_buf"), n);
    float* F = buffers.Get<float>(QStringLiteral("Float_buf"), n);
    DataStorage::getData(alpha, B, data, unsigned(std::size_t(w) * sizeof(T)));

    const bool scarf = s.position == 2;
    // Position 1 spreads the slope over both sides of the edge, so each gets about half: size 5
    // gives R = 3, against 5 for the other positions. The search window is R rounded, so size 6
    // gives 3.5 and a window of 4.
    const float R = s.position == 1 ? float(s.size + 1) * 0.5f : float(s.size);
    const int rad = int(R + 0.5f);
    const float t = float(s.border) * 0.01f * full;
    if (!edgeDistances<T>(data, mask, F, w, h, t, scarf, scarf ? 1 : 0, rad, R * R, cancel))
        return false;
    // The height field: the distance to the edge, signed, a little flatter within a pixel of it.
    for (std::size_t i = 0; i < n; ++i) {
        // Positive on the set's side, negative on the other, so the field runs through the edge as
        // one slope. Within a pixel of the edge 0.5 becomes 0.4.
        float d = std::sqrt(F[i]);
        if (d < 1.0f)
            d *= 0.8f;
        F[i] = mask[i] != 0 ? d : -d;
    }
    if (EffectCancelled(cancel))
        return false;

    auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    // The fade: 1 on the slope, falling to 0 over its last pixel and over the rim; 0 elsewhere.
    auto fadeAt = [&](std::size_t i) {
        // Measured on the height field, not on the raw distance. With R = 5, a height of 4.4 fades
        // to 0.6. On the far side of the edge, where position 1 does not apply, a height of -0.4
        // gives 0.6 as well and -1 gives 0.
        const float P = std::fabs(F[i]);
        if (P < R && (s.position == 1 || mask[i] != 0))
            return P > R - 1.0f ? std::max(0.0f, R - P) : 1.0f;
        if (s.position != 1 && mask[i] == 0 && P < 1.0f)
            return std::max(0.0f, 1.0f - P);
        return 0.0f;
    };
    // Unlit pixels need no gradient, which is most of a large layer.
    unsigned char* lit = buffers.Get<unsigned char>(QStringLiteral("Mask_buf4"), n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            lit[at(x, y)] = Kb.contains(x + B.x0, y + B.y0) && fadeAt(at(x, y)) > 0.0f;
    float* gx = buffers.Get<float>(QStringLiteral("Float_buf2"), n);
    float* gy = buffers.Get<float>(QStringLiteral("Float_buf3"), n);
    tRegion<int> box;
    box = Kb;
    MakeGradXY(r, B, F, gx, gy, box, buffers, lit);

    const float pi = 3.1415927f;
    // The light as a vector of length 1. An angle of 120 and an altitude of 30 give about (-0.433,
    // 0.75, 0.5); an altitude of 90 puts it straight overhead at (0, 0, 1).
    const float a = float(s.angle) * pi / 180.0f;
    const float e = float(90 - s.altitude) * pi / 180.0f;
    const float lx = std::cos(a) * std::sin(e), ly = std::sin(a) * std::sin(e), lz = std::cos(e);
    // A depth of 10 leaves the surface normal's upright part as it is; 100 cuts it to a tenth,
    // which makes the slopes act steeper.
    const float k = 1.0f / (float(s.depth) * 0.1f);
    const bool integral = !std::is_same_v<T, float>;
    for (int y = Kb.y0 - B.y0; y < Kb.y1 - B.y0; ++y) {
        if (EffectCancelled(cancel))
            return false;
        for (int x = Kb.x0 - B.x0; x < Kb.x1 - B.x0; ++x) {
            const std::size_t i = at(x, y);
            float hi = 0.0f, lo = 0.0f;
            if (lit[i]) {
                // A plain slope of 1 per pixel comes out of MakeGradXY at about 0.84 times r, so
                // after the division g2 is near 0.70 and the root below has a value. Where g2
                // exceeds 1 the pixel gets neither light nor shadow.
                const float fx = gx[i] / float(r), fy = gy[i] / float(r);
                const float g2 = fx * fx + fy * fy;
                if (g2 <= 1.0f) {
                    const float hz = std::sqrt(1.0f - g2) * k;
                    // The cosine between the light and the surface normal. The y term has the
                    // opposite sign to the x term because rows count downward while the light's y
                    // points up. On flat ground both slopes are 0 and L is simply lz.
                    const float L = (ly * fy - lx * fx + lz * hz) / std::sqrt(hz * hz + g2);
                    const float Q = fadeAt(i);
                    hi = ReliefStrength(L, Q, full, integral);
                    lo = ReliefStrength(-L, Q, full, integral);
                }
            }
            // Overwrites the alpha read at the start, which has served its purpose once the
            // distances are made.
            data[i] = T(hi);
            data2[i] = T(lo);
        }
    }
    const std::size_t first = at(Kb.x0 - B.x0, Kb.y0 - B.y0);
    DataStorage::setData(outA, Kb, data + first, unsigned(std::size_t(w) * sizeof(T)));
    DataStorage::setData(outB, Kb, data2 + first, unsigned(std::size_t(w) * sizeof(T)));
    tRegion<int> rest;
    rest = Kb;
    // The two writes above cover the whole bounding box of K. The pixels of it that are not in K
    // are reset here, so they add nothing to the smoothing.
    rest = rest ^ K;
    for (const RectT<int>& q : rest) {
        outA.fillRect(q, nullptr);
        outB.fillRect(q, nullptr);
    }
    return true;
}

// One sample of `colour` for each colour channel of `out`, in out's sample type and profile.
template <class T>
std::vector<T> samplesOf(const PixelPlane& out, const DataStorage::ColorExchange& colour)
{
    const ChannelSet set = out.channelSet(DataStorage::FilterColor);
    // A plane of one pixel with the same channels, type and profile, so the colour goes through
    // the same conversion as a real fill. The samples come back in the order of the channel set,
    // which the caller's counter follows.
    PixelPlane one(set, out.colorChannelType(), ::Nurvo::Detail::SizeT<int>(1, 1), out.profile());
    tRegion<int> pixel;
    pixel = RectT<int>(0, 0, 1, 1);
    FillColour(one, pixel, colour, DataStorage::FilterColor);
    std::vector<T> v;
    for (Channel c : set) {
        T sample{};
        DataStorage::getData(*one.channelReadOnly(c), RectT<int>(0, 0, 1, 1), &sample, sizeof(T));
        v.push_back(sample);
    }
    return v;
}

template <class T>
bool reliefOf(const tRegion<int>& O, const ReliefShape& s, const DataChannel& alpha, PixelPlane& out, float full,
              volatile int& cancel, EffectBuffers& buffers)
{
    const RectT<int> doc(alpha.size());
    // The strengths are made over the output region widened by the smoothing, whose blur reads
    // that far.
    const tRegion<int> W = O.adjusted(s.smooth, s.smooth) & doc;
    const RectT<int> WB = W.BoundsBox();
    PixelPlane* scratch
        = buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), ChannelSet{Channel::A, Channel::B}, false);
    DataChannel* A = scratch ? scratch->channelReadWrite(Channel::A) : nullptr;
    DataChannel* B = scratch ? scratch->channelReadWrite(Channel::B) : nullptr;
    if (!A || !B)
        return false;
    // The blur reads all of WB: what lies outside W holds nothing.
    tRegion<int> outside;
    outside = WB;
    for (const RectT<int>& q : outside ^ W) {
        A->fillRect(q, nullptr);
        B->fillRect(q, nullptr);
    }
    // Rounded up as for the stroke's blocks. There is at least one in each direction, since
    // RenderRelief calls this with a region that is not empty and lies in the document, so the
    // divisions below hold.
    const int nx = (WB.width() + 1023) / 1024, ny = (WB.height() + 1023) / 1024;
    const int bw = (WB.width() + nx - 1) / nx, bh = (WB.height() + ny - 1) / ny;
    for (int y = WB.y0; y < WB.y1; y += bh)
        for (int x = WB.x0; x < WB.x1; x += bw) {
            if (EffectCancelled(cancel))
                return false;
            const tRegion<int> K = W & RectT<int>(x, y, std::min(x + bw, WB.x1), std::min(y + bh, WB.y1));
            // A block of the bounding box may miss the region entirely; it is skipped, as its
            // pixels were reset above.
            if (!K.isEmpty() && !reliefBlock<T>(alpha, K, s, full, *A, *B, cancel, buffers))
                return false;
        }
    // Light and shadow are smoothed apart, before they are compared, so the choice of colour and
    // the alpha both follow the smoothed strengths.
    if (s.smooth > 0) {
        const float sigma = float(s.smooth) / 3.0f;
        DataStorage::Bluring_CLT<T, PixelPlane, PixelPlane>(scratch, scratch, PointT<float>(sigma, sigma), WB,
                                                            ChannelSet{Channel::A, Channel::B}, doc, nullptr, true,
                                                            false);
    }
    if (EffectCancelled(cancel))
        return false;
    const ChannelSet colours = out.channelSet(DataStorage::FilterColor);
    const std::vector<T> hi = samplesOf<T>(out, s.highlight), lo = samplesOf<T>(out, s.shadow);
    std::size_t c = 0;
    // The colours must be written before the alpha mix, which overwrites the highlight strengths
    // in A that they are chosen by.
    for (Channel id : colours) {
        DataChannel* channel = out.channelReadWrite(id);
        if (channel && channel->type() == alpha.type())
            for (const RectT<int>& q : O) {
                ReliefColour_PP<T> colour(channel, A, B, hi[c], lo[c]);
                colour.processRectImpl(q, nullptr);
            }
        // Counts skipped channels too, to stay in step with the samples in hi and lo.
        ++c;
    }
    for (const RectT<int>& q : O) {
        // Percentages become factors, 75 to 0.75, and the result takes the place of A, which is
        // then copied out as the coverage.
        ReliefAlpha_PP<T> mix(A, B, {float(s.highlightOpacity) * 0.01f, float(s.shadowOpacity) * 0.01f});
        mix.processRectImpl(q, nullptr);
    }
    if (EffectCancelled(cancel))
        return false;
    if (DataChannel* target = out.channelReadWrite(Channel::Alpha))
        DataStorage::copy(*target, *A, O, PointT<int>(0, 0));
    return true;
}

} // namespace

// Follows the same course as RenderStroke: widen and cut `rect` for the caller, render the part of
// the changed surroundings within it, then clear the coverage of the rest. A cancelled render
// returns before the clearing, with `rect` already updated.
void RenderRelief(const tRegion<int>& region, RectT<int>& rect, const DataChannel& alpha, PixelPlane& out,
                  const ReliefShape& shape, volatile int& cancel, EffectBuffers& buffers)
{
    const DataStorage::ChannelType type = alpha.type();
    if (type != DataStorage::TypeU8 && type != DataStorage::TypeU16 && type != DataStorage::TypeF32)
        return;
    const RectT<int> doc(alpha.size());
    const int reach = shape.reach();
    const RectT<int> grown = grownBy(rect, reach);
    rect = grown.isEmpty() ? grown : grown & doc;
    if (region.isEmpty())
        return;
    // Light and shadow at a pixel depend on alpha up to `reach` away, so the changed region is
    // widened by as much before it is cut to the new bounds.
    const tRegion<int> around = region.adjusted(reach, reach);
    const tRegion<int> O = around & rect;
    if (!O.isEmpty()) {
        bool done = false;
        switch (type) {
        case DataStorage::TypeU8: done = reliefOf<unsigned char>(O, shape, alpha, out, 255.0f, cancel, buffers); break;
        case DataStorage::TypeU16:
            done = reliefOf<unsigned short>(O, shape, alpha, out, 65535.0f, cancel, buffers);
            break;
        default: done = reliefOf<float>(O, shape, alpha, out, 1.0f, cancel, buffers); break;
        }
        if (!done)
            return;
    }
    // Where the light of the changed area reached and no longer does.
    ClearCoverage(out, (around & doc) ^ O);
}

} // namespace EffectDetail
} // namespace Nurvo::Document
