// The walks for floating-point samples and 24- to 64-bit integers into float planes.
#include "fileformat/stream/LoadArray.h"
#include "fileformat/tiff/TiffDecode_impl.h"

namespace Nurvo::Document::FileFormat {

NURVO_TIFF_DECODE(LoadArrayDbl, TypeF32)
NURVO_TIFF_DECODE(LoadArray64, TypeF32)
NURVO_TIFF_DECODE(LoadArrayFloat, TypeF32)
NURVO_TIFF_DECODE(LoadArray32, TypeF32)
NURVO_TIFF_DECODE(LoadArrayFloat24, TypeF32)
NURVO_TIFF_DECODE(LoadArray24, TypeF32)
NURVO_TIFF_DECODE(LoadArrayFloat16, TypeF32)

} // namespace Nurvo::Document::FileFormat
