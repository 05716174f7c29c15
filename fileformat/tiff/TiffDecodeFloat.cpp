// The walks for floating-point samples and 24- to 64-bit integers into float planes.
#include "fileformat/LoadArray.h"
#include "fileformat/tiff/TiffDecode_impl.h"

namespace Nurvo::Document::FileFormat {

#define NURVO_TIFF_DECODE(U)                                                                                   \
    template void TiffFileStruct::Processing<U, DataStorage::TypeF32>(                                         \
        DataStorage::ColorSpace, DataStorage::PixelPlane&, DataStorage::PixelPlane&, unsigned int,            \
        DataStorage::ProgressData*);                                                                           \
    template void TiffFileStruct::Processing<U, DataStorage::TypeF32>(DataStorage::ColorSpace,                \
                                                                     DataStorage::PixelPlane&, unsigned int, \
                                                                     DataStorage::ProgressData*);

NURVO_TIFF_DECODE(LoadArrayDbl)
NURVO_TIFF_DECODE(LoadArray64)
NURVO_TIFF_DECODE(LoadArrayFloat)
NURVO_TIFF_DECODE(LoadArray32)
NURVO_TIFF_DECODE(LoadArrayFloat24)
NURVO_TIFF_DECODE(LoadArray24)
NURVO_TIFF_DECODE(LoadArrayFloat16)

#undef NURVO_TIFF_DECODE

} // namespace Nurvo::Document::FileFormat
