#pragma once

// Template bodies of the channel resampler; included only by the resample factory files.
//
// Methods 0 and 1 walk the source tiles and write each 2 x 2 block's result through one write
// cursor that follows them. Methods 2 to 4 walk the destination tiles: each piece maps back to a
// source piece, a uniform source footprint fills the piece (a whole tile becomes the shared
// uniform tile), and anything else is filled by the method's loop.

#include "base/InstructionTraits.h"
#include "datastorage/resample/ResampleRules_p.h"
#include "datastorage/resample/ScaleData_p.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage::ResampleDetail {

// Tile columns (rows) of a span of non-negative coordinates: [first, end), widened to one tile
// when the span is empty.
struct TileRange
{
    int first;
    int end;
};

inline TileRange tileRange(int from, int to)
{
    TileRange r {from / TileSide, (to + TileSide - 1) / TileSide};
    if (r.first == r.end)
        r.end = r.first + 1;
    return r;
}

inline RectT<int> tileSquare(int tx, int ty)
{
    return {tx * TileSide, ty * TileSide, tx * TileSide + TileSide, ty * TileSide + TileSide};
}

// ---------------------------------------------------------------------------------------------
// 2:1 reduction

// Mean of the block: integers (tl + tr + bl + br) >> 2 without rounding term, pairs rounded up;
// floats summed left to right in their own precision.
template <class T> struct HalfAverageRule
{
    static T block(T tl, T tr, T bl, T br)
    {
        if constexpr (std::is_integral_v<T>)
            return T((unsigned(tl) + unsigned(tr) + unsigned(bl) + unsigned(br)) >> 2);
        else
            return (((tl + tr) + bl) + br) * T(0.25);
    }
    static T pair(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
            return T((unsigned(a) + unsigned(b) + 1u) >> 1);
        else
            return (a + b) * T(0.5);
    }
};

// One sample of the block, chosen by bits 16 and 17 of the exclusive-or of the samples' low 32
// bits after truncation to a signed 64-bit integer (NaN and magnitudes of 2^63 or more count as
// -2^63, whose low word is 0). Samples below 65536 always pick index 1.
template <class T> struct HalfPickRule
{
    static std::uint32_t word(T v)
    {
        if constexpr (std::is_integral_v<T>) {
            return std::uint32_t(v);
        } else {
            if (!(std::fabs(v) < T(0x1p63)))
                return 0u;
            return std::uint32_t(std::uint64_t(std::int64_t(v)));
        }
    }
    static T block(T tl, T tr, T bl, T br)
    {
        const std::uint32_t x = word(tl) ^ word(tr) ^ word(bl) ^ word(br);
        switch ((1u - ((x >> 16) & 1u)) + 2u * ((x >> 17) & 1u)) {
        case 0:
            return tl;
        case 1:
            return tr;
        case 2:
            return bl;
        default:
            return br;
        }
    }
    static T pair(T a, T b)
    {
        const std::uint32_t x = word(a) ^ word(b);
        return ((x >> 16) & 1u) ? a : b;
    }
};

