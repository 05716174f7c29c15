// The QImage bridges of pyramids: a level renders exactly as a plane sharing its channels, and
// loading writes through the base level like every other pyramid write.
#include "datastorage/QImageConversion.h"

#include "datastorage/PixelPlane.h"
#include "datastorage/QImageConversion_p.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/cProfile.h"

#include <cstdint>

namespace Nurvo::DataStorage {

template <>
bool DataStorage2QImage<PyramidLevel>(QImage& image, const PyramidLevel& level, bool alwaysRgb)
{
    return DataStorage2QImage(image, planeOf(level), alwaysRgb);
}

template <>
bool QImage2DataStorage<DataPyramid>(DataPyramid& pyramid, const QImage& image, bool intoFormat, bool addAlpha)
{
    const QImageDetail::ReadableImage readable = QImageDetail::readableImage(image);
    const SizeT<int> size(readable.image.width(), readable.image.height());
    const RectT<int> whole(size);
    const uchar* bits = readable.image.constBits();
    const unsigned stride = unsigned(readable.image.bytesPerLine());

    if (intoFormat) {
        pyramid.resize(size);
        if (whole.isEmpty() || pyramid.levelCount() == 0)
            return true;
        const PixelFormat target = pyramid.level(0).pixelFormat(FilterColor | FilterSpecial);
        // The image's pixels are taken to be in the default profile of their colour space.
        const SmartPtr<CMM::cProcessing> processing =
            GetProcessingCMM(readable.format, SmartPtr<CMM::cProfile>(), target, pyramid.profile(), -1, -1,
                             QFlags<CMM::eXForm_Flags>(CMM::eXF_NoDeviceLink));
        if (processing)
            setData(pyramid, whole, bits, stride, processing.get());
        else
            setData(pyramid, whole, bits, stride, readable.format);
        return true;
    }

    if (whole.isEmpty()) {
        // A pyramid cannot be 0 x 0: a null image leaves none.
        DataPyramid empty;
        pyramid.swap(empty);
        return true;
    }
    PixelFormat layout = readable.format;
    const bool alphaAdded = addAlpha && layout.positionOf(Alpha) < 0;
    if (alphaAdded)
        layout.addChannel(Alpha, layout.typeAt(0));
    DataPyramid fresh(layout, size, SmartPtr<CMM::cProfile>());
    setData(fresh, whole, bits, stride, readable.format);
    if (alphaAdded) {
        PixelFormat alpha;
        alpha.addChannel(Alpha, TypeU8);
        const std::uint8_t opaque = 0xFF;
        fill(fresh, whole, &opaque, alpha);
    }
    pyramid.swap(fresh);
    return true;
}

} // namespace Nurvo::DataStorage
