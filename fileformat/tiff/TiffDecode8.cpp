// The walks for 1- to 8-bit samples into 8-bit planes.
#include "fileformat/LoadArray.h"
#include "fileformat/tiff/TiffDecode_impl.h"

namespace Nurvo::Document::FileFormat {

#define NURVO_TIFF_DECODE8(U)                                                                                  \
    template void TiffFileStruct::Processing<U, DataStorage::TypeU8>(                                          \
        DataStorage::ColorSpace, DataStorage::PixelPlane&, DataStorage::PixelPlane&, unsigned int,            \
        DataStorage::ProgressData*);                                                                           \
    template void TiffFileStruct::Processing<U, DataStorage::TypeU8>(DataStorage::ColorSpace,                 \
                                                                    DataStorage::PixelPlane&, unsigned int,  \
                                                                    DataStorage::ProgressData*);

NURVO_TIFF_DECODE8(LoadArray8)
NURVO_TIFF_DECODE8(LoadArray7pixel)
NURVO_TIFF_DECODE8(LoadArray6pixel)
NURVO_TIFF_DECODE8(LoadArray5pixel)
NURVO_TIFF_DECODE8(LoadArray4pixel)
NURVO_TIFF_DECODE8(LoadArray3pixel)
NURVO_TIFF_DECODE8(LoadArray2pixel)
NURVO_TIFF_DECODE8(LoadArray1pixel)

#undef NURVO_TIFF_DECODE8

} // namespace Nurvo::Document::FileFormat