// The destination samples of one source piece (inside one source tile, even left and top
// edges); `in` and `out` are the tiles' buffers. `sse2`: whole 8-bit rows go through the SSE2
// loops.
template <class T, class Rule> void reducePiece(T* out, const T* in, const RectT<int>& piece, bool sse2)
{
    const int lx0 = piece.x0 & TileMask;
    const int ly0 = piece.y0 & TileMask;
    const int w = piece.width();
    const int h = piece.height();
    const int evenW = w & ~1;
    const int evenH = h & ~1;
    const int dx0 = (piece.x0 / 2) & TileMask;
    const int dy0 = (piece.y0 / 2) & TileMask;
    for (int r = 0; r < evenH; r += 2) {
        const T* top = in + (ly0 + r) * TileSide + lx0;
        const T* bottom = top + TileSide;
        T* d = out + (dy0 + r / 2) * TileSide + dx0;
        if constexpr (sizeof(T) == 1 && std::is_same_v<Rule, HalfPickRule<T>>) {
            if (sse2 && w == TileSide) {
                halfPickRowsU8Sse2(top, d, TileSide / 2);
                continue;
            }
        }
        if constexpr (std::is_integral_v<T> && std::is_same_v<Rule, HalfAverageRule<T>>) {
            // Whole tile rows in two fixed-length passes, which the compiler vectorises:
            // vertical pair sums, then the horizontal pairs of those sums.
            if (w == TileSide) {
                if constexpr (sizeof(T) == 1) {
                    if (sse2) {
                        halfAverageRowsU8Sse2(top, bottom, d, TileSide / 2);
                        continue;
                    }
                }
                unsigned sums[TileSide];
                for (int c = 0; c < TileSide; ++c)
                    sums[c] = unsigned(top[c]) + unsigned(bottom[c]);
                for (int c = 0; c < TileSide / 2; ++c)
                    d[c] = T((sums[2 * c] + sums[2 * c + 1]) >> 2);
                continue;
            }
        }
        for (int c = 0; c < evenW; c += 2)
            d[c / 2] = Rule::block(top[c], top[c + 1], bottom[c], bottom[c + 1]);
        if (w & 1)
            d[evenW / 2] = Rule::pair(top[evenW], bottom[evenW]);
    }
    if (h & 1) {
        const T* row = in + (ly0 + evenH) * TileSide + lx0;
        T* d = out + (dy0 + evenH / 2) * TileSide + dx0;
        for (int c = 0; c < evenW; c += 2)
            d[c / 2] = Rule::pair(row[c], row[c + 1]);
        if (w & 1)
            d[evenW / 2] = row[evenW];
    }
}

template <class T, class Rule> void halfReduce(DataChannel& dst, const DataChannel& src, const RectT<int>& s)
{
    const bool sse2
        = std::is_same_v<T, unsigned char> && Simd::InstructionTraits::Current() >= Simd::InstructionSetSse2;
    DataChannel::TileReadWrite writer(&dst, -1, DataChannel::QuickProbe);
    const TileRange cols = tileRange(s.x0, s.x1);
    const TileRange rows = tileRange(s.y0, s.y1);
    for (int ty = rows.first; ty < rows.end; ++ty)
        for (int tx = cols.first; tx < cols.end; ++tx) {
            const RectT<int> piece = tileSquare(tx, ty) & s;
            if (piece.isEmpty())
                continue;
            // Source tiles of one row that feed one destination tile follow each other, so the
            // cursor opens a destination tile at most once per source tile row.
            writer.switchTo(dst.tileIndex(tx / 2, ty / 2));
            T* out = static_cast<T*>(writer.data());
            const int index = src.tileIndex(tx, ty);
            if (src.isTileMonotone(index)) {
                T v;
                src.getTileMonotoneValue(index, &v);
                const int dx0 = (piece.x0 / 2) & TileMask;
                const int dx1 = dx0 + (piece.x1 + 1) / 2 - piece.x0 / 2;
                const int dy0 = (piece.y0 / 2) & TileMask;
                const int dy1 = dy0 + (piece.y1 + 1) / 2 - piece.y0 / 2;
                for (int y = dy0; y < dy1; ++y)
                    std::fill(out + y * TileSide + dx0, out + y * TileSide + dx1, v);
                continue;
            }
            const DataChannel::TileReadOnly reader(&src, index);
            reducePiece<T, Rule>(out, static_cast<const T*>(reader.data()), piece, sse2);
        }
    writer.done();
}

// ---------------------------------------------------------------------------------------------
// Free-ratio frame

// Walks the destination tiles of the clipped destination rectangle. `margin` is how far the
// method's taps reach beyond the source piece: the uniform shortcut holds only when everything
// the filter would read has one value, so a tile never comes out different from what its
// neighbours' filter would have given it.
template <class T, class Filler>
void walkFreeRatio(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& f, int margin, Filler& filler)
{
    if (f.dstClip.isEmpty())
        return;
    const RectT<int> srcBounds(f.srcSize);
    const TileRange cols = tileRange(f.dstClip.x0, f.dstClip.x1);
    const TileRange rows = tileRange(f.dstClip.y0, f.dstClip.y1);
    for (int ty = rows.first; ty < rows.end; ++ty)
        for (int tx = cols.first; tx < cols.end; ++tx) {
            const RectT<int> square = tileSquare(tx, ty);
            const RectT<int> piece = square & f.dstClip;
            if (piece.isEmpty())
                continue;
            const RectT<int> sp = f.sourcePiece(piece);
            if ((sp & srcBounds).isEmpty())
                continue;
            const int index = dst.tileIndex(tx, ty);
            if (sp.x0 >= 0 && sp.y0 >= 0 && sp.x1 <= f.srcSize.width && sp.y1 <= f.srcSize.height) {
                const RectT<int> footprint
                    = RectT<int>(sp.x0 - margin, sp.y0 - margin, sp.x1 + margin, sp.y1 + margin) & srcBounds;
                T v;
                if (src.isMonotone(footprint, &v)) {
                    if (piece == square)
                        dst.tileFill(index, &v);
                    else
                        dst.fillRect(piece, &v);
                    continue;
                }
            }
            filler.fill(piece, sp, index);
        }
}

