// The one translation unit that instantiates the megatile walk and its smoothing for 8-bit
// samples.
#include "app/engine/MegatileProcessing_impl.h"
#include "app/engine/Transcate_PP_impl.h"

namespace Nurvo {

template class MegatileProcessing<unsigned char, unsigned char>;
template class Transcate_PP<unsigned char, 75>;

} // namespace Nurvo
