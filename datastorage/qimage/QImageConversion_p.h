#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/pixel/PixelFormat.h"

#include "cmm/profile/cProfile.h"

#include <QImage>
#include <QVector>

#include <cstdint>

// Shared by the plane and pyramid bridges to QImage.
namespace Nurvo::DataStorage::QImageDetail {

// An image in one of the two layouts the store reads, with that layout.
struct ReadableImage
{
    QImage image;
    PixelFormat format;
};

// 32-bit images as they are (qrgbaFormat); an all-grey Indexed8 image as one 8-bit Gray
// position, its indices replaced by the grey of their table entry where the table is not the
// identity (indices past a short table read as black, as Qt shows them); everything else
// converted to Format_ARGB32 or Format_RGB32. The caller's image is never changed.
ReadableImage readableImage(const QImage& image);

// A new image, or a null one (after a critical line naming `who`) when its pixels would pass
// 2 GiB (the most a QImage could hold under Qt 4, where 5.15 would try to allocate it), or Qt cannot
// allocate them.
QImage newImage(int width, int height, QImage::Format format, const char* who);

// Entry i is the opaque grey (i, i, i).
QVector<QRgb> greyRamp();

// Writes the image into a target that keeps its own layout (a plane or a pyramid already sized
// to the image): converted from the default profile of the image's colour space into
// `targetFormat` under `profile` where a transform exists, else as the samples are.
template <class Target>
void writeIntoFormat(Target& target, const ReadableImage& readable, const PixelFormat& targetFormat,
                     const SmartPtr<CMM::cProfile>& profile)
{
    const Nurvo::Detail::RectT<int> whole(Nurvo::Detail::SizeT<int>(readable.image.width(), readable.image.height()));
    const uchar* bits = readable.image.constBits();
    const unsigned stride = unsigned(readable.image.bytesPerLine());
    const SmartPtr<CMM::cProcessing> processing =
        GetProcessingCMM(readable.format, SmartPtr<CMM::cProfile>(), targetFormat, profile, -1, -1,
                         QFlags<CMM::eXForm_Flags>(CMM::eXF_NoDeviceLink));
    if (processing)
        setData(target, whole, bits, stride, processing.get());
    else
        setData(target, whole, bits, stride, readable.format);
}

// The layout a target takes in the image's own format: the image's, plus an alpha of the same
// sample type when `addAlpha` asks for one and the image has none (`alphaAdded` says so).
inline PixelFormat ownLayout(const ReadableImage& readable, bool addAlpha, bool& alphaAdded)
{
    PixelFormat layout = readable.format;
    alphaAdded = addAlpha && layout.positionOf(Alpha) < 0;
    if (alphaAdded)
        layout.addChannel(Alpha, layout.typeAt(0));
    return layout;
}

// Fills a target made in ownLayout() with the image, an added alpha opaque.
template <class Target>
void writeOwnLayout(Target& target, const ReadableImage& readable, bool alphaAdded)
{
    const Nurvo::Detail::RectT<int> whole(Nurvo::Detail::SizeT<int>(readable.image.width(), readable.image.height()));
    setData(target, whole, readable.image.constBits(), unsigned(readable.image.bytesPerLine()), readable.format);
    if (alphaAdded) {
        PixelFormat alpha;
        alpha.addChannel(Alpha, TypeU8);
        const std::uint8_t opaque = 0xFF;
        fill(target, whole, &opaque, alpha);
    }
}

} // namespace Nurvo::DataStorage::QImageDetail