// Nearest-neighbour source index of destination offset i: N((i + 0.5) * k - 0.5) in single
// precision, N rounding half away from zero; returned clamped into [lo - 1, hi] so that values
// outside the clipped source stay outside without overflowing.
inline int nearestIndex(long long offset, float k, int origin, int lo, int hi)
{
    const float v = (float(offset) + 0.5f) * k - 0.5f;
    const long long n = (long long)(v < 0.0f ? v - 0.5f : v + 0.5f);
    return clampIndex(origin + n, lo - 1, hi);
}

// The piece's columns are cut into runs that read one source tile column each; every run has
// a read cursor of its own, which moves only when the rows reach the next tile row, not once per
// destination row and tile crossed.
template <class T> class NearestFiller
{
public:
    NearestFiller(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& f)
        : f_(f)
        , src_(src)
        , writer_(&dst, -1, DataChannel::ScanNow)
        , readers_(TileSide, DataChannel::TileReadOnly(&src, -1))
        , kx_(float(f.sW) / float(f.dW))
        , ky_(float(f.sH) / float(f.dH))
    {
    }

    void fill(const RectT<int>& piece, const RectT<int>&, int index)
    {
        writer_.switchTo(index);
        T* out = static_cast<T*>(writer_.data());
        const RectT<int>& clip = f_.srcClip;
        const int n = piece.width();
        int cols[TileSide];
        struct Run
        {
            int from, to, tileX;
        } runs[TileSide];
        int runCount = 0;
        for (int i = 0; i < n; ++i) {
            const int sx
                = nearestIndex((long long)piece.x0 + i - f_.dstRect.x0, kx_, f_.srcRect.x0, clip.x0, clip.x1);
            cols[i] = sx & TileMask;
            // Columns outside the clipped source keep their values.
            if (sx < clip.x0 || sx >= clip.x1)
                continue;
            const int tileX = sx / TileSide;
            if (runCount > 0 && runs[runCount - 1].tileX == tileX && runs[runCount - 1].to == i)
                runs[runCount - 1].to = i + 1;
            else
                runs[runCount++] = {i, i + 1, tileX};
        }
        if (runCount == 0)
            return;
        auto sourceRow = [&](int y) {
            return nearestIndex((long long)y - f_.dstRect.y0, ky_, f_.srcRect.y0, clip.y0, clip.y1);
        };
        int next = sourceRow(piece.y0);
        for (int y = piece.y0; y < piece.y1; ++y) {
            const int sy = next;
            next = y + 1 < piece.y1 ? sourceRow(y + 1) : -1;
            if (sy < clip.y0 || sy >= clip.y1)
                continue;
            T* d = out + (y & TileMask) * TileSide + (piece.x0 & TileMask);
            const int rowOffset = (sy & TileMask) * TileSide;
            const int tileY = sy / TileSide;
            // A reduction reads a new source row for every destination row, each run from
            // another tile: the next row's lines are asked for while this one is copied.
            const bool ahead = next > sy && next < clip.y1 && next / TileSide == tileY;
            for (int r = 0; r < runCount; ++r) {
                DataChannel::TileReadOnly& reader = readers_[std::size_t(r)];
                reader.switchTo(src_.tileIndex(runs[r].tileX, tileY));
                const T* tile = static_cast<const T*>(reader.data());
                if (ahead) {
                    const T* row = tile + (next & TileMask) * TileSide;
                    __builtin_prefetch(row + cols[runs[r].from]);
                    __builtin_prefetch(row + cols[runs[r].to - 1]);
                }
                const T* s = tile + rowOffset;
                for (int i = runs[r].from; i < runs[r].to; ++i)
                    d[i] = s[cols[i]];
            }
        }
    }

    void finish() { writer_.done(); }

private:
    const FreeRatioFrame& f_;
    const DataChannel& src_;
    DataChannel::TileReadWrite writer_;
    std::vector<DataChannel::TileReadOnly> readers_;
    float kx_;
    float ky_;
};

