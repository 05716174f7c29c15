// The non-template parts of the image rescalers: argument checks and the uniform-channel step.
#include "datastorage/resample/ImageRescale.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/resample/ImageRescale_p.h"

#include <QtGlobal>

#include <limits>

namespace Nurvo::DataStorage::ResampleDetail {

// Gate for the plane rescalers: the pointers are tested first because the size test below
// dereferences them, and a false result makes the caller return with nothing written.
bool checkPlanes(const PixelPlane* src, const PixelPlane* dst, const char* who)
{
    if (!src || !dst || src == dst) {
        qCritical("%s(): needs two different planes\n", who);
        return false;
    }
    // The roads divide by the destination size.
    if (src->size().isEmpty() || dst->size().isEmpty()) {
        qCritical(
            "%s(): empty plane (%d x %d to %d x %d)\n", who, src->width(), src->height(), dst->width(), dst->height());
        return false;
    }
    return true;
}

bool checkBuffers(const void* dst, int dw, int dh, const void* src, int sw, int sh, const char* who)
{
    if (!dst || !src || dw < 1 || dh < 1 || sw < 1 || sh < 1) {
        qCritical("%s(): empty image (%d x %d to %d x %d)\n", who, sw, sh, dw, dh);
        return false;
    }
    // Pixel offsets are formed as int products further down.
    constexpr long long kMaxPixels = std::numeric_limits<int>::max() / 4;
    // The cast widens the product before it is formed, so large sides can't wrap around int and
    // slip under the limit. The limit is 536870911 pixels: 30000 x 20000 gives 600000000 and is
    // refused.
    if ((long long)dw * dh > kMaxPixels || (long long)sw * sh > kMaxPixels) {
        qCritical("%s(): image too large (%d x %d to %d x %d)\n", who, sw, sh, dw, dh);
        return false;
    }
    return true;
}

ChannelSet rescaleChannels(const PixelPlane& src, const PixelPlane& dst, ChannelType type, const char* who)
{
    ChannelSet work;
    for (Channel c : src.channelSet(FilterAll)) {
        if (!dst.hasChannel(c))
            continue;
        // Later steps read and write both sides as one sample type, so a mismatch drops only this
        // channel and the loop goes on with the others.
        if (src.channelType(c) != type || dst.channelType(c) != type) {
            qCritical("%s(): channel %s is of type %d / %d, expected %d\n", who, channelName(c), src.channelType(c),
                dst.channelType(c), type);
            continue;
        }
        work.addChannel(c);
    }
    return work;
}

void fillUniformChannels(const PixelPlane& src, PixelPlane& dst, ChannelSet& work)
{
    const RectT<int> whole(dst.size());
    // The loop runs over a copied list because removeChannel() changes `work` on the way.
    for (Channel c : channelList(work)) {
        // Holds one sample as raw bytes; it can go to fillRect() unconverted since
        // rescaleChannels() admits only channels of equal type.
        unsigned char value[16] = {};
        if (!src.channelReadOnly(c)->isMonotone(value))
            continue;
        dst.channelWriteOnly(c)->fillRect(whole, value);
        work.removeChannel(c);
    }
}

std::vector<Channel> channelList(const ChannelSet& set)
{
    std::vector<Channel> list;
    for (Channel c : set)
        list.push_back(c);
    return list;
}

} // namespace Nurvo::DataStorage::ResampleDetail

namespace Nurvo::DataStorage::ResampleDetail {

bool checkBoxed(int dw, int dh, int sw, int sh, int fx, int fy, const char* who)
{
    // The factors must be known to be at least 1 before the next test divides by them.
    if (fx < 1 || fy < 1 || dw < 1 || dh < 1 || sw < 1 || sh < 1) {
        qCritical("%s(): %d x %d to %d x %d by factors %d x %d\n", who, sw, sh, dw, dh, fx, fy);
        return false;
    }
    // Every destination sample must own at least one source sample.
    if (dw > ((long long)sw + fx - 1) / fx || dh > ((long long)sh + fy - 1) / fy) {
        // With 10 source columns and factor 4 the limit is 13 / 4 = 3; a fourth column would start
        // at source column 12, own no samples and leave boxMean() dividing by zero.
        qCritical("%s(): %d x %d is larger than %d x %d reduced by %d x %d\n", who, dw, dh, sw, sh, fx, fy);
        return false;
    }
    return true;
}

} // namespace Nurvo::DataStorage::ResampleDetail
