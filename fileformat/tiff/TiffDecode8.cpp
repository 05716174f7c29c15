// The walks for 1- to 8-bit samples into 8-bit planes.
#include "fileformat/stream/LoadArray.h"
#include "fileformat/tiff/TiffDecode_impl.h"

namespace Nurvo::Document::FileFormat {

NURVO_TIFF_DECODE(LoadArray8, TypeU8)
NURVO_TIFF_DECODE(LoadArray7pixel, TypeU8)
NURVO_TIFF_DECODE(LoadArray6pixel, TypeU8)
NURVO_TIFF_DECODE(LoadArray5pixel, TypeU8)
NURVO_TIFF_DECODE(LoadArray4pixel, TypeU8)
NURVO_TIFF_DECODE(LoadArray3pixel, TypeU8)
NURVO_TIFF_DECODE(LoadArray2pixel, TypeU8)
NURVO_TIFF_DECODE(LoadArray1pixel, TypeU8)

} // namespace Nurvo::Document::FileFormat