// The records of the destination offsets [from, to) of one axis: position (i + 0.5) * k - 0.5
// with k = float(s) / float(d) computed once, not below 0.
inline float freeRatioPosition(long long i, float k)
{
    const float pos = (float(i) + 0.5f) * k - 0.5f;
    return pos < 0.0f ? 0.0f : pos;
}

inline std::vector<ns_Bilinear::RescaleWeights> bilinearRecords(long long from, long long to, long long s, long long d)
{
    const float k = float(s) / float(d);
    std::vector<ns_Bilinear::RescaleWeights> records(std::size_t(to - from));
    for (long long i = from; i < to; ++i) {
        const float pos = freeRatioPosition(i, k);
        const int index = int(pos);
        records[std::size_t(i - from)] = {pos - float(index), index, index < 0 || index >= s - 1};
    }
    return records;
}

inline std::vector<ns_Bicubic::RescaleWeights> bicubicRecords(long long from, long long to, long long s, long long d)
{
    const float k = float(s) / float(d);
    std::vector<ns_Bicubic::RescaleWeights> records(std::size_t(to - from));
    for (long long i = from; i < to; ++i) {
        const float pos = freeRatioPosition(i, k);
        ns_Bicubic::RescaleWeights& r = records[std::size_t(i - from)];
        r.index = int(pos);
        keysWeights(pos - float(r.index), r.weights);
        r.nearEdge = r.index < 1 || r.index >= s - 2;
    }
    return records;
}

// The source window of a piece (its source piece grown by the filter's reach, cut to the
// channel), fetched into one reused buffer, row stride = window width.
template <class T> struct SourceWindow
{
    RectT<int> rect;
    int width = 0;
    int height = 0;
    std::vector<T> samples;

    void fetch(const DataChannel& src, const RectT<int>& sp, int reach)
    {
        rect = RectT<int>(sp.x0 - reach, sp.y0 - reach, sp.x1 + reach, sp.y1 + reach) & RectT<int>(src.size());
        width = rect.width();
        height = rect.height();
        samples.resize(std::size_t(width) * std::size_t(height));
        getData(src, rect, samples.data(), unsigned(std::size_t(width) * sizeof(T)));
    }
    const T* row(int r) const { return samples.data() + std::size_t(r) * std::size_t(width); }
};

// Bilinear value: single precision for integers and floats; for doubles the products and sum in
// double precision from the single-precision weights, then rounded to single precision.
template <class T> inline T bilinearValue(T b00, T b01, T b10, T b11, float w00, float w01, float w10, float w11)
{
    if constexpr (std::is_same_v<T, double>) {
        const double v = ((b00 * double(w00) + b01 * double(w01)) + b10 * double(w10)) + b11 * double(w11);
        return double(clampUnit(float(v)));
    } else {
        const float v = ((float(b00) * w00 + float(b01) * w01) + float(b10) * w10) + float(b11) * w11;
        return storeFiltered<T>(v);
    }
}

