// Fixed-format processors whose input samples are 8-bit.
#include "datastorage/cmm/StaticProcessorFactory_impl.h"

namespace Nurvo::DataStorage::Detail {

StaticMaker staticMakerU8(std::uint32_t in, std::uint32_t out)
{
    return pickPair<WordsInt>(in, out, WordsU8());
}

} // namespace Nurvo::DataStorage::Detail
