/*
 * Paints the fully transparent pixels of a plane white, so that their hidden colour no longer
 * matters where alpha is ignored. White is first converted once into a packed pixel of the plane's
 * own format and profile by whitePixel. Uniform alpha is then settled for the whole plane at once,
 * and varying alpha goes through fillChannels, which walks one colour channel after another. Alpha
 * itself is only read.
 */
#include "app/engine/FillZeroAlphaByColor.h"

#include "app/engine/cPP_FillByMaskValue.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <cstdint>
#include <cstring>

namespace Nurvo {

using namespace DataStorage;

namespace {

// One pixel of `format`: sRGB white carried through the colour engine into the plane's
// colour space and profile (a plain sample conversion when they already match).
void whitePixel(const PixelPlane& plane, const PixelFormat& format, unsigned char* pixel)
{
    // The conversion runs through two planes of one pixel: an 8-bit RGB white is copied into a
    // plane with the target's format and profile, then read back as packed bytes. `pixel` must
    // have room for format.pixelSize bytes.
    const SizeT<int> one(1, 1);
    const RectT<int> rect(one);
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    PixelPlane white(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, one,
                     registry ? registry->Get(QStringLiteral("*sRGB")) : PixelPlane::ProfilePtr());
    const unsigned char full[3] = {255, 255, 255};
    fill(white, rect, full, PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8));
    PixelPlane converted(format, one, plane.profile());
    copy(converted, white, rect, PointT<int>(0, 0));
    getData(converted, rect, pixel, unsigned(format.pixelSize), format);
}

template <class T>
bool isZero(const unsigned char* value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    // Compared as a number, not as bytes, so a floating-point -0.0 counts as zero too.
    return v == T(0);
}

// T is the sample type of the colour channels and M that of alpha; both must match the plane,
// since the samples are handled as these types.
template <class T, class M>
void fillChannels(PixelPlane& plane, const PixelFormat& format, const unsigned char* pixel, ProgressData* progress)
{
    const DataChannel* alpha = plane.channelReadOnly(Alpha);
    tRegion<int> region;
    region = RectT<int>(plane.size());
    for (int position = 0; position < format.count; ++position) {
        // Each channel is an equal part of this task, so the walks stay inside its share.
        if (progress)
            progress->setComplexity(1.0 / format.count);
        T value;
        std::memcpy(&value, pixel + format.offsetAt(position), sizeof value);
        cPP_FillByMaskValue<T, M> pp(plane.channelReadWrite(format.channelAt(position)), alpha, value, M(0));
        pp.process(region, progress);
        // A cancel stops before the next channel, but the channels already walked keep their new
        // values. The function returns nothing, so a caller has to ask `progress` whether the
        // plane is complete.
        if (progress && progress->isCanceled())
            return;
    }
}

} // namespace

void fillZeroAlphaByColor(PixelPlane& plane, ProgressData* progress)
{
    ProgressDataIsolation isolation(progress);
    if (plane.width() <= 0 || plane.height() <= 0 || !plane.hasChannel(Alpha))
        return;
    const PixelFormat format = plane.pixelFormat(FilterColor);
    if (format.isEmpty())
        return;
    unsigned char pixel[PixelFormat::MaxPositions * 8] = {};
    whitePixel(plane, format, pixel);

    const ChannelType alphaType = plane.channelType(Alpha);
    const ChannelType type = plane.colorChannelType();
    unsigned char uniform[8] = {};
    // Uniform alpha needs no walk over the pixels: at zero the whole plane becomes white, and at
    // any other level no pixel is fully transparent and the plane stays as it is.
    if (plane.channelReadOnly(Alpha)->isMonotone(uniform)) {
        bool zero = false;
        switch (alphaType) {
        case TypeU8: zero = isZero<std::uint8_t>(uniform); break;
        case TypeU16: zero = isZero<std::uint16_t>(uniform); break;
        case TypeF32: zero = isZero<float>(uniform); break;
        case TypeF64: zero = isZero<double>(uniform); break;
        default: break;
        }
        if (zero)
            fill(plane, RectT<int>(plane.size()), pixel, format);
        return;
    }

    // The types are turned into template arguments here. Alpha may share the colour's type or be
    // 8-bit beside 16-bit or float colour, as in fillChannels<float, std::uint8_t>, where a float
    // white is written by an 8-bit mask.
    if (alphaType == type) {
        switch (type) {
        case TypeU8: fillChannels<std::uint8_t, std::uint8_t>(plane, format, pixel, progress); break;
        case TypeU16: fillChannels<std::uint16_t, std::uint16_t>(plane, format, pixel, progress); break;
        case TypeF32: fillChannels<float, float>(plane, format, pixel, progress); break;
        default: break;
        }
    } else if (alphaType == TypeU8) {
        switch (type) {
        case TypeU16: fillChannels<std::uint16_t, std::uint8_t>(plane, format, pixel, progress); break;
        case TypeF32: fillChannels<float, std::uint8_t>(plane, format, pixel, progress); break;
        default: break;
        }
    }
}

} // namespace Nurvo