template <class T> class BilinearFiller
{
public:
    BilinearFiller(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& f)
        : f_(f)
        , dst_(dst)
        , src_(src)
        , cols_(bilinearRecords(
              f.dstClip.x0 - (long long)f.dstRect.x0, f.dstClip.x1 - (long long)f.dstRect.x0, f.sW, f.dW))
        , rows_(bilinearRecords(
              f.dstClip.y0 - (long long)f.dstRect.y0, f.dstClip.y1 - (long long)f.dstRect.y0, f.sH, f.dH))
    {
    }

    void fill(const RectT<int>& piece, const RectT<int>& sp, int index)
    {
        window_.fetch(src_, sp, 1);
        const int ww = window_.width;
        const int wh = window_.height;
        const RectT<int>& clip = f_.srcClip;
        const int n = piece.width();
        struct Column
        {
            int sx;
            int c0;
            float fx;
        } cols[TileSide];
        bool test = !f_.srcInside;
        for (int i = 0; i < n; ++i) {
            const ns_Bilinear::RescaleWeights& r = cols_[std::size_t(piece.x0 + i - f_.dstClip.x0)];
            const int sx = f_.srcRect.x0 + r.index;
            cols[i] = {sx, sx - window_.rect.x0, r.fraction};
            // Near-edge pieces test and clamp every column; so does a tap that float rounding
            // might have pushed out of the window.
            test = test || r.nearEdge || cols[i].c0 < 0 || cols[i].c0 + 1 > ww - 1;
        }
        DataChannel::TileReadWrite writer(&dst_, index, DataChannel::QuickProbe);
        T* out = static_cast<T*>(writer.data());
        for (int y = piece.y0; y < piece.y1; ++y) {
            const ns_Bilinear::RescaleWeights& rr = rows_[std::size_t(y - f_.dstClip.y0)];
            const int sy = f_.srcRect.y0 + rr.index;
            if (sy < clip.y0 || sy >= clip.y1)
                continue;
            // Clamped whether or not the record is near the edge: a source rectangle reaching
            // beyond the channel would otherwise send the second tap past the window.
            const int r0 = clampIndex(sy - window_.rect.y0, 0, wh - 1);
            const int r1 = clampIndex(sy + 1LL - window_.rect.y0, 0, wh - 1);
            const T* top = window_.row(r0);
            const T* bottom = window_.row(r1);
            const float fy = rr.fraction;
            T* d = out + (y & TileMask) * TileSide + (piece.x0 & TileMask);
            for (int i = 0; i < n; ++i) {
                const Column& c = cols[i];
                int c0 = c.c0;
                int c1 = c.c0 + 1;
                if (test) {
                    if (c.sx + 1 < clip.x0 || c.sx >= clip.x1)
                        continue;
                    c0 = clampIndex(c0, 0, ww - 1);
                    c1 = clampIndex(c1, 0, ww - 1);
                }
                const float fx = c.fx;
                const float w00 = (1.0f - fy) * (1.0f - fx);
                const float w01 = (1.0f - fy) * fx;
                const float w10 = (1.0f - fx) * fy;
                const float w11 = fx * fy;
                d[i] = bilinearValue<T>(top[c0], top[c1], bottom[c0], bottom[c1], w00, w01, w10, w11);
            }
        }
    }

    void finish() { }

private:
    const FreeRatioFrame& f_;
    DataChannel& dst_;
    const DataChannel& src_;
    std::vector<ns_Bilinear::RescaleWeights> cols_;
    std::vector<ns_Bilinear::RescaleWeights> rows_;
    SourceWindow<T> window_;
};

// 16 taps, rows outer and columns inner, each term (tap * column weight) * row weight. Doubles
// form each product in double precision and round the running sum to single after each add.
template <class T> struct BicubicSum
{
    const float* cw;
    const float* rw;
    float value = 0.0f;

    void add(T tap, int j, int k)
    {
        if constexpr (std::is_same_v<T, double>)
            value = float(double(value) + (tap * double(cw[j])) * double(rw[k]));
        else
            value = value + (float(tap) * cw[j]) * rw[k];
    }
    T result() const
    {
        if constexpr (std::is_same_v<T, double>)
            return double(clampUnit(value));
        else
            return storeFiltered<T>(value);
    }
};

