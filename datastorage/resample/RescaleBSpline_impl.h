#pragma once

// Separable cubic rescale of 8-bit images with its road choice; included only by the resample
// factory files (after ReduceBoxed_impl.h and RescaleSumming_impl.h).
//
// The filter runs a vertical pass into unrounded floats and a horizontal pass that rounds, each
// with five taps per output sample (Keys kernel, a = -0.75; the first weight is always 0). It
// never reduces by 2 or more: larger reductions go through the box mean or the area sum first.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/resample/ImageRescale.h"
#include "datastorage/resample/ImageRescale_p.h"
#include "datastorage/resample/ResampleRules_p.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage {

namespace ResampleDetail {

// Records of a destination axis of length d over a source axis of length s.
inline std::vector<ns_BSpline::RescaleWeights> bsplineRecords(int s, int d)
{
    std::vector<ns_BSpline::RescaleWeights> records(static_cast<std::size_t>(d));
    for (int i = 0; i < d; ++i) {
        const float x = alignedPosition(i, s, d);
        ns_BSpline::RescaleWeights& r = records[std::size_t(i)];
        r.index = int(x);
        const float f = x - float(r.index);
        for (int j = 0; j < 5; ++j)
            r.weights[j] = keysKernel(std::fabs(f - float(j - 2)));
        r.nearEdge = r.index < 2 || r.index >= s - 2;
    }
    return records;
}

// One output of the 5-tap filter over samples at(p) of an axis of length n; near the edges the
// tap positions are clamped, so edge samples repeat.
template <class At> inline float bsplineTap(const ns_BSpline::RescaleWeights& r, int n, At at)
{
    float sum = 0.0f;
    if (r.nearEdge) {
        for (int j = 0; j < 5; ++j)
            sum = sum + at(clampIndex((long long)r.index - 2 + j, 0, n - 1)) * r.weights[j];
    } else {
        for (int j = 0; j < 5; ++j)
            sum = sum + at(r.index - 2 + j) * r.weights[j];
    }
    return sum;
}

// Shares of the roads in the caller's progress step: the reduction before the filter gets a
// quarter when an axis shrinks to less than half.
inline double bsplineShare(int sw, int sh, int dw, int dh)
{
    return (dw < sw / 2 || dh < sh / 2) ? 0.25 : 0.0;
}

// The filter over the channels `work` of S into dst. Vertical pass in bands of 64 destination
// rows into a float channel (source width x destination height), then the horizontal pass in
// the same bands into dst. False when cancelled; bands already stored stay.
inline bool bsplinePlaneFilter(
    const PixelPlane& S, PixelPlane& dst, const std::vector<Channel>& work, ProgressData* progress)
{
    const int sw = S.width();
    const int sh = S.height();
    const int dw = dst.width();
    const int dh = dst.height();
    if (progress)
        progress->setEstimate(2 * dh * int(work.size()));
    const std::vector<ns_BSpline::RescaleWeights> rows = bsplineRecords(sh, dh);
    const std::vector<ns_BSpline::RescaleWeights> cols = bsplineRecords(sw, dw);
    // Row buffer: M + 6 source rows (M = 64 * sh / dh), taller when rounding asks for it.
    long long bandRows = (long long)TileSide * sh / dh + 6;
    for (int y0 = 0; y0 < dh; y0 += TileSide) {
        const int last = std::min(y0 + TileSide, dh) - 1;
        bandRows
            = std::max<long long>(bandRows, rows[std::size_t(last)].index + 3LL - (rows[std::size_t(y0)].index - 2LL));
    }
    std::vector<unsigned char> bytes(std::size_t(std::max<long long>(bandRows * sw, (long long)TileSide * dw)));
    std::vector<float> floats(std::size_t(TileSide) * std::size_t(sw));
    DataChannel vertical(SizeT<int>(sw, dh), TypeF32);

    for (Channel c : work) {
        const DataChannel& in = *S.channelReadOnly(c);
        for (int y0 = 0; y0 < dh; y0 += TileSide) {
            const int y1 = std::min(y0 + TileSide, dh);
            const long long R = rows[std::size_t(y0)].index - 2LL;
            const long long from = std::max<long long>(0, R);
            const long long to = std::min<long long>(sh, R + bandRows);
            if (from < to)
                getData(in, RectT<int>(0, int(from), sw, int(to)),
                    bytes.data() + std::size_t(from - R) * std::size_t(sw), unsigned(sw));
            for (int y = y0; y < y1; ++y) {
                const ns_BSpline::RescaleWeights& r = rows[std::size_t(y)];
                float* out = floats.data() + std::size_t(y - y0) * std::size_t(sw);
                for (int x = 0; x < sw; ++x)
                    out[x] = bsplineTap(r, sh,
                        [&](int p) { return float(bytes[std::size_t(p - R) * std::size_t(sw) + std::size_t(x)]); });
                if (stopOrStep(progress))
                    return false;
            }
            setData(vertical, RectT<int>(0, y0, sw, y1), floats.data(), unsigned(sw * sizeof(float)));
        }
        DataChannel* out = dst.channelWriteOnly(c);
        for (int y0 = 0; y0 < dh; y0 += TileSide) {
            const int y1 = std::min(y0 + TileSide, dh);
            getData(vertical, RectT<int>(0, y0, sw, y1), floats.data(), unsigned(sw * sizeof(float)));
            for (int y = y0; y < y1; ++y) {
                const float* row = floats.data() + std::size_t(y - y0) * std::size_t(sw);
                unsigned char* d = bytes.data() + std::size_t(y - y0) * std::size_t(dw);
                for (int x = 0; x < dw; ++x)
                    d[x] = roundClamp<unsigned char>(
                        bsplineTap(cols[std::size_t(x)], sw, [&](int p) { return row[p]; }));
                if (stopOrStep(progress))
                    return false;
            }
            setData(*out, RectT<int>(0, y0, dw, y1), bytes.data(), unsigned(dw));
        }
    }
    return true;
}

// The packed form of the filter: per channel, every destination row of the vertical pass into
// one float buffer, then the horizontal pass into the destination bytes of that channel. Each
// channel is read completely before any of its bytes is written, so dst may be src.
template <int Channels>
bool bsplineMemoryFilter(
    unsigned char* dst, int dw, int dh, const unsigned char* src, int sw, int sh, ProgressData* progress)
{
    if (progress)
        progress->setEstimate(2 * Channels * dh);
    const std::vector<ns_BSpline::RescaleWeights> rows = bsplineRecords(sh, dh);
    const std::vector<ns_BSpline::RescaleWeights> cols = bsplineRecords(sw, dw);
    std::vector<float> vertical(std::size_t(dh) * std::size_t(sw));
    for (int c = 0; c < Channels; ++c) {
        for (int y = 0; y < dh; ++y) {
            float* out = vertical.data() + std::size_t(y) * std::size_t(sw);
            for (int x = 0; x < sw; ++x)
                out[x] = bsplineTap(rows[std::size_t(y)], sh, [&](int p) {
                    return float(src[(std::size_t(p) * std::size_t(sw) + std::size_t(x)) * Channels + std::size_t(c)]);
                });
            if (stopOrStep(progress))
                return false;
        }
        for (int y = 0; y < dh; ++y) {
            const float* row = vertical.data() + std::size_t(y) * std::size_t(sw);
            unsigned char* d = dst + std::size_t(y) * std::size_t(dw) * Channels + std::size_t(c);
            for (int x = 0; x < dw; ++x)
                d[std::size_t(x) * Channels]
                    = roundClamp<unsigned char>(bsplineTap(cols[std::size_t(x)], sw, [&](int p) { return row[p]; }));
            if (stopOrStep(progress))
                return false;
        }
    }
    return true;
}

} // namespace ResampleDetail

