// The QImage bridges of pyramids: a level renders exactly as a plane sharing its channels, and
// loading writes through the base level like every other pyramid write.
#include "datastorage/qimage/QImageConversion.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/qimage/QImageConversion_p.h"

#include "cmm/profile/cProfile.h"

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
    const bool empty = RectT<int>(size).isEmpty();

    if (intoFormat) {
        pyramid.resize(size);
        if (!empty && pyramid.levelCount() > 0)
            QImageDetail::writeIntoFormat(pyramid, readable, pyramid.level(0).pixelFormat(FilterColor | FilterSpecial),
                                          pyramid.profile());
        return true;
    }

    if (empty) {
        // A pyramid cannot be 0 x 0: a null image leaves none.
        DataPyramid none;
        pyramid.swap(none);
        return true;
    }
    bool alphaAdded = false;
    DataPyramid fresh(QImageDetail::ownLayout(readable, addAlpha, alphaAdded), size, SmartPtr<CMM::cProfile>());
    QImageDetail::writeOwnLayout(fresh, readable, alphaAdded);
    pyramid.swap(fresh);
    return true;
}

} // namespace Nurvo::DataStorage
