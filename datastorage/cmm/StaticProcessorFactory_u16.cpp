// Fixed-format processors whose input samples are 16-bit.
#include "datastorage/cmm/StaticProcessorFactory_impl.h"

namespace Nurvo::DataStorage::Detail {

StaticMaker staticMakerU16(std::uint32_t in, std::uint32_t out)
{
    return pickPair<WordsInt>(in, out, WordsU16());
}

} // namespace Nurvo::DataStorage::Detail
