#pragma once

#include "datastorage/operators/BaseDataProcessing.h"

namespace Nurvo::DataStorage {

// The part of every alpha dissolve operator that does not depend on its sample types: the seed
// of its dither, so that the factory (and tests) can reach it behind the common interface.
class AlphaDissolveProcessing : public BaseDataProcessing
{
public:
    // 1 unless the factory was given another non-zero seed.
    int seed = 1;
};

} // namespace Nurvo::DataStorage
