#pragma once

// Plane rescale with the road choice and the two-dimensional bicubic pass; included only by the
// resample factory files (after ReduceBoxed_impl.h and RescaleSumming_impl.h).

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/resample/ImageRescale.h"
#include "datastorage/resample/ImageRescale_p.h"
#include "datastorage/resample/ResampleRules_p.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage {

namespace ResampleDetail {

// Records of a destination axis of length d over a source axis of length s: taps position - 1 ..
// position + 2 clamped to the source, so that edge samples repeat. `nearEdge` carries the
// border flag: position <= 0 or position >= s - 2.
inline std::vector<ns_Bicubic::RescaleWeights> planeBicubicRecords(int s, int d)
{
    std::vector<ns_Bicubic::RescaleWeights> records(static_cast<std::size_t>(d));
    for (int i = 0; i < d; ++i) {
        const float x = alignedPosition(i, s, d);
        ns_Bicubic::RescaleWeights& r = records[std::size_t(i)];
        r.index = int(x);
        const float t = x - float(r.index);
        r.weights[0] = keysKernel(1.0f + t);
        r.weights[1] = keysKernel(t);
        r.weights[2] = keysKernel(1.0f - t);
        r.weights[3] = keysKernel(2.0f - t);
        r.nearEdge = r.index <= 0 || r.index >= s - 2;
    }
    return records;
}

// Bicubic pass from S (its own size) to dst over the channels of `work`, in strips of 64
// destination rows: the source rows a strip needs are fetched with one rectangle copy and the
// finished strip is stored with one. False when cancelled.
template <class T>
bool bicubicPlanePass(const PixelPlane& S, PixelPlane& dst, const std::vector<Channel>& work, ProgressData* progress,
    double share, bool clampToUnit)
{
    const int sw = S.width();
    const int sh = S.height();
    const int dw = dst.width();
    const int dh = dst.height();
    if (progress) {
        progress->setComplexity(1.0 - share);
        progress->setEstimate(int(work.size()) * dh);
    }
    const std::vector<ns_Bicubic::RescaleWeights> cols = planeBicubicRecords(sw, dw);
    const std::vector<ns_Bicubic::RescaleWeights> rows = planeBicubicRecords(sh, dh);

    // Tap columns, clamped; a column whose taps are consecutive reads them straight.
    struct Taps
    {
        int first;
        bool straight;
        int tap[4];
    };
    auto taps = [](int position, int size) {
        Taps t;
        for (int j = 0; j < 4; ++j)
            t.tap[j] = clampIndex((long long)position - 1 + j, 0, size - 1);
        t.first = t.tap[0];
        t.straight = t.tap[3] == t.tap[0] + 3;
        return t;
    };
    std::vector<Taps> colTaps(static_cast<std::size_t>(dw));
    for (int i = 0; i < dw; ++i)
        colTaps[std::size_t(i)] = taps(cols[std::size_t(i)].index, sw);

    // Strip row r holds source row p0 - 1 + r, p0 the position of the strip's first row. The
    // strip is as tall as the nominal sh * 64 / dh + 5 rows, or taller when rounding asks for it.
    long long stripRows = (long long)sh * TileSide / dh + 5;
    for (int y0 = 0; y0 < dh; y0 += TileSide) {
        const int last = std::min(y0 + TileSide, dh) - 1;
        stripRows
            = std::max<long long>(stripRows, rows[std::size_t(last)].index + 3LL - (rows[std::size_t(y0)].index - 1LL));
    }
    std::vector<T> source(std::size_t(stripRows) * std::size_t(sw), T(0));
    std::vector<T> strip(std::size_t(TileSide) * std::size_t(dw), T(0));

    for (Channel c : work) {
        const DataChannel& in = *S.channelReadOnly(c);
        for (int y0 = 0; y0 < dh; y0 += TileSide) {
            const int y1 = std::min(y0 + TileSide, dh);
            const long long first = rows[std::size_t(y0)].index - 1LL;
            const long long from = std::max<long long>(0, first);
            const long long to = std::min<long long>(sh, first + stripRows);
            if (from < to)
                getData(in, RectT<int>(0, int(from), sw, int(to)),
                    source.data() + std::size_t(from - first) * std::size_t(sw), unsigned(sw * sizeof(T)));
            for (int y = y0; y < y1; ++y) {
                const ns_Bicubic::RescaleWeights& Y = rows[std::size_t(y)];
                const Taps rowTaps = taps(Y.index, sh);
                const T* tapRows[4];
                for (int k = 0; k < 4; ++k)
                    tapRows[k] = source.data() + std::size_t(rowTaps.tap[k] - first) * std::size_t(sw);
                T* d = strip.data() + std::size_t(y - y0) * std::size_t(dw);
                for (int i = 0; i < dw; ++i) {
                    const ns_Bicubic::RescaleWeights& X = cols[std::size_t(i)];
                    const Taps& t = colTaps[std::size_t(i)];
                    // (sample * column weight) * row weight, tap rows outer, tap columns inner.
                    float v = 0.0f;
                    for (int k = 0; k < 4; ++k) {
                        const T* r = tapRows[k];
                        if (t.straight) {
                            const T* p = r + t.first;
                            v += (float(p[0]) * X.weights[0]) * Y.weights[k];
                            v += (float(p[1]) * X.weights[1]) * Y.weights[k];
                            v += (float(p[2]) * X.weights[2]) * Y.weights[k];
                            v += (float(p[3]) * X.weights[3]) * Y.weights[k];
                        } else {
                            for (int j = 0; j < 4; ++j)
                                v += (float(r[t.tap[j]]) * X.weights[j]) * Y.weights[k];
                        }
                    }
                    if constexpr (std::is_integral_v<T>)
                        d[i] = roundClamp<T>(v);
                    else
                        d[i] = clampToUnit ? clampUnit(v) : v;
                }
                // The strip being built is dropped when cancelled.
                if (stopOrStep(progress))
                    return false;
            }
            const RectT<int> rect(0, y0, dw, y1);
            setData(*dst.channelWriteOnly(rect, c), rect, strip.data(), unsigned(dw * sizeof(T)));
        }
    }
    return true;
}

} // namespace ResampleDetail