template <class T, class Src, class Dst>
void rescaleBSpline(const Src& src, Dst& dst, ProgressData* progress, bool flag)
{
    using namespace ResampleDetail;
    static_assert(
        std::is_same_v<T, unsigned char> && std::is_same_v<Src, PixelPlane> && std::is_same_v<Dst, PixelPlane>);
    const ProgressDataIsolation isolation(progress);
    if (!checkPlanes(&src, &dst, "rescaleBSpline"))
        return;
    ChannelSet workSet = rescaleChannels(src, dst, TypeU8, "rescaleBSpline");
    fillUniformChannels(src, dst, workSet);
    const std::vector<Channel> work = channelList(workSet);
    if (work.empty())
        return;
    const int sw = src.width();
    const int sh = src.height();
    const int dw = dst.width();
    const int dh = dst.height();
    const double p = bsplineShare(sw, sh, dw, dh);
    const int fx = std::max(1, sw / dw);
    const int fy = std::max(1, sh / dh);
    if (fx == 1 && fy == 1) {
        if (progress)
            progress->setComplexity(1.0 - p);
        bsplinePlaneFilter(src, dst, work, progress);
        return;
    }
    const int tw = (sw + fx - 1) / fx;
    const int th = (sh + fy - 1) / fy;
    if (tw == dw && th == dh) {
        for (Channel c : work) {
            if (progress)
                progress->setComplexity(1.0 / double(work.size()));
            reduceBoxed<unsigned char>(src.channelReadOnly(c), dst.channelReadWrite(c), fx, fy, progress);
            if (canceled(progress))
                return;
        }
        return;
    }
    if (dw > sw || dh > sh) {
        PixelPlane reduced(src);
        reduced.resize(SizeT<int>(tw, th), false);
        if (progress)
            progress->setComplexity(p);
        rescaleSumming<unsigned char, PixelPlane, PixelPlane>(src, reduced, progress, flag);
        if (canceled(progress))
            return;
        if (progress)
            progress->setComplexity(1.0 - p);
        bsplinePlaneFilter(reduced, dst, work, progress);
        return;
    }
    rescaleSumming<unsigned char, PixelPlane, PixelPlane>(src, dst, progress, flag);
}

