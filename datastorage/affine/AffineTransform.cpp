/*
 * Turns two run-time values, the source's sample type and the method number, into a call of one
 * resampling template. The public functions switch on the type first and fix T; the helpers then
 * switch on the method and supply the fill. No pixel is touched here and no state is kept, so the
 * template's result goes back to the caller unchanged.
 */
#include "datastorage/affine/AffineTransform.h"

#include "datastorage/plane/PixelPlane.h"

#include <QtGlobal>

namespace Nurvo::DataStorage {

namespace {

// An unknown method number is no error: 7 or -1 runs nearest, just as 0 does.
template <class T>
bool channelByMethod(const DataChannel& source, DataChannel& target, const RectT<int>& rect,
                     const tAffineTransform<double>& m, int method, ProgressData* progress)
{
    switch (method) {
    case 1:
        // With fill 0 an edge pixel darkens by its share outside: an 8-bit sum of 200 with
        // coverage 0.25 is stored as 50.
        return bilinearTransform<T>(source, target, rect, m, progress, T(0));
    case 2:
        // The flag matters for float alone: the kernel's negative weights can push a sum to 1.2,
        // which is stored as 1.0.
        return bicubicTransform<T>(source, target, rect, m, progress, T(0), true);
    default:
        return nearestTransform<T>(source, target, rect, m, progress, T(0));
    }
}

template <class T>
bool planeByMethod(const PixelPlane& source, PixelPlane& target, const RectT<int>& rect,
                   const tAffineTransform<double>& m, int method, ProgressData* progress)
{
    // Without a target alpha, edges fade toward the maximum: 8-bit 100 at half coverage becomes
    // 178.
    const T* const fill = nullptr;
    switch (method) {
    case 1:
        return bilinearTransform<T, PixelPlane, PixelPlane, void>(source, target, rect, m, progress, fill);
    case 2:
        return bicubicTransform<T, PixelPlane, PixelPlane>(source, target, rect, m, progress, fill);
    default:
        return nearestTransform<T, PixelPlane, PixelPlane>(source, target, rect, m, progress, fill);
    }
}

// Callers get the same false as for a cancelled run; only the log line tells them apart.
bool refuse(ChannelType type)
{
    qCritical("affineTransform: sample type %d not supported\n", type);
    return false;
}

} // namespace

bool affineTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                     const tAffineTransform<double>& targetToSource, int method, ProgressData* progress)
{
    switch (source.type()) {
    case TypeU8:
        return channelByMethod<unsigned char>(source, target, targetRect, targetToSource, method, progress);
    case TypeU16:
        return channelByMethod<unsigned short>(source, target, targetRect, targetToSource, method, progress);
    case TypeF32:
        return channelByMethod<float>(source, target, targetRect, targetToSource, method, progress);
    default:
        return refuse(source.type());
    }
}

bool affineTransform(const PixelPlane& source, PixelPlane& target, const RectT<int>& targetRect,
                     const tAffineTransform<double>& targetToSource, int method, ProgressData* progress)
{
    // The colour channels alone choose T; the alpha's type is not consulted here.
    const ChannelType type = source.colorChannelType();
    switch (type) {
    case TypeU8:
        return planeByMethod<unsigned char>(source, target, targetRect, targetToSource, method, progress);
    case TypeU16:
        return planeByMethod<unsigned short>(source, target, targetRect, targetToSource, method, progress);
    case TypeF32:
        return planeByMethod<float>(source, target, targetRect, targetToSource, method, progress);
    default:
        return refuse(type);
    }
}

} // namespace Nurvo::DataStorage