template <class T, class Src, class Dst>
void rescaleBicubic(const Src* src, Dst* dst, ProgressData* progress, bool clampToUnit)
{
    using namespace ResampleDetail;
    static_assert(std::is_same_v<Src, PixelPlane> && std::is_same_v<Dst, PixelPlane>);
    const ProgressDataIsolation isolation(progress);
    if (!checkPlanes(src, dst, "rescaleBicubic"))
        return;
    const int sw = src->width();
    const int sh = src->height();
    const int dw = dst->width();
    const int dh = dst->height();
    const double share = (dw < sw / 2 || dh < sh / 2) ? 0.25 : 0.0;
    ChannelSet workSet = rescaleChannels(*src, *dst, channelTypeOf<T>(), "rescaleBicubic");
    fillUniformChannels(*src, *dst, workSet);
    const std::vector<Channel> work = channelList(workSet);
    if (work.empty())
        return;

    if (dw > sw / 2 && dh > sh / 2) {
        bicubicPlanePass<T>(*src, *dst, work, progress, share, clampToUnit);
        return;
    }
    const int fx = std::max(1, sw / dw);
    const int fy = std::max(1, sh / dh);
    const int rw = (sw + fx - 1) / fx;
    const int rh = (sh + fy - 1) / fy;
    if (rw == dw && rh == dh) {
        for (Channel c : work) {
            if (progress)
                progress->setComplexity(1.0 / double(work.size()));
            reduceBoxed<T>(src->channelReadOnly(c), dst->channelReadWrite(c), fx, fy, progress);
            if (canceled(progress))
                return;
        }
        return;
    }
    if (dw <= sw && dh <= sh) {
        rescaleSumming<T, PixelPlane, PixelPlane>(*src, *dst, progress, clampToUnit);
        return;
    }
    // One axis shrinks to half or less while the other grows: sum to the integer factors first.
    PixelPlane reduced(*src);
    reduced.resize(SizeT<int>(rw, rh), false);
    if (progress)
        progress->setComplexity(share);
    rescaleSumming<T, PixelPlane, PixelPlane>(*src, reduced, progress, clampToUnit);
    if (canceled(progress))
        return;
    bicubicPlanePass<T>(reduced, *dst, work, progress, share, clampToUnit);
}

} // namespace Nurvo::DataStorage
