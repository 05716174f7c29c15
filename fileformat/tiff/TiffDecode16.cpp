// The walks for 9- to 16-bit integer samples into 16-bit planes.
#include "fileformat/stream/LoadArray.h"
#include "fileformat/tiff/TiffDecode_impl.h"

namespace Nurvo::Document::FileFormat {

NURVO_TIFF_DECODE(LoadArray16, TypeU16)
NURVO_TIFF_DECODE(LoadArray15pixel, TypeU16)
NURVO_TIFF_DECODE(LoadArray14pixel, TypeU16)
NURVO_TIFF_DECODE(LoadArray13pixel, TypeU16)
NURVO_TIFF_DECODE(LoadArray12pixel, TypeU16)
NURVO_TIFF_DECODE(LoadArray11pixel, TypeU16)
NURVO_TIFF_DECODE(LoadArray10pixel, TypeU16)
NURVO_TIFF_DECODE(LoadArray9pixel, TypeU16)

} // namespace Nurvo::Document::FileFormat