template <class T> class BicubicFiller
{
public:
    BicubicFiller(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& f)
        : f_(f)
        , dst_(dst)
        , src_(src)
        , cols_(bicubicRecords(
              f.dstClip.x0 - (long long)f.dstRect.x0, f.dstClip.x1 - (long long)f.dstRect.x0, f.sW, f.dW))
        , rows_(bicubicRecords(
              f.dstClip.y0 - (long long)f.dstRect.y0, f.dstClip.y1 - (long long)f.dstRect.y0, f.sH, f.dH))
    {
    }

    void fill(const RectT<int>& piece, const RectT<int>& sp, int index)
    {
        window_.fetch(src_, sp, 2);
        const RectT<int>& win = window_.rect;
        const RectT<int>& clip = f_.srcClip;
        const int n = piece.width();
        // Tap columns inside the window: every tap clamped to the channel (near the edges edge
        // samples repeat), then to the window, which already holds every clamped tap.
        struct Column
        {
            bool keep;
            bool straight; // the four taps are consecutive window columns
            int tap[4];
            const float* w;
        } cols[TileSide];
        for (int i = 0; i < n; ++i) {
            const ns_Bicubic::RescaleWeights& r = cols_[std::size_t(piece.x0 + i - f_.dstClip.x0)];
            const long long sx = (long long)f_.srcRect.x0 + r.index;
            Column& c = cols[i];
            c.keep = sx < clip.x0 || sx >= clip.x1;
            c.w = r.weights;
            for (int j = 0; j < 4; ++j)
                c.tap[j] = clampIndex(
                    clampIndex(sx - 1 + j, 0, f_.srcSize.width - 1) - (long long)win.x0, 0, window_.width - 1);
            c.straight = c.tap[1] == c.tap[0] + 1 && c.tap[2] == c.tap[0] + 2 && c.tap[3] == c.tap[0] + 3;
        }
        DataChannel::TileReadWrite writer(&dst_, index, DataChannel::QuickProbe);
        T* out = static_cast<T*>(writer.data());
        for (int y = piece.y0; y < piece.y1; ++y) {
            const ns_Bicubic::RescaleWeights& rr = rows_[std::size_t(y - f_.dstClip.y0)];
            const long long sy = (long long)f_.srcRect.y0 + rr.index;
            if (sy < clip.y0 || sy >= clip.y1)
                continue;
            const T* taps[4];
            for (int k = 0; k < 4; ++k)
                taps[k] = window_.row(clampIndex(
                    clampIndex(sy - 1 + k, 0, f_.srcSize.height - 1) - (long long)win.y0, 0, window_.height - 1));
            T* d = out + (y & TileMask) * TileSide + (piece.x0 & TileMask);
            for (int i = 0; i < n; ++i) {
                const Column& c = cols[i];
                if (c.keep)
                    continue;
                BicubicSum<T> sum {c.w, rr.weights};
                if (c.straight) {
                    for (int k = 0; k < 4; ++k) {
                        const T* p = taps[k] + c.tap[0];
                        sum.add(p[0], 0, k);
                        sum.add(p[1], 1, k);
                        sum.add(p[2], 2, k);
                        sum.add(p[3], 3, k);
                    }
                } else {
                    for (int k = 0; k < 4; ++k)
                        for (int j = 0; j < 4; ++j)
                            sum.add(taps[k][c.tap[j]], j, k);
                }
                d[i] = sum.result();
            }
        }
    }

    void finish() { }

private:
    const FreeRatioFrame& f_;
    DataChannel& dst_;
    const DataChannel& src_;
    std::vector<ns_Bicubic::RescaleWeights> cols_;
    std::vector<ns_Bicubic::RescaleWeights> rows_;
    SourceWindow<T> window_;
};

template <class T, class Filler>
void runFreeRatio(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& f, int margin)
{
    // The fillers size their weight tables by the clipped destination.
    if (f.dstClip.isEmpty())
        return;
    Filler filler(dst, src, f);
    walkFreeRatio<T>(dst, src, f, margin, filler);
    filler.finish();
}

template <class T>
void ScaleKernels<T>::halfAverage(DataChannel& dst, const DataChannel& src, const RectT<int>& srcRect)
{
    halfReduce<T, HalfAverageRule<T>>(dst, src, srcRect);
}

template <class T> void ScaleKernels<T>::halfPick(DataChannel& dst, const DataChannel& src, const RectT<int>& srcRect)
{
    halfReduce<T, HalfPickRule<T>>(dst, src, srcRect);
}

template <class T> void ScaleKernels<T>::nearest(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& frame)
{
    runFreeRatio<T, NearestFiller<T>>(dst, src, frame, 0);
}

template <class T> void ScaleKernels<T>::bilinear(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& frame)
{
    runFreeRatio<T, BilinearFiller<T>>(dst, src, frame, 1);
}

template <class T> void ScaleKernels<T>::bicubic(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& frame)
{
    runFreeRatio<T, BicubicFiller<T>>(dst, src, frame, 2);
}

} // namespace Nurvo::DataStorage::ResampleDetail
