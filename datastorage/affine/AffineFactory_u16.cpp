// The affine transforms and box reducers of 16-bit samples.
#include "datastorage/affine/AffineFactory_impl.h"

namespace Nurvo::DataStorage {

NURVO_AFFINE_FACTORY(unsigned short)

} // namespace Nurvo::DataStorage