template <class T, int Channels>
void rescaleBSpline(T* dst, int dw, int dh, const T* src, int sw, int sh, ProgressData* progress, bool flag)
{
    using namespace ResampleDetail;
    static_assert(std::is_same_v<T, unsigned char>);
    const ProgressDataIsolation isolation(progress);
    if (!checkBuffers(dst, dw, dh, src, sw, sh, "rescaleBSpline"))
        return;
    const double p = bsplineShare(sw, sh, dw, dh);
    const int fx = std::max(1, sw / dw);
    const int fy = std::max(1, sh / dh);
    if (fx == 1 && fy == 1) {
        if (progress)
            progress->setComplexity(1.0 - p);
        bsplineMemoryFilter<Channels>(dst, dw, dh, src, sw, sh, progress);
        return;
    }
    const int tw = (sw + fx - 1) / fx;
    const int th = (sh + fy - 1) / fy;
    if (tw == dw && th == dh) {
        reduceBoxed<unsigned char, Channels>(dst, dw, dh, src, sw, sh, fx, fy, progress);
        return;
    }
    if (dw > sw || dh > sh) {
        std::vector<unsigned char> reduced(std::size_t(tw) * std::size_t(th) * Channels);
        if (progress)
            progress->setComplexity(p);
        rescaleSumming<unsigned char, Channels>(reduced.data(), tw, th, src, sw, sh, progress, flag, -1);
        if (canceled(progress))
            return;
        if (progress)
            progress->setComplexity(1.0 - p);
        bsplineMemoryFilter<Channels>(dst, dw, dh, reduced.data(), tw, th, progress);
        return;
    }
    rescaleSumming<unsigned char, Channels>(dst, dw, dh, src, sw, sh, progress, flag, -1);
}

} // namespace Nurvo::DataStorage
