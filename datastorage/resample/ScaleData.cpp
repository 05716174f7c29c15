// Argument checks and sample-type dispatch of scaleData. The loops live in ScaleData_impl.h and
// are instantiated per sample type in the resample factory files.
#include "datastorage/resample/ScaleData.h"

#include "datastorage/resample/ScaleData_p.h"

#include <QtGlobal>

namespace Nurvo::DataStorage {

namespace ResampleDetail {

FreeRatioFrame::FreeRatioFrame(const DataChannel& dst, const DataChannel& src, const RectT<int>& d, const RectT<int>& s)
    : dstRect(d)
    , srcRect(s)
    , dstClip(d & RectT<int>(dst.size()))
    , srcClip(s & RectT<int>(src.size()))
    , srcSize(src.size())
    , dW((long long)d.x1 - d.x0)
    , dH((long long)d.y1 - d.y0)
    , sW((long long)s.x1 - s.x0)
    , sH((long long)s.y1 - s.y0)
    , srcInside(s.x0 >= 0 && s.y0 >= 0 && s.x1 <= src.width() && s.y1 <= src.height())
{
}

RectT<int> FreeRatioFrame::sourcePiece(const RectT<int>& p) const
{
    // The offsets are not negative (the piece lies inside dstRect), so the divisions truncate
    // the same way as floor; 64-bit because extents up to 2^30 multiply.
    const long long x0 = ((long long)p.x0 - dstRect.x0) * sW / dW + srcRect.x0;
    const long long x1 = (((long long)p.x1 - dstRect.x0) * sW + dW - 1) / dW + srcRect.x0;
    const long long y0 = ((long long)p.y0 - dstRect.y0) * sH / dH + srcRect.y0;
    const long long y1 = (((long long)p.y1 - dstRect.y0) * sH + dH - 1) / dH + srcRect.y0;
    return {int(x0), int(y0), int(x1), int(y1)};
}

} // namespace ResampleDetail

namespace {

using namespace ResampleDetail;

bool withinLimits(const RectT<int>& r)
{
    auto ok = [](int v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; };
    return ok(r.x0) && ok(r.y0) && ok(r.x1) && ok(r.y1);
}

// Non-empty or empty, the rectangle must not reach outside the channel.
bool insideChannel(const RectT<int>& r, const DataChannel& c)
{
    return r.x0 >= 0 && r.y0 >= 0 && r.x0 <= r.x1 && r.y0 <= r.y1 && r.x1 <= c.width() && r.y1 <= c.height();
}

template <class T, ScalingMethod M>
void run(DataChannel& dst, const DataChannel& src, const RectT<int>& dstRect, const RectT<int>& srcRect)
{
    if constexpr (M == HalfAverage) {
        ScaleKernels<T>::halfAverage(dst, src, srcRect);
    } else if constexpr (M == HalfPick) {
        ScaleKernels<T>::halfPick(dst, src, srcRect);
    } else {
        const FreeRatioFrame frame(dst, src, dstRect, srcRect);
        if constexpr (M == Nearest)
            ScaleKernels<T>::nearest(dst, src, frame);
        else if constexpr (M == Bilinear)
            ScaleKernels<T>::bilinear(dst, src, frame);
        else
            ScaleKernels<T>::bicubic(dst, src, frame);
    }
}

} // namespace

template <ScalingMethod M>
bool scaleData(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect, const RectT<int>& srcRect)
{
    if (!dst || !src || dst == src) {
        qCritical("scaleData<%d>(): needs two different channels\n", int(M));
        return false;
    }
    const ChannelType type = src->type();
    if (type > 0 || type < TypeF64 || type == 0) {
        qCritical("scaleData<%d>(): unsupported sample type %d\n", int(M), type);
        return false;
    }
    // Writing samples of another size would run past the destination's tiles.
    if (dst->type() != type) {
        qCritical("scaleData<%d>(): destination type %d differs from source type %d\n", int(M), dst->type(), type);
        return false;
    }
    if (!withinLimits(dstRect) || !withinLimits(srcRect)) {
        qCritical("scaleData<%d>(): rectangle coordinates beyond the supported range\n", int(M));
        return false;
    }
    if constexpr (M == HalfAverage || M == HalfPick) {
        const RectT<int> half(srcRect.x0 / 2, srcRect.y0 / 2, (srcRect.x1 + 1) / 2, (srcRect.y1 + 1) / 2);
        if (dstRect != half) {
            qCritical("scaleData<%d>(): destination (%d, %d, %d, %d) is not the half of source (%d, %d, %d, %d)\n",
                int(M), dstRect.x0, dstRect.y0, dstRect.x1, dstRect.y1, srcRect.x0, srcRect.y0, srcRect.x1, srcRect.y1);
            return false;
        }
        // The block walk reads and writes tiles by these coordinates: anything outside the
        // channels or off the even grid would address tiles that are not there.
        if (!insideChannel(srcRect, *src) || !insideChannel(dstRect, *dst) || (srcRect.x0 & 1) || (srcRect.y0 & 1)) {
            qCritical("scaleData<%d>(): source (%d, %d, %d, %d) must start even and lie inside both channels\n", int(M),
                srcRect.x0, srcRect.y0, srcRect.x1, srcRect.y1);
            return false;
        }
    } else {
        // The mapping divides by the destination size.
        if (dstRect.x1 <= dstRect.x0 || dstRect.y1 <= dstRect.y0) {
            qCritical("scaleData<%d>(): empty destination rectangle (%d, %d, %d, %d)\n", int(M), dstRect.x0, dstRect.y0,
                dstRect.x1, dstRect.y1);
            return false;
        }
        // A reversed source rectangle would map backwards; an empty one simply writes nothing.
        if (srcRect.x1 < srcRect.x0 || srcRect.y1 < srcRect.y0) {
            qCritical("scaleData<%d>(): reversed source rectangle\n", int(M));
            return false;
        }
    }
    switch (type) {
    case TypeU8:
        run<unsigned char, M>(*dst, *src, dstRect, srcRect);
        break;
    case TypeU16:
        run<unsigned short, M>(*dst, *src, dstRect, srcRect);
        break;
    case TypeF32:
        run<float, M>(*dst, *src, dstRect, srcRect);
        break;
    default:
        run<double, M>(*dst, *src, dstRect, srcRect);
        break;
    }
    return true;
}

template bool scaleData<HalfAverage>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template bool scaleData<HalfPick>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template bool scaleData<Nearest>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template bool scaleData<Bilinear>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
template bool scaleData<Bicubic>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);

} // namespace Nurvo::DataStorage
