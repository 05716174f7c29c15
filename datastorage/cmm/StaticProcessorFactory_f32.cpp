// Fixed-format processors whose input samples are 32-bit float.
#include "datastorage/cmm/StaticProcessorFactory_impl.h"

namespace Nurvo::DataStorage::Detail {

StaticMaker staticMakerF32(std::uint32_t in, std::uint32_t out)
{
    return pickPair<WordsF32>(in, out, WordsF32());
}

} // namespace Nurvo::DataStorage::Detail
