// The walks for 9- to 16-bit integer samples into 16-bit planes.
#include "fileformat/LoadArray.h"
#include "fileformat/tiff/TiffDecode_impl.h"

namespace Nurvo::Document::FileFormat {

#define NURVO_TIFF_DECODE(U)                                                                                   \
    template void TiffFileStruct::Processing<U, DataStorage::TypeU16>(                                         \
        DataStorage::ColorSpace, DataStorage::PixelPlane&, DataStorage::PixelPlane&, unsigned int,            \
        DataStorage::ProgressData*);                                                                           \
    template void TiffFileStruct::Processing<U, DataStorage::TypeU16>(DataStorage::ColorSpace,                \
                                                                     DataStorage::PixelPlane&, unsigned int, \
                                                                     DataStorage::ProgressData*);

NURVO_TIFF_DECODE(LoadArray16)
NURVO_TIFF_DECODE(LoadArray15pixel)
NURVO_TIFF_DECODE(LoadArray14pixel)
NURVO_TIFF_DECODE(LoadArray13pixel)
NURVO_TIFF_DECODE(LoadArray12pixel)
NURVO_TIFF_DECODE(LoadArray11pixel)
NURVO_TIFF_DECODE(LoadArray10pixel)
NURVO_TIFF_DECODE(LoadArray9pixel)

#undef NURVO_TIFF_DECODE

} // namespace Nurvo::Document::FileFormat
